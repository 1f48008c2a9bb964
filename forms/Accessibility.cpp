#include "forms/Accessibility.h"

#include "forms/AccessibleLineText.h"
#include "forms/AccessibleMenuTitle.h"
#include "forms/AccessibleWords.h"
#include "forms/Announcer.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/InquireModes.h"
#include "forms/Panel.h"
#include "forms/PromptPanel.h"
#include "forms/WindowModes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// A plane: an image to Qt, a picture described in words here. The words are
// made when asked for, from the work as it is then.
class TPlaneAccessible : public QAccessibleWidget {
public:
    explicit TPlaneAccessible(TImageView* view) : QAccessibleWidget(view, QAccessible::Graphic) {}

    QAccessible::Role role() const override { return Saki() ? QAccessible::Graphic : QAccessible::Canvas; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            if (const TFormAffine* f = Window())
                return PlaneDescription(f->State(), Saki(), SummariseFigure(f->State()));
        return QAccessibleWidget::text(t);
    }

private:
    const TFormAffine* Window() const { return dynamic_cast<const TFormAffine*>(widget()->window()); }
    bool Saki() const
    {
        const TFormAffine* f = Window();
        return f && widget() == f->ViewSaki;
    }
};

// Our widget classes have no meta-object of their own: Qt asks for them
// under the key of QWidget.
QAccessibleInterface* Factory(const QString& key, QObject* object)
{
    // The edit boxes of the window and the dialog; not those of Qt's own
    // dialogs (the file dialog's), which read as Qt made them.
    if (key == u"QLineEdit"_s) {
        auto* box = static_cast<QLineEdit*>(object);
        const QWidget* window = box->window();
        return dynamic_cast<const TFormAffine*>(window) || dynamic_cast<const TFormInquire*>(window)
                   ? NewLineTextAccessible(box)
                   : nullptr;
    }
    // The menu bar's titles; Qt reads every other action itself.
    if (key == u"QAction"_s) {
        auto* action = static_cast<QAction*>(object);
        QMenu* menu = action->menu();
        auto* bar = qobject_cast<QMenuBar*>(menu ? menu->parentWidget() : nullptr);
        return bar && dynamic_cast<TFormAffine*>(bar->window()) && bar->actions().contains(action)
                   ? NewMenuTitleAccessible(bar, action)
                   : nullptr;
    }
    if (key != u"QWidget"_s)
        return nullptr;
    if (auto* view = dynamic_cast<TImageView*>(object))
        return new TPlaneAccessible(view);
    if (auto* announcer = dynamic_cast<TAnnouncer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    // A panel groups the controls on it under its name.
    if (auto* panel = dynamic_cast<TPanel*>(object))
        return new QAccessibleWidget(panel, QAccessible::Grouping);
    return nullptr;
}

void SetDescription(QWidget* w, const QString& text)
{
    if (w->accessibleDescription() != text)
        w->setAccessibleDescription(text);
}

// What the window's planes said last, so that a change is told once; and the
// moment accessibility comes on, when the descriptions are first made.
class TFollower : public QObject, public QAccessible::ActivationObserver {
public:
    explicit TFollower(TFormAffine& f) : QObject(&f), Announcer(new TAnnouncer(&f)), Window(f)
    {
        Current = this;
        QAccessible::installActivationObserver(this);
    }
    ~TFollower() override
    {
        QAccessible::removeActivationObserver(this);
        if (Current == this)
            Current = nullptr;
    }
    void accessibilityActiveChanged(bool active) override
    {
        Active = active;
        FormulaInTabOrder(active);
        if (active)
            FollowWork(Window);
    }
    // While a screen reader runs, Tab reaches the formula, which reads the
    // matrix again on demand; otherwise the Tab order is the designed one.
    void FormulaInTabOrder(bool active) { Window.PanelShiki1->setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus); }

    static TFollower* Of(const TFormAffine& f) { return Current && &Current->Window == &f ? Current : nullptr; }

    // What the platform said last; a bridge that comes up later says so then.
    bool Active = QAccessible::isActive();
    QString Told[2]; // by plane: 0 ImageMoto, 1 ImageSaki
    // The entry in force as last followed: which composite, its top, its
    // expression and its matrix in words. Empty until first followed.
    QString InForce;
    TAnnouncer* Announcer;

private:
    TFormAffine& Window;
    static TFollower* Current;
};

