// Start-up, the read-outs, and what every button, menu item and mouse event does.
#include "forms/FormAffine.h"

#include "figure/DrawingTools.h"
#include "figure/LessonFile.h"
#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"
#include "forms/Accessibility.h"
#include "forms/Docking.h"
#include "forms/ErrorHandler.h"
#include "forms/FormInquire.h"
#include "forms/FormulaLabel.h"
#include "forms/ImageView.h"
#include "forms/Panel.h"
#include "forms/PictureCommands.h"
#include "forms/ValueBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace affine {

template <class F>
void TFormAffine::Run(F&& handler)
{
    Guarded(std::forward<F>(handler));
    FollowWork(*this);
    ViewMoto->update();
    ViewSaki->update();
}

bool TFormAffine::CommandsRefused() const { return CommandRunning || QApplication::activeModalWidget() != nullptr; }

void TFormAffine::Command(TInStroke InStroke, const std::function<void()>& handler)
{
    if (CommandsRefused() || (InStroke == TInStroke::Refused && S.Drawing))
        return;
    // A modal loop ends after its window has gone: what it still dispatches
    // then must not start a command inside this one.
    CommandRunning = true;
    EndStroke();
    Run(handler);
    CommandRunning = false;
    if (CloseAsked) {
        CloseAsked = false;
        close();
    }
}

template <class F>
void TFormAffine::StrokeEvent(F&& handler)
{
    // Noted inside the guarded work, before an error's message box runs an
    // event loop in which the next stroke may already begin.
    Run([this, &handler] {
        const bool drawing = S.Drawing;
        const int before = S.PointCount;
        const auto note = [&] {
            if (!drawing && S.Drawing)
                StrokeFrom = before;
            NoteStrokeEnd();
        };
        try {
            handler();
        } catch (...) {
            note();
            throw;
        }
        note();
    });
}

void TFormAffine::NoteStrokeEnd()
{
    if (S.Drawing || StrokeFrom < 0)
        return;
    const int from = StrokeFrom;
    StrokeFrom = -1;
    // A press refused before it stored its pen-up began no stroke.
    if (S.PointCount > from)
        History.Add(std::make_unique<TStrokeChange>(State(), from));
}

void TFormAffine::ConnectCommands()
{
    const auto onClick = [this](QPushButton* b, auto handler) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Command(TInStroke::Ends, handler); });
    };
    const auto onTrigger = [this](QAction* a, auto handler) {
        connect(a, &QAction::triggered, this, [this, handler] { Command(TInStroke::Ends, handler); });
    };
    // The transformation buttons and the 変換 menu's items: each tagged with
    // its mode (0 for back to the identity).
    const auto transform = [this](int tag) {
        return [this, tag] { tag == 0 ? MenuIdentityClick() : MenuEnlargeClick(tag); };
    };
    for (QPushButton* b : PanelHenkan->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        onClick(b, transform(b->property("Tag").toInt()));
    for (QAction* a : MenuHenkan->actions())
        onTrigger(a, transform(a->property("Tag").toInt()));
    onClick(ButtonHenkan1, [this] { ButtonHenkan1Click(1); });
    onClick(ButtonHenkan2, [this] { ButtonHenkan1Click(2); });
    onClick(ButtonHouji1, [this] { ButtonHyouji2Click(1); });
    onClick(ButtonHyouji2, [this] { ButtonHyouji2Click(2); });
    onClick(ButtonClear, [this] { MenuClearClick(); });
    onTrigger(MenuClear, [this] { MenuClearClick(); });
    for (QAction* a : {MenuLine, MenuCurve, MenuEn}) {
        const int tag = a->property("Tag").toInt();
        onTrigger(a, [this, tag] { MenuEnClick(tag); });
    }
    for (QAction* a : {MenuLime, MenuGreen}) {
        const int tag = a->property("Tag").toInt();
        onTrigger(a, [this, tag, a] { MenuMaroonClick(tag, a); });
    }
    onClick(ButtonClose, [this] { ButtonCloseClick(); });

    ViewMoto->OnMouseDown = [this](int X, int Y) { StrokeEvent([=, this] { ImageMotoMouseDown(X, Y); }); };
    ViewMoto->OnMouseMove = [this](int X, int Y, bool shift) {
        StrokeEvent([=, this] { ImageMotoMouseMove(X, Y, shift); });
    };
    ViewMoto->OnMouseUp = [this](int X, int Y) { StrokeEvent([=, this] { ImageMotoMouseUp(X, Y); }); };
    ViewMoto->OnMouseLost = [this] { EndStroke(); };
    ConnectHistoryKeys();
    // Sees every modal window that opens, wherever it comes from, and the
    // keys the window's read-only boxes would claim.
    qApp->installEventFilter(this);
}

void TFormAffine::EndStroke()
{
    if (S.Drawing)
        StrokeEvent([this] { StrokeRelease(S); });
}

