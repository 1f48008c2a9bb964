// What the program has to tell on the terminal (no display, a wrong
// command line, a missing font, a window too large): one line on stderr,
// after the program's name, as command-line programs do.
#pragma once

class QString;

namespace affine {

void Notice(const QString& Line);

} // namespace affine
