/*
 * Turns the figure store and the transformation state into the Japanese names and descriptions
 * that assistive technology reads. SummariseFigure splits the stored points into polylines at each
 * pen-up, and Count sorts each polyline by shape and colour. PlaneDescription and the word helpers
 * then turn that summary, the axes' extent and each shown composite into sentences. Points are
 * indexed from 1 to PointCount. Kind 1 is the bright colour and kind 2 the dark one.
 */
#include "forms/AccessibleWords.h"

#include "figure/DrawOrder.h"
#include "forms/WindowTexts.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// What DrawBasis stores: a pen-up one unit along x, the origin in the bright
// colour, one unit up in the dark one (plane coordinates).
bool IsBasis(const TFigureStore& S, int first, int last)
{
    // The basis is exactly three points, so a polyline of two segments.
    if (last - first != 2)
        return false;
    const TFigPoint* p = S.Points + first;
    return p[0].Kind == PenUp && p[0].X == UnitPixels && p[0].Y == 0 && p[1].Kind == 1 && p[1].X == 0 && p[1].Y == 0 &&
           p[2].Kind == 2 && p[2].X == 0 && p[2].Y == UnitPixels;
}

void Count(const TFigureStore& S, int first, int last, TFigureSummary& out)
{
    // Points first+1..last are the segments of the polyline starting at first.
    const int segments = last - first;
    // first == last is a single press: no segment and nothing counted.
    if (segments <= 0)
        return; // a press with no move draws nothing
    // Only a polyline starting at point 1 can be the basis; the same shape drawn later counts as
    // an ordinary line.
    if (first == 1 && IsBasis(S, first, last)) {
        out.Basis = true;
        return;
    }
    const TFigPoint& start = S.Points[first];
    const TFigPoint& end = S.Points[last];
    // One segment is a line. Three or more segments ending where they began is a closed line, so 4
    // segments back to the start is closed, while 2 segments back to the start is a curve.
    // Everything else is a curve.
    if (segments == 1)
        ++out.Lines;
    else if (segments >= 3 && start.X == end.X && start.Y == end.Y)
        ++out.Closed;
    else
        ++out.Curves;
    bool bright = false, dark = false;
    // Colour is taken from the segment ends only, first+1..last, since the start point carries the
    // pen-up kind.
    for (int i = first + 1; i <= last; ++i) {
        bright = bright || S.Points[i].Kind == 1;
        dark = dark || S.Points[i].Kind == 2;
    }
    // Each polyline adds to exactly one colour counter: mixed if it has both kinds, else dark,
    // else bright.
    ++(bright && dark ? out.Mixed : dark ? out.Dark : out.Bright);
}

QString Number(int n) { return QString::number(n); }

// "描いた線 3 本（直線 1 本、曲線 2 本）、色は…": the polylines by shape and by colour.
QString FigureWords(const TFigureSummary& f, const QString& bright, const QString& dark)
{
    if (f.Drawn() == 0)
        return u"描いた線はありません。"_s;
    // Only non-zero counts are listed: 1 line and 2 curves read "直線 1 本、曲線 2 本".
    QStringList shapes;
    if (f.Lines)
        shapes << u"直線 %1 本"_s.arg(f.Lines);
    if (f.Curves)
        shapes << u"曲線 %1 本"_s.arg(f.Curves);
    if (f.Closed)
        shapes << u"閉じた線（円など）%1 本"_s.arg(f.Closed);
    QStringList colours;
    if (f.Bright)
        colours << u"%1 %2 本"_s.arg(bright, Number(f.Bright));
    if (f.Dark)
        colours << u"%1 %2 本"_s.arg(dark, Number(f.Dark));
    if (f.Mixed)
        colours << u"%1と%2の混じったもの %3 本"_s.arg(bright, dark, Number(f.Mixed));
    return u"描いた線 %1 本（%2）、色は%3。"_s.arg(Number(f.Drawn()), shapes.join(u"、"_s), colours.join(u"、"_s));
}

QString Axes(const TFigureStore& S)
{
    return u"x 軸は -%1 から %1、y 軸は -%2 から %2 まで。"_s.arg(Number(S.GridX), Number(S.GridY));
}

