#include "figure/LineClip.h"

#include <algorithm>

namespace affine {

TPolylines::TPolylines(int Width, int Height)
    : Left(-Margin), Top(-Margin), Right(Width + Margin), Bottom(Height + Margin)
{
}

void TPolylines::MoveTo(std::int64_t X, std::int64_t Y)
{
    Pos = {double(X), double(Y)};
    Open = false;
}

void TPolylines::LineTo(std::int64_t X, std::int64_t Y, std::uint32_t Color)
{
    TPoint from = Pos, to{double(X), double(Y)};
    const TPoint end = to;
    Pos = end;
    if (from == to)
        return; // draws nothing, as on the canvas
    if (!Clip(from, to) || from == to) {
        Open = false;
        return;
    }
    if (!Open || Lines.back().Color != Color || Lines.back().Points.back() != from)
        Lines.push_back({Color, {from}});
    Lines.back().Points.push_back(to);
    Open = to == end;
}

// Liang-Barsky: the part of a..b inside the margin box, if any. The ends
// that lie inside come back exactly as they were.
bool TPolylines::Clip(TPoint& a, TPoint& b) const
{
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    double t0 = 0, t1 = 1;
    const auto edge = [&](double p, double q) { // keeps the t with p·t <= q
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, a.X - Left) || !edge(dx, Right - a.X) || !edge(-dy, a.Y - Top) || !edge(dy, Bottom - a.Y))
        return false;
    const TPoint from = t0 > 0 ? TPoint{a.X + t0 * dx, a.Y + t0 * dy} : a;
    const TPoint to = t1 < 1 ? TPoint{a.X + t1 * dx, a.Y + t1 * dy} : b;
    a = from;
    b = to;
    return true;
}

} // namespace affine
