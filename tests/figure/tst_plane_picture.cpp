// The planes as a picture: the PNG's size and pixels, the SVG's polylines,
// colours and order, the SVG rendered by rsvg-convert against the PNG, a
// lesson embedded in either and read back, and files that cannot be written.
#include "figure/AffineState.h"
#include "figure/DrawingTools.h"
#include "figure/LessonFile.h"
#include "figure/PenColors.h"
#include "figure/PlanePicture.h"
#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"
#include "tests/Superuser.h"
#include "tests/TmpfsMount.h"
#include "util/RunError.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t Red = 0xFF0000, Maroon = 0x800000, Blue = 0x0000FF, Navy = 0x000080;
constexpr std::uint32_t Lime = 0x00FF00, Green = 0x008000;
constexpr std::uint32_t Background = 0xEFEFEF;

void Stroke(TAffineState& S, std::uint8_t kind, QList<QPoint> points)
{
    S.FigureKind = kind;
    StrokePress(S, points.first().x(), points.first().y());
    for (const QPoint& p : points.mid(1))
        StrokeMove(S, p.x(), p.y(), false);
    StrokeRelease(S);
}

// A redraw that fails shows its error in the window; here it is dropped.
void Redraw(TAffineState& S)
{
    try {
        RedrawSaki(S);
    } catch (const ERunError&) {
    }
}

enum TScene {
    SceneIdentity,        // the basis through the identity on both planes
    SceneTransformed,     // E(2) and R(90), composite 2 current, a line
    SceneFigures,         // a line, a free curve and a circle through R(30) and T(1,-1)
    SceneFarAway,         // E(1000): every line runs far beyond the plane
    SceneRangeStopsLast,  // E(1E8) current: its first point cannot be mapped
    SceneRangeStopsFirst, // the same in the composite drawn first
    SceneWiderThanSurface,
    SceneHidden, // composite 1 hidden
};

std::unique_ptr<TAffineState> Build(TScene scene)
{
    auto S = StartUpState();
    switch (scene) {
    case SceneIdentity: break;
    case SceneTransformed:
        PushTransform(S->Composites[1], ModeEnlarge, 2, 0, 0, 0);
        PushTransform(S->Composites[2], ModeRotate, 90, 0, 0, 0);
        S->Current = 2;
        Stroke(*S, KindLine, {{134, 171}, {170, 171}, {194, 171}});
        break;
    case SceneFigures:
        PushTransform(S->Composites[1], ModeRotate, 30, 0, 0, 0);
        PushTransform(S->Composites[2], ModeTranslate, 1, -1, 0, 0);
        Stroke(*S, KindLine, {{20, 20}, {250, 260}});
        Stroke(*S, KindCurve, {{300, 40}, {310, 45}, {330, 70}, {331, 120}, {320, 200}, {280, 230}});
        S->ColorIndex = 2;
        S->ImageMoto.Canvas().Pen.Color = PenColor(0, 2);
        Stroke(*S, KindCircle, {{60, 200}, {130, 240}});
        break;
    case SceneFarAway:
        PushTransform(S->Composites[1], ModeEnlarge, 1000, 0, 0, 0);
        Stroke(*S, KindLine, {{124, 151}, {144, 131}});
        break;
    case SceneRangeStopsLast:
        PushTransform(S->Composites[1], ModeEnlarge, 1e8, 0, 0, 0);
        Redraw(*S);
        break;
    case SceneRangeStopsFirst:
        PushTransform(S->Composites[1], ModeEnlarge, 1e8, 0, 0, 0);
        S->Current = 2;
        Redraw(*S);
        break;
    case SceneWiderThanSurface:
        S->ImageSaki.Width = 500;
        S->ImageSaki.Height = 400;
        PushTransform(S->Composites[2], ModeEnlarge, -1.5, 0, 0, 0);
        RedrawSaki(*S);
        break;
    case SceneHidden:
        ToggleShown(S->Composites[1]);
        PushTransform(S->Composites[2], ModeSymmetric, 45, 0, 0, 0);
        RedrawSaki(*S);
        break;
    }
    return S;
}

TPictureLayout Layout(int gap = 0)
{
    TPictureLayout L;
    L.Gap = gap;
    L.Background = Background;
    L.CompositeNames[0] = u"合成変換１"_s;
    L.CompositeNames[1] = u"合成変換２"_s;
    return L;
}

