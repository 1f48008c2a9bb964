// The main window's controls at their designed places.
#include "forms/FormAffine.h"

#include "figure/DrawingTools.h"
#include "figure/StartUpState.h"
#include "forms/Docking.h"
#include "forms/Fonts.h"
#include "forms/FormulaLabel.h"
#include "forms/ImageView.h"
#include "forms/Panel.h"
#include "forms/PictureCommands.h"
#include "model/Modes.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace affine {

TFormAffine* FormAffine = nullptr;

// The left plane's surface is half the window's designed width, as the
// tests and benchmarks without a window make it.
static_assert(TFormAffine::DesignedWidth / 2 == MotoWidth);

namespace {

const QString WindowHint =
    u"左の座標平面に描いた図を変換して右の座標に描きます||図形は自由曲線の他に直線と円を描けます。"_s;

// The short part of a hint: up to the first "|".
QString ShortHint(const QString& hint) { return hint.section(u'|', 0, 0); }

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text, QRect designed, int tag = 0,
                        int anchors = akLeft | akTop)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setProperty("Tag", tag);
    b->setFont(DesignFont(FaceGothic, 13, true));
    b->setAutoDefault(true); // Enter presses a button that has the focus
    TDocking::Of(parent)->Add(b, designed, alNone, anchors);
    return b;
}

TPanel* MakePanel(QWidget* parent, const QString& name, QRect designed, TAlign align, bool bevel = true,
                  int anchors = akLeft | akTop)
{
    auto* p = new TPanel(parent, bevel);
    p->setObjectName(name);
    TDocking::Of(parent)->Add(p, designed, align, anchors);
    TDocking::Create(p, bevel ? 1 : 0);
    return p;
}

QLineEdit* MakeExprBox(QWidget* parent, const QString& name, QRect designed)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    TDocking::Of(parent)->Add(e, designed, alNone, akLeft | akTop | akRight);
    return e;
}

TFormulaLabel* MakeFormulaLabel(QWidget* parent, const QString& name, int width, const QString& text, bool italicLatin,
                         Qt::Alignment horizontal = Qt::AlignLeft)
{
    auto* l = new TFormulaLabel(text, parent);
    l->setObjectName(name);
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
    int stretch = 100;
    for (const TFormulaLabel* l : labels) {
        const int advance = QFontMetrics(l->font()).horizontalAdvance(l->text());
        if (advance > l->width())
            stretch = std::min(stretch, std::max(50, 100 * l->width() / advance));
    }
    if (stretch == 100)
        return;
    for (TFormulaLabel* l : labels) {
        if (QFontMetrics(l->font()).horizontalAdvance(l->text()) <= l->width())
            continue;
        QFont font = l->font();
        font.setStretch(stretch);
        l->setFont(font);
    }
}

QLineEdit* MakeMatrixBox(QWidget* parent, const QString& name, QPoint at, const QString& text)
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
    e->setText(text); // once the font is set: the text is laid out in that font only
    TDocking::Of(parent)->Add(e, QRect(at, QSize(62, 20)));
    return e;
}

} // namespace

TFormAffine::TFormAffine()
{
    setObjectName(u"FormAffine"_s);
    setWindowTitle(u"一次変換プラス平行移動"_s);
    setFont(DesignFont(FacePGothic, 15));
    S.RepaintNow = [this] { ViewSaki->repaint(); };
    CreateControls();
    CreateFormula();
    CreateMenu();
    ConnectCommands();
    AddPictureCommands(*this);
    resize(DesignedClientWidth, DesignedClientHeight + menuBar()->sizeHint().height());
    move(385, 183);
}

