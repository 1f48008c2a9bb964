// The program's one message box: the program's name as its title, the text,
// OK, modal over the whole application as the window that asked. Errors
// carry the error icon; a message that only asks for something again (a
// number) carries none. The box opens and the call returns: nothing waits
// for the answer, which is what lets the program run where no call may
// block (a browser). While it is open every command is refused (the gate
// sees a modal window), so the work cannot change under it.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace affine {

enum class TMessageKind { Error, Plain };

// Closed, if given, runs once the box has been closed (by OK, Esc or its
// close box), after it has gone from the screen. The box deletes itself.
void ShowMessageBox(const QString& Text, TMessageKind Kind, QWidget* Over, std::function<void()> Closed = {});

} // namespace affine