QString Hex(std::uint32_t c) { return u"%1"_s.arg(c & 0xFFFFFF, 6, 16, QChar(u'0')); }

#define COMPARE_COLOR(actual, expected)                                                                                \
    QVERIFY2(((actual)&0xFFFFFF) == (expected), qPrintable(Hex(actual) + u" instead of "_s + Hex(expected)))

struct TPolyline {
    QString Plane;
    QString Color;
    QList<QPointF> Points;
};

struct TParsedSvg {
    QSizeF Size;
    QList<TPolyline> Polylines;
    QStringList Texts;     // every text in document order
    QString PolylineWidth; // the stroke width the figure groups give
    QString Error;
};

TParsedSvg ParseSvg(const QByteArray& svg)
{
    TParsedSvg out;
    QXmlStreamReader r(svg);
    QString plane;
    while (!r.atEnd()) {
        if (!r.readNext() || r.tokenType() != QXmlStreamReader::StartElement)
            continue;
        const auto a = r.attributes();
        if (r.name() == u"svg"_s) {
            out.Size = QSizeF(a.value(u"width"_s).toDouble(), a.value(u"height"_s).toDouble());
        } else if (r.name() == u"g"_s && a.hasAttribute(u"clip-path"_s)) {
            plane = a.value(u"id"_s).toString();
        } else if (r.name() == u"g"_s && a.hasAttribute(u"stroke-width"_s)) {
            out.PolylineWidth = a.value(u"stroke-width"_s).toString();
        } else if (r.name() == u"polyline"_s) {
            TPolyline p{plane, a.value(u"stroke"_s).toString(), {}};
            for (const QString& xy : a.value(u"points"_s).toString().split(u' ', Qt::SkipEmptyParts))
                p.Points << QPointF(xy.section(u',', 0, 0).toDouble(), xy.section(u',', 1, 1).toDouble());
            out.Polylines << p;
        } else if (r.name() == u"text"_s) {
            out.Texts << r.readElementText();
        }
    }
    if (r.hasError())
        out.Error = r.errorString();
    return out;
}

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

bool Near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

constexpr std::uint32_t Pens[] = {Red, Maroon, Blue, Navy, Lime, Green};

// An image's pixels as 0xRRGGBB, read once: QImage::pixel() per call is
// slow in the sanitizer build.
struct TPixels {
    int W, H;
    std::vector<std::uint32_t> P;
    explicit TPixels(const QImage& image) : W(image.width()), H(image.height()), P(std::size_t(W) * H)
    {
        for (int y = 0; y < H; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < W; ++x)
                P[std::size_t(y) * W + x] = row[x] & 0xFFFFFF;
        }
    }
    std::uint32_t At(int x, int y) const { return P[std::size_t(y) * W + x]; }

    // Whether a pixel within radius of (x, y), in x and in y, passes test.
    template <class F>
    bool Around(int x, int y, int radius, F&& test) const
    {
        for (int v = std::max(0, y - radius); v <= std::min(H - 1, y + radius); ++v)
            for (int u = std::max(0, x - radius); u <= std::min(W - 1, x + radius); ++u)
                if (test(At(u, v)))
                    return true;
        return false;
    }
};

// A pixel of From in a pen colour, or in the planes' silver, that finds no
// pixel of (nearly) its colour within Radius in To. Where another pen colour
// lies close by in Exact the pixel is left out: the line on top covers a
// pixel more or less in either picture (a diagonal 2-pixel line is wider
// in the SVG, and on the canvas a line running up or left covers the row
// after its end instead of its end), which hides or shows the one beneath.
struct TUnmatched {
    bool Found = false;
    QPoint Where;
    std::uint32_t Color = 0;
};

TUnmatched Unmatched(const TPixels& from, const TPixels& to, const TPixels& exact, int fromTolerance, int toTolerance,
                     int radius)
{
    static const std::uint32_t colours[] = {Red, Maroon, Blue, Navy, Lime, Green, Silver};
    for (int y = 0; y < from.H; ++y)
        for (int x = 0; x < from.W; ++x) {
            const std::uint32_t c = from.At(x, y);
            if (c == White)
                continue;
            const std::uint32_t* colour = std::find_if(std::begin(colours), std::end(colours),
                                                       [&](std::uint32_t k) { return Near(c, k, fromTolerance); });
            if (colour == std::end(colours))
                continue;
            const auto otherPen = [&](std::uint32_t p) {
                return p != *colour && std::find(std::begin(Pens), std::end(Pens), p) != std::end(Pens);
            };
            if (exact.Around(x, y, 2 * radius, otherPen))
                continue;
            if (!to.Around(x, y, radius, [&](std::uint32_t p) { return Near(p, *colour, toTolerance); }))
                return {true, QPoint(x, y), *colour};
        }
    return {};
}

} // namespace

