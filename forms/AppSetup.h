// What the application sets up once, before any window exists: the fonts the
// windows are designed in, Qt's own Japanese texts, the user's decimal separator.
// Only the first call for an application does anything.
#pragma once

class QApplication;

namespace affine {

void SetUpApplication(QApplication& app);

} // namespace affine
