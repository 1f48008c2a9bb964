/*
 * Produces the planes picture in three forms: a raster copied from the two canvas surfaces, an SVG
 * built from clipped figure polylines and laid-out texts, and a painting on a QPainter for print.
 * DrawPicture issues one sequence of calls for both the SVG writer and the painter, so the two
 * show the same picture. SavePicture picks the form by the path's suffix and embeds the lesson
 * text in PNG and SVG; an .affinep path gets the lesson text alone.
 */
#include "figure/PlanePicture.h"

#include "figure/DrawOrder.h"
#include "figure/FileWrite.h"
#include "figure/LessonFile.h"
#include "figure/LineClip.h"
#include "figure/PenColors.h"
#include "figure/PicturePainter.h"
#include "figure/PictureText.h"
#include "figure/PlaneRenderer.h"
#include "figure/PngFile.h"
#include "figure/SvgWriter.h"
#include "util/RunError.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

constexpr int ScreenDotsPerMeter = 3780; // 96 dpi

QSize SurfaceSize(const TImage& image) { return image.Canvas().Surface().size(); }

// The left plane: the figure as the student drew it, in the plane's colours.
TPolylines MotoLines(const TAffineState& S, QSize size)
{
    TPolylines out(size.width(), size.height());
    const TFigureMap drawn(S, TTransMat{});
    for (int i = 1; i <= S.PointCount; ++i)
        out.Add(drawn(i));
    return out;
}

// The right plane as RedrawSaki draws it. A point the renderer could not map
// stopped the redraw there; the picture stops at the same point.
TPolylines SakiLines(const TAffineState& S, QSize size)
{
    TPolylines out(size.width(), size.height());
    // An ERunError ends the drawing but keeps the lines gathered before it.
    try {
        ForEachShownComposite(S, [&](const TTransMat& inForce) {
            const TFigureMap mapped(S, inForce);
            for (int i = 1; i <= S.PointCount; ++i)
                out.Add(mapped(i));
        });
    } catch (const ERunError&) {
    }
    return out;
}

// The picture's size: the planes side by side, the texts below them.
struct TPictureSize {
    QSize Moto, Saki;
    int SakiLeft, PlanesWidth, PlanesHeight;
};

TPictureSize PictureSize(const TAffineState& S, const TPictureLayout& L)
{
    TPictureSize z{SurfaceSize(S.ImageMoto), SurfaceSize(S.ImageSaki), 0, 0, 0};
    // Planes 400 and 300 wide with a Gap of 10 give SakiLeft 410 and PlanesWidth 710.
    z.SakiLeft = z.Moto.width() + L.Gap;
    z.PlanesWidth = z.SakiLeft + z.Saki.width();
    z.PlanesHeight = std::max(z.Moto.height(), z.Saki.height());
    return z;
}

// The picture through Writer, an SVG writer or a painter: the planes, then
// the texts below them, whose layout (made first) decides the size.
template <class TWriter>
void DrawPicture(TWriter& w, const TAffineState& S, const TPictureLayout& L, const TTextsBelow& texts,
                 const QByteArray& lesson)
{
    const TPictureSize z = PictureSize(S, L);
    // The texts' width and height already include the planes, so they size the whole picture.
    w.Start(texts.Width, texts.Height);
    // Only a non-empty lesson is written as metadata; the painter ignores it in any case.
    if (!lesson.isEmpty())
        w.Metadata(QString::fromLatin1(LessonSvgElement), QString::fromLatin1(LessonSvgNamespace),
                   QString::fromUtf8(lesson));
    w.ClipPaths({{u"ImageMotoClip"_s, z.Moto}, {u"ImageSakiClip"_s, z.Saki}});
    // White fills the whole picture first and the background only the planes' area, so the band of
    // text stays white.
    w.Rect(0, 0, texts.Width, texts.Height, ColorText(White));
    w.Rect(0, 0, z.PlanesWidth, z.PlanesHeight, ColorText(L.Background));
    w.Plane(S, u"ImageMoto"_s, 0, z.Moto, S.ImageMoto, MotoLines(S, z.Moto));
    w.Plane(S, u"ImageSaki"_s, z.SakiLeft, z.Saki, S.ImageSaki, SakiLines(S, z.Saki));
    // The formula takes the current composite's dark colour, column 2 of its row.
    w.TextsBelow(texts, z.PlanesHeight, PenColors[S.Current][2]);
    w.End();
}

TTextsBelow Texts(const TAffineState& S, const TPictureLayout& L)
{
    const TPictureSize z = PictureSize(S, L);
    return TextsBelow(S, L.CompositeNames, z.PlanesWidth, z.PlanesHeight);
}

QByteArray Svg(const TAffineState& S, const TPictureLayout& L, const QByteArray& lesson)
{
    QByteArray out;
    TSvgWriter w(&out);
    DrawPicture(w, S, L, Texts(S, L), lesson);
    return out;
}

} // namespace

