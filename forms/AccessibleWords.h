// What a screen reader reads for the window's read-outs, in the UI's words:
// the names and descriptions of the controls, the figure on each plane, the
// formula and the composite strips. Plain functions of the work, so tests
// read the same words the window gives assistive technology.
#pragma once

#include "figure/AffineState.h"

#include <QString>

namespace affine {

// The figure as the store knows it: pen-ups start polylines, each segment
// has a colour index. Whether a stroke was a line, a free curve or a circle
// is not stored; a single segment is a straight line, a polyline that ends
// where it began is closed (a circle, or a curve drawn round).
struct TFigureSummary {
    bool Basis = false; // the figure begins with the two unit vectors
    int Lines = 0;      // drawn polylines of one segment
    int Curves = 0;     // of more segments, open
    int Closed = 0;     // of three or more segments, ending where they began
    int Bright = 0;     // drawn polylines all of colour index 1
    int Dark = 0;       // all of colour index 2
    int Mixed = 0;      // of both
    int Points = 0;     // PointCount
    int Drawn() const { return Lines + Curves + Closed; }
};

// One walk over the points: call it when the figure may have changed, never
// while a stroke adds its points.
TFigureSummary SummariseFigure(const TFigureStore& S);

// The planes' names and what is on them.
QString PlaneName(bool saki);
QString PlaneDescription(const TAffineState& S, bool saki, const TFigureSummary& figure);

// "合成変換１" or "合成変換２".
QString CompositeName(int n);
// The colour word of composite n on the right plane: "赤" or "青".
QString CompositeColour(int n);

// A composite strip: which composite, whether current, whether shown.
QString StripName(int n);
QString StripDescription(const TAffineState& S, int n);
// Its 表示切替 button, and what pressing it would do now.
QString ShowButtonName(int n);
QString ShowButtonDescription(const TAffineState& S, int n);

// The formula panel: x' and y' in words, from the six boxes' texts (row by
// row, a11 a12 a13 then a21 a22 a23) as they are shown.
QString FormulaName();
QString FormulaDescription(int current, const QString (&entries)[2][3]);

// A matrix box, by row 1..2 and column 1..3: "a11" and "行列の1行1列".
QString MatrixBoxName(int row, int column);
QString MatrixBoxDescription(int row, int column);

} // namespace affine
