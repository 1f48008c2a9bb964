#include "util/VelmMath.h"

#include <chrono>
#include <thread>

namespace affine {

void WaitMs(int Ms)
{
    if (Ms <= 0)
        return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
    // sleep_until may wake early on a signal; loop until the clock has passed the deadline.
    while (std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_until(deadline);
}

} // namespace affine
