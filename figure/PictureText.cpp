/*
 * Lays out the texts under the planes from estimated character widths alone. Each shown
 * composite's expression is wrapped at its arrows, and the current composite's formula is placed
 * item by item from left to right. TextsBelow stacks the expressions, puts the formula below them
 * and takes the picture's width and height from whatever reaches furthest.
 */
#include "figure/PictureText.h"

#include "figure/PenColors.h"
#include "util/NumberText.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace affine {

double TextWidth(const QString& Text)
{
    double w = 0;
    for (QChar c : Text)
        w += (c.unicode() < 0x80 ? NarrowAdvance : WideAdvance) * TextSize;
    return w;
}

TExpression ExpressionLines(std::uint32_t Color, const QString& Name, const QString& Expr, double Width)
{
    // Splitting at ← drops the arrows, so every term but the last gets its arrow back and ends
    // with the arrow that followed it.
    QStringList terms = Expr.split(u'←');
    for (int i = 0; i + 1 < terms.size(); ++i)
        terms[i] += u'←';
    TExpression out{Color, {}, TextWidth(Name + u'　')};
    QString line = Name + u'　';
    bool bare = true; // no term on the line yet
    for (const QString& term : terms) {
        // Only the first line has room up to Width, since later lines lose Indent. A line breaks
        // only once it holds a term, so a term too wide for any line is kept whole on a line of
        // its own.
        const double room = Width - (out.Lines.isEmpty() ? 0 : out.Indent);
        if (!bare && TextWidth(line) + TextWidth(term) > room) {
            out.Lines << line;
            line.clear();
        }
        line += term;
        bare = false;
    }
    out.Lines << line;
    return out;
}

TFormula FormulaLayout(const TAffineState& S, double Left, double Top)
{
    const TTransMat& M = InForce(S.Composites[S.Current]);
    const auto number = [&M](int i, int j) { return QString::fromStdString(FixedText(M.A[i][j])).trimmed(); };
    const double charWidth = NarrowAdvance * TextSize;
    const double row1 = Top + TextSize, row2 = row1 + TextLine;
    TFormula f{{}, {}, Top, row2 + 5, Left};
    // x is the formula's growing right edge: each column, bracket and sign pushes it, and the
    // final value is left in Right.
    double& x = f.Right;
    const auto column = [&](const QString& upper, const QString& lower, bool variable) {
        // A column is as wide as its longer entry, and both items end at the new x, so they are
        // right-aligned.
        x += std::max(upper.size(), lower.size()) * charWidth;
        f.Items.push_back({x, row1, upper, variable, false});
        f.Items.push_back({x, row2, lower, variable, false});
    };
    const auto bracketed = [&](auto&& inside) {
        f.Brackets.push_back({x, true});
        x += BracketWidth + 2;
        inside();
        x += 2;
        f.Brackets.push_back({x, false});
        x += BracketWidth;
    };
    const auto sign = [&](const QString& s) {
        // A sign is centred in one character's width, with 6 pixels on each side.
        x += 6 + charWidth / 2;
        f.Items.push_back({x, (row1 + row2) / 2, s, false, true});
        x += charWidth / 2 + 6;
    };
    bracketed([&] { column(u"x'"_s, u"y'"_s, true); });
    sign(u"="_s);
    bracketed([&] {
        column(number(0, 0), number(1, 0), false);
        x += 2 * charWidth;
        column(number(0, 1), number(1, 1), false);
    });
    bracketed([&] { column(u"x"_s, u"y"_s, true); });
    sign(u"+"_s);
    bracketed([&] { column(number(0, 2), number(1, 2), false); });
    return f;
}

TTextsBelow TextsBelow(const TAffineState& S, const QString (&Names)[2], int PlanesWidth, int PlanesHeight)
{
    TTextsBelow out{{}, {}, double(PlanesWidth), 0};
    // The room for text never falls below 200 pixels, even under narrow planes.
    const double textRoom = std::max(PlanesWidth - 2 * TextMargin, 200);
    for (int n = 1; n <= 2; ++n)
        if (S.Composites[n].Shown)
            out.Expressions.push_back(ExpressionLines(PenColors[n][1], Names[n - 1],
                                                      QString::fromStdString(InForce(S.Composites[n]).Expr), textRoom));
    int lineCount = 0;
    for (const TExpression& e : out.Expressions) {
        lineCount += int(e.Lines.size());
        for (int i = 0; i < e.Lines.size(); ++i)
            out.Width = std::max(out.Width, 2 * TextMargin + (i ? e.Indent : 0) + TextWidth(e.Lines[i]));
    }
    // The formula starts below the last expression line, 6 pixels lower only when there are lines;
    // with 3 lines under planes 300 high its top is 300 + 8 + 60 + 6 = 374.
    out.Formula = FormulaLayout(S, TextMargin, PlanesHeight + TextMargin + lineCount * TextLine + (lineCount ? 6 : 0));
    // Rounding up gives whole pixels that still cover every text.
    out.Width = std::ceil(std::max(out.Width, out.Formula.Right + TextMargin));
    out.Height = std::ceil(out.Formula.Bottom + TextMargin);
    return out;
}

} // namespace affine
