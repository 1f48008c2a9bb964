// The texts the main window shows: its title and hint, the menus, the
// buttons' captions (those of the modes are in WindowModes.h), the formula's brackets and letters and the matrix
// boxes' designed start texts. Plain C++, so that a program that paints the
// same texts without the window's code can read them here too.
//
// A "&" marks the letter after it as the accelerator and is not shown; a
// "&" with no letter after it (the menu titles) gives none. Nothing here
// shows a "&" itself.
#pragma once

namespace affine {

// The window's hint; its short part is up to the first "|".
inline constexpr char16_t WindowHint[] =
    u"左の座標平面に描いた図を変換して右の座標に描きます||図形は自由曲線の他に直線と円を描けます。";

// By the name of the window, control or menu item that shows them.
namespace Caption {

inline constexpr char16_t FormAffine[] = u"一次変換プラス平行移動";

inline constexpr char16_t MenuHenkan[] = u"　　変換　  &";
inline constexpr char16_t MenuIdentity[] = u"単位行列に戻す &Init";
inline constexpr char16_t MenuDraw[] = u"　　図形 &";
inline constexpr char16_t MenuClear[] = u"消去";
inline constexpr char16_t MenuLineKind[] = u"種類";
inline constexpr char16_t MenuLine[] = u"直線";
inline constexpr char16_t MenuCurve[] = u"自由曲線";
inline constexpr char16_t MenuEn[] = u"円";
inline constexpr char16_t MenuColor[] = u"色";
inline constexpr char16_t MenuLime[] = u"明緑→明赤，明青";
inline constexpr char16_t MenuGreen[] = u"暗緑→暗赤，暗青";

inline constexpr char16_t ButtonIdentity[] = u"最初に戻す &I";
inline constexpr char16_t ButtonHenkan1[] = u"合成変換１";
inline constexpr char16_t ButtonHouji1[] = u"表示切替";
inline constexpr char16_t ButtonHenkan2[] = u"合成変換２";
inline constexpr char16_t ButtonHyouji2[] = u"表示切替";
inline constexpr char16_t ButtonClear[] = u"消去　&C";
inline constexpr char16_t ButtonClose[] = u"終了 &X";

// ( x' ) = ( matrix ) ( x ) + ( vector ): the brackets, and the letters'
// first lines (start-up gives the letters their second lines, y' and y).
inline constexpr char16_t Label1[] = u"(";
inline constexpr char16_t LabelPDash[] = u"x'";
inline constexpr char16_t Label2[] = u")=(";
inline constexpr char16_t Label3[] = u")(";
inline constexpr char16_t LabelP[] = u"x";
inline constexpr char16_t Label4[] = u")+(";
inline constexpr char16_t Label5[] = u")";

} // namespace Caption

// The matrix boxes' texts as designed; start-up shows the identity's entries
// in their place, in the number format of the read-outs.
namespace StartText {

inline constexpr char16_t EditA11[] = u" 1.00";
inline constexpr char16_t EditA12[] = u" 0.00";
inline constexpr char16_t EditA13[] = u" 0.00";
inline constexpr char16_t EditA21[] = u" 0.00";
inline constexpr char16_t EditA22[] = u" 1.00";
inline constexpr char16_t EditA23[] = u" 0.00";

} // namespace StartText

} // namespace affine