class TestPlanePicture : public QObject {
    Q_OBJECT

private slots:
    void pngSizeAndPixels_data();
    void pngSizeAndPixels();
    void scaledPixels_data();
    void scaledPixels();
    void svgPolylines_data();
    void svgPolylines();
    void svgTexts();
    void svgStaysNearThePlanes();
    void svgMatchesPng_data();
    void svgMatchesPng();
    void lessonReadsBack_data();
    void lessonReadsBack();
    void writeFaults_data();
    void writeFaults();

private:
    QTemporaryDir Work;
};

void TestPlanePicture::pngSizeAndPixels_data()
{
    QTest::addColumn<int>("gap");
    QTest::newRow("planes touching, as the window lays them out") << 0;
    QTest::newRow("a gap of 12 pixels") << 12;
}

void TestPlanePicture::pngSizeAndPixels()
{
    QFETCH(int, gap);
    const auto S = Build(SceneTransformed);
    const QString path = Work.filePath(u"planes-%1.png"_s.arg(gap));
    SavePicture(*S, Layout(gap), path);
    const QImage png = Rgb32(QImage(path, "PNG"));
    QCOMPARE(png.size(), QSize(2 * (MotoWidth + gap + SakiWidth), 2 * PlaneHeight));
    QCOMPARE(png.dotsPerMeterX(), 7560); // 192 dpi: prints as large as the screen shows it
    const int right = 400 + gap;
    const auto at = [&png](int x, int y) { return png.pixel(2 * x + 1, 2 * y + 1); };
    // The basis on the left through the identity; the line drawn there.
    COMPARE_COLOR(at(164, 141), Lime);
    COMPARE_COLOR(at(134, 111), Green);
    COMPARE_COLOR(at(164, 171), Lime);
    // Through E(2) the line runs at plane y = -60; through R(90) it stands upright at x = 30.
    COMPARE_COLOR(at(right + 194, 201), Red);
    COMPARE_COLOR(at(right + 164, 111), Blue);
    COMPARE_COLOR(at(right + 104, 141), Navy);
    COMPARE_COLOR(at(right + 134, 111), Blue); // composite 2 is current: on top of composite 1's maroon
    COMPARE_COLOR(at(right + 20, 20), White);
    COMPARE_COLOR(at(right, 0), Silver);
    if (gap > 0)
        COMPARE_COLOR(at(400 + gap / 2, 100), Background);

    // Nearest neighbour: every pixel is a 2 × 2 block of one surface pixel.
    const QImage& saki = S->ImageSaki.Canvas().Surface();
    for (int y = 0; y < 283; ++y)
        for (int x = 0; x < 268; ++x)
            for (int d : {0, 1})
                if (png.pixel(2 * (right + x) + d, 2 * y + 1 - d) != saki.pixel(x, y))
                    QFAIL(qPrintable(u"(%1, %2) is not the surface's pixel"_s.arg(x).arg(y)));
}

void TestPlanePicture::scaledPixels_data()
{
    QTest::addColumn<int>("factor");
    QTest::newRow("as on an unscaled screen") << 1;
    QTest::newRow("for print") << 2;
    QTest::newRow("three device pixels per pixel") << 3;
}

void TestPlanePicture::scaledPixels()
{
    QFETCH(int, factor);
    QImage small(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            small.setPixel(x, y, 0xFF000000u | (0x40 * x) << 8 | (0x80 * y));
    const QImage big = ScaledPixels(small, factor);
    QCOMPARE(big.size(), small.size() * factor);
    QCOMPARE(big.dotsPerMeterX(), 3780 * factor);
    QCOMPARE(big.dotsPerMeterY(), 3780 * factor);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            QCOMPARE(big.pixel(x, y), small.pixel(x / factor, y / factor));
}

void TestPlanePicture::svgPolylines_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<QStringList>("sakiColours"); // the right plane's polylines in drawing order
    QTest::addColumn<QString>("firstSaki");       // its first polyline's points
    const QStringList all{u"#ff0000"_s, u"#800000"_s, u"#ff0000"_s, u"#0000ff"_s, u"#000080"_s, u"#0000ff"_s};
    QTest::newRow("composite 1 first, composite 2 current on top")
        << int(SceneTransformed) << all << u"254,141 134,141"_s;
    QTest::newRow("composite 1 hidden") << int(SceneHidden) << QStringList{u"#0000ff"_s, u"#000080"_s}
                                        << u"134,81 134,141"_s;
    QTest::newRow("a point that cannot be mapped stops the composite drawn last")
        << int(SceneRangeStopsLast) << QStringList{u"#0000ff"_s, u"#000080"_s} << u"194,141 134,141"_s;
    QTest::newRow("... and everything after it") << int(SceneRangeStopsFirst) << QStringList{} << QString();
}

