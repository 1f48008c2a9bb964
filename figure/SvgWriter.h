// Writes the planes picture as SVG 1.1 in UTF-8, one element at a time, the
// way the window draws: a plane as DrawPlane frames it and its figure as
// polylines, then the texts below the planes. Coordinates are pixels at
// scale 1, y downward, written with at most two decimals.
#pragma once

#include "figure/AffineState.h"
#include "figure/LineClip.h"
#include "figure/PictureText.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QXmlStreamWriter>

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace affine {

class TSvgWriter {
public:
    explicit TSvgWriter(QByteArray* Out);

    // The document and its svg element, Width × Height pixels.
    void Start(double Width, double Height);
    // <metadata><Element xmlns="Namespace">Text</Element></metadata>, the
    // text escaped as characters so that a reader gets it back exactly (XML
    // 1.0 has no room for control characters other than tab, line feed and
    // carriage return); right after Start, before anything drawn.
    void Metadata(const QString& Element, const QString& Namespace, const QString& Text);
    void End();

    // A rectangle, filled with Fill (#RRGGBB) or else SVG's default black.
    void Rect(double X, double Y, double Width, double Height, const QString& Fill = {});
    // The definitions: for each plane a clip path named Id, the box
    // [0, Width) × [0, Height).
    void ClipPaths(std::initializer_list<std::pair<QString, QSize>> Paths);
    // One plane, clipped by the clip path IdClip, at (Left, 0): white, its
    // frame, axes and ticks as DrawPlane draws them on Image, then the figure.
    void Plane(const TAffineState& S, const QString& Id, int Left, QSize Size, const TImage& Image,
               const TPolylines& Figure);
    // The expressions, then the formula in FormulaColor, below planes
    // PlanesHeight pixels high.
    void TextsBelow(const TTextsBelow& Texts, int PlanesHeight, std::uint32_t FormulaColor);

private:
    void Text(double X, double Y, const QString& Text, const QString& Anchor = {});
    void Formula(const TFormula& F, std::uint32_t Color);

    QXmlStreamWriter W;
};

// #RRGGBB of 0xRRGGBB.
QString ColorText(std::uint32_t Rgb);

} // namespace affine
