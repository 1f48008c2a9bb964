// Timing helpers.
#pragma once

namespace affine {

// Blocks the calling (GUI) thread for Ms milliseconds and handles no events
// meanwhile: the window stays unresponsive for the whole wait. It sleeps until
// a deadline on the monotonic clock rather than spinning a core.
void WaitMs(int Ms);

} // namespace affine