void TestPlanePicture::svgPolylines()
{
    QFETCH(int, scene);
    QFETCH(QStringList, sakiColours);
    QFETCH(QString, firstSaki);
    const auto S = Build(TScene(scene));
    const TParsedSvg svg = ParseSvg(PlanesSvg(*S, Layout()));
    QVERIFY2(svg.Error.isEmpty(), qPrintable(svg.Error));
    QCOMPARE(svg.PolylineWidth, u"2"_s);

    QStringList moto, saki;
    QString firstSakiPoints;
    for (const TPolyline& p : svg.Polylines) {
        (p.Plane == u"ImageMoto"_s ? moto : saki) << p.Color;
        if (p.Plane == u"ImageSaki"_s && firstSakiPoints.isEmpty())
            for (const QPointF& q : p.Points)
                firstSakiPoints += (firstSakiPoints.isEmpty() ? u""_s : u" "_s) + u"%1,%2"_s.arg(q.x()).arg(q.y());
    }
    QStringList expectedMoto{u"#00ff00"_s, u"#008000"_s};
    if (scene == SceneTransformed)
        expectedMoto << u"#00ff00"_s;
    QCOMPARE(moto, expectedMoto);
    QCOMPARE(saki, sakiColours);
    QCOMPARE(firstSakiPoints, firstSaki);
    if (scene == SceneTransformed) {
        // The line (0, -30)..(60, -30) through E(2) and through R(90).
        QCOMPARE(svg.Polylines[0].Points, (QList<QPointF>{{194, 141}, {134, 141}}));
        QCOMPARE(svg.Polylines[2].Points, (QList<QPointF>{{134, 171}, {194, 171}}));
        QCOMPARE(svg.Polylines[5].Points, (QList<QPointF>{{134, 201}, {254, 201}}));
        QCOMPARE(svg.Polylines[8].Points, (QList<QPointF>{{164, 141}, {164, 81}}));
    }
}

void TestPlanePicture::svgTexts()
{
    const auto S = Build(SceneTransformed);
    PushTransform(S->Composites[2], ModeTranslate, 1, 2, 0, 0);
    const TParsedSvg svg = ParseSvg(PlanesSvg(*S, Layout()));
    // Each shown composite's expression, then the formula of the current
    // one, T(1,2)←R(90): its variables, then the rest column by column.
    QCOMPARE(svg.Texts,
             (QStringList{u"合成変換１　E(2)←I"_s, u"合成変換２　T(1,2)←R(90)←I"_s, u"x'"_s, u"y'"_s, u"x"_s, u"y"_s,
                          u"="_s, u"0.000"_s, u"1.000"_s, u"-1.000"_s, u"0.000"_s, u"+"_s, u"1.000"_s, u"2.000"_s}));
    QCOMPARE(svg.Size.width(), 668.0);
    QVERIFY(svg.Size.height() > 283 + 3 * 20);

    // A long expression is broken into lines that fit the picture's width.
    for (int i = 0; i < 60; ++i)
        PushTransform(S->Composites[1], ModeRotate, 1, 0, 0, 0);
    const TParsedSvg wrapped = ParseSvg(PlanesSvg(*S, Layout()));
    QCOMPARE(wrapped.Size.width(), 668.0);
    QVERIFY(wrapped.Texts[0].startsWith(u"合成変換１　R(1)←"_s));
    const int lines = int(wrapped.Texts.indexOf(u"合成変換２　T(1,2)←R(90)←I"_s));
    QVERIFY(lines > 2);
    QCOMPARE(wrapped.Texts.mid(0, lines).join(QString()),
             u"合成変換１　"_s + QString::fromStdString(InForce(S->Composites[1]).Expr));
}

