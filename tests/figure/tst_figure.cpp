// The canvas, the figure store, the rendering of both planes and the mouse
// tools, on small fixtures and on the start-up state the window builds.
#include "figure/AffineState.h"
#include "figure/Canvas.h"
#include "figure/DrawingTools.h"
#include "figure/FigureStore.h"
#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"
#include "util/RunError.h"

#include <QtTest>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace affine;

namespace {

// The colours are 24-bit RGB values without alpha, compared with what Pixel returns. On the right
// plane, Red and Maroon mark composite 1's first and second unit vector, and Blue and Navy mark
// composite 2's.
constexpr std::uint32_t Red = 0xFF0000, Maroon = 0x800000, Blue = 0x0000FF, Navy = 0x000080;
// On the left plane Lime and Green mark the first and second unit vector. Lime is also the colour
// of a stroke drawn with the start-up pen.
constexpr std::uint32_t Lime = 0x00FF00, Green = 0x008000;

// Reads through the image's canvas. The tests compare the result with these 24-bit constants, and
// with QImage pixels masked by 0xFFFFFF.
std::uint32_t pixel(const TImage& image, int x, int y) { return image.Canvas().Pixel(x, y); }
// copy() gives an image of its own, so drawing on the canvas afterwards leaves the snapshot as it
// was when taken.
QImage snapshot(const TImage& image) { return image.Canvas().Surface().copy(); }

// Six hex digits padded with zeros, for failure messages. For example 0x800000 gives "800000" and
// 0xFF gives "0000ff".
QString hex(std::uint32_t c) { return QStringLiteral("%1").arg(c, 6, 16, QLatin1Char('0')); }

// Empty when both images are equal, else the first pixel that differs.
QString difference(const QImage& a, const QImage& b)
{
    // The sizes are checked first, so the pixel loops below never read past the smaller image.
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    // Scans row by row and stops at the first pixel that differs. Both values are shown without
    // their alpha byte.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(hex(a.pixel(x, y) & 0xFFFFFF), hex(b.pixel(x, y) & 0xFFFFFF));
    // The empty string means the images are equal, which COMPARE_IMAGES tests with isEmpty.
    return {};
}

// The do/while makes the macro one statement, so it is safe after an unbraced if. QVERIFY2 returns
// from the calling test function on failure, so the macro belongs in test slots.
#define COMPARE_IMAGES(a, b)                                                                                           \
    do {                                                                                                               \
        const QString diff_ = difference((a), (b));                                                                    \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                                                  \
    } while (false)

// Each argument appears twice in the expansion, so only expressions without side effects should be
// passed.
#define COMPARE_COLOR(actual, expected)                                                                                \
    QVERIFY2((actual) == (expected), qPrintable(hex(actual) + QStringLiteral(" instead of ") + hex(expected)))

// A small surface with a different colour in every pixel, so that a pixel
// touched twice by one inverting operation shows up as unchanged.
void paintNoise(TCanvas& c, int size, unsigned seed)
{
    // Creating the surface sets its size; every pixel is then written below, whatever colour it
    // started with.
    c.CreateSurface(size, size);
    // A copy-mode pen one pixel wide, so each short line sets exactly one pixel to the chosen
    // colour.
    c.Pen = TPen{0, 1, pmCopy};
    // A fixed seed gives the same noise every run, so a failure can be reproduced.
    std::mt19937 gen(seed);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The generator's output is masked to 24 bits, so the colour has no alpha part.
            c.Pen.Color = gen() & 0xFFFFFF;
            // A line from (x, y) to (x + 1, y) sets only (x, y), because lines leave out their end
            // pixel, as lineLeavesOutTheEndPixel checks.
            c.MoveTo(x, y);
            c.LineTo(x + 1, y);
        }
}

void fill(TCanvas& c, int size, std::uint32_t color)
{
    // Each row is drawn from 0 to size. The left-out end pixel (size, y) lies outside the surface,
    // so the whole row is covered.
    c.CreateSurface(size, size);
    c.Pen = TPen{color, 1, pmCopy};
    for (int y = 0; y < size; ++y) {
        c.MoveTo(0, y);
        c.LineTo(size, y);
    }
}

// Selects which canvas call draw makes. It is registered as a metatype below so it can be a test
// data column.
enum TShape { ShapeLine, ShapeRectangle, ShapeEllipse };

// The coordinates are 64-bit so the clipping tests can pass values far beyond the int range.
void draw(TCanvas& c, TShape shape, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    switch (shape) {
    case ShapeLine:
        // LineTo starts at the pen position, so MoveTo must come first.
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
        break;
    case ShapeRectangle: c.Rectangle(x1, y1, x2, y2); break;
    case ShapeEllipse: c.Ellipse(x1, y1, x2, y2); break;
    }
}

// A pixel position. It is also used for the mouse positions given to the stroke handlers.
struct TPixel {
    int X, Y;
};

// Lists, in row-major order, every pixel whose colour differs from the background. It is empty
// when nothing was drawn.
std::vector<TPixel> painted(const TCanvas& c, std::uint32_t background)
{
    std::vector<TPixel> out;
    for (int y = 0; y < c.Surface().height(); ++y)
        for (int x = 0; x < c.Surface().width(); ++x)
            if (c.Pixel(x, y) != background)
                out.push_back({x, y});
    return out;
}

// The plane coordinates of a pixel position with the designed origin (134, 141).
TFigPoint planePoint(std::uint8_t kind, int X, int Y) { return {kind, X - 134, 141 - Y}; }

// Kind, X and Y must all match; nothing else in the point is compared.
bool samePoint(const TFigPoint& a, const TFigPoint& b) { return a.Kind == b.Kind && a.X == b.X && a.Y == b.Y; }

// Formats a point as (kind, x, y) for failure messages.
QString pointText(const TFigPoint& p) { return QStringLiteral("(%1, %2, %3)").arg(p.Kind).arg(p.X).arg(p.Y); }

#define COMPARE_POINT(actual, expected)                                                                                \
    QVERIFY2(samePoint((actual), (expected)),                                                                          \
             qPrintable(pointText(actual) + QStringLiteral(" instead of ") + pointText(expected)))

// Fills the store up to count with points that differ from one another.
void fillStore(TAffineState& S, int count)
{
    // Starts at the current count, so points already stored (such as the start-up basis) stay and
    // the store ends with exactly count points. The kind alternates 1 and 2, x runs 0 to 399 and y
    // steps every 400 points, wrapping at 283. For example, i = 401 gives kind 2 at pixel (1, 1).
    for (int i = S.PointCount; i < count; ++i)
        S.AddPoint(static_cast<std::uint8_t>(1 + i % 2), i % 400, (i / 400) % 283);
}

// Press, each move with the same shift flag, then release: the order the window's mouse handlers
// call them in.
void stroke(TAffineState& S, std::uint8_t kind, TPixel from, const std::vector<TPixel>& moves, bool shift = false)
{
    // The kind must be set before the press, as the tool is chosen by FigureKind.
    S.FigureKind = kind;
    StrokePress(S, from.X, from.Y);
    for (const TPixel& m : moves)
        StrokeMove(S, m.X, m.Y, shift);
    StrokeRelease(S);
}

} // namespace

// Needed so QTest::addColumn and QFETCH accept TShape.
Q_DECLARE_METATYPE(TShape)

class TestFigure : public QObject {
    Q_OBJECT

private slots:
    // Canvas
    void lineMatchesTheClosedForm();
    // QtTest runs each slot once per row of the _data slot with the same name, and QFETCH reads
    // that row's columns.
    void lineLeavesOutTheEndPixel_data();
    void lineLeavesOutTheEndPixel();
    void notXorChangesEachPixelOnceAndTwiceRestores_data();
    void notXorChangesEachPixelOnceAndTwiceRestores();
    void rectangleExtent_data();
    void rectangleExtent();
    void ellipseExtent_data();
    void ellipseExtent();
    void hugeCoordinatesAreClipped_data();
    void hugeCoordinatesAreClipped();

    // Figure store and geometry
    void computeGeometry_data();
    void computeGeometry();
    void addPointStoresPlaneCoordinates();
    void fullStoreRefusesAndKeepsEverything();

    // Plane rendering
    void planesAtStartUp_data();
    void planesAtStartUp();
    void rightPlaneColours_data();
    void rightPlaneColours();
    void polylineContinuesAfterLeavingTheSurface();
    void hugeMappedCoordinatesAreClipped();
    void pointOutOf32BitsStopsTheDrawing();
    void replayDrawsOneFramePerEntry_data();
    void replayDrawsOneFramePerEntry();
    void replayWithoutHookWaits();
    void clearFigureLeavesOnlyTheBasis();