void TFormAffine::CreateControls()
{
    Client = new QWidget(this);
    Client->setObjectName(u"Client"_s);
    Client->setToolTip(ShortHint(WindowHint));
    setCentralWidget(Client);
    TDocking* dock = TDocking::Create(Client, QSize(DesignedClientWidth, DesignedClientHeight));

    ViewMoto = new TImageView(Client, S.ImageMoto);
    ViewMoto->setObjectName(u"ImageMoto"_s);
    dock->Add(ViewMoto, QRect(0, 0, 516, PlaneHeight), alLeft);
    ViewSaki = new TImageView(Client, S.ImageSaki);
    ViewSaki->setObjectName(u"ImageSaki"_s);
    dock->Add(ViewSaki, QRect(516, 0, SakiWidth, PlaneHeight), alClient);
    PanelMain = MakePanel(Client, u"PanelMain"_s, QRect(0, PlaneHeight, DesignedClientWidth, 143), alBottom);

    PanelHenkan = MakePanel(PanelMain, u"PanelHenkan"_s, QRect(1, 1, 208, 141), alLeft);
    ButtonIdentity = MakeButton(PanelHenkan, u"ButtonIdentity"_s, u"最初に戻す &I"_s, QRect(23, 11, 142, 28));
    ButtonEnlarge = MakeButton(PanelHenkan, u"ButtonEnlarge"_s, u"拡大縮小 &E"_s, QRect(11, 44, 86, 28), ModeEnlarge);
    ButtonTranslate = MakeButton(PanelHenkan, u"ButtonTranslate"_s, u"平行移動 &T"_s, QRect(107, 42, 86, 28), ModeTranslate);
    ButtonRotate = MakeButton(PanelHenkan, u"ButtonRotate"_s, u"回転移動 &R"_s, QRect(12, 76, 86, 28), ModeRotate);
    ButtonSymmetric = MakeButton(PanelHenkan, u"ButtonSymmetric"_s, u" 対称移動 &S"_s, QRect(105, 75, 86, 28), ModeSymmetric);
    ButtonMatrix = MakeButton(PanelHenkan, u"ButtonMatrix"_s, u"任意行列 &A"_s, QRect(10, 108, 86, 28), ModeMatrix);
    ButtonBack = MakeButton(PanelHenkan, u"ButtonBack"_s, u"１つ戻す &B"_s, QRect(108, 106, 86, 28), ModeBack);

    PanelShiki = MakePanel(PanelMain, u"PanelShiki"_s, QRect(209, 1, 490, 141), alClient);
    PanelHenkan1 = MakePanel(PanelShiki, u"PanelHenkan1"_s, QRect(1, 1, 488, 38), alTop, false);
    PanelHenkan1->setFont(DesignFont(FacePGothic, 16));
    ButtonHenkan1 = MakeButton(PanelHenkan1, u"ButtonHenkan1"_s, u"合成変換１"_s, QRect(10, 7, 80, 26), 1);
    EditHenkan1 = MakeExprBox(PanelHenkan1, u"EditHenkan1"_s, QRect(114, 6, 262, 21));
    ButtonHouji1 = MakeButton(PanelHenkan1, u"ButtonHouji1"_s, u"表示切替"_s,
                              QRect(392, 7, 82, 23), 1, akTop | akRight);

    PanelShiki1 = MakePanel(PanelShiki, u"PanelShiki1"_s, QRect(16, 41, 459, 63), alNone, false, akTop);

    PanelHenkan2 = MakePanel(PanelShiki, u"PanelHenkan2"_s, QRect(1, 102, 488, 38), alBottom, false);
    PanelHenkan2->setFont(DesignFont(FacePGothic, 16));
    ButtonHenkan2 = MakeButton(PanelHenkan2, u"ButtonHenkan2"_s, u"合成変換２"_s, QRect(10, 6, 80, 26), 2);
    EditHenkan2 = MakeExprBox(PanelHenkan2, u"EditHenkan2"_s, QRect(113, 5, 262, 21));
    ButtonHyouji2 = MakeButton(PanelHenkan2, u"ButtonHyouji2"_s, u"表示切替"_s,
                               QRect(395, 6, 82, 23), 2, akTop | akRight);

    PanelClose = MakePanel(PanelMain, u"PanelClose"_s, QRect(699, 1, 84, 141), alRight);
    ButtonClear = MakeButton(PanelClose, u"ButtonClear"_s, u"消去　&C"_s, QRect(8, 27, 62, 28));
    ButtonClose = MakeButton(PanelClose, u"ButtonClose"_s, u"終了 &X"_s, QRect(8, 96, 66, 31));
}

