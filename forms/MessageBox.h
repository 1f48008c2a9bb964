// The program's one message box: the program's name as its title, the text,
// OK, modal over the window that asked. Errors carry the error icon; a
// message that only asks for something again (a number) carries none.
#pragma once

class QString;
class QWidget;

namespace affine {

enum class TMessageKind { Error, Plain };

void ShowMessageBox(const QString& Text, TMessageKind Kind, QWidget* Over);

} // namespace affine