void TFormAffine::closeEvent(QCloseEvent* event)
{
    // A replay serves the window system between its frames, and a close
    // asked then (the window's close box, the desktop's close command) would
    // end the program in the middle of it. It is answered once the command is
    // over, as the input that came meanwhile is.
    if (CommandRunning) {
        CloseAsked = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TFormAffine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        EndStroke();
    QMainWindow::changeEvent(event);
}

bool TFormAffine::eventFilter(QObject* watched, QEvent* event)
{
    // A read-only box of this window would take Ctrl+C as Copy and Ctrl+Z
    // as its own undo: the window's keys work wherever the focus is (the
    // box's context menu still copies).
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::ShortcutOverride && box && box->window() == this) {
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        bool windows = key == MenuClear->shortcut();
        for (const QAction* a : actions())
            windows = windows || a->shortcuts().contains(key);
        if (windows) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal())
            EndStroke();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormAffine::FormCreate()
{
    BuildStartUp(S);
    // The left image's control takes the size of its surface: half the window's designed width.
    TDocking::Of(Client)->SetSize(ViewMoto, QSize(S.ImageMoto.Width, S.ImageMoto.Height));
    // Hints are on from the start: the client area's tooltip covers every control.
    // A label breaks its lines at \n, not at a carriage return.
    LabelPDash->setText(u"x'\ny'"_s);
    LabelP->setText(u"x\ny"_s);
    // Between the two strips, where the formula can be seen.
    CentreFormulaInk({Label1, LabelPDash, Label2, Label3, LabelP, Label4, Label5},
                     PanelHenkan1->geometry().bottom() + 1 - PanelShiki1->y(),
                     PanelHenkan2->y() - 1 - PanelShiki1->y());
    PanelHenkan1->SetColor(Tint(PenColors[1][1]));
    PanelHenkan2->SetColor(Tint(PenColors[2][1]));
    // Both strips, the formula, the checked colour and kind: as after opening a lesson.
    PresentWork();
    FollowWork(*this);
}

void TFormAffine::SetFormulaColor(std::uint32_t rgb)
{
    for (TPanel* p : {PanelShiki, PanelShiki1, PanelMatrix, PanelVector})
        p->SetColor(rgb);
    for (QLineEdit* e : {EditA11, EditA12, EditA13, EditA21, EditA22, EditA23}) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, ToQColor(rgb));
        e->setPalette(pal);
    }
}

namespace {

// An expression too long for its box shows its beginning, the newest term.
void ShowText(QLineEdit* box, const std::string& text)
{
    box->setText(QString::fromStdString(text));
    box->setCursorPosition(0);
}

} // namespace

void TFormAffine::ShowStrip(const TTransMat& M)
{
    if (M.Slot == 1)
        ShowText(EditHenkan1, M.Expr);
    else if (M.Slot == 2)
        ShowText(EditHenkan2, M.Expr);
}

