/*
 * Keeps one composite's stack of maps. InitComposite puts the identity at entry 0. PushTransform
 * builds each new top from a copy of the entry in force. BackOne and ResetComposite only move Top,
 * and leave the entries above it to be overwritten by later pushes. TComposites hands out the two
 * composites by their on-screen numbers, 1 and 2.
 */
#include "model/Composite.h"

#include "util/RunError.h"

namespace affine {

void InitComposite(TComposite& C, std::uint8_t n)
{
    C.Top = 0;
    C.Shown = true;
    SetIdentity(C.Stack[0]);
    C.Stack[0].Slot = n;
}

void PushTransform(TComposite& C, int Mode, double Value1, double Value2, double Value3, double Value4)
{
    if (C.Top + 1 > StackSize - 1)
        throw ERangeError();

    const TModeInfo* mode = ModeInfo(Mode);
    if (!mode)
        throw ERangeError();
    TStep step{mode->Mode, {}};
    const double values[4] = {Value1, Value2, Value3, Value4};
    for (int i = 0; i < mode->ValueCount; ++i)
        step.Values[i] = values[i];

    TTransMat next;
    CopyTransMat(next, C.Stack[C.Top]);
    mode->Apply(next, step.Values);
    // Stored only after Apply has returned, so a throw from it leaves Top and the stack as they
    // were.
    C.Stack[C.Top + 1] = std::move(next);
    C.Steps[C.Top + 1] = step;
    C.Top = C.Top + 1;
}

bool BackOne(TComposite& C)
{
    if (C.Top == 0)
        return false;
    C.Top = C.Top - 1;
    return true;
}

void ResetComposite(TComposite& C) { C.Top = 0; }

bool ToggleShown(TComposite& C)
{
    C.Shown = !C.Shown;
    return C.Shown;
}

TComposite& TComposites::operator[](int n)
{
    if (n < 1 || n > 2)
        throw ERangeError();
    return Items[n - 1];
}

const TComposite& TComposites::operator[](int n) const
{
    if (n < 1 || n > 2)
        throw ERangeError();
    return Items[n - 1];
}

} // namespace affine
