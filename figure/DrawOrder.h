// Which composites the right plane shows, in which order, and in which
// colours its figure is drawn: the window's redraw, the SVG picture and the
// benchmarks all take it from here.
#pragma once

#include "figure/AffineState.h"
#include "figure/Canvas.h"
#include "figure/PenColors.h"

#include <cstdint>

namespace affine {

// Calls f(const TTransMat& inForce) for each shown composite's entry in
// force, the other composite first and the current one last, on top.
template <class F>
void ForEachShownComposite(const TAffineState& S, F&& f)
{
    const TComposite& other = S.Composites[OtherComposite(S.Current)];
    if (other.Shown)
        f(InForce(other));
    const TComposite& current = S.Composites[S.Current];
    if (current.Shown)
        f(InForce(current));
}

// The figure's points through one map as a plane draws them: the pixel
// position (y downward), the pen-up, and the colour of the segment ending at
// the point from the row of PenColors that M.Slot names (0 for a pen-up).
// The identity with Slot 0 gives the left plane as the student drew it.
class TFigureMap {
public:
    TFigureMap(const TFigureStore& S, const TTransMat& M)
        : Store(S), Map(M), Slot(M.Slot), KnownSlot(M.Slot <= 2), Bright(KnownSlot ? PenColors[M.Slot][1] : 0),
          Dark(KnownSlot ? PenColors[M.Slot][2] : 0)
    {
    }

    // Point i of the figure (1..PointCount). Throws ERangeError for a point
    // mapped beyond 32 bits and for a slot or kind with no colour.
    TPolyStep operator()(int i) const
    {
        const TFigPoint& p = Store.Points[i];
        const auto [x, y] = Map(p.X, p.Y);
        // The two usual colours were looked up once; anything else goes
        // through the checked lookup and its error.
        const std::uint32_t colour = p.Kind == PenUp ? 0
                                     : !KnownSlot    ? PenColor(Slot, p.Kind)
                                     : p.Kind == 1   ? Bright
                                     : p.Kind == 2   ? Dark
                                                     : PenColor(Slot, p.Kind);
        return {Store.PixelX(x), Store.PixelY(y), colour, p.Kind == PenUp};
    }

private:
    const TFigureStore& Store;
    TPointMap Map;
    int Slot;
    bool KnownSlot;
    std::uint32_t Bright, Dark;
};

} // namespace affine
