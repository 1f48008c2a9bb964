#include "forms/FormInquire.h"

#include "forms/Docking.h"
#include "forms/ErrorHandler.h"
#include "forms/Fonts.h"
#include "forms/InquireModes.h"
#include "forms/MessageBox.h"
#include "forms/PromptPanel.h"
#include "model/Composite.h"
#include "util/NumberText.h"
#include "util/RunError.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

namespace affine {

TFormInquire* FormInquire = nullptr;

namespace {

// The client area as designed (the outer 487 × 352 less the frame).
constexpr QSize DesignedClient(471, 314);

QTextEdit* MakeMemo(QWidget* parent, const QString& name)
{
    auto* memo = new QTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setFont(DesignFont(FaceMincho, 16));
    memo->setLineWrapMode(QTextEdit::NoWrap);
    memo->setAcceptRichText(false);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->hide();
    TDocking::Of(parent)->Add(memo, QRect(0, 0, 471, 202), alClient);
    return memo;
}

QLineEdit* MakeField(QWidget* parent, const QString& name, QRect designed)
{
    auto* edit = new QLineEdit(u"0"_s, parent);
    edit->setObjectName(name);
    edit->setFont(DesignFont(FaceGothic, 16));
    TDocking::Of(parent)->Add(edit, designed);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, QRect designed)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setFont(DesignFont(FacePGothic, 15));
    TDocking::Of(parent)->Add(b, designed);
    return b;
}

// The memo the design names for each elementary mode, in the order of the
// model's ElementaryModes.
struct TModeMemo {
    TMode Mode;
    QTextEdit* TFormInquire::*Memo;
};
constexpr TModeMemo ModeMemos[] = {
    {ModeEnlarge, &TFormInquire::MemoEnlarge},     {ModeRotate, &TFormInquire::MemoRotate},
    {ModeTranslate, &TFormInquire::MemoTranslate}, {ModeSymmetric, &TFormInquire::MemoSymmetric},
    {ModeMatrix, &TFormInquire::MemoAny},
};
constexpr bool ModeMemosWhole()
{
    if (std::size(ModeMemos) != ElementaryCount)
        return false;
    for (int i = 0; i < ElementaryCount; ++i)
        if (ModeMemos[i].Mode != ElementaryModes[i].Mode || !ModeMemos[i].Memo)
            return false;
    return true;
}
static_assert(ModeMemosWhole(), "ModeMemos: a memo for every elementary mode, in the model's order");

// The row's place in ElementaryModes, which both tables share; -1 for none.
int ElementaryIndex(int mode)
{
    for (int i = 0; i < ElementaryCount; ++i)
        if (ElementaryModes[i].Mode == mode)
            return i;
    return -1;
}

// The explanation is laid out when its memo is first shown, not at start-up,
// where it would only delay the main window.
void FillMemo(QTextEdit* memo, const TInquireMode& row)
{
    if (!memo->document()->isEmpty())
        return;
    memo->setPlainText(row.Explanation.join(u'\n'));
    // Lines one character high, as the explanation is laid out for: the box
    // characters of the brackets join up and all lines fit the box.
    memo->document()->setDocumentMargin(0);
    QTextCursor all(memo->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat lines;
    lines.setLineHeight(16, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(lines);
}

} // namespace

TFormInquire::TFormInquire(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FormInquire"_s);
    setWindowTitle(u"変換要素入力"_s);
    setFont(DesignFont(FacePGothic, 12));
    resize(DesignedClient);
    TDocking::Create(this, DesignedClient);
}

void TFormInquire::CreateContents()
{
    if (Edit1)
        return;
    TDocking* dock = TDocking::Of(this);
    for (const TModeMemo& m : ModeMemos) {
        const TInquireMode* row = InquireMode(m.Mode);
        this->*m.Memo = MakeMemo(this, row ? row->MemoName : QString());
    }

    PanelInquire = new TPanel(this, false);
    PanelInquire->setObjectName(u"PanelInquire"_s);
    dock->Add(PanelInquire, QRect(0, 202, 471, 112), alBottom);
    TDocking::Create(PanelInquire);
    PanelEdit = new TPromptPanel(PanelInquire);
    PanelEdit->setObjectName(u"PanelEdit"_s);
    PanelEdit->setFont(DesignFont(FacePGothic, 16));
    PanelEdit->SetText(Prompt(ModeMatrix).chopped(1)); // the design text, replaced before first seen
    TDocking::Of(PanelInquire)->Add(PanelEdit, QRect(0, 0, 471, 57), alTop);
    TDocking::Create(PanelEdit);

    Edit1 = MakeField(PanelEdit, u"Edit1"_s, QRect(65, 16, 54, 24));
    Edit2 = MakeField(PanelEdit, u"Edit2"_s, QRect(167, 16, 58, 24));
    Edit3 = MakeField(PanelEdit, u"Edit3"_s, QRect(272, 16, 54, 24));
    Edit4 = MakeField(PanelEdit, u"Edit4"_s, QRect(374, 16, 58, 24));
    PanelEdit->Fields = {Edit1, Edit2, Edit3, Edit4};

    ButtonOk = MakeButton(PanelInquire, u"ButtonOk"_s, u"決定"_s, QRect(165, 70, 75, 25));
    ButtonOk->setDefault(true);
    ButtonCancel = MakeButton(PanelInquire, u"ButtonCancel"_s, u"取り消し"_s, QRect(379, 70, 75, 25));

    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        Guarded([this] { ButtonOkClick(); });
        // A refused field's message (or an error's) is open now, and the
        // field is focused once it has been closed and the window system
        // has had its say about which window is active.
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (Refused && box && box != this)
            connect(box, &QDialog::finished, this, [this] { FocusRefused(); }, Qt::QueuedConnection);
    });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { Guarded([this] { ButtonCancelClick(); }); });
    if (ContentsMade)
        ContentsMade();
}

