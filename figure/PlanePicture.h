// The two planes as one picture, for worksheets and slides. The pixels are
// the surfaces side by side as the window shows them; the SVG draws the same
// planes as vectors from the figure, through the renderer's plane lines and
// the right plane's draw order (figure/DrawOrder.h), with the shown
// composites' expressions and the formula below. Sizes are pixels at scale
// 1, y downward.
#pragma once

#include "figure/AffineState.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;

namespace affine {

// How the window places the planes: the right surface starts Gap pixels
// after the left surface's right edge, both at the top. The gap, and the
// rest of a surface shorter than the other, show the window's background.
struct TPictureLayout {
    int Gap = 0;
    std::uint32_t Background = 0xEFEFEF; // 0xRRGGBB
    // The composites' names as the window writes them: composite 1, composite 2.
    QString CompositeNames[2];
};

// The surfaces side by side, pixel for pixel, marked 96 dpi.
QImage PlanesImage(const TAffineState& S, const TPictureLayout& L);
// Every pixel of Image as a Factor × Factor block (nearest neighbour; a
// palette image keeps its palette, any other comes out in Format_RGB32),
// marked Factor × 96 dpi so that it prints and pastes as large as the
// original, with sharper lines.
QImage ScaledPixels(const QImage& Image, int Factor);
// The planes as an SVG document in UTF-8: white background, the left
// plane's figure in its colours, the right plane through the shown
// composites in drawing order (the current one last), each plane clipped to
// its surface; below them each shown composite's expression and the formula.
QByteArray PlanesSvg(const TAffineState& S, const TPictureLayout& L);
// The same picture drawn with Painter, scaled to the largest size that fits
// Bounds (its proportions kept, at Bounds' top left): for a printed page.
void PaintPlanes(QPainter& Painter, const QRectF& Bounds, const TAffineState& S, const TPictureLayout& L);

// Writes the work to Path, by the name's ending (either case): ".png" the
// planes at twice their size, ".svg" the SVG, each with the lesson inside;
// ".affinep" the lesson alone. Throws EWriteError for another ending or
// when the file cannot be written whole; whatever was at Path stays as it was.
// The lesson, ASCII, is S's own unless Lesson gives another; a picture keeps
// it in the PNG as a text chunk (compressed by Qt's writer from 40
// characters on), in the SVG as its metadata (see figure/LessonFile.h).
void SavePicture(const TAffineState& S, const TPictureLayout& L, const QString& Path, const QByteArray& Lesson = {});

} // namespace affine
