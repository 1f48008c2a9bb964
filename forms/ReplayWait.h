// The wait between a replay's frames, as the window runs it.
#pragma once

namespace affine {

// Waits Ms milliseconds on the monotonic clock with the processor idle while
// the window system's own traffic goes on, so that the frame just repainted
// reaches the screen: under Wayland only the event loop hands a buffer to the
// compositor and hears that it was shown. The user's input is not handled
// meanwhile; it stays queued, in order, and is handled when the replay is
// over, as if the window had been blocked the whole time.
void WaitMsShowingFrames(int Ms);

} // namespace affine