void TFormInquire::setVisible(bool visible)
{
    if (visible)
        CreateContents();
    QDialog::setVisible(visible);
}

int TFormInquire::FieldCount(int mode)
{
    const TModeInfo* info = ModeInfo(mode);
    return info ? info->ValueCount : 0;
}

QString TFormInquire::Prompt(int mode)
{
    const TInquireMode* row = InquireMode(mode);
    return row ? row->Prompt : QString();
}

QTextEdit* TFormInquire::Memo(int mode) const
{
    const int i = ElementaryIndex(mode);
    return i >= 0 ? this->*ModeMemos[i].Memo : nullptr;
}

void TFormInquire::FormPaint()
{
    const int count = FieldCount(Mode);
    const TInquireMode* row = InquireMode(Mode);
    Edit2->setVisible(count > 1);
    Edit3->setVisible(count > 2);
    Edit4->setVisible(count > 3);
    if (row) {
        PanelEdit->SetText(row->Prompt);
        FillMemo(Memo(Mode), *row);
        Memo(Mode)->show();
    }
    if (ModeShown)
        ModeShown();
}

void TFormInquire::showEvent(QShowEvent* event)
{
    FormPaint();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    // Only when shown, not on every repaint: a repaint after another window
    // uncovered the dialog must not move the focus away from a field being typed in.
    Edit1->setFocus(Qt::OtherFocusReason);
    Edit1->selectAll();
}

void TFormInquire::ButtonOkClick()
{
    // Only the fields this mode shows are read; hidden ones keep their text.
    QLineEdit* fields[4] = {Edit1, Edit2, Edit3, Edit4};
    double* values[4] = {&Value1, &Value2, &Value3, &Value4};
    const int count = FieldCount(Mode);
    int i = 0;
    Refused = nullptr;
    try {
        for (; i < count; ++i)
            *values[i] = ReadNumber(fields[i]->text().toStdString());
    } catch (const EConvertError&) {
        Refused = fields[i];
        ShowMessageBox(QString::fromUtf8(TextEnterNumber), TMessageKind::Plain, this);
        return;
    } catch (...) {
        Refused = fields[i];
        throw;
    }
    accept();
}

void TFormInquire::FocusRefused()
{
    // Once its message is closed, the field refused has the focus and its
    // text selected, so that the user sees which one to put right.
    if (Refused && isVisible()) {
        Refused->setFocus(Qt::OtherFocusReason);
        Refused->selectAll();
    }
}

void TFormInquire::ButtonCancelClick() { reject(); }

void TFormInquire::FormClose()
{
    if (QTextEdit* memo = Memo(Mode))
        memo->hide();
}

void TFormInquire::done(int result)
{
    FormClose();
    QDialog::done(result);
    // Once: the next showing is answered to whoever opens it then.
    if (const auto answered = std::exchange(Answered, nullptr))
        answered(result);
}

void TFormInquire::keyPressEvent(QKeyEvent* event)
{
    // Esc is not bound to Cancel: it does nothing here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace affine
