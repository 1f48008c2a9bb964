// The texts below the planes in the SVG picture, laid out without a font:
// the SVG cannot measure its text, so widths, columns and line breaks use
// a generous estimate per character. Pixels at scale 1, y downward.
#pragma once

#include "figure/AffineState.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace affine {

// The text's character height, the distance between baselines and the
// margin round the texts.
constexpr int TextSize = 15;
constexpr int TextLine = 20;
constexpr int TextMargin = 8;
// Estimated advances, as fractions of TextSize.
constexpr double NarrowAdvance = 0.6; // ASCII, and every character of the monospace numbers
constexpr double WideAdvance = 1.0;   // Japanese, the arrow
// The width of a round bracket of the formula.
constexpr double BracketWidth = 8;

// The estimated width of text at TextSize.
double TextWidth(const QString& Text);

// A composite's expression broken before a term that would run past the
// width; the first line starts with the name, the others are indented below it.
struct TExpression {
    std::uint32_t Color; // 0xRRGGBB
    QStringList Lines;
    double Indent;
};

TExpression ExpressionLines(std::uint32_t Color, const QString& Name, const QString& Expr, double Width);

// The formula x' = A·x + t laid out as the window shows it: two rows in
// round brackets, the six numbers as its boxes show them.
struct TFormula {
    struct TItem {
        double X, Y; // Y the baseline
        QString Text;
        bool Variable; // x', y', x, y: italic serif
        bool Centred;  // = and +; the others end at X
    };
    std::vector<TItem> Items;
    std::vector<std::pair<double, bool>> Brackets; // left edge, opening
    double Top, Bottom, Right;
};

// The current composite's formula, its left edge at Left and its top at Top.
TFormula FormulaLayout(const TAffineState& S, double Left, double Top);

// Everything below planes of PlanesWidth × PlanesHeight pixels: each shown
// composite's expression under its name (Names[0] for composite 1, Names[1] for 2), then the
// formula; Width and Height are the whole picture's, planes included.
struct TTextsBelow {
    std::vector<TExpression> Expressions;
    TFormula Formula;
    double Width, Height;
};

TTextsBelow TextsBelow(const TAffineState& S, const QString (&Names)[2], int PlanesWidth, int PlanesHeight);

} // namespace affine
