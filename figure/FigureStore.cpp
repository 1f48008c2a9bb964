/*
 * Turns the right image's size into the shared origin and grid, and pixel positions into stored
 * plane points. Each function checks its values before writing, so a throw leaves the store
 * unchanged.
 */
#include "figure/FigureStore.h"

#include "model/TransMat.h"
#include "util/RunError.h"

namespace affine {

void TFigureStore::ComputeGeometry(int Width, int Height)
{
    const std::int32_t ox = Width / 2, oy = Height / 2;
    const std::int32_t gx = ox / UnitPixels, gy = oy / UnitPixels;
    if (gx < 0 || gx > 255 || gy < 0 || gy > 255)
        throw ERangeError();
    OriginX = ox;
    OriginY = oy;
    GridX = static_cast<std::uint8_t>(gx);
    GridY = static_cast<std::uint8_t>(gy);
}

void TFigureStore::AddPoint(std::uint8_t Kind, int X, int Y)
{
    if (PointCount >= MaxPoints)
        throw EIntOverflow();
    // Computed in 64 bits and flipped: with OriginY 141, pixel y 0 becomes plane y 141.
    const std::int64_t x = std::int64_t(X) - OriginX, y = std::int64_t(OriginY) - Y;
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX)
        throw EIntOverflow();
    Points[PointCount + 1] = TFigPoint{Kind, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    PointCount = static_cast<std::uint16_t>(PointCount + 1);
}

} // namespace affine
