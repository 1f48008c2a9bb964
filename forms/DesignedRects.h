// Where the main window's panels, buttons and expression strips are
// designed, in pixels of their parent's client area (a bevelled panel's
// children keep one pixel inside its edge). The window's docking starts them
// there; the formula's pieces are not here, being docked one after another
// by width. Plain C++, for the tests and yardsticks that look for the
// controls without the window's code.
#pragma once

#include "figure/DesignSizes.h"

namespace affine {

struct TDesignedRect {
    int X, Y, Width, Height;
};

// Child's rectangle in the coordinates its parent's rectangle is given in.
constexpr TDesignedRect Within(const TDesignedRect& parent, TDesignedRect child)
{
    child.X += parent.X;
    child.Y += parent.Y;
    return child;
}

// By the name of the control; each under its parent.
namespace Designed {

// In the window's client area.
inline constexpr TDesignedRect ViewMoto{0, 0, ViewMotoWidth, PlaneHeight};
inline constexpr TDesignedRect ViewSaki{ViewMotoWidth, 0, SakiWidth, PlaneHeight};
inline constexpr TDesignedRect PanelMain{0, PlaneHeight, DesignedClientWidth, PanelMainHeight};

// In PanelMain: the transformations, the formula between the strips, closing.
inline constexpr TDesignedRect PanelHenkan{1, 1, 208, 141};
inline constexpr TDesignedRect PanelShiki{209, 1, 490, 141};
inline constexpr TDesignedRect PanelClose{699, 1, 84, 141};

// In PanelHenkan; the modes' buttons are in WindowModes.h.
inline constexpr TDesignedRect ButtonIdentity{23, 11, 142, 28};

// In PanelShiki: composite 1's strip, the formula, composite 2's strip.
inline constexpr TDesignedRect PanelHenkan1{1, 1, 488, 38};
inline constexpr TDesignedRect PanelShiki1{16, 41, 459, 63};
inline constexpr TDesignedRect PanelHenkan2{1, 102, 488, 38};

// In PanelHenkan1.
inline constexpr TDesignedRect ButtonHenkan1{10, 7, 80, 26};
inline constexpr TDesignedRect EditHenkan1{114, 6, 262, 21};
inline constexpr TDesignedRect ButtonHouji1{392, 7, 82, 23};

// In PanelHenkan2.
inline constexpr TDesignedRect ButtonHenkan2{10, 6, 80, 26};
inline constexpr TDesignedRect EditHenkan2{113, 5, 262, 21};
inline constexpr TDesignedRect ButtonHyouji2{395, 6, 82, 23};

// In PanelClose.
inline constexpr TDesignedRect ButtonClear{8, 27, 62, 28};
inline constexpr TDesignedRect ButtonClose{8, 96, 66, 31};

} // namespace Designed

} // namespace affine
