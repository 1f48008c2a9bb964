// What the program has to tell on the terminal (no display, a wrong
// command line, a missing font, a window too large): one line on stderr,
// after the program's name, as command-line programs do. On Windows, where a
// program started from the desktop has no stderr, a message box instead.
#pragma once

class QString;

namespace affine {

void Notice(const QString& Line);

} // namespace affine