void TestPlanePicture::svgStaysNearThePlanes()
{
    // Points mapped some 60,000 pixels away come back clipped to a margin of
    // 8 pixels round the plane, still on their lines.
    const auto S = Build(SceneFarAway);
    const TParsedSvg svg = ParseSvg(PlanesSvg(*S, Layout()));
    QList<TPolyline> saki;
    for (const TPolyline& p : svg.Polylines) {
        if (p.Plane != u"ImageSaki"_s)
            continue;
        saki << p;
        for (const QPointF& q : p.Points)
            QVERIFY2(q.x() >= -8 && q.x() <= 268 + 8 && q.y() >= -8 && q.y() <= 283 + 8,
                     qPrintable(u"%1,%2"_s.arg(q.x()).arg(q.y())));
    }
    // Composite 2's basis and line at the identity; then composite 1's red x
    // basis from beyond the right edge, its maroon y basis from beyond the
    // top, and its line crossing the plane from corner to corner.
    QCOMPARE(saki.size(), 6);
    QCOMPARE(saki[3].Points, (QList<QPointF>{{268 + 8, 141}, {134, 141}}));
    QCOMPARE(saki[4].Points, (QList<QPointF>{{134, 141}, {134, -8}}));
    QCOMPARE(saki[5].Color, u"#ff0000"_s);
    QCOMPARE(saki[5].Points, (QList<QPointF>{{-8, 283}, {268 + 8, -1}}));
}

void TestPlanePicture::svgMatchesPng_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<int>("gap");
    QTest::newRow("the basis through the identity") << int(SceneIdentity) << 0;
    QTest::newRow("a line through E(2) and R(90), with a gap") << int(SceneTransformed) << 10;
    QTest::newRow("a line, a free curve and a circle through R(30) and T(1,-1)") << int(SceneFigures) << 0;
    QTest::newRow("lines far beyond the plane") << int(SceneFarAway) << 0;
    QTest::newRow("a redraw stopped by a point out of range") << int(SceneRangeStopsLast) << 0;
    QTest::newRow("a plane framed wider than its surface") << int(SceneWiderThanSurface) << 0;
}

void TestPlanePicture::svgMatchesPng()
{
    QFETCH(int, scene);
    QFETCH(int, gap);
#ifdef _WIN32
    QSKIP("Linux only: the SVG's reference reader, rsvg-convert, is a Linux program");
#endif
    const QString rsvg = QStandardPaths::findExecutable(u"rsvg-convert"_s);
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert is missing (tools/install-deps installs it)");
    const auto S = Build(TScene(scene));
    const QString name = Work.filePath(u"scene-%1"_s.arg(scene));
    SavePicture(*S, Layout(gap), name + u".svg"_s);
    SavePicture(*S, Layout(gap), name + u".png"_s);
    QProcess p;
    p.start(rsvg, {u"-z"_s, u"2"_s, u"-f"_s, u"png"_s, u"-o"_s, name + u"-rsvg.png"_s, name + u".svg"_s});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    const QImage png = Rgb32(QImage(name + u".png"_s));
    const QImage rendered = Rgb32(QImage(name + u"-rsvg.png"_s));
    QCOMPARE(rendered.width(), png.width());
    QVERIFY(rendered.height() > png.height());

    // Both ways: every pixel of a pen colour or of the frame and axes finds
    // its colour within one screen pixel (two pixels at this scale) in the other.
    const TPixels exact(png), planes(rendered.copy(QRect(QPoint(0, 0), png.size())));
    for (const TUnmatched& u : {Unmatched(exact, planes, exact, 0, 48, 2), Unmatched(planes, exact, exact, 8, 0, 2)})
        QVERIFY2(
            !u.Found,
            qPrintable(
                u"%1 at (%2, %3) has no match within 2 pixels"_s.arg(Hex(u.Color)).arg(u.Where.x()).arg(u.Where.y())));
}