    // Drawing tools
    void clickWithoutMoving_data();
    void clickWithoutMoving();
    void shiftConstraint_data();
    void shiftConstraint();
    void rubberBandLeavesNoTrace_data();
    void rubberBandLeavesNoTrace();
    void lineIsStoredInPlaneCoordinates();
    void freeCurveIsStoredAndDrawnWhileMoving();
    void circleByDiameter_data();
    void circleByDiameter();
    void circleIsAClosedPolylineOf360Segments();
    void rightPlaneChangesOnlyAtRelease_data();
    void rightPlaneChangesOnlyAtRelease();
    void positionsOutsideTheImageAreClamped_data();
    void positionsOutsideTheImageAreClamped();
    void pressDuringAStrokeIsIgnored();
    void movesAndReleasesOutsideAStrokeAreIgnored();
    void fullStoreEndsTheStroke_data();
    void fullStoreEndsTheStroke();
    void rangeErrorAtReleaseEndsTheStroke();
};

void TestFigure::lineLeavesOutTheEndPixel_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("width");

    // Seven directions for each width 1 to 3, 21 rows in all.
    for (int w = 1; w <= 3; ++w) {
        // The lambda captures w so each row name includes the width. addRow returns the QTestData
        // that the column values are streamed into.
        const auto row = [w](const char* name) -> QTestData& { return QTest::addRow("%s, width %d", name, w); };
        row("right") << 2 << 5 << 8 << 5 << w;
        row("left") << 8 << 5 << 2 << 5 << w;
        row("down") << 5 << 2 << 5 << 8 << w;
        row("up") << 5 << 8 << 5 << 2 << w;
        row("diagonal down-right") << 2 << 2 << 8 << 8 << w;
        row("diagonal up-left") << 8 << 8 << 2 << 2 << w;
        // Zero length means zero steps, so no pixel is set, though the pen still moves to (5, 5).
        row("zero length") << 5 << 5 << 5 << 5 << w;
    }
}

void TestFigure::lineLeavesOutTheEndPixel()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, width);

    TCanvas c;
    fill(c, 12, White);
    // Black on white, so every painted pixel is one the line set.
    c.Pen = TPen{0x000000, width, pmCopy};
    c.MoveTo(x0, y0);
    c.LineTo(x1, y1);
    // After LineTo the pen stands on the end point, so a following LineTo continues from there.
    QCOMPARE(c.PenX(), std::int64_t(x1));
    QCOMPARE(c.PenY(), std::int64_t(y1));

    // The sign of each step: +1, -1, or 0 when the line does not move on that axis.
    const int sx = x1 > x0 ? 1 : (x1 < x0 ? -1 : 0), sy = y1 > y0 ? 1 : (y1 < y0 ? -1 : 0);
    // One step per pixel along the longer axis. For example, (2, 2) to (8, 8) takes 6 steps and
    // sets 6 × width pixels.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // On equal distances, as in the diagonal rows, x counts as the major axis, so the widening
    // goes along y.
    const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
    const auto out = painted(c, White);
    // One cross-section of `width` pixels per step, the end's left out.
    QCOMPARE(int(out.size()), steps * width);
    // In these rows the minor offset is either 0 or equal to the step, so the centre pixels lie
    // exactly on start + i·(sx, sy).
    for (int i = 0; i < steps; ++i)
        QCOMPARE(c.Pixel(x0 + i * sx, y0 + i * sy), 0u);
    for (const TPixel& p : out) {
        // The pixel's distance from the start along the major axis, counted in the line's own
        // direction.
        const int along = xMajor ? (p.X - x0) * sx : (p.Y - y0) * sy;
        QVERIFY2(along >= 0 && along < steps, qPrintable(QStringLiteral("(%1, %2)").arg(p.X).arg(p.Y)));
        // The offset across the line from the centre pixel of that step. With widths up to 3 it
        // stays within -1 to +1.
        const int across = xMajor ? p.Y - (y0 + along * sy) : p.X - (x0 + along * sx);
        QVERIFY(std::abs(across) <= 1);
    }
    // The end pixel itself stays white for every width and direction.
    QCOMPARE(c.Pixel(x1, y1), White);
}

// Lines well inside the surface take a fast path, lines that touch an edge the
// clipping one: both must set exactly the pixels of step i of the major axis,
// offset floor((2·i·minor + major) / (2·major)) along the minor one, widened
// across the line, the end step left out.
void TestFigure::lineMatchesTheClosedForm()
{
    // The coordinates run from 6 below the surface to 5 beyond it, so many random lines touch or
    // cross an edge and take the clipping path.
    constexpr int size = 40;
    std::mt19937 rng(77);
    std::uniform_int_distribution<int> coordinate(-6, size + 5);
    // 600 lines with widths 1, 2 and 3 in turn. The fixed seed makes each run draw the same lines.
    for (int n = 0; n < 600; ++n) {
        const int x0 = coordinate(rng), y0 = coordinate(rng), x1 = coordinate(rng), y1 = coordinate(rng);
        const int width = 1 + n % 3;
        TCanvas c;
        c.CreateSurface(size, size);
        // A fresh surface per line. The expected image starts white, so the canvas surface is
        // taken to start white as well.
        c.Pen = TPen{0x000000, width, pmCopy};
        c.MoveTo(x0, y0);
        c.LineTo(x1, y1);

        QImage expected(size, size, QImage::Format_RGB32);
        expected.fill(0xFFFFFFFFu);
        // dx and dy keep their signs for the direction. The rounding below works on the absolute
        // values.
        const int dx = x1 - x0, dy = y1 - y0, adx = std::abs(dx), ady = std::abs(dy);
        const bool xMajor = adx >= ady;
        const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
        // The offsets across the line: width 1 gives 0, width 2 gives -1 to 0, width 3 gives -1 to
        // +1. The extra pixel of an even width goes to the negative side.
        const int lo = -(width / 2), hi = (width - 1) / 2;
        for (int i = 0; i < major; ++i) {
            // Rounds i·minor/major to the nearest integer, with halves going up. For example,
            // major 4, minor 2, i = 3 gives (12 + 4) / 8 = 2 for 1.5.
            const int m = (2 * i * minor + major) / (2 * major);
            // The sign is applied after rounding, so a line drawn towards negative coordinates
            // mirrors the positive one pixel for pixel.
            const int x = xMajor ? x0 + (dx < 0 ? -i : i) : x0 + (dx < 0 ? -m : m);
            const int y = xMajor ? y0 + (dy < 0 ? -m : m) : y0 + (dy < 0 ? -i : i);
            // Steps run from 0 to major - 1, so the end step is left out, as in the canvas.
            for (int o = lo; o <= hi; ++o) {
                const int px = xMajor ? x : x + o, py = xMajor ? y + o : y;
                // Pixels off the surface are dropped one by one, which is what clipping must
                // match.
                if (px >= 0 && py >= 0 && px < size && py < size)
                    expected.setPixel(px, py, 0xFF000000u);
            }
        }
        // Every pixel is compared, so both a missing pixel and an extra one fail.
        const QString diff = difference(c.Surface(), expected);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("(%1, %2) to (%3, %4) width %5: %6")
                                                .arg(x0)
                                                .arg(y0)
                                                .arg(x1)
                                                .arg(y1)
                                                .arg(width)
                                                .arg(diff)));
    }
}

void TestFigure::notXorChangesEachPixelOnceAndTwiceRestores_data()
{
    QTest::addColumn<TShape>("shape");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y2");
    QTest::addColumn<int>("width");

    struct TRow {
        const char* Name;
        TShape Shape;
        int X1, Y1, X2, Y2;
    };
    // The rows cover shallow, steep, axis-parallel and edge-crossing lines, plus rectangles and
    // ellipses that fill the surface, whose pen bands meet, or that lie partly outside. Each row
    // runs with widths 1 to 3, giving 42 cases.
    const TRow rows[] = {
        {"line, shallow", ShapeLine, 1, 1, 10, 7},
        {"line, steep upward", ShapeLine, 2, 10, 9, 1},
        {"line, horizontal", ShapeLine, 0, 6, 11, 6},
        {"line, vertical upward", ShapeLine, 6, 11, 6, 0},
        {"line, crossing the edges", ShapeLine, -3, -2, 14, 13},
        {"line, short and steep", ShapeLine, 3, 3, 4, 9},
        {"rectangle", ShapeRectangle, 2, 2, 10, 9},
        {"rectangle, whole surface", ShapeRectangle, 0, 0, 12, 12},
        {"rectangle, bands meet", ShapeRectangle, 3, 3, 7, 6},
        {"rectangle, partly outside", ShapeRectangle, -2, 4, 6, 15},
        {"ellipse, circle", ShapeEllipse, 1, 1, 11, 11},
        {"ellipse, flat", ShapeEllipse, 1, 3, 11, 8},
        {"ellipse, tiny", ShapeEllipse, 4, 4, 7, 7},
        {"ellipse, partly outside", ShapeEllipse, -3, -3, 8, 8},
    };
    // Every shape is tried at each width, because wider pens overlap their own strokes more.
    for (const TRow& r : rows)
        for (int w = 1; w <= 3; ++w)
            QTest::addRow("%s, width %d", r.Name, w) << r.Shape << r.X1 << r.Y1 << r.X2 << r.Y2 << w;
}

