// The file dialogs the window asks through, for Ctrl+S and Ctrl+O. Tests
// replace them, so that no real file dialog opens.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace affine {

// Asks for the file to save to; an empty answer cancels.
extern std::function<QString(QWidget* parent, const QString& caption, const QString& file, const QString& filter)>
    AskSavePath;

// Asks for a file to open; an empty answer cancels.
extern std::function<QString(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)>
    AskOpenPath;

// The user's Pictures folder, home when there is none: where Ctrl+S saves
// and Ctrl+O looks first.
QString DefaultSaveFolder();

} // namespace affine