void TFormAffine::ShowMatrix(const TTransMat& M)
{
    QLineEdit* boxes[2][3] = {{EditA11, EditA12, EditA13}, {EditA21, EditA22, EditA23}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            ShowValue(boxes[i][j], M.A[i][j]);
    ShowStrip(M);
    RedrawSaki(S);
}

void TFormAffine::SelectComposite(int n)
{
    if (n == S.Current)
        return;
    const TTransMat& shown = InForce(S.Composites[n]); // n must name a composite before anything changes
    EditHenkan1->setEnabled(n == 1);
    EditHenkan2->setEnabled(n == 2);
    S.Current = static_cast<std::uint8_t>(n);
    SetFormulaColor(Tint(PenColors[n][1]));
    ShowMatrix(shown);
}

void TFormAffine::PresentWork()
{
    EditHenkan1->setEnabled(S.Current == 1);
    EditHenkan2->setEnabled(S.Current == 2);
    SetFormulaColor(Tint(PenColors[S.Current][1]));
    ShowStrip(InForce(S.Composites[OtherComposite(S.Current)]));
    MenuMaroonClick(S.ColorIndex, S.ColorIndex == 2 ? MenuGreen : MenuLime);
    MenuEnClick(S.FigureKind);
    RedrawMoto(S);
    ShowMatrix(InForce(S.Composites[S.Current]));
}

void TFormAffine::MenuEnlargeClick(int Tag)
{
    Inquire->Mode = static_cast<std::uint8_t>(Tag);
    TComposite& c = S.Composites[S.Current];
    auto change = std::make_unique<TCompositeChange>(State(), S.Current);
    if (Tag == ModeBack) {
        if (BackOne(c)) {
            change->Changed(State());
            History.Add(std::move(change));
            ShowMatrix(InForce(c));
        }
        return;
    }
    if (Inquire->exec() != QDialog::Accepted)
        return;
    PushTransform(c, Inquire->Mode, Inquire->Value1, Inquire->Value2, Inquire->Value3, Inquire->Value4);
    change->Changed(State());
    History.Add(std::move(change));
    ShowMatrix(InForce(c));
}

void TFormAffine::MenuIdentityClick()
{
    TComposite& c = S.Composites[S.Current];
    auto change = std::make_unique<TCompositeChange>(State(), S.Current);
    ResetComposite(c);
    change->Changed(State());
    if (change->Moved())
        History.Add(std::move(change));
    ShowMatrix(c.Stack[0]);
}

void TFormAffine::ButtonHenkan1Click(int Tag) { SelectComposite(Tag); }

void TFormAffine::ButtonHyouji2Click(int Tag)
{
    if (ToggleShown(S.Composites[Tag]))
        ReplayComposite(S, Tag);
    RedrawSaki(S);
}

void TFormAffine::MenuClearClick()
{
    auto change = std::make_unique<TClearChange>(State());
    // The figure is cleared before the right plane is redrawn, which may
    // fail: the clear goes into the history either way.
    const auto file = [&] {
        change->Cleared(State());
        History.Add(std::move(change));
    };
    try {
        ClearFigure(S);
    } catch (...) {
        file();
        throw;
    }
    file();
}

void TFormAffine::MenuEnClick(int Tag)
{
    S.FigureKind = static_cast<std::uint8_t>(Tag);
    for (QAction* a : {MenuLine, MenuCurve, MenuEn})
        if (a->property("Tag").toInt() == Tag)
            a->setChecked(true);
}

void TFormAffine::MenuMaroonClick(int Tag, QAction* Sender)
{
    const std::uint32_t colour = PenColor(0, Tag);
    S.ColorIndex = static_cast<std::int8_t>(Tag);
    S.ImageMoto.Canvas().Pen.Color = colour;
    if (Sender)
        Sender->setChecked(true);
}

void TFormAffine::ButtonCloseClick() { close(); }

void TFormAffine::ImageMotoMouseDown(int X, int Y) { StrokePress(S, X, Y); }

void TFormAffine::ImageMotoMouseMove(int X, int Y, bool Shift) { StrokeMove(S, X, Y, Shift); }

void TFormAffine::ImageMotoMouseUp(int, int) { StrokeRelease(S); }

void TFormAffine::PresentChange(const TChange& Change)
{
    const int n = Change.Composite();
    if (Change.Whole())
        PresentWork();
    else if (n == 0) {
        RedrawMoto(S);
        RedrawSaki(S);
    } else if (n != S.Current)
        SelectComposite(n); // the user sees what changed
    else
        ShowMatrix(InForce(S.Composites[n]));
}

void TFormAffine::UndoClick()
{
    if (const TChange* c = History.Undo(State()))
        PresentChange(*c);
}

void TFormAffine::RedoClick()
{
    if (const TChange* c = History.Redo(State()))
        PresentChange(*c);
}

void TFormAffine::OpenLesson(const QString& Path)
{
    // Read and checked whole, composites rebuilt aside: a file that is no
    // lesson changes nothing.
    auto built = std::make_unique<TComposites>();
    const TLesson lesson = ReadLessonFile(Path, *built);
    auto change = std::make_unique<TLessonChange>(State());
    PutLesson(State(), lesson, *built);
    change->Opened(State());
    History.Add(std::move(change));
    PresentWork();
}

void TFormAffine::OpenLessonClick()
{
    const QString path =
        AskOpenPath(this, QString::fromUtf8(TextOpenCaption), DefaultSaveFolder(), QString::fromUtf8(TextOpenFilter));
    if (!path.isEmpty())
        OpenLesson(path);
}

void TFormAffine::ConnectHistoryKeys()
{
    const auto add = [this](const QString& name, QList<QKeySequence> keys, void (TFormAffine::*click)()) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcuts(keys);
        addAction(a);
        connect(a, &QAction::triggered, this,
                [this, click] { Command(TInStroke::Refused, [this, click] { (this->*click)(); }); });
    };
    add(u"ActionUndo"_s, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, &TFormAffine::UndoClick);
    add(u"ActionRedo"_s, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        &TFormAffine::RedoClick);
    add(u"ActionOpenLesson"_s, {QKeySequence(Qt::CTRL | Qt::Key_O)}, &TFormAffine::OpenLessonClick);
    setAcceptDrops(true);
}

namespace {

// The first local file of a drag, if any.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

void TFormAffine::dragEnterEvent(QDragEnterEvent* event)
{
    // During a command (a replay serves the window system) a drop could not
    // be opened: the pointer says so rather than the file being let fall.
    if (!CommandsRefused() && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormAffine::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the message of a bad file must not keep
    // the other program's drag waiting.
    QMetaObject::invokeMethod(
        this, [this, path] { Command(TInStroke::Refused, [this, path] { OpenLesson(path); }); }, Qt::QueuedConnection);
}

} // namespace affine