void TestFigure::notXorChangesEachPixelOnceAndTwiceRestores()
{
    QFETCH(TShape, shape);
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, x2);
    QFETCH(int, y2);
    QFETCH(int, width);
    // The pen colour differs from the ground, so in the copy-mode reference the pixels equal to
    // pen are exactly those the pen covers.
    constexpr std::uint32_t pen = 0x3366CC, ground = 0x123456;

    // Which pixels the pen covers, from the same shape in copy mode. The
    // white brush leaves the interior alone in the inverting mode.
    TCanvas copy;
    // The reference shape is drawn in copy mode on a uniform ground.
    fill(copy, 12, ground);
    copy.Pen = TPen{pen, width, pmCopy};
    draw(copy, shape, x1, y1, x2, y2);

    TCanvas c;
    // The seed varies with the width, so each width meets different noise.
    paintNoise(c, 12, 20240601u + unsigned(width));
    // A detached copy of the surface before drawing, for both the per-pixel check and the final
    // comparison.
    const QImage before = c.Surface().copy();
    c.Pen = TPen{pen, width, pmNotXor};
    draw(c, shape, x1, y1, x2, y2);

    int changed = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // A pixel counts as changed if it differs from its masked colour in the copy taken
            // before.
            const bool covered = copy.Pixel(x, y) == pen;
            const bool moved = c.Pixel(x, y) != (before.pixel(x, y) & 0xFFFFFF);
            // A covered pixel that is unchanged shows it was inverted twice; a changed pixel
            // outside the pen shows the shape reached too far.
            QVERIFY2(covered == moved, qPrintable(QStringLiteral("(%1, %2) %3")
                                                      .arg(x)
                                                      .arg(y)
                                                      .arg(covered ? "not changed" : "changed outside the pen")));
            changed += moved;
        }
    // Makes sure every row draws something on the surface, so the per-pixel check cannot pass with
    // nothing drawn.
    QVERIFY(changed > 0);

    // Not-xor with the same pen colour applied twice gives back the original value, so a second
    // identical draw must restore every pixel.
    draw(c, shape, x1, y1, x2, y2);
    COMPARE_IMAGES(c.Surface(), before);
}

void TestFigure::rectangleExtent_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y2");
    QTest::addColumn<int>("width");

    for (int w = 1; w <= 3; ++w) {
        QTest::addRow("box, width %d", w) << 2 << 3 << 9 << 10 << w;
        QTest::addRow("corners swapped, width %d", w) << 9 << 10 << 2 << 3 << w;
        // A box 4 wide and 4 tall. From width 2 on, the pen bands from opposite edges meet, and
        // the brush shows only where they leave a gap.
        QTest::addRow("thinner than two bands, width %d", w) << 3 << 2 << 7 << 6 << w;
        // Partly outside: the bands along the two outside edges fall off the surface.
        QTest::addRow("partly outside, width %d", w) << -3 << -2 << 5 << 6 << w;
    }
    // Zero width: left equals right, so the box is empty and no pixel may change.
    QTest::newRow("empty box") << 4 << 4 << 4 << 9 << 1;
}

void TestFigure::rectangleExtent()
{
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, x2);
    QFETCH(int, y2);
    QFETCH(int, width);
    constexpr std::uint32_t pen = 0xAA0000, brush = 0x00BB00, ground = 0x123456;

    TCanvas c;
    fill(c, 12, ground);
    c.Pen = TPen{pen, width, pmCopy};
    // With a brush colour distinct from pen and ground, the interior fill can be told apart from
    // the outline.
    c.Brush.Color = brush;
    c.Rectangle(x1, y1, x2, y2);

    // The box [left, right) × [top, bottom): the pen along the inside of its
    // edges, `width` pixels deep, the brush within.
    const int left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            std::uint32_t expected = ground;
            if (x >= left && x < right && y >= top && y < bottom) {
                // The pixel's distance inward from the nearest edge. For example, box (2, 3)–(9,
                // 10) and pixel (3, 5) give min(1, 5, 2, 4) = 1: brush at width 1, pen at widths 2
                // and 3.
                const int depth = std::min({x - left, right - 1 - x, y - top, bottom - 1 - y});
                expected = depth < width ? pen : brush;
            }
            QVERIFY2(
                c.Pixel(x, y) == expected,
                qPrintable(
                    QStringLiteral("(%1, %2): %3 instead of %4").arg(x).arg(y).arg(hex(c.Pixel(x, y)), hex(expected))));
        }
}

void TestFigure::ellipseExtent_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y2");
    QTest::addColumn<int>("width");

    for (int w = 1; w <= 3; ++w) {
        QTest::addRow("circle, width %d", w) << 2 << 2 << 10 << 10 << w;
        QTest::addRow("corners swapped, width %d", w) << 10 << 10 << 2 << 2 << w;
        QTest::addRow("flat, width %d", w) << 1 << 3 << 11 << 8 << w;
        QTest::addRow("odd size, width %d", w) << 3 << 1 << 10 << 10 << w;
    }
    // A box one pixel square.
    QTest::newRow("one pixel") << 3 << 3 << 4 << 4 << 1;
    // Zero width with some height: an empty box.
    QTest::newRow("no width") << 5 << 2 << 5 << 9 << 1;
    // Both corners the same, with a wider pen: still nothing may be drawn.
    QTest::newRow("radius 0") << 5 << 5 << 5 << 5 << 2;
}

void TestFigure::ellipseExtent()
{
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, x2);
    QFETCH(int, y2);
    QFETCH(int, width);
    constexpr std::uint32_t pen = 0xAA0000, brush = 0x00BB00, ground = 0x123456;

    TCanvas c;
    fill(c, 12, ground);
    c.Pen = TPen{pen, width, pmCopy};
    c.Brush.Color = brush;
    c.Ellipse(x1, y1, x2, y2);

    const int left = std::min(x1, x2), right = std::max(x1, x2), top = std::min(y1, y2), bottom = std::max(y1, y2);
    const auto out = painted(c, ground);
    // Both degenerate boxes must leave the surface untouched, whatever the pen width.
    if (left == right || top == bottom) {
        QVERIFY(out.empty());
        return;
    }
    // Inside the box, touching each of its four sides, and symmetric.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (const TPixel& p : out) {
        // Every painted pixel lies inside the box: neither the pen nor the brush reaches past it.
        QVERIFY(p.X >= left && p.X < right && p.Y >= top && p.Y < bottom);
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
        // Mirroring inside the box sends column x to left + right - 1 - x. For example, box 2 to
        // 10 sends 3 to 8; both pixels must have the same colour.
        QCOMPARE(c.Pixel(left + right - 1 - p.X, p.Y), c.Pixel(p.X, p.Y));
        QCOMPARE(c.Pixel(p.X, top + bottom - 1 - p.Y), c.Pixel(p.X, p.Y));
    }
    // The extremes reach the first and last column and row of the box, so the ellipse touches all
    // four sides.
    QCOMPARE(minX, left);
    QCOMPARE(maxX, right - 1);
    QCOMPARE(minY, top);
    QCOMPARE(maxY, bottom - 1);

    // Across the middle the outline is `width` pixels deep, then the brush.
    if (right - left >= 8 && bottom - top >= 8) {
        // Integer middles. For the 2–10 circle both are 6.
        const int midY = (top + bottom) / 2, midX = (left + right) / 2;
        for (int k = 0; k < width; ++k) {
            QCOMPARE(c.Pixel(left + k, midY), pen);
            QCOMPARE(c.Pixel(right - 1 - k, midY), pen);
            QCOMPARE(c.Pixel(midX, top + k), pen);
            QCOMPARE(c.Pixel(midX, bottom - 1 - k), pen);
        }
        // The pixel just past the outline on the middle row or column is filled by the brush.
        QCOMPARE(c.Pixel(left + width, midY), brush);
        QCOMPARE(c.Pixel(midX, top + width), brush);
    }
}

