// What the main window shows of each mode, one row a mode, indexed by the
// mode's number: its button's name, caption and place, its item in the 変換
// menu, what a screen reader hears of the button, and its line in --help.
// Plain C++, like WindowTexts.h and DesignedRects.h, so that a program that
// paints the same texts without the window's code can read it too. The
// compiler checks it against the model's modes (model/Modes.h): a mode
// without its row, or left out of the buttons' or the menu's order, stops
// the build.
#pragma once

#include "forms/DesignedRects.h"
#include "model/Modes.h"

namespace affine {

struct TWindowMode {
    TMode Mode;
    const char16_t* ButtonName; // the design's name of the button, and its object name
    const char16_t* ButtonCaption;
    TDesignedRect ButtonRect; // in PanelHenkan
    const char16_t* ItemName; // the 変換 menu's item
    const char16_t* ItemCaption;
    // What a press does, for a screen reader: the words of the menu item's
    // designed hint where it has one (the window displays no menu hints).
    const char16_t* Description;
    const char16_t* Help; // after "Alt+E: " in --help
};

// A "&" in a caption marks the accelerator, as in WindowTexts.h.
inline constexpr TWindowMode WindowModes[ModeCount] = {
    {ModeEnlarge,
     u"ButtonEnlarge",
     u"拡大縮小 &E",
     {11, 44, 86, 28},
     u"MenuEnlarge",
     u"拡大縮小 &Enlarge",
     u"拡大縮小の倍率を指定する",
     u"拡大縮小 / enlarge or shrink about the origin"},
    {ModeRotate,
     u"ButtonRotate",
     u"回転移動 &R",
     {12, 76, 86, 28},
     u"MenuRotate",
     u"回転移動 &Rotate",
     u"回転の角を指定する",
     u"回転移動 / rotate about the origin"},
    {ModeTranslate,
     u"ButtonTranslate",
     u"平行移動 &T",
     {107, 42, 86, 28},
     u"MenuTranslate",
     u"平行移動 &Translate",
     u"平行移動の量を指定する",
     u"平行移動 / translate"},
    {ModeSymmetric,
     u"ButtonSymmetric",
     u" 対称移動 &S",
     {105, 75, 86, 28},
     u"MenuSymmetric",
     u"対称移動 &Symmetric",
     u"対称軸の角度を指定する",
     u"対称移動 / reflect in a line through the origin"},
    {ModeMatrix,
     u"ButtonMatrix",
     u"任意行列 &A",
     {10, 108, 86, 28},
     u"MenuAny",
     u"任意の行列 &Arbitrary",
     u"４つの要素を直接指定する",
     u"任意行列 / apply a typed-in 2×2 matrix"},
    {ModeBack,
     u"ButtonBack",
     u"１つ戻す &B",
     {108, 106, 86, 28},
     u"Back1",
     u"１つ戻す &Back",
     u"現在の合成変換を１つ前に戻す",
     u"１つ戻す / step the current composite back"},
};

// The buttons in the order they are made, which is the order Tab visits
// them: by rows of the panel, as designed. After ButtonIdentity.
inline constexpr TMode ButtonOrder[ModeCount] = {ModeEnlarge,   ModeTranslate, ModeRotate,
                                                 ModeSymmetric, ModeMatrix,    ModeBack};
// The 変換 menu's items top down, after MenuIdentity.
inline constexpr TMode MenuOrder[ModeCount] = {ModeEnlarge,   ModeRotate, ModeSymmetric,
                                               ModeTranslate, ModeMatrix, ModeBack};

constexpr const TWindowMode& WindowMode(int mode) { return WindowModes[mode - 1]; }

namespace WindowModeTable {

constexpr bool Given(const char16_t* text) { return text && *text; }

// Each row in its place with every text given; each order names every mode once.
constexpr bool Whole()
{
    for (int i = 0; i < ModeCount; ++i) {
        const TWindowMode& m = WindowModes[i];
        if (m.Mode != i + 1 || !Given(m.ButtonName) || !Given(m.ButtonCaption) || !Given(m.ItemName) ||
            !Given(m.ItemCaption) || !Given(m.Description) || !Given(m.Help) || m.ButtonRect.Width <= 0)
            return false;
    }
    for (const TMode* order : {ButtonOrder, MenuOrder})
        for (int mode = 1; mode <= ModeCount; ++mode) {
            int seen = 0;
            for (int i = 0; i < ModeCount; ++i)
                seen += order[i] == mode;
            if (seen != 1)
                return false;
        }
    return true;
}
static_assert(Whole(), "WindowModes, ButtonOrder, MenuOrder: a full row and a place in each order for every mode");

} // namespace WindowModeTable

// The letter after a caption's "&", which Alt presses.
constexpr char16_t Accelerator(const char16_t* caption)
{
    for (; *caption; ++caption)
        if (*caption == u'&')
            return caption[1];
    return 0;
}

} // namespace affine
