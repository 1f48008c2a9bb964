// The labels of the formula. They are designed for faces whose brackets fit
// their 63-px height; the substitute Mincho face is taller, and centred the
// brackets reach the bottom edge, under the composite-2 strip. A formula
// label draws its text like a QLabel, moved up or down by a number of
// pixels that the whole formula shares, so the formula keeps its designed
// rectangles, texts and alignment while its ink sits where it can be seen.
#pragma once

#include <QLabel>
#include <QList>

class QPainter;

namespace affine {

class TFormulaLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Pixels below where the alignment puts the text (negative: above).
    void SetShift(int pixels);
    int Shift() const { return ShiftPixels; }
    // Draws the text, and nothing else, as the label shows it.
    void DrawText(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int ShiftPixels = 0;
};

// The ink of the labels' texts as they draw now: the first and the last row
// (label coordinates, logical pixels) that any of them inks; Top > Bottom
// when none draws anything.
struct TInkRows {
    int Top;
    int Bottom;
};
TInkRows InkRows(const QList<TFormulaLabel*>& labels);

// Gives every label the same shift, so that their common ink is centred
// between the rows top and bottom (inclusive, label coordinates; the labels
// share their top and height).
void CentreFormulaInk(const QList<TFormulaLabel*>& labels, int top, int bottom);

} // namespace affine