void TestFigure::hugeCoordinatesAreClipped_data()
{
    QTest::addColumn<TShape>("shape");
    QTest::addColumn<qint64>("x1");
    QTest::addColumn<qint64>("y1");
    QTest::addColumn<qint64>("x2");
    QTest::addColumn<qint64>("y2");
    QTest::addColumn<QString>("expected"); // 12 rows of 12: '#' pen, 'o' brush, '.' untouched

    // Each pattern is 144 characters, one per pixel, row by row: index y·12 + x.
    const QString none = QString(144, QLatin1Char('.'));
    const QString all = QString(144, QLatin1Char('o'));
    QString row5 = none, column3 = none, diagonal = none;
    // The pen pixels of a horizontal line at row 5, a vertical line at column 3 and the main
    // diagonal, each crossing the whole surface.
    for (int i = 0; i < 12; ++i) {
        row5[5 * 12 + i] = QLatin1Char('#');
        column3[i * 12 + 3] = QLatin1Char('#');
        diagonal[i * 12 + i] = QLatin1Char('#');
    }
    // Far beyond the 32-bit range, but small enough that their sums and differences fit in 64
    // bits.
    constexpr qint64 T = 1000000000000, P = 1000000000000000;
    // Half the largest value, so that Big - (-Big) still fits in a signed 64-bit integer.
    constexpr qint64 Big = std::numeric_limits<qint64>::max() / 2;
    QTest::newRow("horizontal through") << ShapeLine << -T << qint64(5) << T << qint64(5) << row5;
    QTest::newRow("vertical through") << ShapeLine << qint64(3) << P << qint64(3) << -P << column3;
    // With equal distances on both axes the diagonal passes exactly through (i, i).
    QTest::newRow("diagonal through") << ShapeLine << -P << -P << P << P << diagonal;
    QTest::newRow("near the 64-bit limits") << ShapeLine << -Big << qint64(5) << Big << qint64(5) << row5;
    // The whole line lies above the surface, since y runs from -50 to -40.
    QTest::newRow("wholly above") << ShapeLine << -T << qint64(-50) << T << qint64(-40) << none;
    // Steep and to the left: x ends at -T + 5, never reaching column 0.
    QTest::newRow("wholly left, steep") << ShapeLine << -T << -P << -T + 5 << P << none;
    // The surface lies well inside the interior, so only the brush shows. The pen edges are all
    // far outside.
    QTest::newRow("rectangle around") << ShapeRectangle << -P << -P << P << P << all;
    QTest::newRow("ellipse around") << ShapeEllipse << -P << -P << P << P << all;
    // The box lies wholly beyond the surface, so nothing is drawn.
    QTest::newRow("ellipse far away") << ShapeEllipse << P << P << P + 10 << P + 10 << none;
}

void TestFigure::hugeCoordinatesAreClipped()
{
    QFETCH(TShape, shape);
    QFETCH(qint64, x1);
    QFETCH(qint64, y1);
    QFETCH(qint64, x2);
    QFETCH(qint64, y2);
    QFETCH(QString, expected);
    constexpr std::uint32_t pen = 0xAA0000, brush = 0x00BB00, ground = 0x123456;

    TCanvas c;
    fill(c, 12, ground);
    // Width 1, so the expected patterns need only one pixel per step.
    c.Pen = TPen{pen, 1, pmCopy};
    c.Brush.Color = brush;
    draw(c, shape, x1, y1, x2, y2);
    QString actual;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            actual += QLatin1Char(c.Pixel(x, y) == pen ? '#' : c.Pixel(x, y) == brush ? 'o' : '.');
    QCOMPARE(actual, expected);
}

void TestFigure::computeGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("originX");
    QTest::addColumn<int>("originY");
    QTest::addColumn<int>("gridX");
    QTest::addColumn<int>("gridY");

    // The expected values follow origin = size / 2 and grid = origin / 60 in integer division. For
    // example, 400 gives origin 200 and grid 3, while 30720 would give grid 256, which is refused.
    QTest::newRow("designed size") << 268 << 283 << false << 134 << 141 << 2 << 2;
    QTest::newRow("wider than tall") << 400 << 283 << false << 200 << 141 << 3 << 2;
    QTest::newRow("less than a unit") << 119 << 119 << false << 59 << 59 << 0 << 0;
    QTest::newRow("largest extent") << 30719 << 30719 << false << 15359 << 15359 << 255 << 255;
    // One more pixel than the largest accepted extent, on either axis alone, is refused.
    QTest::newRow("x extent 256") << 30720 << 283 << true << 0 << 0 << 0 << 0;
    QTest::newRow("y extent 256") << 268 << 30720 << true << 0 << 0 << 0 << 0;
}

void TestFigure::computeGeometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, refused);
    QFETCH(int, originX);
    QFETCH(int, originY);
    QFETCH(int, gridX);
    QFETCH(int, gridY);

    // The store is created on the heap, like the states the other tests use.
    auto store = std::make_unique<TFigureStore>();
    if (refused) {
        // A valid geometry is computed first, so the test can see that a refused call changes none
        // of it.
        store->ComputeGeometry(268, 283);
        QVERIFY_THROWS_EXCEPTION(ERangeError, store->ComputeGeometry(width, height));
        // The geometry already computed stays.
        originX = 134;
        originY = 141;
        gridX = 2;
        gridY = 2;
    } else {
        store->ComputeGeometry(width, height);
    }
    QCOMPARE(store->OriginX, originX);
    QCOMPARE(store->OriginY, originY);
    QCOMPARE(int(store->GridX), gridX);
    QCOMPARE(int(store->GridY), gridY);
}

void TestFigure::addPointStoresPlaneCoordinates()
{
    auto store = std::make_unique<TFigureStore>();
    store->ComputeGeometry(268, 283);
    // Pixel positions go in and plane coordinates come out: x - 134 and 141 - y, so plane y grows
    // upward.
    store->AddPoint(PenUp, 134, 141);
    store->AddPoint(1, 194, 81);
    // The bottom-left pixel gives negative plane coordinates on both axes.
    store->AddPoint(2, 0, 282);
    QCOMPARE(int(store->PointCount), 3);
    // Points are numbered from 1, so the first AddPoint fills entry 1 and entry 0 is left as it
    // was constructed.
    COMPARE_POINT(store->Points[1], (TFigPoint{PenUp, 0, 0}));
    COMPARE_POINT(store->Points[2], (TFigPoint{1, 60, 60}));
    COMPARE_POINT(store->Points[3], (TFigPoint{2, -134, -141}));
    COMPARE_POINT(store->Points[0], (TFigPoint{}));
    // PixelX and PixelY turn plane coordinates back into the pixel positions they came from.
    QCOMPARE(store->PixelX(store->Points[2].X), std::int64_t(194));
    QCOMPARE(store->PixelY(store->Points[2].Y), std::int64_t(81));

    // Resetting only sets the count back to 0: the entries already stored stay in the array.
    store->ResetFigure();
    QCOMPARE(int(store->PointCount), 0);
    store->AddPoint(PenUp, 135, 140);
    QCOMPARE(int(store->PointCount), 1);
    // The next AddPoint overwrites entry 1 alone; entry 2 still holds the old point.
    COMPARE_POINT(store->Points[1], (TFigPoint{PenUp, 1, 1}));
    COMPARE_POINT(store->Points[2], (TFigPoint{1, 60, 60}));
}

void TestFigure::fullStoreRefusesAndKeepsEverything()
{
    auto S = std::make_unique<TAffineState>();
    S->ComputeGeometry(268, 283);
    // Fills the store from its three start-up points up to MaxPoints, which is 65535 as the count
    // check shows.
    fillStore(*S, MaxPoints);
    QCOMPARE(int(S->PointCount), 65535);
    // The last point came from i = 65534: kind 1, x = 65534 % 400 = 334, y = 163.
    COMPARE_POINT(S->Points[65535], planePoint(1, 65534 % 400, (65534 / 400) % 283));

    // A copy of every entry, entry 0 included, taken before the refused call.
    const std::vector<TFigPoint> kept(std::begin(S->Points), std::end(S->Points));
    // A full store throws EIntOverflow on the next point, rather than overwriting or growing.
    QVERIFY_THROWS_EXCEPTION(EIntOverflow, S->AddPoint(1, 10, 10));
    QCOMPARE(int(S->PointCount), 65535);
    // Not one entry may change on the refused call, including entries past the count.
    for (int i = 0; i <= MaxPoints; ++i)
        QVERIFY(samePoint(S->Points[i], kept[i]));
}

