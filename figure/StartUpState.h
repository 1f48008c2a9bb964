// The plain data as the main window's start-up leaves it, for the tests and
// benchmarks that draw without a window.
#pragma once

#include "figure/AffineState.h"
#include "figure/DesignSizes.h"

#include <memory>

namespace affine {

// The work as every start begins it: surfaces at the sizes of
// figure/DesignSizes.h, the geometry from the right plane, both composites at
// the identity, composite 1 current, the basis on both planes, the left pen in
// colour 1. The window's FormCreate builds its work with it; tests and
// benchmarks build one without a window.
void BuildStartUp(TAffineState& S);
std::unique_ptr<TAffineState> StartUpState();

} // namespace affine
