#include "figure/PlanePicture.h"

#include "figure/LessonFile.h"
#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"
#include "util/NumberText.h"
#include "util/RunError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

constexpr int ScreenDotsPerMeter = 3780; // 96 dpi

// The text below the planes, in pixels.
constexpr int TextSize = 15;
constexpr int TextLine = 20;
constexpr int TextMargin = 8;
// Estimated advances, as fractions of TextSize: the SVG cannot measure its
// text, so columns and line breaks use a generous guess per character.
constexpr double NarrowAdvance = 0.6; // ASCII, and every character of the monospace numbers
constexpr double WideAdvance = 1.0;   // Japanese, the arrow

QString ColorText(std::uint32_t rgb) { return u"#%1"_s.arg(uint(rgb & 0xFFFFFF), 6, 16, QChar(u'0')); }

// A coordinate with at most two decimals and no trailing zeros.
QString CoordText(double v)
{
    const double r = std::round(v * 100) / 100;
    if (r == std::trunc(r))
        return QString::number(static_cast<qint64>(r));
    QString s = QString::number(r, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    return s;
}

double TextWidth(const QString& text)
{
    double w = 0;
    for (QChar c : text)
        w += (c.unicode() < 0x80 ? NarrowAdvance : WideAdvance) * TextSize;
    return w;
}

struct TPoint {
    double X, Y;
    bool operator==(const TPoint&) const = default;
};

// A plane's figure as polylines of one colour each, in drawing order, fed
// with the canvas's MoveTo and LineTo. A mapped figure may lie billions of
// pixels away, which SVG renderers do not draw reliably: every segment is
// first clipped to a margin around the surface (the clip path does the
// exact clipping), and a polyline ends where its line leaves that margin.
class TPolylines {
public:
    struct TLine {
        std::uint32_t Color;
        std::vector<TPoint> Points;
    };
    std::vector<TLine> Lines;

    TPolylines(int Width, int Height) : Left(-Margin), Top(-Margin), Right(Width + Margin), Bottom(Height + Margin) {}

    void MoveTo(std::int64_t X, std::int64_t Y)
    {
        Pos = {double(X), double(Y)};
        Open = false;
    }

    void LineTo(std::int64_t X, std::int64_t Y, std::uint32_t Color)
    {
        TPoint from = Pos, to{double(X), double(Y)};
        const TPoint end = to;
        Pos = end;
        if (from == to)
            return; // draws nothing, as on the canvas
        if (!Clip(from, to) || from == to) {
            Open = false;
            return;
        }
        if (!Open || Lines.back().Color != Color || Lines.back().Points.back() != from)
            Lines.push_back({Color, {from}});
        Lines.back().Points.push_back(to);
        Open = to == end;
    }

private:
    static constexpr double Margin = 8;

    // Liang-Barsky: the part of a..b inside the margin box, if any. The ends
    // that lie inside come back exactly as they were.
    bool Clip(TPoint& a, TPoint& b) const
    {
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        double t0 = 0, t1 = 1;
        const auto edge = [&](double p, double q) { // keeps the t with p·t <= q
            if (p == 0)
                return q >= 0;
            const double t = q / p;
            if (p < 0) {
                if (t > t1)
                    return false;
                t0 = std::max(t0, t);
            } else {
                if (t < t0)
                    return false;
                t1 = std::min(t1, t);
            }
            return true;
        };
        if (!edge(-dx, a.X - Left) || !edge(dx, Right - a.X) || !edge(-dy, a.Y - Top) || !edge(dy, Bottom - a.Y))
            return false;
        const TPoint from = t0 > 0 ? TPoint{a.X + t0 * dx, a.Y + t0 * dy} : a;
        const TPoint to = t1 < 1 ? TPoint{a.X + t1 * dx, a.Y + t1 * dy} : b;
        a = from;
        b = to;
        return true;
    }

    double Left, Top, Right, Bottom;
    TPoint Pos{0, 0};
    bool Open = false;
};

// The left plane: the figure as the student drew it, in the plane's colours.
TPolylines MotoLines(const TAffineState& S, QSize size)
{
    TPolylines out(size.width(), size.height());
    for (int i = 1; i <= S.PointCount; ++i) {
        const TFigPoint& p = S.Points[i];
        if (p.Kind == PenUp)
            out.MoveTo(S.PixelX(p.X), S.PixelY(p.Y));
        else
            out.LineTo(S.PixelX(p.X), S.PixelY(p.Y), PenColor(0, p.Kind));
    }
    return out;
}

// The figure through M, point by point as DrawFigure draws it.
void AddMapped(TPolylines& out, const TAffineState& S, const TTransMat& M)
{
    for (int i = 1; i <= S.PointCount; ++i) {
        const TFigPoint& p = S.Points[i];
        const auto [x, y] = MapPoint(M, p.X, p.Y);
        if (p.Kind == PenUp)
            out.MoveTo(S.PixelX(x), S.PixelY(y));
        else
            out.LineTo(S.PixelX(x), S.PixelY(y), PenColor(M.Slot, p.Kind));
    }
}

// The right plane in RedrawSaki's order. A point the renderer could not map
// stopped the redraw there; the picture stops at the same point.
TPolylines SakiLines(const TAffineState& S, QSize size)
{
    TPolylines out(size.width(), size.height());
    try {
        const int other = 3 - S.Current;
        if (S.Composites[other].Shown)
            AddMapped(out, S, InForce(S.Composites[other]));
        if (S.Composites[S.Current].Shown)
            AddMapped(out, S, InForce(S.Composites[S.Current]));
    } catch (const ERunError&) {
    }
    return out;
}

class TSvgWriter {
public:
    explicit TSvgWriter(QByteArray* out) : W(out)
    {
        W.setAutoFormatting(true);
        W.setAutoFormattingIndent(1);
    }

    void Start(double width, double height)
    {
        W.writeStartDocument();
        W.writeStartElement(u"svg"_s);
        W.writeDefaultNamespace(u"http://www.w3.org/2000/svg"_s);
        W.writeAttribute(u"version"_s, u"1.1"_s);
        W.writeAttribute(u"width"_s, CoordText(width));
        W.writeAttribute(u"height"_s, CoordText(height));
        W.writeAttribute(u"viewBox"_s, u"0 0 %1 %2"_s.arg(CoordText(width), CoordText(height)));
    }

    void End() { W.writeEndDocument(); }

    void Rect(double x, double y, double width, double height, const QString& fill = {})
    {
        W.writeEmptyElement(u"rect"_s);
        W.writeAttribute(u"x"_s, CoordText(x));
        W.writeAttribute(u"y"_s, CoordText(y));
        W.writeAttribute(u"width"_s, CoordText(width));
        W.writeAttribute(u"height"_s, CoordText(height));
        if (!fill.isEmpty())
            W.writeAttribute(u"fill"_s, fill);
    }

    void ClipPath(const QString& id, QSize size)
    {
        W.writeStartElement(u"clipPath"_s);
        W.writeAttribute(u"id"_s, id);
        Rect(0, 0, size.width(), size.height());
        W.writeEndElement();
    }

    // One plane: white, its frame, axes and ticks as DrawPlane draws them,
    // then the figure, all clipped to the surface at (left, 0).
    void Plane(const TAffineState& S, const QString& id, int left, QSize size, const TImage& image,
               const TPolylines& figure)
    {
        W.writeStartElement(u"g"_s);
        W.writeAttribute(u"id"_s, id);
        if (left != 0)
            W.writeAttribute(u"transform"_s, u"translate(%1 0)"_s.arg(left));
        W.writeAttribute(u"clip-path"_s, u"url(#%1Clip)"_s.arg(id));
        Rect(0, 0, size.width(), size.height(), ColorText(White));

        // The canvas's pen band lies inside the box [0, W) × [0, H).
        const int fw = image.FrameWidth, fh = image.FrameHeight, pen = FramePenWidth;
        if (fw > 2 * pen && fh > 2 * pen) {
            W.writeEmptyElement(u"rect"_s);
            W.writeAttribute(u"x"_s, CoordText(pen / 2.0));
            W.writeAttribute(u"y"_s, CoordText(pen / 2.0));
            W.writeAttribute(u"width"_s, CoordText(fw - pen));
            W.writeAttribute(u"height"_s, CoordText(fh - pen));
            W.writeAttribute(u"fill"_s, u"none"_s);
            W.writeAttribute(u"stroke"_s, ColorText(Silver));
            W.writeAttribute(u"stroke-width"_s, QString::number(pen));
        } else if (fw > 0 && fh > 0) {
            Rect(0, 0, fw, fh, ColorText(Silver));
        }

        // A 1-pixel line covers the pixel row (or column) below (right of)
        // its coordinate: its centre lies half a pixel further.
        QString axes;
        ForEachPlaneLine(S, [&axes](const TPlaneLine& l) {
            if (l.Y0 == l.Y1)
                axes += u"M%1 %2H%3"_s.arg(l.X0).arg(CoordText(l.Y0 + 0.5)).arg(l.X1);
            else
                axes += u"M%1 %2V%3"_s.arg(CoordText(l.X0 + 0.5)).arg(l.Y0).arg(l.Y1);
        });
        W.writeEmptyElement(u"path"_s);
        W.writeAttribute(u"d"_s, axes);
        W.writeAttribute(u"fill"_s, u"none"_s);
        W.writeAttribute(u"stroke"_s, ColorText(Silver));
        W.writeAttribute(u"stroke-width"_s, QString::number(AxisPenWidth));

        // A 2-pixel line covers one pixel on either side of its coordinate.
        W.writeStartElement(u"g"_s);
        W.writeAttribute(u"fill"_s, u"none"_s);
        W.writeAttribute(u"stroke-width"_s, QString::number(FigurePenWidth));
        W.writeAttribute(u"stroke-linejoin"_s, u"round"_s);
        for (const TPolylines::TLine& line : figure.Lines) {
            QString points;
            for (const TPoint& p : line.Points) {
                if (!points.isEmpty())
                    points += u' ';
                points += CoordText(p.X) + u',' + CoordText(p.Y);
            }
            W.writeEmptyElement(u"polyline"_s);
            W.writeAttribute(u"points"_s, points);
            W.writeAttribute(u"stroke"_s, ColorText(line.Color));
        }
        W.writeEndElement();
        W.writeEndElement();
    }

    void Text(double x, double y, const QString& text, const QString& anchor = {})
    {
        W.writeStartElement(u"text"_s);
        W.writeAttribute(u"x"_s, CoordText(x));
        W.writeAttribute(u"y"_s, CoordText(y));
        if (!anchor.isEmpty())
            W.writeAttribute(u"text-anchor"_s, anchor);
        W.writeCharacters(text);
        W.writeEndElement();
    }

    QXmlStreamWriter W;
};

// A composite's expression broken before a term that would run past width;
// the first line starts with the name, the others are indented below it.
struct TExpression {
    std::uint32_t Color;
    QStringList Lines;
    double Indent;
};

TExpression ExpressionLines(std::uint32_t color, const QString& name, const QString& expr, double width)
{
    QStringList terms = expr.split(u'←');
    for (int i = 0; i + 1 < terms.size(); ++i)
        terms[i] += u'←';
    TExpression out{color, {}, TextWidth(name + u'　')};
    QString line = name + u'　';
    bool bare = true; // no term on the line yet
    for (const QString& term : terms) {
        const double room = width - (out.Lines.isEmpty() ? 0 : out.Indent);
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

// The formula x' = A·x + t laid out as the window shows it: two rows in
// round brackets, the six numbers as its boxes show them.
struct TFormula {
    struct TItem {
        double X, Y;
        QString Text;
        bool Variable; // x', y', x, y: italic serif
        bool Centred;  // = and +; the others end at X
    };
    std::vector<TItem> Items;
    std::vector<std::pair<double, bool>> Brackets; // left edge, opening
    double Top, Bottom, Right;
};

constexpr double BracketWidth = 8;

TFormula FormulaLayout(const TAffineState& S, double left, double top)
{
    const TTransMat& M = InForce(S.Composites[S.Current]);
    const auto number = [&M](int i, int j) { return QString::fromStdString(FixedText(M.A[i][j])).trimmed(); };
    const double charWidth = NarrowAdvance * TextSize;
    const double row1 = top + TextSize, row2 = row1 + TextLine;
    TFormula f{{}, {}, top, row2 + 5, left};
    double& x = f.Right;
    const auto column = [&](const QString& upper, const QString& lower, bool variable) {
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

void WriteFormula(TSvgWriter& out, const TFormula& f, std::uint32_t color)
{
    QXmlStreamWriter& w = out.W;
    w.writeStartElement(u"g"_s);
    w.writeAttribute(u"id"_s, u"Formula"_s);
    w.writeAttribute(u"fill"_s, ColorText(color));
    w.writeAttribute(u"font-family"_s, u"IPAGothic, monospace"_s);
    for (const auto& [left, opening] : f.Brackets) {
        // A curve bulging outwards from its two ends.
        const double ends = opening ? left + BracketWidth - 1 : left + 1;
        const double control = opening ? left - 2 : left + BracketWidth + 2;
        w.writeEmptyElement(u"path"_s);
        w.writeAttribute(u"d"_s, u"M%1 %2Q%3 %4 %1 %5"_s.arg(CoordText(ends), CoordText(f.Top), CoordText(control),
                                                             CoordText((f.Top + f.Bottom) / 2), CoordText(f.Bottom)));
        w.writeAttribute(u"fill"_s, u"none"_s);
        w.writeAttribute(u"stroke"_s, ColorText(color));
        w.writeAttribute(u"stroke-width"_s, u"1.5"_s);
    }
    w.writeStartElement(u"g"_s);
    w.writeAttribute(u"font-family"_s, u"'URW Bookman', 'Bookman Old Style', serif"_s);
    w.writeAttribute(u"font-style"_s, u"italic"_s);
    for (const TFormula::TItem& item : f.Items)
        if (item.Variable)
            out.Text(item.X, item.Y, item.Text, u"end"_s);
    w.writeEndElement();
    for (const TFormula::TItem& item : f.Items)
        if (!item.Variable)
            out.Text(item.X, item.Y, item.Text, item.Centred ? u"middle"_s : u"end"_s);
    w.writeEndElement();
}

QSize SurfaceSize(const TImage& image) { return image.Shown().Surface().size(); }

// The system's reason for a failed write, as far as it tells one.
TWriteFault FaultOf(const QString& path, QFileDevice::FileError error, int err)
{
    if (err == ENOSPC || err == EDQUOT || error == QFileDevice::ResourceError)
        return TWriteFault::DiskFull;
    const QFileInfo file(path);
    if (!QFileInfo(file.absolutePath()).isDir())
        return TWriteFault::NoFolder;
    if (err == EACCES || err == EPERM || err == EROFS || (file.exists() && !file.isWritable()))
        return TWriteFault::NoPermission;
    return TWriteFault::Other;
}

// Replaces the file at path only once all of bytes are written.
void WriteWhole(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    // errno is read right after the call that failed: Qt leaves it as the
    // system call set it.
    const auto fail = [&](int err) {
        const TWriteFault fault = FaultOf(path, file.error(), err);
        throw EWriteError(fault, path.toStdString(),
                          fault == TWriteFault::Other ? file.errorString().toStdString() : std::string());
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(errno);
    for (qint64 done = 0; done < bytes.size();) {
        errno = 0;
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            fail(errno);
        done += n;
    }
    errno = 0;
    if (!file.commit())
        fail(errno);
}

} // namespace

QImage PlanesImage(const TAffineState& S, const TPictureLayout& L)
{
    const QImage& moto = S.ImageMoto.Shown().Surface();
    const QImage& saki = S.ImageSaki.Shown().Surface();
    const int sakiLeft = moto.width() + L.Gap;
    QImage out(sakiLeft + saki.width(), std::max(moto.height(), saki.height()), QImage::Format_RGB32);
    out.fill(0xFF000000u | L.Background);
    const auto copy = [&out](const QImage& surface, int left) {
        for (int y = 0; y < surface.height(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(out.scanLine(y)) + left, surface.constScanLine(y),
                        std::size_t(surface.width()) * sizeof(QRgb));
    };
    copy(moto.convertToFormat(QImage::Format_RGB32), 0);
    copy(saki.convertToFormat(QImage::Format_RGB32), sakiLeft);
    out.setDotsPerMeterX(ScreenDotsPerMeter);
    out.setDotsPerMeterY(ScreenDotsPerMeter);
    return out;
}

QImage ScaledPixels(const QImage& Image, int Factor)
{
    const QImage source = Image.convertToFormat(QImage::Format_RGB32);
    const int f = std::max(Factor, 1);
    QImage out(source.width() * f, source.height() * f, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        QRgb* first = reinterpret_cast<QRgb*>(out.scanLine(f * y));
        for (int x = 0; x < source.width(); ++x)
            std::fill(first + f * x, first + f * (x + 1), from[x]);
        for (int k = 1; k < f; ++k)
            std::memcpy(out.scanLine(f * y + k), first, std::size_t(out.width()) * sizeof(QRgb));
    }
    out.setDotsPerMeterX(f * ScreenDotsPerMeter);
    out.setDotsPerMeterY(f * ScreenDotsPerMeter);
    return out;
}

QByteArray PlanesSvg(const TAffineState& S, const TPictureLayout& L)
{
    const QSize moto = SurfaceSize(S.ImageMoto), saki = SurfaceSize(S.ImageSaki);
    const int sakiLeft = moto.width() + L.Gap;
    const int planesWidth = sakiLeft + saki.width(), planesHeight = std::max(moto.height(), saki.height());

    // The texts below the planes, laid out first: they decide the size.
    std::vector<TExpression> expressions;
    const double textRoom = std::max(planesWidth - 2 * TextMargin, 200);
    for (int n = 1; n <= 2; ++n)
        if (S.Composites[n].Shown)
            expressions.push_back(ExpressionLines(PenColors[n][1], L.CompositeNames[n],
                                                  QString::fromStdString(InForce(S.Composites[n]).Expr), textRoom));
    int lineCount = 0;
    double width = planesWidth;
    for (const TExpression& e : expressions) {
        lineCount += int(e.Lines.size());
        for (int i = 0; i < e.Lines.size(); ++i)
            width = std::max(width, 2 * TextMargin + (i ? e.Indent : 0) + TextWidth(e.Lines[i]));
    }
    const TFormula formula =
        FormulaLayout(S, TextMargin, planesHeight + TextMargin + lineCount * TextLine + (lineCount ? 6 : 0));
    width = std::ceil(std::max(width, formula.Right + TextMargin));
    const double height = std::ceil(formula.Bottom + TextMargin);

    QByteArray out;
    TSvgWriter w(&out);
    w.Start(width, height);
    w.W.writeStartElement(u"defs"_s);
    w.ClipPath(u"ImageMotoClip"_s, moto);
    w.ClipPath(u"ImageSakiClip"_s, saki);
    w.W.writeEndElement();
    w.Rect(0, 0, width, height, ColorText(White));
    w.Rect(0, 0, planesWidth, planesHeight, ColorText(L.Background));
    w.Plane(S, u"ImageMoto"_s, 0, moto, S.ImageMoto, MotoLines(S, moto));
    w.Plane(S, u"ImageSaki"_s, sakiLeft, saki, S.ImageSaki, SakiLines(S, saki));

    w.W.writeStartElement(u"g"_s);
    w.W.writeAttribute(u"id"_s, u"Texts"_s);
    w.W.writeAttribute(u"font-family"_s, u"IPAPGothic, 'MS PGothic', sans-serif"_s);
    w.W.writeAttribute(u"font-size"_s, QString::number(TextSize));
    double y = planesHeight + TextMargin + TextSize;
    for (const TExpression& e : expressions) {
        w.W.writeStartElement(u"g"_s);
        w.W.writeAttribute(u"fill"_s, ColorText(e.Color));
        for (int i = 0; i < e.Lines.size(); ++i, y += TextLine)
            w.Text(TextMargin + (i ? e.Indent : 0), y, e.Lines[i]);
        w.W.writeEndElement();
    }
    WriteFormula(w, formula, PenColors[S.Current][2]);
    w.W.writeEndElement();
    w.End();
    return out;
}

void SavePicture(const TAffineState& S, const TPictureLayout& L, const QString& Path)
{
    const QString suffix = QFileInfo(Path).suffix().toLower();
    QByteArray bytes;
    if (suffix == u"png"_s) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage image = ScaledPixels(PlanesImage(S, L), 2);
        // Every picture is also a lesson: opened, it gives back the work it shows.
        image.setText(QString::fromLatin1(LessonChunkKey), QString::fromLatin1(LessonText(S)));
        if (!image.save(&buffer, "PNG"))
            throw EWriteError(TWriteFault::Other, Path.toStdString());
    } else if (suffix == u"svg"_s) {
        bytes = PlanesSvg(S, L);
    } else if (suffix == u"affinep"_s) {
        bytes = LessonText(S);
    } else {
        throw EWriteError(TWriteFault::UnknownFormat, Path.toStdString());
    }
    WriteWhole(bytes, Path);
}

} // namespace affine