void TestFigure::planesAtStartUp_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<quint32>("expected");

    for (bool right : {false, true}) {
        // The left surface is 400 wide and the right 268, both 283 tall. Both planes use the same
        // origin (134, 141) and the same axis positions.
        const int W = right ? 268 : 400, H = 283;
        const auto row = [right](const char* name) -> QTestData& {
            return QTest::addRow("%s: %s", right ? "right" : "left", name);
        };
        // The frame is a silver band three pixels deep, columns and rows 0 to 2 from each edge.
        row("frame, left band outer") << right << 0 << 100 << quint32(Silver);
        row("frame, left band inner") << right << 2 << 100 << quint32(Silver);
        row("inside the left band") << right << 3 << 100 << quint32(White);
        row("frame, right band outer") << right << W - 1 << 100 << quint32(Silver);
        row("frame, right band inner") << right << W - 3 << 100 << quint32(Silver);
        row("inside the right band") << right << W - 4 << 100 << quint32(White);
        row("frame, top band") << right << 100 << 2 << quint32(Silver);
        row("inside the top band") << right << 100 << 3 << quint32(White);
        row("frame, bottom band") << right << 100 << H - 3 << quint32(Silver);
        row("inside the bottom band") << right << 100 << H - 4 << quint32(White);
        // The x axis starts two units left of the origin: 134 - 2·60 = 14.
        row("x axis starts at -2 units") << right << 14 << 141 << quint32(Silver);
        row("before the x axis") << right << 13 << 141 << quint32(White);
        // The axis stops one pixel short of +2 units: 134 + 120 - 1 = 253.
        row("x axis ends before +2 units") << right << 253 << 141 << quint32(Silver);
        row("after the x axis") << right << 254 << 141 << quint32(White);
        row("x axis is one pixel wide") << right << 50 << 142 << quint32(White);
        // The y axis starts two units above the origin: 141 - 120 = 21, and ends at 260.
        row("y axis starts at +2 units") << right << 134 << 21 << quint32(Silver);
        row("above the y axis") << right << 134 << 20 << quint32(White);
        row("y axis ends before -2 units") << right << 134 << 260 << quint32(Silver);
        row("below the y axis") << right << 134 << 261 << quint32(White);
        // The ticks at ±1 unit (134 - 60 = 74) are three pixels across the axis, from 140 to 142.
        row("x tick at -1, top") << right << 74 << 140 << quint32(Silver);
        row("x tick at -1, bottom") << right << 74 << 142 << quint32(Silver);
        row("x tick at -1, above") << right << 74 << 139 << quint32(White);
        row("x tick at -1, below") << right << 74 << 143 << quint32(White);
        // At +1 the upper tick pixels lie under the first unit vector, so the pixel below the
        // basis is the one checked.
        row("x tick at +1, below the basis") << right << 194 << 142 << quint32(Silver);
        row("no x tick at the axis end") << right << 14 << 142 << quint32(White);
        row("y tick at -1, left") << right << 133 << 201 << quint32(Silver);
        row("y tick at -1, right") << right << 135 << 201 << quint32(Silver);
        row("y tick at -1, beyond left") << right << 132 << 201 << quint32(White);
        row("y tick at -1, beyond right") << right << 136 << 201 << quint32(White);
        row("x tick at the origin, below the basis") << right << 134 << 142 << quint32(Silver);
        row("no y tick at the axis end") << right << 133 << 21 << quint32(White);
        row("open plane") << right << 50 << 50 << quint32(White);
        // The basis, 2 pixels wide: colour 1 from (1, 0) to the origin, colour 2 up to (0, 1).
        row("first unit vector") << right << 160 << 141 << (right ? quint32(Red) : quint32(Lime));
        row("first unit vector, upper row") << right << 160 << 140 << (right ? quint32(Red) : quint32(Lime));
        row("first unit vector, start pixel") << right << 194 << 141 << (right ? quint32(Red) : quint32(Lime));
        row("first unit vector is two wide") << right << 160 << 142 << quint32(White);
        // The second unit vector runs along columns 133 and 134, the extra width going left.
        row("second unit vector") << right << 134 << 110 << (right ? quint32(Maroon) : quint32(Green));
        row("second unit vector, left column") << right << 133 << 110 << (right ? quint32(Maroon) : quint32(Green));
        row("second unit vector is two wide") << right << 135 << 110 << quint32(White);
        // The second vector's end (0, 1) is left out, so the y axis shows through there.
        row("second unit vector leaves out its end") << right << 134 << 81 << quint32(Silver);
    }
    // Only the left surface reaches x = 300, and nothing is drawn there at start-up.
    QTest::newRow("left: beyond the right surface's width") << false << 300 << 100 << quint32(White);
}

void TestFigure::planesAtStartUp()
{
    QFETCH(bool, right);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(quint32, expected);

    const auto S = StartUpState();
    COMPARE_COLOR(pixel(right ? S->ImageSaki : S->ImageMoto, x, y), expected);
}

void TestFigure::rightPlaneColours_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("shown1");
    QTest::addColumn<bool>("shown2");
    QTest::addColumn<bool>("moveComposite2");
    QTest::addColumn<quint32>("atXUnit");  // (160, 141): on the first unit vector
    QTest::addColumn<quint32>("atYUnit");  // (134, 110): on the second
    QTest::addColumn<quint32>("atXUnit2"); // the same one unit lower
    QTest::addColumn<quint32>("atYUnit2");

    // The current composite is drawn on top: where both bases lie on the same pixels, its colours
    // are the ones seen.
    QTest::newRow("composite 1 current: red over blue")
        << 1 << true << true << false << quint32(Red) << quint32(Maroon) << quint32(White) << quint32(Silver);
    QTest::newRow("composite 2 current: blue over red")
        << 2 << true << true << false << quint32(Blue) << quint32(Navy) << quint32(White) << quint32(Silver);
    QTest::newRow("composite 1 hidden shows composite 2")
        << 1 << false << true << false << quint32(Blue) << quint32(Navy) << quint32(White) << quint32(Silver);
    QTest::newRow("composite 2 hidden, though current")
        << 2 << true << false << false << quint32(Red) << quint32(Maroon) << quint32(White) << quint32(Silver);
    QTest::newRow("neither shown: only the plane")
        << 1 << false << false << false << quint32(Silver) << quint32(Silver) << quint32(White) << quint32(Silver);
    // Once composite 2 is moved down, each basis shows in its own place, whichever composite is
    // current.
    QTest::newRow("composite 2 moved, composite 1 current")
        << 1 << true << true << true << quint32(Red) << quint32(Maroon) << quint32(Blue) << quint32(Navy);
    QTest::newRow("composite 2 moved, composite 2 current")
        << 2 << true << true << true << quint32(Red) << quint32(Maroon) << quint32(Blue) << quint32(Navy);
}

void TestFigure::rightPlaneColours()
{
    QFETCH(int, current);
    QFETCH(bool, shown1);
    QFETCH(bool, shown2);
    QFETCH(bool, moveComposite2);
    QFETCH(quint32, atXUnit);
    QFETCH(quint32, atYUnit);
    QFETCH(quint32, atXUnit2);
    QFETCH(quint32, atYUnit2);

    const auto S = StartUpState();
    // A translation of one unit down moves composite 2's basis 60 pixels down the screen, to (160,
    // 201) and (134, 170).
    if (moveComposite2)
        PushTransform(S->Composites[2], ModeTranslate, 0, -1, 0, 0);
    S->Current = std::uint8_t(current);
    S->Composites[1].Shown = shown1;
    S->Composites[2].Shown = shown2;
    // The right plane is redrawn from the state, as nothing redraws it when the fields are set
    // directly.
    RedrawSaki(*S);

    COMPARE_COLOR(pixel(S->ImageSaki, 160, 141), atXUnit);
    COMPARE_COLOR(pixel(S->ImageSaki, 134, 110), atYUnit);
    COMPARE_COLOR(pixel(S->ImageSaki, 160, 201), atXUnit2);
    COMPARE_COLOR(pixel(S->ImageSaki, 134, 170), atYUnit2);
}

void TestFigure::polylineContinuesAfterLeavingTheSurface()
{
    const auto S = StartUpState();
    // Only composite 1 is shown, so the colours come from composite 1 alone.
    S->Composites[2].Shown = false;
    // Drops the basis points, so the figure is just the four points added below.
    S->ResetFigure();
    // The kind of the point a segment ends at chooses its colour: 1 red, 2 maroon, and a pen-up
    // point only moves.
    S->AddPoint(PenUp, 40, 200);
    S->AddPoint(1, 40, -1000000); // far above the surface
    S->AddPoint(1, 100, 200);     // and back
    S->AddPoint(2, 200, 200);
    RedrawSaki(*S);

    // The segment going far above is drawn up to the top edge, clipped.
    COMPARE_COLOR(pixel(S->ImageSaki, 40, 100), Red); // going out
    COMPARE_COLOR(pixel(S->ImageSaki, 40, 3), Red);
    // Drawing goes on from the far point: the segment back down is drawn too.
    COMPARE_COLOR(pixel(S->ImageSaki, 100, 190), Red); // coming back
    COMPARE_COLOR(pixel(S->ImageSaki, 150, 200), Maroon);
    COMPARE_COLOR(pixel(S->ImageSaki, 199, 199), Maroon);
    // The end pixel of the last segment is left out.
    COMPARE_COLOR(pixel(S->ImageSaki, 200, 200), White);
    // Between the two lines, where no segment passes.
    COMPARE_COLOR(pixel(S->ImageSaki, 70, 150), White);
}

void TestFigure::hugeMappedCoordinatesAreClipped()
{
    const auto S = StartUpState();
    // The unit vectors become 1.8e9 pixels long: only their inner ends show.
    PushTransform(S->Composites[1], ModeEnlarge, 3e7, 0, 0, 0);
    S->Composites[2].Shown = false;
    RedrawSaki(*S);
    COMPARE_COLOR(pixel(S->ImageSaki, 160, 141), Red);
    // The first vector is seen right up to the frame, though the far end lies far off the surface.
    COMPARE_COLOR(pixel(S->ImageSaki, 265, 141), Red);
    COMPARE_COLOR(pixel(S->ImageSaki, 134, 110), Maroon);
    COMPARE_COLOR(pixel(S->ImageSaki, 134, 0), Maroon);
    COMPARE_COLOR(pixel(S->ImageSaki, 200, 100), White);
}