void TFormAffine::CreateFormula()
{
    // ( x' ; y' ) = ( A11 A12 ; A21 A22 ) ( x ; y ) + ( A13 ; A23 ), docked left piece by piece.
    QWidget* f = PanelShiki1;
    Label1 = MakeFormulaLabel(f, u"Label1"_s, 20, u"("_s, false);
    LabelPDash = MakeFormulaLabel(f, u"LabelPDash"_s, 30, u"x'"_s, true);
    Label2 = MakeFormulaLabel(f, u"Label2"_s, 59, u")=("_s, false, Qt::AlignRight);
    PanelMatrix = new TPanel(f, false);
    PanelMatrix->setObjectName(u"PanelMatrix"_s);
    TDocking::Of(f)->Add(PanelMatrix, QRect(0, 0, 141, 63), alLeft);
    TDocking::Create(PanelMatrix);
    Label3 = MakeFormulaLabel(f, u"Label3"_s, 32, u")("_s, false);
    LabelP = MakeFormulaLabel(f, u"LabelP"_s, 20, u"x"_s, true);
    Label4 = MakeFormulaLabel(f, u"Label4"_s, 59, u")+("_s, false, Qt::AlignRight);
    PanelVector = new TPanel(f, false);
    PanelVector->setObjectName(u"PanelVector"_s);
    TDocking::Of(f)->Add(PanelVector, QRect(0, 0, 66, 63), alLeft);
    TDocking::Create(PanelVector);
    Label5 = MakeFormulaLabel(f, u"Label5"_s, 16, u")"_s, false);
    CondenseBrackets({Label1, Label2, Label3, Label4, Label5});

    EditA11 = MakeMatrixBox(PanelMatrix, u"EditA11"_s, QPoint(5, 9), u" 1.00"_s);
    EditA12 = MakeMatrixBox(PanelMatrix, u"EditA12"_s, QPoint(80, 8), u" 0.00"_s);
    EditA21 = MakeMatrixBox(PanelMatrix, u"EditA21"_s, QPoint(5, 39), u" 0.00"_s);
    EditA22 = MakeMatrixBox(PanelMatrix, u"EditA22"_s, QPoint(79, 41), u" 1.00"_s);
    EditA13 = MakeMatrixBox(PanelVector, u"EditA13"_s, QPoint(3, 6), u" 0.00"_s);
    EditA23 = MakeMatrixBox(PanelVector, u"EditA23"_s, QPoint(3, 38), u" 0.00"_s);
}

void TFormAffine::CreateMenu()
{
    // Neither top item has an accelerator: each text ends in a "&" with no letter.
    menuBar()->setObjectName(u"MainMenu"_s);
    MenuHenkan = menuBar()->addMenu(u"　　変換　  &"_s);
    MenuHenkan->setObjectName(u"MenuHenkan"_s);
    const auto item = [](QMenu* menu, const QString& name, const QString& text, int tag) {
        QAction* a = menu->addAction(text);
        a->setObjectName(name);
        a->setProperty("Tag", tag);
        return a;
    };
    MenuIdentity = item(MenuHenkan, u"MenuIdentity"_s, u"単位行列に戻す &Init"_s, 0);
    MenuEnlarge = item(MenuHenkan, u"MenuEnlarge"_s, u"拡大縮小 &Enlarge"_s, ModeEnlarge);
    MenuRotate = item(MenuHenkan, u"MenuRotate"_s, u"回転移動 &Rotate"_s, ModeRotate);
    MenuSymmetric = item(MenuHenkan, u"MenuSymmetric"_s, u"対称移動 &Symmetric"_s, ModeSymmetric);
    MenuTranslate = item(MenuHenkan, u"MenuTranslate"_s, u"平行移動 &Translate"_s, ModeTranslate);
    MenuAny = item(MenuHenkan, u"MenuAny"_s, u"任意の行列 &Arbitrary"_s, ModeMatrix);
    Back1 = item(MenuHenkan, u"Back1"_s, u"１つ戻す &Back"_s, ModeBack);

    MenuDraw = menuBar()->addMenu(u"　　図形 &"_s);
    MenuDraw->setObjectName(u"MenuDraw"_s);
    MenuClear = item(MenuDraw, u"MenuClear"_s, u"消去"_s, 0);
    MenuClear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    MenuDraw->addSeparator()->setObjectName(u"N3"_s);
    MenuLineKind = MenuDraw->addMenu(u"種類"_s);
    MenuLineKind->setObjectName(u"MenuLineKind"_s);
    MenuLine = item(MenuLineKind, u"MenuLine"_s, u"直線"_s, KindLine);
    MenuCurve = item(MenuLineKind, u"MenuCurve"_s, u"自由曲線"_s, KindCurve);
    MenuEn = item(MenuLineKind, u"MenuEn"_s, u"円"_s, KindCircle);
    // Checking one item of a group unchecks the others.
    const auto radioGroup = [this](std::initializer_list<QAction*> items) {
        auto* group = new QActionGroup(this);
        for (QAction* a : items) {
            a->setCheckable(true);
            group->addAction(a);
        }
    };
    radioGroup({MenuLine, MenuCurve, MenuEn});
    MenuLine->setChecked(true);

    MenuColor = MenuDraw->addMenu(u"色"_s);
    MenuColor->setObjectName(u"MenuColor"_s);
    MenuLime = item(MenuColor, u"MenuLime"_s, u"明緑→明赤，明青"_s, 1);
    MenuGreen = item(MenuColor, u"MenuGreen"_s, u"暗緑→暗赤，暗青"_s, 2);
    radioGroup({MenuLime, MenuGreen});
    MenuLime->setChecked(true);
}

} // namespace affine
