// Drawing the two coordinate planes. The left plane is drawn incrementally by
// the drawing tools; the right plane is always redrawn from the figure.
#pragma once

#include "figure/AffineState.h"

namespace affine {

constexpr std::uint32_t Silver = 0xC0C0C0;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr int ReplayFrameMs = 200;

// White over the image control's current size with a silver frame, axes to
// ±Grid units and tick marks; leaves the pen 2 pixels wide in its old colour.
void DrawPlane(TAffineState& S, TImage& Image);
// The two unit vectors on the left plane, stored as the figure's first points.
void DrawBasis(TAffineState& S);
// Points First..Last through M on the right plane in M's composite colours,
// then repaints at once. A point mapped beyond 32 bits stops the drawing with
// ERangeError; what came before it stays drawn.
void DrawFigure(TAffineState& S, const TTransMat& M, int First, int Last);
// The right plane: the other composite first, the current one on top.
void RedrawSaki(TAffineState& S);
// Empties the figure and redraws both planes with only the basis.
void ClearFigure(TAffineState& S);
// Composite n's stack from the identity up to the entry in force, one frame
// per entry, FrameWait(200) after each.
void ReplayComposite(TAffineState& S, int n);

} // namespace affine
