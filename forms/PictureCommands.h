// Ctrl+S saves the two planes as a picture (PNG or SVG, by the name's
// extension), Ctrl+Shift+C copies them to the clipboard at the size the
// screen shows them. Neither has a menu item, a button or a text: the
// window looks as designed.
#pragma once

namespace affine {

class TFormAffine;
struct TPictureLayout;

// Adds both keys to the window, as actions of its own.
void AddPictureCommands(TFormAffine& Form);

// The planes as the window lays them out now.
TPictureLayout PictureLayout(const TFormAffine& Form);
// Both do nothing while a stroke is in progress or a dialog is open.
void SavePictureClick(TFormAffine& Form);
void CopyPictureClick(TFormAffine& Form);

} // namespace affine