TFollower* TFollower::Current = nullptr;

} // namespace

void PrepareAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void DescribeWindow(TFormAffine& f)
{
    PrepareAccessibility();
    (new TFollower(f))->FormulaInTabOrder(QAccessible::isActive());

    f.ViewMoto->setAccessibleName(PlaneName(false));
    f.ViewSaki->setAccessibleName(PlaneName(true));

    const std::pair<TPanel*, QString> panels[] = {
        {f.PanelMain, u"操作パネル"_s},     {f.PanelHenkan, u"変換"_s},
        {f.PanelShiki, u"式と合成変換"_s},  {f.PanelHenkan1, CompositeName(1)},
        {f.PanelHenkan2, CompositeName(2)}, {f.PanelShiki1, FormulaName()},
        {f.PanelMatrix, u"行列"_s},         {f.PanelVector, u"平行移動のベクトル"_s},
        {f.PanelClose, u"消去と終了"_s},
    };
    for (const auto& [panel, name] : panels)
        panel->setAccessibleName(name);

    // The buttons read their captions; these say what a press does: the
    // modes' buttons as their rows say (forms/WindowModes.h), ButtonIdentity
    // in the words of MenuIdentity's designed hint.
    for (const TWindowMode& m : WindowModes)
        f.ModeButton(m.Mode)->setAccessibleDescription(QString::fromUtf16(m.Description));
    const std::pair<QPushButton*, QString> buttons[] = {
        {f.ButtonIdentity, u"変換しない状態に戻す"_s},
        {f.ButtonHenkan1, CompositeName(1) + u"を現在の合成変換にする"_s},
        {f.ButtonHenkan2, CompositeName(2) + u"を現在の合成変換にする"_s},
        {f.ButtonClear, u"描いた図形を消去する"_s},
        {f.ButtonClose, u"プログラムを終了する"_s},
    };
    for (const auto& [button, description] : buttons)
        button->setAccessibleDescription(description);
    // Both read "表示切替" on screen, where their strips tell them apart.
    f.ButtonHouji1->setAccessibleName(ShowButtonName(1));
    f.ButtonHyouji2->setAccessibleName(ShowButtonName(2));
    // The menus and their titles on the bar (forms/AccessibleMenuTitle.h)
    // are read without the blanks and the "&" that place the titles.
    f.MenuHenkan->setAccessibleName(u"変換"_s);
    f.MenuDraw->setAccessibleName(u"図形"_s);
    f.MenuLineKind->setAccessibleName(u"種類"_s);
    f.MenuColor->setAccessibleName(u"色"_s);
    f.EditHenkan1->setAccessibleName(StripName(1));
    f.EditHenkan2->setAccessibleName(StripName(2));

    QLineEdit* boxes[2][3] = {{f.EditA11, f.EditA12, f.EditA13}, {f.EditA21, f.EditA22, f.EditA23}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            boxes[i][j]->setAccessibleName(MatrixBoxName(i + 1, j + 1));
            boxes[i][j]->setAccessibleDescription(MatrixBoxDescription(i + 1, j + 1));
        }
}

