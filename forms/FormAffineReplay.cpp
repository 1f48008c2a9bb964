// The replay, run by timer: each frame drawn, repainted and then shown for
// ReplayFrameMs while the event loop goes on, so that it reaches the screen;
// the next frame comes from the wait's end. The user's input waits meanwhile
// (TInputHold) and every command is refused; once the last frame has been
// shown, the right plane is drawn again as it was, and the input held is
// handled in order.
#include "forms/FormAffine.h"

#include "figure/PlaneRenderer.h"
#include "forms/ErrorHandler.h"
#include "forms/ImageView.h"
#include "forms/InputHold.h"

namespace affine {

void TFormAffine::ButtonHyouji2Click(int Tag)
{
    if (ToggleShown(S.Composites[Tag])) {
        StartReplay(Tag);
        return;
    }
    RedrawSaki(S);
}

void TFormAffine::StartReplay(int n)
{
    ReplayOf = n;
    ReplayFrameNext = 0;
    ++ReplayRun;
    InputHold->Hold();
    ReplayStep();
}

void TFormAffine::ReplayStep()
{
    // A wait that answers at once (tests) comes back here rather than
    // nesting one frame inside the other.
    for (;;) {
        if (ReplayFrameNext > S.Composites[ReplayOf].Top) {
            ReplayOf = 0;
            RedrawSaki(S);
            return;
        }
        try {
            ReplayFrame(S, ReplayOf, ReplayFrameNext++);
        } catch (...) {
            // A frame that cannot be drawn ends the replay, with the frames
            // before it left on the plane and the error shown.
            ReplayOf = 0;
            throw;
        }
        ReplayInWait = true;
        ReplayDue = false;
        FrameWait(ReplayFrameMs, [this, run = ReplayRun] {
            if (run != ReplayRun || !Replaying())
                return;
            if (ReplayInWait) {
                ReplayDue = true;
                return;
            }
            ReplayNext();
        });
        ReplayInWait = false;
        if (!ReplayDue)
            return;
    }
}

void TFormAffine::ReplayNext()
{
    CommandRunning = true;
    Guarded([this] { ReplayStep(); });
    CommandRunning = false;
    if (Replaying())
        return;
    // Over, or ended by an error: shown as after any command.
    if (WorkShown)
        WorkShown();
    ViewMoto->update();
    ViewSaki->update();
    CommandEnded();
}

} // namespace affine
