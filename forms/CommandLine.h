// The command line, read before the application exists: --help and
// --version answer without a display, and --scale must be in place before Qt
// reads QT_SCALE_FACTOR. Qt's own options (-platform, -display, -style ...)
// are recognised here and left in argv for the application, which reads
// them itself. Without options nothing changes.
#pragma once

#include <QString>

#include <optional>

namespace affine {

// The scales --scale takes. A projector or a large screen wants the window
// larger; beyond eight times it is wider than an 8K screen. Smaller: in a
// browser the page shrinks the window's picture, down to half its size,
// below which the texts cannot be read; on a desktop Qt 6.4 paints a window
// scaled below its designed size in pieces (parts of the planes, no
// controls), so it is never smaller there.
#ifdef __EMSCRIPTEN__
inline constexpr double MinScale = 0.5;
#else
inline constexpr double MinScale = 1;
#endif
inline constexpr double MaxScale = 8;

// Reads argv. Returns the exit status when the program ends here: 0 after
// --help, --help-all or --version (on stdout), 2 after a wrong command line,
// 1 when no display can be opened (one line on stderr each time). Otherwise
// returns nothing, with QT_SCALE_FACTOR set for --scale, the platform
// chosen when none was asked for (ChoosePlatform), and File set to the
// lesson named on the command line (empty when none is).
std::optional<int> ReadCommandLine(int argc, char** argv, QString& File);

} // namespace affine