// A PNG's chunks in order: the type, for a text chunk its keyword and
// whether its text is compressed ("zTXt affinep-lesson compressed").
QStringList PngChunks(const QByteArray& png)
{
    QStringList chunks;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const auto byte = [&](qsizetype i) { return quint32(quint8(png[at + i])); };
        const quint32 length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        const QByteArray type = png.mid(at + 4, 4), data = png.mid(at + 8, length);
        QString chunk = QString::fromLatin1(type);
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            // After the keyword and its zero: iTXt's compression flag, zTXt's method.
            const QByteArray keyword = data.left(data.indexOf('\0'));
            const bool compressed = type == "zTXt" || (type == "iTXt" && data.mid(keyword.size() + 1, 1) == "\x01");
            chunk += u' ' + QString::fromLatin1(keyword) + (compressed ? u" compressed"_s : u""_s);
        }
        // The pixels may come in several IDAT chunks, one after another: one entry.
        if (chunk != u"IDAT"_s || chunks.isEmpty() || chunks.last() != chunk)
            chunks << chunk;
        at += 12 + qsizetype(length);
    }
    return chunks;
}

void TestPlanePicture::lessonReadsBack_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("lesson");
    QByteArray large;
    for (int i = 0; large.size() < 2'000'000; ++i)
        large += "step " + QByteArray::number(i) + ": rotate " + QByteArray::number(i * 7919 % 360) + "\n";
    const std::pair<const char*, QByteArray> lessons[] = {
        {"markup characters, line ends and a tab",
         "<lesson version=\"1\">\r\n  E(2) & R(30) < T(1,2)\n\t'quoted' ]]> done\n</lesson>\n"},
        {"shorter than a compressed chunk pays for", "R(30) & <E>\n"},
        {"two megabytes", large},
    };
    for (const char* format : {"png", "svg"})
        for (const auto& [name, lesson] : lessons)
            QTest::addRow("%s, %s", format, name) << QString::fromLatin1(format) << lesson;
}

// A lesson goes into the picture and comes back exactly; the picture around
// it is the one written without a lesson. Without one given, the picture
// carries the lesson of the work it shows.
void TestPlanePicture::lessonReadsBack()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, lesson);
    const auto S = Build(SceneTransformed);
    const QString plain = Work.filePath(u"plain."_s + format), with = Work.filePath(u"lesson."_s + format);
    SavePicture(*S, Layout(), plain);
    SavePicture(*S, Layout(), with, lesson);
    QFile plainFile(plain), withFile(with);
    QVERIFY(plainFile.open(QIODevice::ReadOnly));
    QVERIFY(withFile.open(QIODevice::ReadOnly));
    const QByteArray plainBytes = plainFile.readAll(), withBytes = withFile.readAll();

    if (format == u"png"_s) {
        // A palette picture, the lesson right after the header.
        QCOMPARE(PngChunks(plainBytes), (QStringList{u"IHDR"_s, u"zTXt affinep-lesson compressed"_s, u"PLTE"_s,
                                                     u"pHYs"_s, u"IDAT"_s, u"IEND"_s}));
        QCOMPARE(QImage(plain, "PNG").text(u"affinep-lesson"_s).toLatin1(), LessonText(*S));
        const QStringList chunks = PngChunks(withBytes);
        // One text chunk, before the pixels, compressed whatever its length.
        const auto lessonChunk = std::find_if(chunks.begin(), chunks.end(),
                                              [](const QString& c) { return c.contains(u" affinep-lesson"_s); });
        QVERIFY2(lessonChunk != chunks.end(), qPrintable(chunks.join(u", "_s)));
        QVERIFY(lessonChunk < chunks.end() - 2);
        QVERIFY2(lessonChunk->endsWith(u" compressed"_s), qPrintable(*lessonChunk));
        QCOMPARE(chunks.size(), 6);
        // The reader's text map gives it with its white space simplified; the
        // image read gives it as written.
        QImageReader reader(with, "PNG");
        QCOMPARE(reader.text(u"affinep-lesson"_s), QString::fromLatin1(lesson).simplified());
        const QImage image = reader.read();
        QCOMPARE(image.text(u"affinep-lesson"_s).toLatin1(), lesson);
        QCOMPARE(Rgb32(image), Rgb32(QImage(plain, "PNG")));
        return;
    }

    const auto withoutMetadata = [](QByteArray svg) {
        const qsizetype start = svg.indexOf(" <metadata>"), end = svg.indexOf("</metadata>\n");
        return start > 0 && end > start ? svg.remove(start, end + 12 - start) : QByteArray();
    };
    QCOMPARE(withoutMetadata(plainBytes), PlanesSvg(*S, Layout()));
    QVERIFY(plainBytes.contains(LessonText(*S).left(30)));
    QXmlStreamReader r(withBytes);
    QStringList path; // the elements open around the reader, outermost first
    QStringList firstElements;
    QString found;
    int lessons = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            path << r.name().toString();
            if (firstElements.size() < 3)
                firstElements << r.name().toString();
            if (r.name() == u"lesson"_s && r.namespaceUri() == u"http://example.org/affinep/lesson"_s) {
                ++lessons;
                QCOMPARE(path, (QStringList{u"svg"_s, u"metadata"_s, u"lesson"_s}));
                found = r.readElementText();
                path.removeLast();
            }
        } else if (r.isEndElement()) {
            path.removeLast();
        }
    }
    QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
    QCOMPARE(lessons, 1);
    QCOMPARE(firstElements, (QStringList{u"svg"_s, u"metadata"_s, u"lesson"_s}));
    QCOMPARE(found.toLatin1(), lesson);
    // Everything else as written without it.
    QCOMPARE(withoutMetadata(withBytes), PlanesSvg(*S, Layout()));
}

