// The main window's controls at their designed places.
#include "forms/FormAffine.h"

#include "figure/DesignSizes.h"
#include "figure/DrawingTools.h"
#include "forms/DesignedRects.h"
#include "forms/Docking.h"
#include "forms/Fonts.h"
#include "forms/FormulaLabel.h"
#include "forms/GreyedReadOut.h"
#include "forms/ImageView.h"
#include "forms/InputHold.h"
#include "forms/Panel.h"
#include "forms/ReplayWait.h"
#include "forms/WindowModes.h"
#include "forms/WindowTexts.h"
#include "model/Modes.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace affine {

// Starts null; nothing in this file assigns it, so code that reads it must run only after it has
// been set to the window.
TFormAffine* FormAffine = nullptr;

namespace {

// The short part of a hint: up to the first "|".
QString ShortHint(const QString& hint) { return hint.section(u'|', 0, 0); }

// Copies the four fields one to one. For example X 8, Y 8, Width 100, Height 30 gives QRect(8, 8,
// 100, 30), whose right() is 107 because Qt counts the right edge inclusively.
QRect ToQRect(const TDesignedRect& r) { return QRect(r.X, r.Y, r.Width, r.Height); }

// The parent must already have its docking (TDocking::Create), because Of(parent) is used to place
// the button. MakePanel and CreateControls create that docking before any button is added.
QPushButton* MakeButton(QWidget* parent, const QString& name, QStringView text, const TDesignedRect& designed,
                        int tag = 0, int anchors = akLeft | akTop)
{
    auto* b = new QPushButton(text.toString(), parent);
    b->setObjectName(name);
    // ConnectCommands reads this Tag back. For the buttons directly under PanelHenkan, tag 0 runs
    // MenuIdentityClick and any other value runs MenuEnlargeClick(tag). The strip buttons carry 1
    // or 2.
    b->setProperty("Tag", tag);
    b->setFont(DesignFont(FaceGothic, 13, true));
    b->setAutoDefault(true); // Enter presses a button that has the focus
    // Placed at its designed rect with no alignment. The anchors decide which edges it keeps when
    // the parent resizes, for example akTop | akRight for the 表示 buttons.
    TDocking::Of(parent)->Add(b, ToQRect(designed), alNone, anchors);
    return b;
}

// The panel is docked into its parent first, then given its own docking. That lets later Make*
// calls with this panel as parent find a TDocking. The second argument is 1 for a bevelled panel
// and 0 otherwise.
TPanel* MakePanel(QWidget* parent, const QString& name, const TDesignedRect& designed, TAlign align, bool bevel = true,
                  int anchors = akLeft | akTop)
{
    auto* p = new TPanel(parent, bevel);
    p->setObjectName(name);
    TDocking::Of(parent)->Add(p, ToQRect(designed), align, anchors);
    TDocking::Create(p, bevel ? 1 : 0);
    return p;
}

QLineEdit* MakeExprBox(QWidget* parent, const QString& name, const TDesignedRect& designed)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    KeepGreyedReadable(e);
    // Anchored left, top and right, so the box widens and narrows with its panel while the button
    // beside it stays at the right edge.
    TDocking::Of(parent)->Add(e, ToQRect(designed), alNone, akLeft | akTop | akRight);
    return e;
}

// The width comes from the caller and the height is the parent's designed height. Labels are
// docked left in creation order, so CreateFormula's order of calls is the left-to-right order of
// the formula.
TFormulaLabel* MakeFormulaLabel(QWidget* parent, const QString& name, int width, QStringView text, bool italicLatin,
                                Qt::Alignment horizontal = Qt::AlignLeft)
{
    auto* l = new TFormulaLabel(text.toString(), parent);
    l->setObjectName(name);
    // Italic Bookman 24 is for the variables (x', x). Mincho 53 is for the brackets and signs that
    // CondenseBrackets may narrow.
    l->setFont(italicLatin ? DesignFont(FaceBookman, 24, false, true) : DesignFont(FacePMincho, 53));
    l->setAlignment(horizontal | Qt::AlignVCenter);
    // As high as the formula.
    TDocking* dock = TDocking::Of(parent);
    dock->Add(l, QRect(0, 0, width, dock->DesignedSize().height()), alLeft);
    return l;
}

