// The file dialogs the window asks through, for Ctrl+S and Ctrl+O. Each
// opens and returns at once; the answer comes later, to Answer, with the
// path chosen or an empty one when the dialog was cancelled. Tests replace
// them, so that no real file dialog opens (and may answer at once, inside
// the call); where a platform has its own way of choosing files, its own
// versions go here.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace affine {

using TPathAnswer = std::function<void(const QString& Path)>;

// Asks for the file to save to.
extern std::function<void(QWidget* parent, const QString& caption, const QString& file, const QString& filter,
                          TPathAnswer Answer)>
    AskSavePath;

// Asks for a file to open.
extern std::function<void(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                          TPathAnswer Answer)>
    AskOpenPath;

// The user's Pictures folder, home when there is none: where Ctrl+S saves
// and Ctrl+O looks first.
QString DefaultSaveFolder();

} // namespace affine
