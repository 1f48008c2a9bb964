// Everything the main window owns, as plain data: plane geometry, figure and
// drawing settings, the stroke in progress, both composites, and the two
// images. The window holds one; tests build one without a window. It is
// large (the figure store alone holds 65536 points): allocate it on the heap.
#pragma once

#include "figure/Canvas.h"
#include "figure/FigureStore.h"
#include "model/Composite.h"
#include "util/VelmMath.h"

#include <cstdint>
#include <functional>

namespace affine {

struct TAffineState : TFigureStore {
    // The stroke in progress (pixel positions on the left image).
    std::uint16_t AnchorX = 0, AnchorY = 0; // where the button went down
    std::uint16_t LastX = 0, LastY = 0;     // last accepted pointer position
    bool Drawing = false;

    TComposites Composites;
    std::uint8_t Current = 1;

    TImage ImageMoto; // the plane the student draws on
    TImage ImageSaki; // the plane drawn through the composites

    // Repaints the window at once, without waiting for the event loop; the
    // replay's frames become visible only through it.
    std::function<void()> RepaintNow = [] {};
    // The wait between replay frames, in milliseconds; tests count the
    // frames instead of waiting.
    std::function<void(int)> FrameWait = WaitMs;
};

} // namespace affine