QImage PlanesImage(const TAffineState& S, const TPictureLayout& L)
{
    const QImage& moto = S.ImageMoto.Canvas().Surface();
    const QImage& saki = S.ImageSaki.Canvas().Surface();
    const int sakiLeft = moto.width() + L.Gap;
    // Pixels not covered by a surface, the gap and the space under the shorter plane, keep the
    // background.
    QImage out(sakiLeft + saki.width(), std::max(moto.height(), saki.height()), QImage::Format_RGB32);
    out.fill(0xFF000000u | L.Background);
    const auto copy = [&out](const QImage& surface, int left) {
        for (int y = 0; y < surface.height(); ++y)
            std::memcpy(reinterpret_cast<QRgb*>(out.scanLine(y)) + left, surface.constScanLine(y),
                        std::size_t(surface.width()) * sizeof(QRgb));
    };
    // Each surface is converted first, so its rows match out's 32-bit pixels word for word.
    copy(moto.convertToFormat(QImage::Format_RGB32), 0);
    copy(saki.convertToFormat(QImage::Format_RGB32), sakiLeft);
    out.setDotsPerMeterX(ScreenDotsPerMeter);
    out.setDotsPerMeterY(ScreenDotsPerMeter);
    return out;
}

QImage ScaledPixels(const QImage& Image, int Factor)
{
    // A palette image keeps its palette: a byte a pixel, copied as the colours are.
    const bool indexed = Image.format() == QImage::Format_Indexed8;
    const QImage source = indexed ? Image : Image.convertToFormat(QImage::Format_RGB32);
    // A factor below 1 counts as 1.
    const int f = std::max(Factor, 1);
    QImage out(source.width() * f, source.height() * f, source.format());
    if (indexed)
        out.setColorTable(source.colorTable());
    // Each source pixel is repeated f times along the first target row, and that row is then
    // copied into the f − 1 rows below; with f 2, a row ABC becomes AABBCC on two rows.
    const auto scale = [&](auto pixel) {
        using T = decltype(pixel);
        // The sizes read once: a full picture at twice its size is a million pixels.
        const int width = source.width(), height = source.height();
        const std::size_t row = std::size_t(out.width()) * sizeof(T);
        for (int y = 0; y < height; ++y) {
            const T* from = reinterpret_cast<const T*>(source.constScanLine(y));
            T* to = reinterpret_cast<T*>(out.scanLine(f * y));
            for (int x = 0; x < width; ++x)
                for (int k = 0; k < f; ++k)
                    *to++ = from[x];
            const uchar* first = out.constScanLine(f * y);
            for (int k = 1; k < f; ++k)
                std::memcpy(out.scanLine(f * y + k), first, row);
        }
    };
    if (indexed)
        scale(uchar());
    else
        scale(QRgb());
    // The density grows with f, so the enlarged image keeps the printed size of the screen one at
    // 96 dpi.
    out.setDotsPerMeterX(f * ScreenDotsPerMeter);
    out.setDotsPerMeterY(f * ScreenDotsPerMeter);
    return out;
}

QByteArray PlanesSvg(const TAffineState& S, const TPictureLayout& L) { return Svg(S, L, {}); }

void PaintPlanes(QPainter& Painter, const QRectF& Bounds, const TAffineState& S, const TPictureLayout& L)
{
    const TTextsBelow texts = Texts(S, L);
    // One scale for both axes keeps the proportions, and the smaller ratio makes the picture fit
    // Bounds; 800 × 600 into 400 × 400 scales by 0.5.
    const double scale = std::min(Bounds.width() / texts.Width, Bounds.height() / texts.Height);
    Painter.save();
    Painter.translate(Bounds.topLeft());
    Painter.scale(scale, scale);
    TPicturePainter w(Painter);
    DrawPicture(w, S, L, texts, {});
    Painter.restore();
}

void SavePicture(const TAffineState& S, const TPictureLayout& L, const QString& Path, const QByteArray& Lesson)
{
    const QString suffix = QFileInfo(Path).suffix().toLower();
    // Every picture is also a lesson: opened, it gives back the work it shows.
    const QByteArray lesson = Lesson.isEmpty() ? LessonText(S) : Lesson;
    QByteArray bytes;
    if (suffix == u"png"_s) {
        // The pixels are put in a palette and doubled, and the lesson goes in under
        // LessonChunkKey; empty bytes are taken as a failed encoding.
        bytes = PngBytes(ScaledPixels(InPalette(PlanesImage(S, L)), 2), LessonChunkKey, lesson);
        if (bytes.isEmpty())
            throw EWriteError(TWriteFault::Other, Path.toStdString());
    } else if (suffix == u"svg"_s) {
        bytes = Svg(S, L, lesson);
    } else if (suffix == u"affinep"_s) {
        bytes = lesson;
    } else {
        // Any other suffix, or none, is refused before anything is written.
        throw EWriteError(TWriteFault::UnknownFormat, Path.toStdString());
    }
    WriteWhole(bytes, Path);
}

} // namespace affine
