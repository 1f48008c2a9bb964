// The program's start-up in the order its main block runs it: the
// application's set-up, the main window with its FormCreate, the hidden
// parameter dialog. The main block, the tests and the benchmarks all start
// the program through StartUp, so the order exists once.
#pragma once

class QApplication;

namespace affine {

class TFormAffine;

// Sets the application up (once per application, however often it is
// called), creates FormAffine and runs its FormCreate through the error
// handler, then creates FormInquire, hidden, as the window's dialog. Returns
// the window, not yet shown; deleting it deletes the dialog too.
TFormAffine* StartUp(QApplication& app);

} // namespace affine
