// The plain data as the main window's start-up leaves it, for the tests and
// benchmarks that draw without a window, and the sizes the two planes are
// made at.
#pragma once

#include "figure/AffineState.h"

#include <memory>

namespace affine {

// The planes' drawing surfaces as start-up makes them, in pixels: both as
// high as designed; the right one as wide as designed, the left one half the
// window's designed outer width of 800.
constexpr int PlaneHeight = 283;
constexpr int SakiWidth = 268;
constexpr int MotoWidth = 400;

// The work as every start begins it: surfaces at those sizes, the geometry
// from the right plane, both composites at the identity, composite 1 current,
// the basis on both planes, the left pen in colour 1. The window's FormCreate
// builds its work with it; tests and benchmarks build one without a window.
void BuildStartUp(TAffineState& S);
std::unique_ptr<TAffineState> StartUpState();

} // namespace affine
