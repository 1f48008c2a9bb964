// The main window's place and sizes as designed, in pixels, and the sizes of
// the two planes that follow from them. Plain C++: the window, the tests and
// benchmarks without a window, and the yardsticks all read them here.
#pragma once

namespace affine {

// The window: where its outer frame's top left corner is put on the screen,
// its outer width (frame included) and its client area below the menu bar.
inline constexpr int DesignedLeft = 385;
inline constexpr int DesignedTop = 183;
inline constexpr int DesignedWidth = 800;
inline constexpr int DesignedClientWidth = 784;
inline constexpr int DesignedClientHeight = 426;

// The panel along the bottom of the client area (buttons, strips, formula)
// and the left plane's view above it, as wide as designed; the right plane's
// view takes the rest of the width.
inline constexpr int PanelMainHeight = 143;
inline constexpr int ViewMotoWidth = 516;

// The planes' drawing surfaces as start-up makes them: both as high as the
// room above the panel; the right one as wide as its view is designed, the
// left one half the window's designed outer width (start-up narrows the left
// view to it, and the right view takes what the left one leaves).
inline constexpr int PlaneHeight = DesignedClientHeight - PanelMainHeight;
inline constexpr int SakiWidth = DesignedClientWidth - ViewMotoWidth;
inline constexpr int MotoWidth = DesignedWidth / 2;

} // namespace affine
