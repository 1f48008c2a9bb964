// The mouse tools of the left plane: press, move and release of one stroke.
// Positions are pixels on the left image. During a stroke a position beyond
// the image is clamped to its current rectangle. An error in any of the three
// ends the stroke (Drawing false, pen back in pmCopy) and is passed on; the
// points stored so far stay.
#pragma once

#include "figure/AffineState.h"

namespace affine {

enum TFigureKind : std::uint8_t { KindLine = 0, KindCurve = 1, KindCircle = 2 };

void StrokePress(TAffineState& S, int X, int Y);
void StrokeMove(TAffineState& S, int X, int Y, bool Shift);
void StrokeRelease(TAffineState& S);

// The circle whose diameter runs from (X0, Y0) to (X1, Y1): centre by
// truncating division, radius rounded to nearest with ties to even.
struct TCircle {
    std::int64_t CX, CY, R;
};
TCircle CircleByDiameter(int X0, int Y0, int X1, int Y1);

// The preview outline on the left canvas; stores nothing.
void XorCircle(TAffineState& S, int X0, int Y0, int X1, int Y1);
// The final circle: a pen-up and 360 segments, stored and drawn.
void CirclePolyline(TAffineState& S, int X0, int Y0, int X1, int Y1);

} // namespace affine
