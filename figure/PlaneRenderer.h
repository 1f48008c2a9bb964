// Drawing the two coordinate planes. The left plane is drawn incrementally by
// the drawing tools; the right plane is always redrawn from the figure.
#pragma once

#include "figure/AffineState.h"

namespace affine {

constexpr std::uint32_t Silver = 0xC0C0C0;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr int ReplayFrameMs = 200;
constexpr int FramePenWidth = 3;
constexpr int AxisPenWidth = 1;
constexpr int FigurePenWidth = 2;

// One piece of a plane's axes and ticks, drawn as MoveTo(X0, Y0) and
// LineTo(X1, Y1): pixels of the image, y downward; every piece is horizontal
// or vertical and runs towards larger coordinates.
struct TPlaneLine {
    std::int64_t X0, Y0, X1, Y1;
};

// The x axis and the y axis to ±Grid units, then the ticks on the x axis and
// those on the y axis (one at the origin too, none at the axis ends).
template <class F>
void ForEachPlaneLine(const TFigureStore& S, F&& line)
{
    const std::int64_t ox = S.OriginX, oy = S.OriginY;
    const std::int64_t gx = S.GridX * UnitPixels, gy = S.GridY * UnitPixels;
    line(TPlaneLine{ox - gx, oy, ox + gx, oy});
    line(TPlaneLine{ox, oy - gy, ox, oy + gy});
    for (int k = 1 - S.GridX; k <= S.GridX - 1; ++k)
        line(TPlaneLine{ox - k * UnitPixels, oy - 1, ox - k * UnitPixels, oy + 2});
    for (int k = 1 - S.GridY; k <= S.GridY - 1; ++k)
        line(TPlaneLine{ox - 1, oy - k * UnitPixels, ox + 2, oy - k * UnitPixels});
}

// White over the image control's current size with a silver frame, axes to
// ±Grid units and tick marks; leaves the pen 2 pixels wide in its old colour.
void DrawPlane(TAffineState& S, TImage& Image);
// The two unit vectors on the left plane, stored as the figure's first points.
void DrawBasis(TAffineState& S);
// Points First..Last through M on the right plane in M's composite colours,
// then repaints at once. A point mapped beyond 32 bits stops the drawing with
// ERangeError; what came before it stays drawn.
void DrawFigure(TAffineState& S, const TTransMat& M, int First, int Last);
// The right plane: the shown composites in the order of
// ForEachShownComposite, the current one on top.
void RedrawSaki(TAffineState& S);
// The left plane drawn again from the stored figure (after an undo or an
// opened lesson): the plane, then every segment in the left plane's colour
// of its Kind; the pen is left in the colour of ColorIndex.
void RedrawMoto(TAffineState& S);
// Empties the figure and redraws both planes with only the basis.
void ClearFigure(TAffineState& S);
// Frame b of composite n's replay: the right plane with the figure through
// the b-th entry of its stack (0 is the identity) alone, repainted at once.
void ReplayFrame(TAffineState& S, int n, int b);
// Composite n's stack from the identity up to the entry in force, one frame
// per entry, FrameWait(200) after each. The window runs the same frames
// from a timer instead (forms/FormAffineReplay.cpp).
void ReplayComposite(TAffineState& S, int n);

} // namespace affine
