// Start-up and the read-outs: the formula panel, the strips, the tint of
// the current composite, the planes, kept in step with the work.
#include "forms/FormAffine.h"

#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"
#include "forms/Docking.h"
#include "forms/FormulaLabel.h"
#include "forms/ImageView.h"
#include "forms/Panel.h"
#include "forms/ValueBox.h"

#include <QAction>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace affine {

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
    const QString shown = QString::fromStdString(text);
    if (box->text() == shown)
        return;
    box->setText(shown);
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

} // namespace affine