void TestFigure::pointOutOf32BitsStopsTheDrawing()
{
    const auto S = StartUpState();
    // y grows ten million times: plane y 215 maps beyond 2^31, 60 does not.
    PushTransform(S->Composites[1], ModeMatrix, 1, 0, 0, 1e7);
    S->Composites[2].Shown = false;
    // The pen-up point maps to plane (-60, 0).
    S->AddPoint(PenUp, 74, 141);
    S->AddPoint(1, 74, 191); // down, far below the surface
    // The pixel -74 is plane y 141 + 74 = 215: the point that cannot be mapped.
    S->AddPoint(1, 74, -74); // plane y 215: out of range
    S->AddPoint(1, 20, 141);
    // The redraw throws when it reaches the faulty point. What was drawn before it stays on the
    // surface.
    QVERIFY_THROWS_EXCEPTION(ERangeError, RedrawSaki(*S));
    COMPARE_COLOR(pixel(S->ImageSaki, 164, 141), Red); // the basis
    COMPARE_COLOR(pixel(S->ImageSaki, 134, 110), Maroon);
    COMPARE_COLOR(pixel(S->ImageSaki, 74, 250), Red);   // the point before the fault
    COMPARE_COLOR(pixel(S->ImageSaki, 74, 100), White); // nothing towards the faulty point
    COMPARE_COLOR(pixel(S->ImageSaki, 20, 130), White); // nor after it
    // Three basis points plus four: the faulty point stays in the store, as only the redraw fails.
    QCOMPARE(int(S->PointCount), 7);
}

void TestFigure::replayDrawsOneFramePerEntry_data()
{
    QTest::addColumn<int>("pushes");
    QTest::addColumn<int>("stepsBack");

    // The number of frames is Top + 1, one for each entry from 0 up to Top.
    QTest::newRow("Top 0: one frame") << 0 << 0;
    QTest::newRow("Top 3: four frames") << 3 << 0;
    // Four pushes and one step back: Top is 3, and the entry above it is not replayed.
    QTest::newRow("Top 3 with an entry above it") << 4 << 1;
}

void TestFigure::replayDrawsOneFramePerEntry()
{
    QFETCH(int, pushes);
    QFETCH(int, stepsBack);

    const auto S = StartUpState();
    for (int i = 0; i < pushes; ++i)
        PushTransform(S->Composites[1], ModeRotate, 90, 0, 0, 0);
    for (int i = 0; i < stepsBack; ++i)
        BackOne(S->Composites[1]);
    S->Current = 2; // the replay follows the composite asked for, not the current one
    // Read after the steps back, so it counts only the entries up to Top.
    const int frames = S->Composites[1].Top + 1;

    // Where the first unit vector lies after b quarter turns.
    const TPixel onFirstVector[4] = {{164, 141}, {134, 111}, {104, 141}, {134, 171}};
    QStringList log;
    int frame = 0;
    // Both hooks replace the real repaint and pause, so the test runs without waiting and can
    // inspect every frame.
    S->RepaintNow = [&] { log << QStringLiteral("repaint"); };
    S->FrameWait = [&](int ms) {
        log << QStringLiteral("wait %1").arg(ms);
        // Inside the wait, the frame just painted is on the surface, so its first unit vector must
        // be red at the expected turn.
        const TPixel p = onFirstVector[frame % 4];
        if (pixel(S->ImageSaki, p.X, p.Y) != Red)
            log << QStringLiteral("frame %1 not drawn").arg(frame);
        // Composite 2, though current and shown, takes no part.
        for (int y = 0; y < 283; ++y)
            for (int x = 0; x < 268; ++x)
                if (pixel(S->ImageSaki, x, y) == Blue || pixel(S->ImageSaki, x, y) == Navy) {
                    log << QStringLiteral("frame %1 shows composite 2").arg(frame);
                    // Setting y past the last row ends the outer loop as well, so each frame is
                    // reported once.
                    y = 283;
                    break;
                }
        ++frame;
    };
    ReplayComposite(*S, 1);

    QStringList expected;
    for (int b = 0; b < frames; ++b)
        expected << QStringLiteral("repaint") << QStringLiteral("wait 200");
    QCOMPARE(log, expected);
    // The replay leaves the composite's Top where it was.
    QCOMPARE(int(S->Composites[1].Top), pushes - stepsBack);
}

void TestFigure::replayWithoutHookWaits()
{
    const auto S = StartUpState();
    const auto start = std::chrono::steady_clock::now();
    // With no FrameWait hook the replay pauses by itself, and composite 2 has a single frame at
    // start-up.
    ReplayComposite(*S, 2);
    // The elapsed time covers at least one frame's pause.
    QVERIFY(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(ReplayFrameMs));
    // The last frame stays on the surface, showing composite 2's first unit vector in blue where
    // start-up shows red.
    COMPARE_COLOR(pixel(S->ImageSaki, 160, 141), Blue);
}

void TestFigure::clearFigureLeavesOnlyTheBasis()
{
    const auto S = StartUpState();
    const QImage left = snapshot(S->ImageMoto), right = snapshot(S->ImageSaki);
    // A free curve changes the left plane while moving and the right plane at release.
    stroke(*S, KindCurve, {50, 50}, {{100, 60}, {150, 50}});
    QVERIFY(snapshot(S->ImageMoto) != left);
    QVERIFY(snapshot(S->ImageSaki) != right);

    // Clearing brings back the three basis points: pen-up at (60, 0), kind 1 at the origin and
    // kind 2 at (0, 60).
    ClearFigure(*S);
    QCOMPARE(int(S->PointCount), 3);
    COMPARE_POINT(S->Points[1], (TFigPoint{PenUp, 60, 0}));
    COMPARE_POINT(S->Points[2], (TFigPoint{1, 0, 0}));
    COMPARE_POINT(S->Points[3], (TFigPoint{2, 0, 60}));
    // Both planes must match their start-up images pixel for pixel.
    COMPARE_IMAGES(snapshot(S->ImageMoto), left);
    COMPARE_IMAGES(snapshot(S->ImageSaki), right);
}

void TestFigure::clickWithoutMoving_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("stored");

    // A line stores its pen-up point at the press and its end point at the release, here the same
    // position.
    QTest::newRow("line: a pen-up and a zero-length segment") << int(KindLine) << 2;
    QTest::newRow("free curve: only the pen-up") << int(KindCurve) << 1;
    // A circle of radius 0 still stores a pen-up at the press, a pen-up at its start and 360
    // points around it.
    QTest::newRow("circle: 362 points") << int(KindCircle) << 362;
}

void TestFigure::clickWithoutMoving()
{
    QFETCH(int, kind);
    QFETCH(int, stored);

    const auto S = StartUpState();
    // ColorIndex sets the kind of the points the stroke stores, checked below as 2.
    S->ColorIndex = 2;
    S->ImageMoto.Canvas().Pen.Color = PenColor(0, 2);
    const QImage left = snapshot(S->ImageMoto);
    int repaints = 0;
    S->RepaintNow = [&] { ++repaints; };

    // Press and release at one place, with no move between.
    stroke(*S, std::uint8_t(kind), {150, 100}, {});

    QCOMPARE(int(S->PointCount), 3 + stored);
    COMPARE_POINT(S->Points[4], planePoint(PenUp, 150, 100));
    if (kind == KindCircle)
        COMPARE_POINT(S->Points[5], planePoint(PenUp, 150, 100));
    // For a circle the second pen-up comes first, so its kind-2 points begin one entry later.
    for (int i = (kind == KindCircle ? 6 : 5); i <= S->PointCount; ++i)
        COMPARE_POINT(S->Points[i], planePoint(2, 150, 100));
    // A stroke of zero length draws nothing visible on the left plane.
    COMPARE_IMAGES(snapshot(S->ImageMoto), left); // nothing visible
    QVERIFY(!S->Drawing);
    // The release sets the pen back to copy mode for every tool.
    QCOMPARE(S->ImageMoto.Canvas().Pen.Mode, pmCopy);
    QVERIFY(repaints > 0); // the release redrew the right plane
}

void TestFigure::shiftConstraint_data()
{
    QTest::addColumn<int>("toX");
    QTest::addColumn<int>("toY");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("endX");
    QTest::addColumn<int>("endY");

    // From (100, 100) to (130, 160): dy 60 exceeds dx 30, so shift keeps x and the line becomes
    // vertical.
    QTest::newRow("steeper: vertical") << 130 << 160 << true << 100 << 160;
    QTest::newRow("flatter: horizontal") << 160 << 130 << true << 160 << 100;
    // On equal distances the horizontal is chosen.
    QTest::newRow("equal distances: horizontal") << 130 << 130 << true << 130 << 100;
    QTest::newRow("steeper, up and left: vertical") << 70 << 40 << true << 100 << 40;
    QTest::newRow("without shift: as moved") << 130 << 160 << false << 130 << 160;
}