// The brackets are designed for a narrower face: a text that would not fit
// its width is condensed rather than cut. All that need it get the stretch
// the narrowest needs, so that the formula's brackets match one another (and
// share one face at one size).
void CondenseBrackets(const QList<TFormulaLabel*>& labels)
{
    // 100 means no condensing. Each overflowing label proposes 100 * width / advance, truncated
    // and floored at 50. A width of 20 with an advance of 30 gives 66, and an advance of 50 gives
    // 40, which is raised to 50. The smallest proposal wins.
    int stretch = 100;
    for (const TFormulaLabel* l : labels) {
        const int advance = QFontMetrics(l->font()).horizontalAdvance(l->text());
        if (advance > l->width())
            stretch = std::min(stretch, std::max(50, 100 * l->width() / advance));
    }
    // When no label overflows, every font is left exactly as it was.
    if (stretch == 100)
        return;
    // Only the labels that overflowed get the shared stretch; those that fit keep 100. Their
    // advance is measured again with their unchanged fonts, so this test matches the first loop.
    for (TFormulaLabel* l : labels) {
        if (QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->width())
            continue;
        QFont font = l->font();
        font.setStretch(stretch);
        l->setFont(font);
    }
}

// The members the design names for each mode's button and menu item, by mode.
struct TModeMembers {
    // The pointers to members let one table fill and read the button and menu-item fields by mode
    // number. This serves the creation loops as well as ModeButton and ModeItem.
    TMode Mode;
    QPushButton* TFormAffine::*Button;
    QAction* TFormAffine::*Item;
};
// Entry i must be mode i + 1, since every lookup indexes with mode - 1. The matrix mode's item is
// MenuAny and the back mode's item is Back1.
constexpr TModeMembers ModeMembers[] = {
    {ModeEnlarge, &TFormAffine::ButtonEnlarge, &TFormAffine::MenuEnlarge},
    {ModeRotate, &TFormAffine::ButtonRotate, &TFormAffine::MenuRotate},
    {ModeTranslate, &TFormAffine::ButtonTranslate, &TFormAffine::MenuTranslate},
    {ModeSymmetric, &TFormAffine::ButtonSymmetric, &TFormAffine::MenuSymmetric},
    {ModeMatrix, &TFormAffine::ButtonMatrix, &TFormAffine::MenuAny},
    {ModeBack, &TFormAffine::ButtonBack, &TFormAffine::Back1},
};
// Checked at compile time. An entry missing, out of order, or with a null member pointer stops the
// build instead of misrouting a mode.
constexpr bool ModeMembersWhole()
{
    if (std::size(ModeMembers) != ModeCount)
        return false;
    for (int i = 0; i < ModeCount; ++i)
        if (ModeMembers[i].Mode != i + 1 || !ModeMembers[i].Button || !ModeMembers[i].Item)
            return false;
    return true;
}
static_assert(ModeMembersWhole(), "ModeMembers: the button and the menu item of every mode, in mode order");

// Each box is a fixed 62 by 20 at the point given, with no frame and no margins. Click focus keeps
// Tab from stopping on it.
QLineEdit* MakeMatrixBox(QWidget* parent, const QString& name, QPoint at, QStringView text)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFrame(false);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setFont(DesignFont(FaceGothic, 16, true));
    e->setTextMargins(0, 0, 0, 0);
    // Drawn on the formula's tint, which the start-up gives the box's background.
    QPalette pal = e->palette();
    pal.setColor(QPalette::Text, TextOnDesignColor);
    e->setPalette(pal);
    e->setText(text.toString()); // once the font is set: the text is laid out in that font only
    TDocking::Of(parent)->Add(e, QRect(at, QSize(62, 20)));
    return e;
}

} // namespace

