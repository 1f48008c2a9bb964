// The expression of the composite that is not current is greyed, as a
// disabled edit box is. The theme's grey for disabled text is often too faint
// to read (Fusion's #BEBEBE on its #EFEFEF is 1.5:1), and a teacher shows
// both composites side by side. A greyed read-out is drawn instead in the
// colour between its ground and its usual text that is nearest the ground
// while keeping GreyedContrast with it: plainly fainter than the current
// one's text, still readable, in a light theme and a dark one alike.
#pragma once

#include <QColor>

class QLineEdit;

namespace affine {

// WCAG 2's 4.5:1 for text with a margin that antialiased strokes keep.
inline constexpr double GreyedContrast = 5.0;

// WCAG 2 contrast ratio of two colours (1 to 21), from their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);

// The colour on the line from ground to text (in steps of 1/255) nearest the
// ground whose contrast with it is at least contrast; if text itself has less,
// the same towards black or white, whichever stands out more from the ground.
QColor GreyedTextColor(const QColor& ground, const QColor& text, double contrast = GreyedContrast);

// From now on box, when disabled, draws its text in GreyedTextColor of the
// ground it is drawn on (its disabled base colour) and of its enabled text,
// following every change of palette, the desktop theme's included. Enabled,
// it looks as before.
void KeepGreyedReadable(QLineEdit* box);

} // namespace affine
