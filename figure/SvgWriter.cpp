/*
 * Writes an SVG document element by element through W's XML stream calls, with every coordinate
 * rounded by CoordText. Start must come first: it opens the svg element, whose size equals its
 * viewBox, so one unit is one pixel. ClipPaths writes the clip rectangles that each Plane group
 * refers to as its Id followed by "Clip", so those ids must match. Plane draws a surface's
 * background, frame, axes and figure. TextsBelow writes the expressions and then the formula
 * beneath the planes. End closes whatever is still open.
 */
#include "figure/SvgWriter.h"

#include "figure/Faces.h"
#include "figure/PlaneRenderer.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// A coordinate with at most two decimals and no trailing zeros.
QString CoordText(double v)
{
    // Rounded to hundredths first: 2.999 becomes 3 and prints as "3", 0.125 prints as "0.13", and
    // -0.001 prints as "0", not "-0".
    const double r = std::round(v * 100) / 100;
    if (r == std::trunc(r))
        return QString::number(static_cast<qint64>(r));
    QString s = QString::number(r, 'f', 2);
    // Two decimals always come out, and r is not whole, so at most one zero goes and the point
    // stays: 1.50 becomes "1.5".
    while (s.endsWith(u'0'))
        s.chop(1);
    return s;
}

// A font-family list: the names in order, quoted where they hold a blank,
// then the generic family for a reader with none of them.
QString FontFamilies(std::initializer_list<QString> names, const QString& generic)
{
    QString out;
    for (const QString& name : names)
        out += (name.contains(u' ') ? u'\'' + name + u'\'' : name) + u", "_s;
    return out + generic;
}

} // namespace

// Only the low 24 bits, padded to six hex digits: 0xFF gives "#0000ff".
QString ColorText(std::uint32_t Rgb) { return u"#%1"_s.arg(uint(Rgb & 0xFFFFFF), 6, 16, QChar(u'0')); }

TSvgWriter::TSvgWriter(QByteArray* Out) : W(Out)
{
    W.setAutoFormatting(true);
    W.setAutoFormattingIndent(1);
}

void TSvgWriter::Start(double Width, double Height)
{
    W.writeStartDocument();
    W.writeStartElement(u"svg"_s);
    W.writeDefaultNamespace(u"http://www.w3.org/2000/svg"_s);
    W.writeAttribute(u"version"_s, u"1.1"_s);
    W.writeAttribute(u"width"_s, CoordText(Width));
    W.writeAttribute(u"height"_s, CoordText(Height));
    // The width and height equal the viewBox, so the picture's units are its pixels.
    W.writeAttribute(u"viewBox"_s, u"0 0 %1 %2"_s.arg(CoordText(Width), CoordText(Height)));
}

void TSvgWriter::Metadata(const QString& Element, const QString& Namespace, const QString& Text)
{
    W.writeStartElement(u"metadata"_s);
    W.writeStartElement(Element);
    // The namespace is the default on the inner element, so the text belongs to it and not to
    // SVG's.
    W.writeDefaultNamespace(Namespace);
    // A reader takes a carriage return written as it is for a line end and
    // makes it a line feed: it goes as a character reference.
    const QStringList pieces = Text.split(u'\r');
    // "a\rb" is written as "a", the reference &#13;, then "b".
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            W.writeEntityReference(u"#13"_s);
        W.writeCharacters(pieces[i]);
    }
    W.writeEndElement();
    W.writeEndElement();
}

// Ending the document also closes every element still open, the svg element from Start among them.
void TSvgWriter::End() { W.writeEndDocument(); }

void TSvgWriter::Rect(double X, double Y, double Width, double Height, const QString& Fill)
{
    W.writeEmptyElement(u"rect"_s);
    W.writeAttribute(u"x"_s, CoordText(X));
    W.writeAttribute(u"y"_s, CoordText(Y));
    W.writeAttribute(u"width"_s, CoordText(Width));
    W.writeAttribute(u"height"_s, CoordText(Height));
    // An empty Fill leaves the attribute out, as the clip rectangles in ClipPaths do.
    if (!Fill.isEmpty())
        W.writeAttribute(u"fill"_s, Fill);
}

void TSvgWriter::ClipPaths(std::initializer_list<std::pair<QString, QSize>> Paths)
{
    W.writeStartElement(u"defs"_s);
    // Each id must be a Plane's Id followed by "Clip" for that Plane to find its clip path.
    for (const auto& [id, size] : Paths) {
        W.writeStartElement(u"clipPath"_s);
        W.writeAttribute(u"id"_s, id);
        Rect(0, 0, size.width(), size.height());
        W.writeEndElement();
    }
    W.writeEndElement();
}