TFormAffine::TFormAffine()
{
    setObjectName(u"FormAffine"_s);
    setWindowTitle(QString::fromUtf16(Caption::FormAffine));
    setFont(DesignFont(FacePGothic, 15));
    // ViewSaki is read when the lambda runs, not here, so the lambda can be set before
    // CreateControls makes the view.
    S.RepaintNow = [this] { ViewSaki->repaint(); };
    FrameWait = [this](int ms, std::function<void()> next) { AfterMsShowingFrames(this, ms, std::move(next)); };
    InputHold = new TInputHold(this);
    // CreateControls and CreateMenu must run before ConnectCommands. That function finds the
    // buttons under PanelHenkan and the actions of MenuHenkan, and reads their Tags.
    CreateControls();
    CreateFormula();
    CreateMenu();
    ConnectCommands();
    // The menu bar's height is added so that the central widget keeps the designed client size.
    resize(DesignedClientWidth, DesignedClientHeight + menuBar()->sizeHint().height());
    move(DesignedLeft, DesignedTop);
}

QPushButton* TFormAffine::ModeButton(int mode) const
{
    // Only 1 to ModeCount are modes: 0 (identity) or ModeCount + 1 gives nullptr rather than
    // indexing outside the table. Mode 1 reads entry 0.
    return mode >= 1 && mode <= ModeCount ? this->*ModeMembers[mode - 1].Button : nullptr;
}

QAction* TFormAffine::ModeItem(int mode) const
{
    return mode >= 1 && mode <= ModeCount ? this->*ModeMembers[mode - 1].Item : nullptr;
}

void TFormAffine::CreateControls()
{
    Client = new QWidget(this);
    Client->setObjectName(u"Client"_s);
    Client->setToolTip(ShortHint(QString::fromUtf16(WindowHint)));
    setCentralWidget(Client);
    // Every control below is laid out against this designed client size.
    TDocking* dock = TDocking::Create(Client, QSize(DesignedClientWidth, DesignedClientHeight));

    // Both views draw images held in S: ViewMoto draws ImageMoto, where strokes are made, and
    // ViewSaki draws ImageSaki, which RepaintNow repaints at once.
    ViewMoto = new TImageView(Client, S.ImageMoto);
    ViewMoto->setObjectName(u"ImageMoto"_s);
    dock->Add(ViewMoto, ToQRect(Designed::ViewMoto), alLeft);
    ViewSaki = new TImageView(Client, S.ImageSaki);
    ViewSaki->setObjectName(u"ImageSaki"_s);
    dock->Add(ViewSaki, ToQRect(Designed::ViewSaki), alClient);
    PanelMain = MakePanel(Client, u"PanelMain"_s, Designed::PanelMain, alBottom);

    PanelHenkan = MakePanel(PanelMain, u"PanelHenkan"_s, Designed::PanelHenkan, alLeft);
    ButtonIdentity = MakeButton(PanelHenkan, u"ButtonIdentity"_s, Caption::ButtonIdentity, Designed::ButtonIdentity);
    // ButtonOrder fixes the creation order of the mode buttons. Each button is tagged with its
    // mode and stored through the table into its designed field.
    for (TMode mode : ButtonOrder) {
        const TWindowMode& m = WindowMode(mode);
        this->*ModeMembers[mode - 1].Button =
            MakeButton(PanelHenkan, QString::fromUtf16(m.ButtonName), m.ButtonCaption, m.ButtonRect, mode);
    }

    PanelShiki = MakePanel(PanelMain, u"PanelShiki"_s, Designed::PanelShiki, alClient);
    PanelHenkan1 = MakePanel(PanelShiki, u"PanelHenkan1"_s, Designed::PanelHenkan1, alTop, false);
    PanelHenkan1->setFont(DesignFont(FacePGothic, 16));
    ButtonHenkan1 = MakeButton(PanelHenkan1, u"ButtonHenkan1"_s, Caption::ButtonHenkan1, Designed::ButtonHenkan1, 1);
    EditHenkan1 = MakeExprBox(PanelHenkan1, u"EditHenkan1"_s, Designed::EditHenkan1);
    ButtonHouji1 =
        MakeButton(PanelHenkan1, u"ButtonHouji1"_s, Caption::ButtonHouji1, Designed::ButtonHouji1, 1, akTop | akRight);

    // The formula panel has no alignment and is anchored to the top only, so it keeps its designed
    // place and width as the window resizes.
    PanelShiki1 = MakePanel(PanelShiki, u"PanelShiki1"_s, Designed::PanelShiki1, alNone, false, akTop);

    PanelHenkan2 = MakePanel(PanelShiki, u"PanelHenkan2"_s, Designed::PanelHenkan2, alBottom, false);
    PanelHenkan2->setFont(DesignFont(FacePGothic, 16));
    ButtonHenkan2 = MakeButton(PanelHenkan2, u"ButtonHenkan2"_s, Caption::ButtonHenkan2, Designed::ButtonHenkan2, 2);
    EditHenkan2 = MakeExprBox(PanelHenkan2, u"EditHenkan2"_s, Designed::EditHenkan2);
    ButtonHyouji2 = MakeButton(PanelHenkan2, u"ButtonHyouji2"_s, Caption::ButtonHyouji2, Designed::ButtonHyouji2, 2,
                               akTop | akRight);

    PanelClose = MakePanel(PanelMain, u"PanelClose"_s, Designed::PanelClose, alRight);
    ButtonClear = MakeButton(PanelClose, u"ButtonClear"_s, Caption::ButtonClear, Designed::ButtonClear);
    ButtonClose = MakeButton(PanelClose, u"ButtonClose"_s, Caption::ButtonClose, Designed::ButtonClose);
}

