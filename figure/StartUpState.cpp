/*
 * Fills a state in the start-up order: sizes and geometry, then composites and choices, then
 * ClearFigure draws both planes with the basis.
 */
#include "figure/StartUpState.h"

#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"

namespace affine {

void BuildStartUp(TAffineState& S)
{
    S.ImageMoto.Width = MotoWidth;
    S.ImageMoto.Height = PlaneHeight;
    S.ImageSaki.Width = SakiWidth;
    S.ImageSaki.Height = PlaneHeight;
    S.ComputeGeometry(SakiWidth, PlaneHeight);
    InitComposite(S.Composites[1], 1);
    InitComposite(S.Composites[2], 2);
    S.Current = 1;
    S.ColorIndex = 1;
    S.FigureKind = 0;
    ClearFigure(S);
    // ClearFigure restores the left pen's old colour, so colour 1 is set after it.
    S.ImageMoto.Canvas().Pen.Color = PenColor(0, S.ColorIndex);
}

std::unique_ptr<TAffineState> StartUpState()
{
    auto S = std::make_unique<TAffineState>();
    BuildStartUp(*S);
    return S;
}

} // namespace affine