void TSvgWriter::Plane(const TAffineState& S, const QString& Id, int Left, QSize Size, const TImage& Image,
                       const TPolylines& Figure)
{
    W.writeStartElement(u"g"_s);
    W.writeAttribute(u"id"_s, Id);
    if (Left != 0)
        W.writeAttribute(u"transform"_s, u"translate(%1 0)"_s.arg(Left));
    // The clip path must already have been written by ClipPaths under this name.
    W.writeAttribute(u"clip-path"_s, u"url(#%1Clip)"_s.arg(Id));
    Rect(0, 0, Size.width(), Size.height(), ColorText(White));

    // The canvas's pen band lies inside the box [0, W) × [0, H).
    const int fw = Image.FrameWidth, fh = Image.FrameHeight, pen = FramePenWidth;
    // The stroke is centred half a pen in, so it ends at the box's edges: with fw 500, x 1.5 and
    // width 497 give a band from 0 to 3 and from 497 to 500. A surface too small for two bands is
    // filled silver whole.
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
        // A horizontal line from (100, 200) to (500, 200) becomes "M100 200.5H500"; a vertical
        // line moves x by half a pixel in the same way.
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
    // One polyline per line, each in its own colour; the group above sets the fill and width for
    // all of them.
    for (const TPolylines::TLine& line : Figure.Lines) {
        QString points;
        for (const TPolylines::TPoint& p : line.Points) {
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

void TSvgWriter::Text(double X, double Y, const QString& Text, const QString& Anchor)
{
    W.writeStartElement(u"text"_s);
    W.writeAttribute(u"x"_s, CoordText(X));
    W.writeAttribute(u"y"_s, CoordText(Y));
    if (!Anchor.isEmpty())
        W.writeAttribute(u"text-anchor"_s, Anchor);
    W.writeCharacters(Text);
    W.writeEndElement();
}

void TSvgWriter::TextsBelow(const TTextsBelow& Texts, int PlanesHeight, std::uint32_t FormulaColor)
{
    W.writeStartElement(u"g"_s);
    W.writeAttribute(u"id"_s, u"Texts"_s);
    W.writeAttribute(u"font-family"_s, FontFamilies({FacePGothic.Family, FacePGothic.Latin}, u"sans-serif"_s));
    W.writeAttribute(u"font-size"_s, QString::number(TextSize));
    // The first baseline lies TextSize below the margin under the planes; y then grows by TextLine
    // for every line, running on across expressions, and each line after an expression's first is
    // indented by e.Indent.
    double y = PlanesHeight + TextMargin + TextSize;
    for (const TExpression& e : Texts.Expressions) {
        W.writeStartElement(u"g"_s);
        W.writeAttribute(u"fill"_s, ColorText(e.Color));
        for (int i = 0; i < e.Lines.size(); ++i, y += TextLine)
            Text(TextMargin + (i ? e.Indent : 0), y, e.Lines[i]);
        W.writeEndElement();
    }
    Formula(Texts.Formula, FormulaColor);
    W.writeEndElement();
}

void TSvgWriter::Formula(const TFormula& F, std::uint32_t Color)
{
    W.writeStartElement(u"g"_s);
    W.writeAttribute(u"id"_s, u"Formula"_s);
    W.writeAttribute(u"fill"_s, ColorText(Color));
    W.writeAttribute(u"font-family"_s, FontFamilies({FaceGothic.Family}, u"monospace"_s));
    for (const auto& [left, opening] : F.Brackets) {
        // A curve bulging outwards from its two ends.
        const double ends = opening ? left + BracketWidth - 1 : left + 1;
        const double control = opening ? left - 2 : left + BracketWidth + 2;
        W.writeEmptyElement(u"path"_s);
        W.writeAttribute(u"d"_s, u"M%1 %2Q%3 %4 %1 %5"_s.arg(CoordText(ends), CoordText(F.Top), CoordText(control),
                                                             CoordText((F.Top + F.Bottom) / 2), CoordText(F.Bottom)));
        W.writeAttribute(u"fill"_s, u"none"_s);
        W.writeAttribute(u"stroke"_s, ColorText(Color));
        W.writeAttribute(u"stroke-width"_s, u"1.5"_s);
    }
    W.writeStartElement(u"g"_s);
    W.writeAttribute(u"font-family"_s, FontFamilies({FaceBookman.Family, FaceBookman.Latin}, u"serif"_s));
    W.writeAttribute(u"font-style"_s, u"italic"_s);
    // The variables go end-anchored in an italic serif group; the other items follow in the
    // group's monospace face, centred or end-anchored.
    for (const TFormula::TItem& item : F.Items)
        if (item.Variable)
            Text(item.X, item.Y, item.Text, u"end"_s);
    W.writeEndElement();
    for (const TFormula::TItem& item : F.Items)
        if (!item.Variable)
            Text(item.X, item.Y, item.Text, item.Centred ? u"middle"_s : u"end"_s);
    W.writeEndElement();
}

} // namespace affine