void TFormAffine::CreateFormula()
{
    // ( x' ; y' ) = ( A11 A12 ; A21 A22 ) ( x ; y ) + ( A13 ; A23 ), docked left piece by piece.
    QWidget* f = PanelShiki1;
    Label1 = MakeFormulaLabel(f, u"Label1"_s, 20, Caption::Label1, false);
    LabelPDash = MakeFormulaLabel(f, u"LabelPDash"_s, 30, Caption::LabelPDash, true);
    Label2 = MakeFormulaLabel(f, u"Label2"_s, 59, Caption::Label2, false, Qt::AlignRight);
    PanelMatrix = new TPanel(f, false);
    PanelMatrix->setObjectName(u"PanelMatrix"_s);
    // The matrix panel sits between the second and third brackets, 141 by 63. Its own docking is
    // created before the A boxes are added to it.
    TDocking::Of(f)->Add(PanelMatrix, QRect(0, 0, 141, 63), alLeft);
    TDocking::Create(PanelMatrix);
    Label3 = MakeFormulaLabel(f, u"Label3"_s, 32, Caption::Label3, false);
    LabelP = MakeFormulaLabel(f, u"LabelP"_s, 20, Caption::LabelP, true);
    Label4 = MakeFormulaLabel(f, u"Label4"_s, 59, Caption::Label4, false, Qt::AlignRight);
    PanelVector = new TPanel(f, false);
    PanelVector->setObjectName(u"PanelVector"_s);
    TDocking::Of(f)->Add(PanelVector, QRect(0, 0, 66, 63), alLeft);
    TDocking::Create(PanelVector);
    Label5 = MakeFormulaLabel(f, u"Label5"_s, 16, Caption::Label5, false);
    // Run once all five brackets exist, so that one stretch covers them all. The italic variable
    // labels are left out.
    CondenseBrackets({Label1, Label2, Label3, Label4, Label5});

    // The positions are the design's own. A11 at (5, 9) spans x 5 to 66, and A12 starts at 80.
    EditA11 = MakeMatrixBox(PanelMatrix, u"EditA11"_s, QPoint(5, 9), StartText::EditA11);
    EditA12 = MakeMatrixBox(PanelMatrix, u"EditA12"_s, QPoint(80, 8), StartText::EditA12);
    EditA21 = MakeMatrixBox(PanelMatrix, u"EditA21"_s, QPoint(5, 39), StartText::EditA21);
    EditA22 = MakeMatrixBox(PanelMatrix, u"EditA22"_s, QPoint(79, 41), StartText::EditA22);
    EditA13 = MakeMatrixBox(PanelVector, u"EditA13"_s, QPoint(3, 6), StartText::EditA13);
    EditA23 = MakeMatrixBox(PanelVector, u"EditA23"_s, QPoint(3, 38), StartText::EditA23);
}

