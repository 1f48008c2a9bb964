/*
 * Carries out the left plane's stroke tools: press stores a pen-up and anchors the stroke, move
 * previews or extends it, and release draws it for good and redraws the right plane. Lines and
 * circles preview in pmNotXor, and each preview is drawn again to erase it before the next one.
 * Curves store and draw each point as it comes.
 */
#include "figure/DrawingTools.h"

#include "figure/PlaneRenderer.h"
#include "util/RunError.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace affine {

namespace {

std::uint16_t ToStrokeField(int v)
{
    // Anything outside 0..65535 throws, and StrokeStep then ends the stroke.
    if (v < 0 || v > 0xFFFF)
        throw ERangeError();
    return static_cast<std::uint16_t>(v);
}

// Runs one step of a stroke; an error ends the stroke before it is passed on.
template <class F>
void StrokeStep(TAffineState& S, F&& step)
{
    try {
        step();
    } catch (...) {
        S.Drawing = false;
        S.ImageMoto.Canvas().Pen.Mode = pmCopy;
        throw;
    }
}

void ClampToImage(const TAffineState& S, int& X, int& Y)
{
    // The max with 0 keeps the range valid for an empty image, where every position clamps to 0.
    X = std::clamp(X, 0, std::max(S.ImageMoto.Width - 1, 0));
    Y = std::clamp(Y, 0, std::max(S.ImageMoto.Height - 1, 0));
}

} // namespace

TCircle CircleByDiameter(int X0, int Y0, int X1, int Y1)
{
    // The 64-bit sums keep X0 + X1 from overflowing int. Example: (0,0) to (3,4) gives centre
    // (1,2), offset (-1,-2) and radius round(√5) = 2.
    const std::int64_t cx = (std::int64_t(X0) + X1) / 2, cy = (std::int64_t(Y0) + Y1) / 2;
    const std::int64_t dx = X0 - cx, dy = Y0 - cy;
    const std::int64_t r = static_cast<std::int64_t>(std::nearbyint(std::sqrt(double(dx * dx + dy * dy))));
    return {cx, cy, r};
}

void XorCircle(TAffineState& S, int X0, int Y0, int X1, int Y1)
{
    const TCircle c = CircleByDiameter(X0, Y0, X1, Y1);
    // Draws the box [CX−R, CX+R) in the current pen mode; drawn twice in pmNotXor with the same
    // points, it leaves the canvas as before.
    S.ImageMoto.Canvas().Ellipse(c.CX - c.R, c.CY - c.R, c.CX + c.R, c.CY + c.R);
}

void CirclePolyline(TAffineState& S, int X0, int Y0, int X1, int Y1)
{
    const TCircle c = CircleByDiameter(X0, Y0, X1, Y1);
    TCanvas& canvas = S.ImageMoto.Canvas();
    S.AddPoint(PenUp, static_cast<int>(c.CX + c.R), static_cast<int>(c.CY));
    canvas.MoveTo(c.CX + c.R, c.CY);
    // Steps one degree at a time from 1 to 360, so the last point lands back on the pen-up's
    // point; each point is stored before its segment is drawn.
    for (int i = 1; i <= 360; ++i) {
        const double t = (i / 180.0) * std::numbers::pi;
        const int x = static_cast<int>(std::nearbyint(std::cos(t) * c.R + c.CX));
        const int y = static_cast<int>(std::nearbyint(std::sin(t) * c.R + c.CY));
        S.AddPoint(static_cast<std::uint8_t>(S.ColorIndex), x, y);
        canvas.LineTo(x, y);
    }
}

void StrokePress(TAffineState& S, int X, int Y)
{
    if (S.Drawing)
        return;
    StrokeStep(S, [&] {
        ClampToImage(S, X, Y);
        S.AddPoint(PenUp, X, Y);
        S.Drawing = true;
        TCanvas& c = S.ImageMoto.Canvas();
        if (S.FigureKind == KindLine || S.FigureKind == KindCircle)
            c.Pen.Mode = pmNotXor;
        c.MoveTo(X, Y);
        S.AnchorX = ToStrokeField(X);
        S.AnchorY = ToStrokeField(Y);
        // Anchor and last both start at the press point, so the first move erases a line or circle
        // of no size.
        c.LineTo(X, Y);
        S.LastX = ToStrokeField(X);
        S.LastY = ToStrokeField(Y);
    });
}

void StrokeMove(TAffineState& S, int X, int Y, bool Shift)
{
    if (!S.Drawing)
        return;
    StrokeStep(S, [&] {
        ClampToImage(S, X, Y);
        TCanvas& c = S.ImageMoto.Canvas();
        switch (S.FigureKind) {
        case KindLine:
            // Draws the previous preview again to erase it, then draws the new one from the
            // anchor.
            c.MoveTo(S.AnchorX, S.AnchorY);
            c.LineTo(S.LastX, S.LastY);
            c.MoveTo(S.AnchorX, S.AnchorY);
            if (Shift) {
                // Shift keeps the longer axis: from anchor (10,10) to (13,30) the line goes
                // vertical to (10,30), and equal distances go horizontal.
                if (std::abs(X - S.AnchorX) < std::abs(Y - S.AnchorY))
                    X = S.AnchorX;
                else
                    Y = S.AnchorY;
            }
            c.LineTo(X, Y);
            break;
        case KindCircle:
            XorCircle(S, S.AnchorX, S.AnchorY, S.LastX, S.LastY);
            XorCircle(S, S.AnchorX, S.AnchorY, X, Y);
            break;
        case KindCurve:
            S.AddPoint(static_cast<std::uint8_t>(S.ColorIndex), X, Y);
            c.LineTo(X, Y);
            break;
        default: break;
        }
        // The constrained position is the one kept, so release draws what the last move previewed.
        S.LastX = ToStrokeField(X);
        S.LastY = ToStrokeField(Y);
    });
}

void StrokeRelease(TAffineState& S)
{
    if (!S.Drawing)
        return;
    StrokeStep(S, [&] {
        TCanvas& c = S.ImageMoto.Canvas();
        // Sets copy mode first so the stored line or circle is drawn in solid colour.
        c.Pen.Mode = pmCopy;
        switch (S.FigureKind) {
        case KindLine:
            c.MoveTo(S.AnchorX, S.AnchorY);
            c.LineTo(S.LastX, S.LastY);
            S.AddPoint(static_cast<std::uint8_t>(S.ColorIndex), S.LastX, S.LastY);
            break;
        case KindCircle: CirclePolyline(S, S.AnchorX, S.AnchorY, S.LastX, S.LastY); break;
        default: break;
        }
        RedrawSaki(S);
        S.Drawing = false;
    });
}

} // namespace affine
