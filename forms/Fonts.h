// Fonts of the faces the windows are designed in (figure/Faces.h). They ask
// for the family that stands in for a face, not for its designed name: Qt
// has fontconfig search a fallback list for every family name it is given,
// and for a Windows name that no Debian package aliases that search is spent
// for nothing (it was a fifth of the work up to the first frame).
#pragma once

#include "figure/Faces.h"

#include <QFont>
#include <QString>

namespace affine {

// Adds the fonts in the folder fonts beside the program, if there is one,
// under their own family names. Needs the application.
void AddBundledFonts();

// The warning for a system where no font covers Japanese, so that every
// label would show boxes; empty when one does. Needs the application.
QString MissingJapaneseFontWarning();

// A font of the design: face, character height in pixels, styles.
QFont DesignFont(const TFace& face, int pixels, bool bold = false, bool italic = false);

} // namespace affine