void TFormAffine::CreateMenu()
{
    // Neither top item has an accelerator: each text ends in a "&" with no letter.
    menuBar()->setObjectName(u"MainMenu"_s);
    MenuHenkan = menuBar()->addMenu(QString::fromUtf16(Caption::MenuHenkan));
    MenuHenkan->setObjectName(u"MenuHenkan"_s);
    // The Tag set here is read by ConnectCommands for the 変換 items, and by MenuEnClick and
    // MenuMaroonClick as the kind or colour.
    const auto item = [](QMenu* menu, const QString& name, QStringView text, int tag) {
        QAction* a = menu->addAction(text.toString());
        a->setObjectName(name);
        a->setProperty("Tag", tag);
        return a;
    };
    MenuIdentity = item(MenuHenkan, u"MenuIdentity"_s, Caption::MenuIdentity, 0);
    // MenuOrder gives the menu's item order, which may differ from the button order. Each item is
    // stored by its mode through the table.
    for (TMode mode : MenuOrder) {
        const TWindowMode& m = WindowMode(mode);
        this->*ModeMembers[mode - 1].Item = item(MenuHenkan, QString::fromUtf16(m.ItemName), m.ItemCaption, mode);
    }

    MenuDraw = menuBar()->addMenu(QString::fromUtf16(Caption::MenuDraw));
    MenuDraw->setObjectName(u"MenuDraw"_s);
    MenuClear = item(MenuDraw, u"MenuClear"_s, Caption::MenuClear, 0);
    // The event filter keeps a focused read-only box from taking Ctrl+C as Copy, so this shortcut
    // clears wherever the focus is.
    MenuClear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    MenuDraw->addSeparator()->setObjectName(u"N3"_s);
    MenuLineKind = MenuDraw->addMenu(QString::fromUtf16(Caption::MenuLineKind));
    MenuLineKind->setObjectName(u"MenuLineKind"_s);
    MenuLine = item(MenuLineKind, u"MenuLine"_s, Caption::MenuLine, KindLine);
    MenuCurve = item(MenuLineKind, u"MenuCurve"_s, Caption::MenuCurve, KindCurve);
    MenuEn = item(MenuLineKind, u"MenuEn"_s, Caption::MenuEn, KindCircle);
    // Checking one item of a group unchecks the others.
    const auto radioGroup = [this](std::initializer_list<QAction*> items) {
        // The group is parented to the window and is exclusive by Qt's default, which is what
        // unchecks the other items.
        auto* group = new QActionGroup(this);
        for (QAction* a : items) {
            a->setCheckable(true);
            group->addAction(a);
        }
    };
    radioGroup({MenuLine, MenuCurve, MenuEn});
    // The start matches KindLine as the checked kind. MenuEnClick keeps the check in step when the
    // kind is set by tag.
    MenuLine->setChecked(true);

    MenuColor = MenuDraw->addMenu(QString::fromUtf16(Caption::MenuColor));
    MenuColor->setObjectName(u"MenuColor"_s);
    MenuLime = item(MenuColor, u"MenuLime"_s, Caption::MenuLime, 1);
    MenuGreen = item(MenuColor, u"MenuGreen"_s, Caption::MenuGreen, 2);
    radioGroup({MenuLime, MenuGreen});
    // Lime (tag 1) starts checked. MenuMaroonClick turns the tag into the pen colour and the
    // stored colour index.
    MenuLime->setChecked(true);
}

} // namespace affine
