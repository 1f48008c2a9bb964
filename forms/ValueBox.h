// A number in one of the formula's boxes, whole at any magnitude. Its "%6.3f"
// text is shown as designed when it fits the box. One that does not fit is
// condensed and, if need be, set smaller in the same face, just for that
// value, down to a floor that still reads (FitMinPixels, FitMinStretch);
// beyond the floor the box shows the value's short scientific form
// (1.000E20), which cannot be taken for a plain number. Either way the
// box's tooltip then gives the whole text; a box showing its text as
// designed has no tooltip of its own.
#pragma once

#include <QFont>
#include <QString>

class QLineEdit;

namespace affine {

// The floor: an 11-pixel character at three quarters of its width is still
// read digit by digit even in the design's bold face; a 62-pixel box takes 14
// such characters, all of 1000000000.000.
inline constexpr int FitMinPixels = 11;
inline constexpr int FitMinStretch = 75;

struct TFittedText {
    QString Text;
    QFont Font;
};

// The width in pixels a line of text has in the box: its contents as the
// style gives them, less its text margins and the 2 pixels a side QLineEdit
// keeps free. A text whose advance is no more is shown whole.
int TextRoom(const QLineEdit& box);

// whole in designed when it fits room; otherwise whole in the largest pixel
// size down to FitMinPixels at which a stretch of at least FitMinStretch
// makes it fit, with the widest such stretch; otherwise compact, fitted the
// same way.
TFittedText FitText(const QString& whole, const QString& compact, const QFont& designed, int room);

// Shows value in box as described above. The font the box has when it is
// first given a value is taken as its designed font.
void ShowValue(QLineEdit* box, double value);

// The tooltip of a box that does not show its text as designed: the whole
// text, broken into lines of nearly one length, none over 60 characters, so
// that the largest doubles (over 300 digits) stay on the screen.
QString WholeTextTip(const QString& whole);

} // namespace affine