// A coordinate in units, as a student writes it: 2, -0.5, 0.866.
QString Units(double v)
{
    // Three decimals, then trailing zeros and a bare point are cut: 0.8660254 gives "0.866", 2
    // gives "2", and -0.0001 gives "-0.000", then "-0" and finally "0".
    QString t = QString::number(v, 'f', 3);
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t == u"-0"_s ? u"0"_s : t;
}

QString Point(double x, double y) { return u"(%1, %2)"_s.arg(Units(x), Units(y)); }

// Where M takes the origin and the ends of the two unit vectors.
QString UnitVectorWords(const TTransMat& M)
{
    const auto& A = M.A;
    // Column 2 is the translation, so the origin goes there. (1, 0) goes to column 0 plus the
    // translation, and (0, 1) to column 1 plus it.
    return u"原点は %1、点 (1, 0) は %2、点 (0, 1) は %3 に移る。"_s.arg(Point(A[0][2], A[1][2]),
                                                                         Point(A[0][0] + A[0][2], A[1][0] + A[1][2]),
                                                                         Point(A[0][1] + A[0][2], A[1][1] + A[1][2]));
}

// Whether the figure through M stays on the right plane as drawn: its
// points, each segment's ends, inside the framed box (pixels, y down).
QString LeavesWords(const TAffineState& S, const TTransMat& M)
{
    if (S.PointCount == 0)
        return {};
    // The framed size is used when it is non-zero, otherwise the image's full size.
    const int width = S.ImageSaki.FrameWidth ? S.ImageSaki.FrameWidth : S.ImageSaki.Width;
    const int height = S.ImageSaki.FrameHeight ? S.ImageSaki.FrameHeight : S.ImageSaki.Height;
    const TPointMap map(M);
    int outside = 0;
    // Every stored point, pen-ups included, is mapped and tested. All points outside gives one
    // sentence, some outside another, and none outside gives nothing.
    for (int i = 1; i <= S.PointCount; ++i) {
        const auto [x, y] = map(S.Points[i].X, S.Points[i].Y);
        const std::int64_t px = S.PixelX(x), py = S.PixelY(y);
        outside += px < 0 || px >= width || py < 0 || py >= height;
    }
    if (outside == 0)
        return {};
    return outside == S.PointCount ? u"変換した図形はすべて右の座標平面の外に出て、見えない。"_s
                                   : u"変換した図形の一部が右の座標平面の外に出ている。"_s;
}

} // namespace

TFigureSummary SummariseFigure(const TFigureStore& S)
{
    TFigureSummary out;
    out.Points = S.PointCount;
    int first = 1;
    // Point 1 starts the first polyline whatever its kind. Each later pen-up closes the polyline
    // before it: kinds PenUp, 1, 1, PenUp, 2 at points 1..5 give polylines 1..3 and 4..5.
    for (int i = 2; i <= S.PointCount; ++i) {
        if (S.Points[i].Kind == PenUp) {
            Count(S, first, i - 1, out);
            first = i;
        }
    }
    // An empty store counts nothing.
    if (S.PointCount >= 1)
        Count(S, first, S.PointCount, out);
    return out;
}

// As the strips' buttons name them.
QString CompositeName(int n) { return QString::fromUtf16(n == 1 ? Caption::ButtonHenkan1 : Caption::ButtonHenkan2); }

QString CompositeColour(int n) { return n == 1 ? u"赤"_s : u"青"_s; }

QString PlaneName(bool saki) { return saki ? u"右の座標平面"_s : u"左の座標平面"_s; }

