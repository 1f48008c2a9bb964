// The wait after each of a replay's frames, as the window runs it.
#pragma once

#include <functional>

class QObject;

namespace affine {

// Calls Next once Ms milliseconds have passed on the monotonic clock, and
// returns at once: the event loop runs meanwhile, with the processor idle,
// so that the frame just repainted reaches the screen (under Wayland only
// the event loop hands a buffer to the compositor and hears that it was
// shown). Never calls Next once Context is gone. Nothing blocks, which is
// what lets the replay run where no call may wait (a browser).
void AfterMsShowingFrames(QObject* Context, int Ms, std::function<void()> Next);

} // namespace affine
