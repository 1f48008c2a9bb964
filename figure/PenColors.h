// The colour table: rows by plane or composite (0 the left plane, n composite
// n), columns by colour index (1 bright, 2 dark). 0xRRGGBB.
#pragma once

#include "util/RunError.h"

#include <cstdint>

namespace affine {

constexpr std::uint32_t PenColors[3][3] = {
    {0, 0x00FF00, 0x008000}, // lime, green
    {0, 0xFF0000, 0x800000}, // red, maroon
    {0, 0x0000FF, 0x000080}, // blue, navy
};

inline std::uint32_t PenColor(int row, int column)
{
    if (row < 0 || row > 2 || column < 1 || column > 2)
        throw ERangeError();
    return PenColors[row][column];
}

// The tint of the formula panel and the composite strips.
constexpr std::uint32_t Tint(std::uint32_t color) { return color | 0x888888; }

} // namespace affine
