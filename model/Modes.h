// The elementary transformations, one row each: the mode's number, how many
// values it takes, the letter of its term and of its lesson lines, and what
// it does to a matrix. The buttons, menu items, dialog and stacks share the
// numbering; what the window and the dialog show of a mode lives in their
// own tables (forms/WindowModes.h, forms/InquireModes.h), which are indexed
// by the same numbers and checked against this one when they are compiled.
#pragma once

#include "model/TransMat.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace affine {

enum TMode : std::uint8_t {
    ModeEnlarge = 1,
    ModeRotate = 2,
    ModeTranslate = 3,
    ModeSymmetric = 4,
    ModeMatrix = 5,
    ModeBack = 6, // the step back: never pushed
    ModeLast = ModeBack,
};

// Every mode is one of 1 .. ModeCount, the step back included: the window's
// tables by mode have this many rows.
constexpr int ModeCount = ModeLast;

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

// Every mode that is pushed, in mode order.
inline constexpr TModeInfo ElementaryModes[] = {
    {ModeEnlarge, 1, 'E', [](TTransMat& M, const double (&v)[4]) { Enlarge(M, v[0]); }},
    {ModeRotate, 1, 'R', [](TTransMat& M, const double (&v)[4]) { Rotate(M, v[0]); }},
    {ModeTranslate, 2, 'T', [](TTransMat& M, const double (&v)[4]) { Translate(M, v[0], v[1]); }},
    {ModeSymmetric, 1, 'S', [](TTransMat& M, const double (&v)[4]) { Symmetric(M, v[0]); }},
    {ModeMatrix, 4, 'A', [](TTransMat& M, const double (&v)[4]) { ApplyMatrix(M, v[0], v[1], v[2], v[3]); }},
};
constexpr int ElementaryCount = int(std::size(ElementaryModes));

namespace ModeTable {

// Every mode but the step back has exactly one row, in mode order, with a
// letter of its own and one to four values.
constexpr bool Whole()
{
    int row = 0;
    for (int mode = 1; mode <= ModeCount; ++mode) {
        if (mode == ModeBack)
            continue;
        if (row >= ElementaryCount || ElementaryModes[row].Mode != mode)
            return false;
        const TModeInfo& m = ElementaryModes[row++];
        if (m.ValueCount < 1 || m.ValueCount > 4 || m.Letter < 'A' || m.Letter > 'Z' || m.Letter == 'I')
            return false;
        for (int other = 0; other < row - 1; ++other)
            if (ElementaryModes[other].Letter == m.Letter)
                return false;
    }
    return row == ElementaryCount;
}
static_assert(Whole(), "ElementaryModes: one row per mode but ModeBack, in mode order, each with its own letter");

} // namespace ModeTable

// The row of an elementary transformation; nullptr for any other number.
const TModeInfo* ModeInfo(int mode);
// The row whose term letter is letter; nullptr for any other.
const TModeInfo* ModeOfLetter(char letter);

// The term of a push, its letter and its values in order: "T(1,2)".
std::string TermText(const TModeInfo& Mode, const double (&Values)[4]);
// Writes the term of mode's push in front of M.Expr, with the arrow.
void PutTerm(TTransMat& M, TMode Mode, const double (&Values)[4]);

} // namespace affine
