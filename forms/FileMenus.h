// The ファイル and 編集 menus, after the designed 変換 and 図形, which keep
// their places: the lesson and picture commands and undo, each item the
// very action its key triggers, so that a key does what its item does and
// is refused exactly when the item is greyed (during a stroke, while a
// dialog is open). 元に戻す and やり直し name the change they would take.
// 最近開いた授業 lists the work kept at the last quit (forms/WorkAtQuit.h)
// and the lessons last opened or saved (figure/RecentLessons.h). The
// window's title names its file, with Qt's change mark while the work
// differs from it; with no file it is the designed one.
#pragma once

#include <QString>

namespace affine {

class TFormAffine;
struct TChangeName;

// Once the keys' actions exist (AddPictureCommands, AddPrintCommand).
void AddFileMenus(TFormAffine& Window);
// After every command and mouse event, and when a modal window comes and
// goes: the items' names and states, the title and its mark.
void FollowDocument(TFormAffine& Window);

// What 元に戻す and やり直し call a change: the words of the button, item
// or kind of line that made it.
QString ChangeWords(const TChangeName& Name);
// The title for the window's file (empty: none).
QString DocumentTitle(const QString& Path);

} // namespace affine
