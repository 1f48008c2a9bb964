// The planes picture drawn with a QPainter, for a printed page: the same
// calls, in the same order, as the SVG writer takes (the picture's drawing
// is written once, in PlanePicture.cpp, for both), so that a printer gets
// the vectors the SVG holds: lines sharp at its resolution, texts as text.
// Coordinates are pixels at scale 1, y downward; the painter's transform
// places and scales them.
#pragma once

#include "figure/AffineState.h"
#include "figure/LineClip.h"
#include "figure/PictureText.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

class QPainter;

namespace affine {

class TPicturePainter {
public:
    explicit TPicturePainter(QPainter& Painter) : P(Painter) {}

    void Start(double, double) {}
    // A page carries no lesson.
    void Metadata(const QString&, const QString&, const QString&) {}
    void End() {}

    void Rect(double X, double Y, double Width, double Height, const QString& Fill = {});
    // Each plane is clipped to its own box as it is drawn.
    void ClipPaths(std::initializer_list<std::pair<QString, QSize>>) {}
    void Plane(const TAffineState& S, const QString& Id, int Left, QSize Size, const TImage& Image,
               const TPolylines& Figure);
    void TextsBelow(const TTextsBelow& Texts, int PlanesHeight, std::uint32_t FormulaColor);

private:
    enum class TAnchor { Start, Middle, End };
    void Text(double X, double Y, const QString& Text, TAnchor Anchor = TAnchor::Start);
    void Formula(const TFormula& F, std::uint32_t Color);

    QPainter& P;
};

} // namespace affine
