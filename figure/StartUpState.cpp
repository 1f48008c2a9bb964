#include "figure/StartUpState.h"

#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"

namespace affine {

std::unique_ptr<TAffineState> StartUpState()
{
    auto S = std::make_unique<TAffineState>();
    S->ImageMoto.Width = MotoWidth;
    S->ImageMoto.Height = PlaneHeight;
    S->ImageSaki.Width = SakiWidth;
    S->ImageSaki.Height = PlaneHeight;
    S->ComputeGeometry(SakiWidth, PlaneHeight);
    InitComposite(S->Composites[1], 1);
    InitComposite(S->Composites[2], 2);
    S->Current = 1;
    ClearFigure(*S);
    S->ImageMoto.Canvas().Pen.Color = PenColor(0, S->ColorIndex);
    return S;
}

} // namespace affine
