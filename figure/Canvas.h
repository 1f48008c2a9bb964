// The drawing surface of one image and its pen, brush and current position,
// over a QImage in Format_RGB32. It rasterizes itself, span by span:
//  - LineTo draws from the current position to the end without the end pixel,
//    whichever way the line runs, then makes the end current;
//  - Rectangle and Ellipse fill the box [X1, X2) × [Y1, Y2) (right and bottom
//    edges exclusive): a band Pen.Width pixels wide along the inside of the
//    outline takes the pen, the rest the brush;
//  - every operation changes each pixel it touches exactly once, for every pen
//    width, so an operation drawn twice in pmNotXor restores the surface.
// Coordinates are pixels, y downward; drawing outside the surface is clipped,
// and positions far outside it cost no more than positions inside.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace affine {

enum TPenMode { pmCopy, pmNotXor };

struct TPen {
    std::uint32_t Color = 0x000000; // 0xRRGGBB
    int Width = 1;                  // 1, 2 or 3 pixels
    TPenMode Mode = pmCopy;
};

struct TBrush {
    std::uint32_t Color = 0xFFFFFF;
};

// One step of a polyline: a move to (X, Y) with the pen up, or a line to it
// in Color.
struct TPolyStep {
    std::int64_t X, Y;
    std::uint32_t Color; // 0xRRGGBB
    bool PenUp;
};

class TCanvas {
public:
    TPen Pen;
    TBrush Brush;

    void MoveTo(std::int64_t X, std::int64_t Y);
    void LineTo(std::int64_t X, std::int64_t Y);
    // The steps as MoveTo and LineTo one after another, each line's colour
    // made the pen's before it is drawn; the pen's width and mode and the
    // surface are looked at once for all of them.
    void Polyline(const TPolyStep* Steps, std::size_t Count);
    void Rectangle(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2);
    void Ellipse(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2);

    std::int64_t PenX() const { return PosX; }
    std::int64_t PenY() const { return PosY; }

    // The surface exists from the first use of the canvas on.
    bool HasSurface() const { return Created; }
    void CreateSurface(int Width, int Height);
    // The image as drawn so far, for showing it. A copy taken of it is
    // unshared again by the next drawing operation, never written through.
    const QImage& Surface() const
    {
        HandedOut = true;
        return Image;
    }
    // 0xRRGGBB of one pixel; for tests and the view.
    std::uint32_t Pixel(int X, int Y) const;

private:
    template <int Width, bool NotXor>
    void PolylineOf(const TPolyStep* steps, std::size_t count);
    void LineClipped(std::int64_t X0, std::int64_t Y0, std::int64_t X1, std::int64_t Y1);
    void Begin();
    void Plot(std::int64_t X, std::int64_t Y, std::uint32_t color);
    void Span(std::int64_t Y, std::int64_t X0, std::int64_t X1, std::uint32_t color); // [X0, X1)

    QImage Image;
    bool Created = false;
    // The pixel buffer, held between operations until the image is handed out.
    mutable bool HandedOut = true;
    QRgb* Bits = nullptr;
    qsizetype Stride = 0; // in pixels
    int W = 0, H = 0;
    std::int64_t PosX = 0, PosY = 0;
};

// An image control: its current size as laid out, and the canvas whose
// surface is made, on first use, at the size the control has at that moment
// and never resized afterwards.
class TImage {
public:
    int Width = 0;
    int Height = 0;
    // The box the last DrawPlane framed: Width and Height at that moment.
    int FrameWidth = 0;
    int FrameHeight = 0;

    TCanvas& Canvas()
    {
        if (!Surface.HasSurface())
            Surface.CreateSurface(Width, Height);
        return Surface;
    }
    // The canvas as drawn so far, for showing it: a surface not made yet is
    // not made here.
    const TCanvas& Canvas() const { return Surface; }

private:
    TCanvas Surface;
};

} // namespace affine
