/*
 * Draws the planes picture onto a QPainter, taking the same calls as the SVG writer: rectangles,
 * then each plane with its frame, axes and clipped figure polylines, then the expressions and
 * formula below. Each plane is drawn between save and restore, so its translation and clip end
 * with it. Text is placed by its baseline and anchored at its start, middle or end by measuring it
 * with the painter's current font. Pens use flat caps, as SVG strokes have by default.
 */
#include "figure/PicturePainter.h"

#include "figure/Faces.h"
#include "figure/PlaneRenderer.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace affine {

namespace {

// The 0xRRGGBB values carry no alpha, so it is forced opaque.
QColor Colour(std::uint32_t rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

// A pen as SVG strokes: butt ends, and the joins asked for.
QPen Stroke(std::uint32_t rgb, double width, Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen pen(Colour(rgb), width, Qt::SolidLine, Qt::FlatCap, join);
    return pen;
}

QFont Face(const TFace& face, bool italic = false)
{
    QFont font(FamilyToAsk(face));
    font.setPixelSize(TextSize);
    font.setItalic(italic);
    return font;
}

} // namespace

void TPicturePainter::Rect(double X, double Y, double Width, double Height, const QString& Fill)
{
    // An empty Fill paints black; any other text is parsed by QColor.
    P.fillRect(QRectF(X, Y, Width, Height), Fill.isEmpty() ? QColor(Qt::black) : QColor(Fill));
}

void TPicturePainter::Plane(const TAffineState& S, const QString&, int Left, QSize Size, const TImage& Image,
                            const TPolylines& Figure)
{
    P.save();
    P.translate(Left, 0);
    // IntersectClip keeps any clip the caller already set, so the plane draws only where both
    // allow.
    P.setClipRect(QRectF(0, 0, Size.width(), Size.height()), Qt::IntersectClip);
    P.fillRect(QRectF(0, 0, Size.width(), Size.height()), Colour(White));

    // The canvas's pen band lies inside the box [0, W) × [0, H).
    const int fw = Image.FrameWidth, fh = Image.FrameHeight, pen = FramePenWidth;
    // The frame stroke is centred on a rectangle inset by half the pen, so its band lies inside
    // the box; with a pen of 2 and fw 100 the rectangle runs from 1 to 99 and the stroke covers 0
    // to 2 and 98 to 100. A frame no wider than two pens would be all band, so it is filled solid
    // instead.
    if (fw > 2 * pen && fh > 2 * pen) {
        P.setPen(Stroke(Silver, pen));
        P.setBrush(Qt::NoBrush);
        P.drawRect(QRectF(pen / 2.0, pen / 2.0, fw - pen, fh - pen));
    } else if (fw > 0 && fh > 0) {
        P.fillRect(QRectF(0, 0, fw, fh), Colour(Silver));
    }

    // A 1-pixel line covers the pixel row (or column) below (right of) its
    // coordinate: its centre lies half a pixel further.
    P.setPen(Stroke(Silver, AxisPenWidth));
    ForEachPlaneLine(S, [this](const TPlaneLine& l) {
        // Equal Y ends mark a horizontal line; every other line is drawn vertical at X0.
        if (l.Y0 == l.Y1)
            P.drawLine(QPointF(double(l.X0), l.Y0 + 0.5), QPointF(double(l.X1), l.Y0 + 0.5));
        else
            P.drawLine(QPointF(l.X0 + 0.5, double(l.Y0)), QPointF(l.X0 + 0.5, double(l.Y1)));
    });

    // A 2-pixel line covers one pixel on either side of its coordinate.
    for (const TPolylines::TLine& line : Figure.Lines) {
        QPolygonF points;
        points.reserve(qsizetype(line.Points.size()));
        for (const TPolylines::TPoint& p : line.Points)
            points << QPointF(p.X, p.Y);
        // Round joins turn sharp corners of a polyline without long miter spikes.
        P.setPen(Stroke(line.Color, FigurePenWidth, Qt::RoundJoin));
        P.drawPolyline(points);
    }
    P.restore();
}

void TPicturePainter::Text(double X, double Y, const QString& Text, TAnchor Anchor)
{
    // Start needs no width; End shifts left by the whole advance and Middle by half, so a 30-pixel
    // text at X 100 starts at 100, 70 or 85.
    const double width = Anchor == TAnchor::Start ? 0 : QFontMetricsF(P.font()).horizontalAdvance(Text);
    P.drawText(QPointF(X - (Anchor == TAnchor::Middle ? width / 2 : width), Y), Text);
}

void TPicturePainter::TextsBelow(const TTextsBelow& Texts, int PlanesHeight, std::uint32_t FormulaColor)
{
    P.save();
    P.setFont(Face(FacePGothic));
    // The first baseline lies one margin and one text size below the planes; y keeps growing by
    // TextLine across all expressions, so they stack without overlap.
    double y = PlanesHeight + TextMargin + TextSize;
    for (const TExpression& e : Texts.Expressions) {
        P.setPen(Colour(e.Color));
        for (int i = 0; i < e.Lines.size(); ++i, y += TextLine)
            Text(TextMargin + (i ? e.Indent : 0), y, e.Lines[i]);
    }
    // Formula runs under this save, so the fonts and pens it sets are undone by the restore below.
    Formula(Texts.Formula, FormulaColor);
    P.restore();
}

void TPicturePainter::Formula(const TFormula& F, std::uint32_t Color)
{
    P.setBrush(Qt::NoBrush);
    P.setPen(Stroke(Color, 1.5));
    for (const auto& [left, opening] : F.Brackets) {
        // A curve bulging outwards from its two ends.
        const double ends = opening ? left + BracketWidth - 1 : left + 1;
        const double control = opening ? left - 2 : left + BracketWidth + 2;
        QPainterPath bracket(QPointF(ends, F.Top));
        bracket.quadTo(QPointF(control, (F.Top + F.Bottom) / 2), QPointF(ends, F.Bottom));
        P.drawPath(bracket);
    }
    P.setPen(Colour(Color));
    // Variables are drawn in italic serif, ending at X; the numbers and signs follow in the plain
    // face, the signs centred.
    P.setFont(Face(FaceBookman, true));
    for (const TFormula::TItem& item : F.Items)
        if (item.Variable)
            Text(item.X, item.Y, item.Text, TAnchor::End);
    P.setFont(Face(FaceGothic));
    for (const TFormula::TItem& item : F.Items)
        if (!item.Variable)
            Text(item.X, item.Y, item.Text, item.Centred ? TAnchor::Middle : TAnchor::End);
}

} // namespace affine