void TestPlanePicture::writeFaults_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder gone") << u"gone"_s << int(TWriteFault::NoFolder) << u"保存先のフォルダがありません"_s;
    QTest::newRow("a file where the folder should be")
        << u"file"_s << int(TWriteFault::NoFolder) << u"保存先のフォルダがありません"_s;
    QTest::newRow("neither .png nor .svg") << u"jpg"_s << int(TWriteFault::UnknownFormat)
                                           << u"ファイル名の拡張子を .affinep か .png か .svg にしてください"_s;
    QTest::newRow("no permission") << u"read-only"_s << int(TWriteFault::NoPermission)
                                   << u"保存先に書き込む権限がありません"_s;
    QTest::newRow("disk full") << u"full"_s << int(TWriteFault::DiskFull) << u"ディスクの空きが足りません"_s;
}

void TestPlanePicture::writeFaults()
{
    QFETCH(QString, where);
    QFETCH(int, fault);
    QFETCH(QString, reason);
    const auto S = Build(SceneTransformed);
    QTemporaryDir dir;
    QString path = dir.filePath(u"planes.png"_s);
    TMount mount;
    const QByteArray old("the picture saved before");
    const auto putOld = [&] {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(old) == old.size();
    };
    if (where == u"gone"_s) {
        path = dir.filePath(u"gone/planes.png"_s);
    } else if (where == u"file"_s) {
        QVERIFY(putOld());
        path = dir.filePath(u"planes.png/planes.png"_s);
    } else if (where == u"jpg"_s) {
        path = dir.filePath(u"planes.jpg"_s);
    } else if (where == u"read-only"_s) {
#ifdef _WIN32
        QSKIP("Linux only: Windows ignores a folder's read-only mark, and has no tmpfs to mount read-only");
#endif
        QVERIFY(putOld());
        if (!RunAsSuperuser()) {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        } else {
            // The superuser writes anywhere but on a read-only file system.
            const QString sub = dir.filePath(u"ro"_s);
            QVERIFY(QDir().mkdir(sub));
            if (!mount.Mount(sub, u"size=64k"_s))
                QSKIP("running as root and no file system can be mounted read-only here");
            path = sub + u"/planes.png"_s;
            QVERIFY(putOld());
            QVERIFY(Run({u"mount"_s, u"-o"_s, u"remount,ro"_s, sub}));
        }
    } else if (where == u"full"_s) {
#ifdef _WIN32
        QSKIP("Linux only: a full disk of its own is a small tmpfs");
#endif
        const QString sub = dir.filePath(u"full"_s);
        QVERIFY(QDir().mkdir(sub));
        if (!RunAsSuperuser() || !mount.Mount(sub, u"size=64k"_s))
            QSKIP("a full disk needs a small file system of its own: run as root where tmpfs can be mounted");
        path = sub + u"/planes.png"_s;
        QVERIFY(putOld());
        QFile filler(sub + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
        }
    }
    const QStringList before = QFileInfo(path).dir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries);

    try {
        SavePicture(*S, Layout(), path);
        QFAIL("the picture was written");
    } catch (const EWriteError& e) {
        QCOMPARE(int(e.Fault), fault);
        QCOMPARE(QString::fromUtf8(e.Text()), u"図を保存できません："_s + reason + u"\n"_s + path);
    }
    // Nothing else changed: the old file as it was, no stray file beside it.
    QCOMPARE(QFileInfo(path).dir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
    if (before.contains(u"planes.png"_s)) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
    }
    if (where == u"read-only"_s && !RunAsSuperuser())
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestPlanePicture)

#include "tst_plane_picture.moc"
