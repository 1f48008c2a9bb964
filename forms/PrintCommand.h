// Ctrl+P prints the work on one page, for a worksheet: both planes scaled to
// fill the page's width, below them each shown composite's expression in its
// colour and the formula x' = A·x + t with its six numbers, and the date in
// the margin. The page is drawn by the same code as the SVG picture, as
// vectors, so its lines stay sharp at the printer's resolution. Built where
// Qt's print support is installed.
#pragma once

#include <QDateTime>

#include <functional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace affine {

class TFormAffine;
struct TAffineState;
struct TPictureLayout;

// Opens the print dialog for Printer and returns; Answer gets true once it
// is accepted, false when it was cancelled. Printer lives until then. Tests
// replace it, and may answer at once.
extern std::function<void(QWidget* parent, QPrinter& printer, std::function<void(bool)> Answer)> AskPrinter;

// The page as Ctrl+P prints it, onto Device (a printer, or a PDF writer),
// with When in the margin. False when the device cannot be painted on.
bool PaintLessonPage(QPagedPaintDevice& Device, const TAffineState& S, const TPictureLayout& L, const QDateTime& When);

// Adds Ctrl+P to the window, as an action of its own.
void AddPrintCommand(TFormAffine& Form);
// Does nothing while a stroke is in progress or a dialog is open; a
// cancelled dialog prints nothing.
void PrintClick(TFormAffine& Form);

} // namespace affine
