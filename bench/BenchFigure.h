// The state the benchmarks draw from: the program as it stands after start-up,
// with the figure store filled to its limit by a free-hand scribble, and two
// composites that rotate, scale, shear and move it.
#pragma once

#include "figure/AffineState.h"

#include <cstdint>
#include <memory>

namespace affine::bench {

// Fills the store up to MaxPoints with free-curve strokes that wander inside
// the plane: both colours, a pen-up every few hundred points. The same seed
// gives the same figure on every machine (integer arithmetic only).
void FillWithScribble(TAffineState& S, std::uint64_t Seed = 20240611);

// Composite 1: R(30) then E(0.8) then T(0.3, -0.2);
// composite 2: S(20) then A(1, 0.5, -0.3, 0.9). Both shown.
void SetTwoComposites(TAffineState& S);

// StartUpState + FillWithScribble + SetTwoComposites.
std::unique_ptr<TAffineState> FullStoreState();

} // namespace affine::bench