void TestFigure::shiftConstraint()
{
    QFETCH(int, toX);
    QFETCH(int, toY);
    QFETCH(bool, shift);
    QFETCH(int, endX);
    QFETCH(int, endY);

    const auto S = StartUpState();
    // The earlier moves are also constrained; only the last position decides the stored end.
    stroke(*S, KindLine, {100, 100}, {{120, 150}, {140, 110}, {toX, toY}}, shift);

    QCOMPARE(int(S->LastX), endX);
    QCOMPARE(int(S->LastY), endY);
    QCOMPARE(int(S->PointCount), 5);
    COMPARE_POINT(S->Points[4], planePoint(PenUp, 100, 100));
    COMPARE_POINT(S->Points[5], planePoint(1, endX, endY));

    // On the left plane only the final line, as if drawn once.
    const auto expected = StartUpState();
    TCanvas& c = expected->ImageMoto.Canvas();
    c.MoveTo(100, 100);
    c.LineTo(endX, endY);
    COMPARE_IMAGES(snapshot(S->ImageMoto), snapshot(expected->ImageMoto));
}

void TestFigure::rubberBandLeavesNoTrace_data()
{
    QTest::addColumn<int>("kind");
    QTest::addRow("line") << int(KindLine);
    QTest::addRow("circle") << int(KindCircle);
}

void TestFigure::rubberBandLeavesNoTrace()
{
    QFETCH(int, kind);

    const auto S = StartUpState();
    S->FigureKind = std::uint8_t(kind);
    StrokePress(*S, 100, 100);
    // Line and circle strokes switch the left pen to not-xor at the press, so each preview can be
    // erased by drawing it again.
    QCOMPARE(S->ImageMoto.Canvas().Pen.Mode, pmNotXor);
    for (const TPixel& m : {TPixel{120, 110}, TPixel{160, 140}, TPixel{100, 180}, TPixel{130, 90}})
        StrokeMove(*S, m.X, m.Y, false);

    // Only the preview of the last position remains.
    const auto expected = StartUpState();
    TCanvas& c = expected->ImageMoto.Canvas();
    // The expected image keeps one preview, drawn in not-xor like the tool's own.
    c.Pen.Mode = pmNotXor;
    if (kind == KindLine) {
        c.MoveTo(100, 100);
        c.LineTo(130, 90);
    } else {
        // The preview circle for the last position, drawn by the same function the tool uses.
        XorCircle(*expected, 100, 100, 130, 90);
    }
    COMPARE_IMAGES(snapshot(S->ImageMoto), snapshot(expected->ImageMoto));
    // Before the release only the pen-up point of the press is stored.
    QCOMPARE(int(S->PointCount), 4);
}

void TestFigure::lineIsStoredInPlaneCoordinates()
{
    const auto S = StartUpState();
    S->ColorIndex = 2;
    // From the origin to one unit right: stored as (0, 0) and (60, 0).
    stroke(*S, KindLine, {134, 141}, {{194, 141}});
    QCOMPARE(int(S->PointCount), 5);
    COMPARE_POINT(S->Points[4], (TFigPoint{PenUp, 0, 0}));
    COMPARE_POINT(S->Points[5], (TFigPoint{2, 60, 0}));
    // Redrawn on the right in composite 1's dark colour, over the basis.
    COMPARE_COLOR(pixel(S->ImageSaki, 164, 141), Maroon);
}

void TestFigure::freeCurveIsStoredAndDrawnWhileMoving()
{
    const auto S = StartUpState();
    S->FigureKind = KindCurve;
    StrokePress(*S, 100, 100);
    // A free curve draws directly in copy mode, so there is no preview to erase.
    QCOMPARE(S->ImageMoto.Canvas().Pen.Mode, pmCopy);
    StrokeMove(*S, 110, 100, false);
    StrokeMove(*S, 110, 120, false);
    QVERIFY(S->Drawing);
    // Each move adds a point at once, so the curve grows in the store while the stroke is still
    // on.
    QCOMPARE(int(S->PointCount), 6);
    COMPARE_POINT(S->Points[4], planePoint(PenUp, 100, 100));
    COMPARE_POINT(S->Points[5], planePoint(1, 110, 100));
    COMPARE_POINT(S->Points[6], planePoint(1, 110, 120));
    // Both segments are already on the left plane before the release.
    COMPARE_COLOR(pixel(S->ImageMoto, 105, 100), Lime);
    COMPARE_COLOR(pixel(S->ImageMoto, 110, 115), Lime);

    StrokeRelease(*S);
    // The release adds no point for a free curve.
    QCOMPARE(int(S->PointCount), 6); // the curve ends at the last position moved to
    QVERIFY(!S->Drawing);
}

void TestFigure::circleByDiameter_data()
{
    QTest::addColumn<int>("x0");
    QTest::addColumn<int>("y0");
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("cx");
    QTest::addColumn<int>("cy");
    QTest::addColumn<int>("r");

    // The centre is the midpoint of the two positions, using integer division that truncates
    // toward zero.
    QTest::newRow("horizontal diameter") << 100 << 100 << 140 << 100 << 120 << 100 << 20;
    // (101 + 140) / 2 = 120. The radius is measured from the centre to the first position, 19, not
    // to the second, which is 20 away.
    QTest::newRow("odd sum truncates") << 101 << 100 << 140 << 100 << 120 << 100 << 19;
    // (-3 + 0) / 2 truncates to -1, so the radius to -3 is 2.
    QTest::newRow("negative sum truncates toward zero") << -3 << 0 << 0 << 0 << -1 << 0 << 2;
    // The radius is rounded to the nearest integer: centre (1, 2), distance to (0, 0) sqrt 5 ≈
    // 2.24, giving 2.
    QTest::newRow("radius rounds down") << 0 << 0 << 3 << 4 << 1 << 2 << 2; // sqrt 5
    // Centre (2, 3), distance sqrt 13 ≈ 3.61, giving 4.
    QTest::newRow("radius rounds up") << 0 << 0 << 4 << 6 << 2 << 3 << 4;   // sqrt 13
    QTest::newRow("zero") << 5 << 5 << 5 << 5 << 5 << 5 << 0;
}

void TestFigure::circleByDiameter()
{
    QFETCH(int, x0);
    QFETCH(int, y0);
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, cx);
    QFETCH(int, cy);
    QFETCH(int, r);

    const TCircle c = CircleByDiameter(x0, y0, x1, y1);
    QCOMPARE(c.CX, std::int64_t(cx));
    QCOMPARE(c.CY, std::int64_t(cy));
    QCOMPARE(c.R, std::int64_t(r));
}

void TestFigure::circleIsAClosedPolylineOf360Segments()
{
    const auto S = StartUpState();
    // The last move sets the diameter: from (100, 100) to (140, 100), so centre (120, 100) and
    // radius 20.
    stroke(*S, KindCircle, {100, 100}, {{130, 90}, {140, 100}});
    // One pen-up at the press, one at the circle's start, and 360 points one degree apart.
    QCOMPARE(int(S->PointCount), 3 + 362);
    COMPARE_POINT(S->Points[4], planePoint(PenUp, 100, 100));
    // From the rightmost point, clockwise on the screen (pixel y grows downward).
    COMPARE_POINT(S->Points[5], planePoint(PenUp, 140, 100));
    // A quarter of the way round, 90 points on, the circle is at the bottom of the screen.
    COMPARE_POINT(S->Points[5 + 90], planePoint(1, 120, 120));
    COMPARE_POINT(S->Points[5 + 180], planePoint(1, 100, 100));
    COMPARE_POINT(S->Points[5 + 270], planePoint(1, 120, 80));
    // The last point is back at the start, closing the circle.
    COMPARE_POINT(S->Points[5 + 360], planePoint(1, 140, 100));
    COMPARE_COLOR(pixel(S->ImageMoto, 120, 120), Lime);
    // The centre is untouched: the circle is only an outline.
    COMPARE_COLOR(pixel(S->ImageMoto, 120, 100), White);
}

void TestFigure::rightPlaneChangesOnlyAtRelease_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("line") << int(KindLine);
    QTest::newRow("free curve") << int(KindCurve);
    QTest::newRow("circle") << int(KindCircle);
}

void TestFigure::rightPlaneChangesOnlyAtRelease()
{
    QFETCH(int, kind);

    const auto S = StartUpState();
    const QImage right = snapshot(S->ImageSaki), left = snapshot(S->ImageMoto);
    int repaints = 0;
    S->RepaintNow = [&] { ++repaints; };

    S->FigureKind = std::uint8_t(kind);
    StrokePress(*S, 100, 100);
    for (const TPixel& m : {TPixel{120, 130}, TPixel{150, 90}, TPixel{160, 160}})
        StrokeMove(*S, m.X, m.Y, false);
    QVERIFY(snapshot(S->ImageMoto) != left);
    // During the moves the right plane is neither redrawn nor repainted.
    COMPARE_IMAGES(snapshot(S->ImageSaki), right);
    QCOMPARE(repaints, 0);

    StrokeRelease(*S);
    QVERIFY(snapshot(S->ImageSaki) != right);
    // One repaint for each composite shown, both at start-up.
    QCOMPARE(repaints, 2); // both composites shown
}

