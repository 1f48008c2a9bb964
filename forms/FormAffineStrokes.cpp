// The left image's mouse events: a stroke from its press to its release,
// ended early by any command or modal window, goes into the history as one change.
#include "forms/FormAffine.h"

#include "figure/DrawingTools.h"
#include "forms/ImageView.h"

using namespace Qt::StringLiterals;

namespace affine {

template <class F>
void TFormAffine::StrokeEvent(F&& handler)
{
    // Noted inside the guarded work, before an error's message box runs an
    // event loop in which the next stroke may already begin.
    Run([this, &handler] {
        const bool drawing = S.Drawing;
        const int before = S.PointCount;
        const auto note = [&] {
            if (!drawing && S.Drawing)
                StrokeFrom = before;
            NoteStrokeEnd();
        };
        try {
            handler();
        } catch (...) {
            note();
            throw;
        }
        note();
    });
}

void TFormAffine::NoteStrokeEnd()
{
    if (S.Drawing || StrokeFrom < 0)
        return;
    const int from = StrokeFrom;
    StrokeFrom = -1;
    // A press refused before it stored its pen-up began no stroke.
    if (S.PointCount > from)
        History.Add(std::make_unique<TStrokeChange>(State(), from));
}

void TFormAffine::ConnectStrokes()
{
    ViewMoto->OnMouseDown = [this](int X, int Y) { StrokeEvent([=, this] { ImageMotoMouseDown(X, Y); }); };
    ViewMoto->OnMouseMove = [this](int X, int Y, bool shift) {
        StrokeEvent([=, this] { ImageMotoMouseMove(X, Y, shift); });
    };
    ViewMoto->OnMouseUp = [this](int X, int Y) { StrokeEvent([=, this] { ImageMotoMouseUp(X, Y); }); };
    ViewMoto->OnMouseLost = [this] { EndStroke(); };
}

void TFormAffine::EndStroke()
{
    if (S.Drawing)
        StrokeEvent([this] { StrokeRelease(S); });
}

void TFormAffine::ImageMotoMouseDown(int X, int Y) { StrokePress(S, X, Y); }

void TFormAffine::ImageMotoMouseMove(int X, int Y, bool Shift) { StrokeMove(S, X, Y, Shift); }

void TFormAffine::ImageMotoMouseUp(int, int) { StrokeRelease(S); }

} // namespace affine
