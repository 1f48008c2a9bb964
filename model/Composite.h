// A composite transformation: a stack of 256 entries whose entry 0 is the
// identity and whose entry Top is the map in force. A push copies the entry in
// force one place up and composes the new transformation after it; stepping
// back is the undo; entries above Top are out of force and get overwritten.
#pragma once

#include "model/Modes.h"
#include "model/TransMat.h"

#include <cstdint>

namespace affine {

constexpr int StackSize = 256;

struct TComposite {
    TTransMat Stack[StackSize];
    std::uint8_t Top = 0;
    bool Shown = true;
    // The push that made each entry, for saving the composite as the steps
    // that rebuild it; Steps[0] (the identity) is unused.
    TStep Steps[StackSize];
};

void InitComposite(TComposite& C, std::uint8_t n);

// Applies the transformation of Mode (1..5) with its values to a copy of the
// entry in force and, only if that succeeds, stores it as the new top. Throws
// ERangeError at Top = 255 or for another Mode, EOverflow when the result
// leaves the double range; in every failure the stack stays as it was.
void PushTransform(TComposite& C, int Mode, double Value1, double Value2, double Value3, double Value4);

// The composite that is not n (1 or 2): the one drawn first, under the current one.
constexpr int OtherComposite(int n) { return 3 - n; }

// Returns whether Top moved.
bool BackOne(TComposite& C);
void ResetComposite(TComposite& C);
// Returns the new value of Shown.
bool ToggleShown(TComposite& C);

// The two composites, numbered 1 and 2 as on screen.
struct TComposites {
    TComposite& operator[](int n);
    const TComposite& operator[](int n) const;

    TComposite Items[2];
};

// The entry in force.
inline const TTransMat& InForce(const TComposite& C) { return C.Stack[C.Top]; }

} // namespace affine
