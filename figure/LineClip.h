// A plane's figure as polylines of one colour each, for a picture drawn as
// vectors. A mapped figure may lie billions of pixels away, which SVG
// renderers do not draw reliably: every segment is clipped to a margin of
// Margin pixels round the surface (the picture's clip path does the exact
// clipping), and a polyline ends where its line leaves that margin.
// Coordinates are pixels of the surface, y downward.
#pragma once

#include "figure/Canvas.h"

#include <cstdint>
#include <vector>

namespace affine {

class TPolylines {
public:
    static constexpr double Margin = 8;

    struct TPoint {
        double X, Y;
        bool operator==(const TPoint&) const = default;
    };
    struct TLine {
        std::uint32_t Color; // 0xRRGGBB
        std::vector<TPoint> Points;
    };
    // In drawing order.
    std::vector<TLine> Lines;

    // For a surface of Width × Height pixels.
    TPolylines(int Width, int Height);

    // As the canvas's MoveTo and LineTo: a line to a point where the pen
    // already is draws nothing.
    void MoveTo(std::int64_t X, std::int64_t Y);
    void LineTo(std::int64_t X, std::int64_t Y, std::uint32_t Color);
    // One step of the canvas's Polyline.
    void Add(const TPolyStep& Step)
    {
        if (Step.PenUp)
            MoveTo(Step.X, Step.Y);
        else
            LineTo(Step.X, Step.Y, Step.Color);
    }

private:
    bool Clip(TPoint& a, TPoint& b) const;

    double Left, Top, Right, Bottom;
    TPoint Pos{0, 0};
    bool Open = false; // the last line ends at Pos
};

} // namespace affine
