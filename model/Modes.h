// The elementary transformations, one row each: everything the model knows of
// a mode. The buttons, menu items, dialog and stacks share the numbering; the
// dialog's own table (forms/InquireModes.h) adds what it shows for each.
#pragma once

#include "model/TransMat.h"

#include <cstdint>

namespace affine {

enum TMode : std::uint8_t {
    ModeEnlarge = 1,
    ModeRotate = 2,
    ModeTranslate = 3,
    ModeSymmetric = 4,
    ModeMatrix = 5,
    ModeBack = 6, // the step back: never pushed
};

// One push as the user gave it: the mode and its values. Values the mode
// does not use are 0, so a step read back from a lesson is the same bit for bit.
struct TStep {
    std::uint8_t Mode = 0;
    double Values[4] = {0, 0, 0, 0};
};

struct TModeInfo {
    TMode Mode;
    int ValueCount; // how many of Value1..Value4 it uses, in order
    char Letter;    // the letter of its term in Expr, E(2)←I, and of its lesson lines
    void (*Apply)(TTransMat& M, const double (&Values)[4]);
};

// ModeEnlarge .. ModeMatrix, in that order.
extern const TModeInfo ElementaryModes[5];

// The row of an elementary transformation; nullptr for any other number.
const TModeInfo* ModeInfo(int mode);
// The row whose term letter is letter; nullptr for any other.
const TModeInfo* ModeOfLetter(char letter);

} // namespace affine
