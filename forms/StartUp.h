// The program's start-up in the order its main block runs it: the
// application's set-up, the main window with its FormCreate, the hidden
// parameter dialog. The main block, the tests and the benchmarks all start
// the program through StartUp, so the order exists once.
#pragma once

class QApplication;
class QString;
class QWidget;

namespace affine {

class TFormAffine;

// When the window at its designed size is larger than its screen (a scale
// too large for a small projector, say): a line that says so and names the
// largest --scale that fits, in quarter steps; empty when it fits. StartUp
// prints it on stderr.
QString WindowFitWarning(const QWidget& window);

// Sets the application up (once per application, however often it is
// called), creates FormAffine and runs its FormCreate through the error
// handler, then creates FormInquire, hidden, as the window's dialog. Returns
// the window, not yet shown; deleting it deletes the dialog too.
TFormAffine* StartUp(QApplication& app);

// Opens the lesson the program was started with (its command line, a
// double click) as a command of the window. It is where the work begins,
// not a change of it: the history starts empty, and a first Ctrl+Z does not
// take the lesson away again. A file that is no lesson gets its message.
void OpenAtStartUp(TFormAffine& Window, const QString& Path);

} // namespace affine
