#include "bench/BenchFigure.h"

#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"

#include <algorithm>

namespace affine::bench {

namespace {

// splitmix64: tiny, and its output does not depend on the standard library.
struct TRandom {
    std::uint64_t State;
    std::uint64_t Next()
    {
        std::uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
};

} // namespace

void FillWithScribble(TAffineState& S, std::uint64_t Seed)
{
    TRandom r{Seed};
    // The drawable square of the plane: ±Grid units around the origin, in pixels.
    const int x0 = S.OriginX - S.GridX * UnitPixels, x1 = S.OriginX + S.GridX * UnitPixels;
    const int y0 = S.OriginY - S.GridY * UnitPixels, y1 = S.OriginY + S.GridY * UnitPixels;

    int x = r.Between(x0, x1), y = r.Between(y0, y1);
    int vx = 0, vy = 0;
    int left = 0; // points left in the current stroke
    std::uint8_t colour = 1;
    while (S.PointCount < MaxPoints) {
        if (left == 0) {
            // Pen up somewhere else, in either colour, for a stroke of a few hundred moves.
            x = r.Between(x0, x1);
            y = r.Between(y0, y1);
            vx = r.Between(-3, 3);
            vy = r.Between(-3, 3);
            colour = static_cast<std::uint8_t>(1 + r.Below(2));
            left = r.Between(50, 600);
            S.AddPoint(PenUp, x, y);
            continue;
        }
        // A mouse that drifts: the velocity changes by at most one pixel a move.
        vx = std::clamp(vx + r.Between(-1, 1), -5, 5);
        vy = std::clamp(vy + r.Between(-1, 1), -5, 5);
        if (vx == 0 && vy == 0)
            vx = 1;
        x += vx;
        y += vy;
        if (x < x0 || x > x1) {
            vx = -vx;
            x = std::clamp(x, x0, x1);
        }
        if (y < y0 || y > y1) {
            vy = -vy;
            y = std::clamp(y, y0, y1);
        }
        S.AddPoint(colour, x, y);
        --left;
    }
}

void SetTwoComposites(TAffineState& S)
{
    TComposite& c1 = S.Composites[1];
    PushTransform(c1, ModeRotate, 30, 0, 0, 0);
    PushTransform(c1, ModeEnlarge, 0.8, 0, 0, 0);
    PushTransform(c1, ModeTranslate, 0.3, -0.2, 0, 0);
    TComposite& c2 = S.Composites[2];
    PushTransform(c2, ModeSymmetric, 20, 0, 0, 0);
    PushTransform(c2, ModeMatrix, 1, 0.5, -0.3, 0.9);
    c1.Shown = true;
    c2.Shown = true;
}

std::unique_ptr<TAffineState> FullStoreState()
{
    auto S = StartUpState();
    FillWithScribble(*S);
    SetTwoComposites(*S);
    return S;
}

} // namespace affine::bench
