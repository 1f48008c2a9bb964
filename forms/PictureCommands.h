// Ctrl+S writes the work back to the window's file, in that file's format
// (a lesson, or a PNG or SVG picture with the lesson inside); with no file,
// and always with Ctrl+Shift+S, it asks where, the extension picking the
// format. Ctrl+Shift+C copies the planes to the clipboard at the size the
// screen shows them. The ファイル menu holds them (forms/FileMenus.h).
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
void SaveAsClick(TFormAffine& Form);
void CopyPictureClick(TFormAffine& Form);

} // namespace affine
