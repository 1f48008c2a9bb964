// The figure as the student drew it, once, in plane coordinates, and the
// geometry shared by both planes. Plane coordinates are pixels from the origin,
// x to the right and y upward; pixel positions on an image have y downward.
// The two convert only here: in AddPoint and in PixelX/PixelY.
#pragma once

#include <cstdint>

namespace affine {

constexpr std::uint8_t PenUp = 255;
constexpr int MaxPoints = 65535;

struct TFigPoint {
    std::uint8_t Kind = 0; // 255 pen up; 1 or 2 the colour index of the segment ending here
    std::int32_t X = 0;    // plane x, pixels
    std::int32_t Y = 0;    // plane y, pixels, upward
};

struct TFigureStore {
    // Plane geometry, the same on both images.
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
    std::uint8_t GridX = 0; // whole units from the origin to each side
    std::uint8_t GridY = 0;

    // Points 1..PointCount are the figure; entry 0 is never used.
    TFigPoint Points[MaxPoints + 1];
    std::uint16_t PointCount = 0;

    // Drawing settings for new points.
    std::int8_t ColorIndex = 1;  // 1 bright, 2 dark
    std::uint8_t FigureKind = 0; // 0 line, 1 free curve, 2 circle

    // From the right image's size: origin at its centre, extents in whole
    // units. Throws ERangeError for an extent above 255 units.
    void ComputeGeometry(int Width, int Height);
    // Stores the pixel position (X, Y) in plane coordinates. At 65535 points
    // the store is full: throws EIntOverflow and keeps every point and the count.
    void AddPoint(std::uint8_t Kind, int X, int Y);
    // Empties the figure; old entries stay until overwritten.
    void ResetFigure() { PointCount = 0; }

    std::int64_t PixelX(std::int64_t x) const { return OriginX + x; }
    std::int64_t PixelY(std::int64_t y) const { return OriginY - y; }
};

} // namespace affine