void FollowWork(TFormAffine& f)
{
    // A stroke adds points on every move of the mouse: its end is followed once.
    TFollower* follower = TFollower::Of(f);
    if (!follower || !(follower->Active || QAccessible::isActive()) || f.State().Drawing)
        return;
    const TAffineState& S = f.State();
    SetDescription(f.EditHenkan1, StripDescription(S, 1));
    SetDescription(f.EditHenkan2, StripDescription(S, 2));
    SetDescription(f.ButtonHouji1, ShowButtonDescription(S, 1));
    SetDescription(f.ButtonHyouji2, ShowButtonDescription(S, 2));
    const QString entries[2][3] = {{f.EditA11->text(), f.EditA12->text(), f.EditA13->text()},
                                   {f.EditA21->text(), f.EditA22->text(), f.EditA23->text()}};
    // The formula's description changes with any of its numbers: a screen
    // reader following the formula hears the new matrix as one sentence.
    const QString formula = FormulaDescription(S.Current, entries);
    SetDescription(f.PanelShiki1, formula);
    // A push, a step back, a reset, an undo or redo, a switch of composite or
    // an opened lesson: the new matrix is said, where the focus stays.
    const TComposite& c = S.Composites[S.Current];
    const QString inForce =
        u"%1 %2 "_s.arg(S.Current).arg(c.Top) + QString::fromStdString(InForce(c).Expr) + u" "_s + formula;
    if (inForce != follower->InForce) {
        if (!follower->InForce.isEmpty())
            follower->Announcer->Announce(formula);
        follower->InForce = inForce;
    }

    const TFigureSummary figure = SummariseFigure(S);
    TImageView* views[2] = {f.ViewMoto, f.ViewSaki};
    for (int saki = 0; saki < 2; ++saki) {
        const QString words = PlaneDescription(S, saki == 1, figure);
        if (words == follower->Told[saki])
            continue;
        follower->Told[saki] = words;
        QAccessibleEvent event(views[saki], QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

namespace {

// A line of a mode's explanation without its leading ideographic space.
QString ExplanationLine(const TInquireMode& row, int line)
{
    return line < row.Explanation.size() ? row.Explanation[line].trimmed() : QString();
}

// What the explanation says in words: the matrix row by row, then what the transformation does.
QString Explanation(const TInquireMode& row) { return row.SpokenMatrix + ExplanationLine(row, ExplanationEffectLine); }

} // namespace

void DescribeDialog(TFormInquire& d)
{
    // The explanation comes first among the dialog's children, then the
    // prompt with its fields, then the buttons: read in that order.
    for (const TInquireMode& row : InquireModes()) {
        QTextEdit* memo = d.Memo(row.Mode);
        memo->setAccessibleName(ExplanationLine(row, ExplanationTitleLine) + u"の説明"_s);
        memo->setAccessibleDescription(Explanation(row));
    }
    d.PanelInquire->setAccessibleName(u"入力"_s);
    d.PanelEdit->setAccessibleName(u"値の入力欄"_s);
    d.ButtonOk->setAccessibleDescription(u"入力した値で変換する"_s);
    d.ButtonCancel->setAccessibleDescription(u"何も変えずに閉じる"_s);
    DescribeDialogMode(d);
}

void DescribeDialogMode(TFormInquire& d)
{
    const TInquireMode* row = InquireMode(d.Mode);
    if (!row)
        return;
    const QString ask = ExplanationLine(*row, ExplanationAskLine);
    // Orca reads a dialog's description after its title when it opens, and
    // nothing of the explanation: it takes the text boxes behind the prompt
    // for hidden. The explanation is told there, before the field.
    d.setAccessibleDescription(ExplanationLine(*row, ExplanationTitleLine) + u"。"_s + Explanation(*row) + u"。"_s +
                               ask);
    d.PanelEdit->setAccessibleDescription(ask);
    QLineEdit* fields[4] = {d.Edit1, d.Edit2, d.Edit3, d.Edit4};
    for (int i = 0; i < 4; ++i) {
        fields[i]->setAccessibleName(row->Fields[i].Name);
        fields[i]->setAccessibleDescription(row->Fields[i].Description);
    }
}

} // namespace affine