QString PlaneDescription(const TAffineState& S, bool saki, const TFigureSummary& figure)
{
    if (!saki)
        return u"図形を描く平面。"_s + Axes(S) +
               (figure.Basis ? u"単位ベクトル 2 本（x 方向は明緑、y 方向は暗緑）。"_s : QString()) +
               FigureWords(figure, u"明緑"_s, u"暗緑"_s);

    const int current = S.Current, other = OtherComposite(S.Current);
    const bool currentShown = S.Composites[current].Shown, otherShown = S.Composites[other].Shown;
    QString shown;
    // Four cases follow from the two Shown flags. With both shown, the other composite is named as
    // lying under the current one.
    if (currentShown && otherShown)
        shown = u"%1（%2）の上に、現在の%3（%4）を表示。"_s.arg(CompositeName(other), CompositeColour(other),
                                                                CompositeName(current), CompositeColour(current));
    else if (currentShown)
        shown = u"現在の%1（%2）だけを表示、%3は非表示。"_s.arg(CompositeName(current), CompositeColour(current),
                                                                CompositeName(other));
    else if (otherShown)
        shown = u"%1（%2）だけを表示、現在の%3は非表示。"_s.arg(CompositeName(other), CompositeColour(other),
                                                                CompositeName(current));
    else
        shown = u"合成変換はどちらも非表示で、軸だけ。現在は%1。"_s.arg(CompositeName(current));

    QString words = u"左の図形を変換して描く平面。"_s + Axes(S) + shown;
    // Two passes put every composite's expression before any unit-vector words.
    ForEachShownComposite(S, [&](const TTransMat& M) {
        words += u"%1は %2。"_s.arg(CompositeName(M.Slot), QString::fromStdString(M.Expr));
    });
    ForEachShownComposite(S, [&](const TTransMat& M) {
        words += CompositeName(M.Slot) + u"では、"_s + UnitVectorWords(M) + LeavesWords(S, M);
    });
    // Each shown composite draws the whole figure, bright and dark in its own colour.
    if (!currentShown && !otherShown)
        return words;
    if (figure.Basis)
        words += u"単位ベクトル 2 本を変換したもの。"_s;
    words += figure.Drawn() == 0 ? u"変換する線はありません。"_s
                                 : u"変換した図形は、"_s + FigureWords(figure, u"明るい色"_s, u"暗い色"_s);
    return words;
}

QString StripName(int n) { return CompositeName(n) + u"の式"_s; }

QString StripDescription(const TAffineState& S, int n)
{
    const bool current = S.Current == n;
    // n indexes Composites directly and is 1 or 2, the same numbering as CompositeName.
    const bool shown = S.Composites[n].Shown;
    return (current ? u"現在の合成変換。"_s : u"現在の合成変換ではありません。"_s) +
           (shown ? u"右の座標平面に%1で表示中。"_s.arg(CompositeColour(n)) : u"非表示。"_s) +
           u"式は右から左の順に変換します。"_s;
}

QString ShowButtonName(int n) { return CompositeName(n) + u"の表示切替"_s; }

QString ShowButtonDescription(const TAffineState& S, int n)
{
    return S.Composites[n].Shown ? u"今は表示中。押すと%1を隠します。"_s.arg(CompositeName(n))
                                 : u"今は非表示。押すと%1を最初から順に表示します。"_s.arg(CompositeName(n));
}

QString FormulaName() { return u"変換の式"_s; }

QString FormulaDescription(int current, const QString (&e)[2][3])
{
    const auto row = [&](int i, const QString& lhs) {
        // Entries are read as typed, trimmed only: 2, 0, 1 give "x' ＝ 2 x ＋ 0 y ＋ 1".
        return u"%1 ＝ %2 x ＋ %3 y ＋ %4"_s.arg(lhs, e[i][0].trimmed(), e[i][1].trimmed(), e[i][2].trimmed());
    };
    return u"%1の行列。"_s.arg(CompositeName(current)) + row(0, u"x'"_s) + u"、"_s + row(1, u"y'"_s) + u"。"_s;
}

QString MatrixBoxName(int row, int column) { return u"a%1%2"_s.arg(row).arg(column); }

QString MatrixBoxDescription(int row, int column)
{
    // Column 3 holds the translation's component for that row; columns 1 and 2 are the matrix
    // itself.
    if (column == 3)
        return row == 1 ? u"平行移動の x 成分"_s : u"平行移動の y 成分"_s;
    return u"行列の%1行%2列"_s.arg(row).arg(column);
}

} // namespace affine
