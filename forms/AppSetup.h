// What the application sets up once, before any window exists: its names, a
// warning on stderr when no Japanese face is there, the windows' icon, Qt's
// own Japanese texts, the user's decimal separator. Only the first call for an
// application does anything.
#pragma once

class QApplication;
class QIcon;

namespace affine {

void SetUpApplication(QApplication& app);

// The program's icon: the installed one (the PNGs in hicolor under the XDG
// data folders, the first folder that has any), else the copy built into the
// program, rendered from the same drawing at the usual window-icon sizes.
QIcon ProgramIcon();

} // namespace affine