void TestFigure::positionsOutsideTheImageAreClamped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("width"); // the left image control's current size
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("clampedX");
    QTest::addColumn<int>("clampedY");

    // The limits come from the control's current Width and Height, minus one: -50 becomes 0 and
    // 500 becomes 282.
    QTest::newRow("curve, below left") << int(KindCurve) << 400 << 283 << -50 << 500 << 0 << 282;
    QTest::newRow("curve, above right") << int(KindCurve) << 400 << 283 << 1000 << -3 << 399 << 0;
    QTest::newRow("curve, just outside") << int(KindCurve) << 400 << 283 << -1 << -1 << 0 << 0;
    QTest::newRow("curve, inside stays") << int(KindCurve) << 400 << 283 << 399 << 282 << 399 << 282;
    // With the control 600 × 400, positions go up to 599 and 399, beyond the 400 × 283 surface.
    QTest::newRow("curve, control larger than its surface") << int(KindCurve) << 600 << 400 << 700 << 500 << 599 << 399;
    QTest::newRow("line, above left") << int(KindLine) << 400 << 283 << -10 << -10 << 0 << 0;
    // Only the coordinate that is out of range changes: x 70000 becomes 599 and y 100 stays.
    QTest::newRow("line, beyond the surface") << int(KindLine) << 600 << 400 << 70000 << 100 << 599 << 100;
    QTest::newRow("circle, far outside") << int(KindCircle) << 400 << 283 << -100000 << 100000 << 0 << 282;
}

void TestFigure::positionsOutsideTheImageAreClamped()
{
    QFETCH(int, kind);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, clampedX);
    QFETCH(int, clampedY);

    const auto S = StartUpState();
    S->ImageMoto.Width = width; // laid out after the surface was made
    S->ImageMoto.Height = height;
    S->FigureKind = std::uint8_t(kind);
    StrokePress(*S, 100, 100);
    StrokeMove(*S, x, y, false);
    // A move outside the image keeps the stroke going rather than ending it.
    QVERIFY(S->Drawing);
    QCOMPARE(int(S->LastX), clampedX);
    QCOMPARE(int(S->LastY), clampedY);
    StrokeRelease(*S);
    QVERIFY(!S->Drawing);

    // A line or curve stores the clamped position as its last point; a circle stores its usual 362
    // points.
    if (kind == KindCurve || kind == KindLine)
        COMPARE_POINT(S->Points[S->PointCount], planePoint(1, clampedX, clampedY));
    else
        QCOMPARE(int(S->PointCount), 3 + 362);
    // The clamping does not resize the surface to the control.
    QCOMPARE(S->ImageMoto.Canvas().Surface().size(), QSize(400, 283));
}

void TestFigure::pressDuringAStrokeIsIgnored()
{
    const auto S = StartUpState();
    S->FigureKind = KindLine;
    StrokePress(*S, 100, 100);
    StrokeMove(*S, 150, 120, false);
    const QImage left = snapshot(S->ImageMoto);
    // A second press while drawing is ignored entirely: no point, no new anchor, no mode change,
    // no drawing.
    StrokePress(*S, 200, 200);
    QCOMPARE(int(S->PointCount), 4);
    QCOMPARE(int(S->AnchorX), 100);
    QCOMPARE(int(S->AnchorY), 100);
    QCOMPARE(S->ImageMoto.Canvas().Pen.Mode, pmNotXor);
    COMPARE_IMAGES(snapshot(S->ImageMoto), left);

    StrokeRelease(*S);
    // The release still ends the first stroke at its last move.
    QCOMPARE(int(S->PointCount), 5);
    COMPARE_POINT(S->Points[5], planePoint(1, 150, 120));
}

void TestFigure::movesAndReleasesOutsideAStrokeAreIgnored()
{
    const auto S = StartUpState();
    const QImage left = snapshot(S->ImageMoto), right = snapshot(S->ImageSaki);
    int repaints = 0;
    S->RepaintNow = [&] { ++repaints; };
    // Moves, with and without shift, and releases with no press before them, tried for every tool.
    for (std::uint8_t kind : {KindLine, KindCurve, KindCircle}) {
        S->FigureKind = kind;
        StrokeMove(*S, 150, 150, false);
        StrokeMove(*S, 160, 120, true);
        StrokeRelease(*S);
    }
    QCOMPARE(int(S->PointCount), 3);
    QCOMPARE(repaints, 0);
    COMPARE_IMAGES(snapshot(S->ImageMoto), left);
    COMPARE_IMAGES(snapshot(S->ImageSaki), right);
}

void TestFigure::fullStoreEndsTheStroke_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("startCount");

    // 65533 plus the pen-up makes 65534, the first move fills the store, and the second move
    // fails.
    QTest::newRow("free curve fills up while moving") << int(KindCurve) << 65533;
    QTest::newRow("free curve, full at the press") << int(KindCurve) << 65535;
    QTest::newRow("line, full at the press") << int(KindLine) << 65535;
    // The press stores the pen-up as point 65535, so the release's end point is the one refused.
    QTest::newRow("line, full at the release") << int(KindLine) << 65534;
    // The circle's 362 points do not fit after 65400, so the store fills part-way round.
    QTest::newRow("circle, full part-way") << int(KindCircle) << 65400;
}

void TestFigure::fullStoreEndsTheStroke()
{
    QFETCH(int, kind);
    QFETCH(int, startCount);

    const auto S = StartUpState();
    fillStore(*S, startCount);
    // The points already stored, entries 1 to startCount, to check that none of them is
    // overwritten.
    const std::vector<TFigPoint> kept(S->Points + 1, S->Points + 1 + startCount);
    S->FigureKind = std::uint8_t(kind);

    // Each handler on its own, as the window calls them: the error is raised once.
    int errors = 0;
    // Each handler runs in its own try, as separate window events would. After the error the
    // stroke is over, so the later handlers must not raise it again.
    const auto handle = [&](auto&& handler) {
        try {
            handler();
        } catch (const EIntOverflow&) {
            ++errors;
        }
    };
    handle([&] { StrokePress(*S, 100, 100); });
    for (const TPixel& m : {TPixel{110, 100}, TPixel{120, 110}, TPixel{130, 100}, TPixel{140, 120}})
        handle([&] { StrokeMove(*S, m.X, m.Y, false); });
    handle([&] { StrokeRelease(*S); });

    // Exactly one error, whichever handler met the full store.
    QCOMPARE(errors, 1);
    QVERIFY(!S->Drawing);
    QCOMPARE(S->ImageMoto.Canvas().Pen.Mode, pmCopy);
    // Points are added up to the limit, and the one that does not fit is dropped.
    QCOMPARE(int(S->PointCount), MaxPoints);
    for (int i = 0; i < startCount; ++i)
        QVERIFY(samePoint(S->Points[i + 1], kept[size_t(i)]));
    // When the press still had room, its pen-up point is the first one after the kept points.
    if (startCount < MaxPoints)
        COMPARE_POINT(S->Points[startCount + 1], planePoint(PenUp, 100, 100));

    // The next stroke starts normally once there is room again.
    ClearFigure(*S);
    StrokePress(*S, 50, 50);
    QVERIFY(S->Drawing);
    QCOMPARE(int(S->PointCount), 4);
}

void TestFigure::rangeErrorAtReleaseEndsTheStroke()
{
    const auto S = StartUpState();
    // Plane y 60 still maps into 32 bits, 141 (the top edge) no longer does.
    PushTransform(S->Composites[1], ModeMatrix, 1, 0, 0, 2e7);
    S->FigureKind = KindLine;
    StrokePress(*S, 100, 100);
    // Pixel y 0 is plane y 141, the point the right plane cannot map.
    StrokeMove(*S, 100, 0, false);
    // The error comes from redrawing the right plane at the release, after the point was stored.
    QVERIFY_THROWS_EXCEPTION(ERangeError, StrokeRelease(*S));
    QVERIFY(!S->Drawing);
    QCOMPARE(S->ImageMoto.Canvas().Pen.Mode, pmCopy);
    // The pen-up and the end point are both stored despite the error.
    QCOMPARE(int(S->PointCount), 5);
    COMPARE_POINT(S->Points[5], planePoint(1, 100, 0));
    // The left plane already shows the finished line, drawn in copy mode.
    COMPARE_COLOR(pixel(S->ImageMoto, 100, 50), Lime); // the final line is on the left plane

    // The stroke is over, so this release does nothing and raises nothing.
    StrokeRelease(*S); // no second error
    // A new press starts a stroke as usual after the error.
    StrokePress(*S, 200, 200);
    QVERIFY(S->Drawing);
}

// Runs every slot with a QCoreApplication: no window is shown, and all drawing goes to the image
// surfaces.
QTEST_GUILESS_MAIN(TestFigure)

#include "tst_figure.moc"
