/*
 * Draws the two planes onto their images' canvases. DrawPlane paints the white, framed surface
 * with its axes, and every other routine starts from it. The left plane (ImageMoto) gets the basis
 * and the stored points. The right plane (ImageSaki) gets the whole figure, mapped by DrawFigure
 * through each shown composite's matrix. ClearFigure resets the figure before DrawBasis, so the
 * basis becomes the new figure's first points. The replays redraw the right plane once for each
 * stack entry.
 */
#include "figure/PlaneRenderer.h"

#include "figure/DrawOrder.h"
#include "figure/PenColors.h"

namespace affine {

void DrawPlane(TAffineState& S, TImage& Image)
{
    TCanvas& c = Image.Canvas();
    // The caller's pen colour is kept while the frame is drawn in silver and is restored at the
    // end, so the drawing tools keep their colour.
    const std::uint32_t remembered = c.Pen.Color;
    c.Pen.Color = Silver;
    c.Brush.Color = White;
    c.Pen.Width = FramePenWidth;
    c.Rectangle(0, 0, Image.Width, Image.Height);
    // These record the size the frame was drawn at; the SVG writer's Plane reads them to draw the
    // same frame.
    Image.FrameWidth = Image.Width;
    Image.FrameHeight = Image.Height;

    c.Pen.Width = AxisPenWidth;
    ForEachPlaneLine(S, [&c](const TPlaneLine& l) {
        c.MoveTo(l.X0, l.Y0);
        c.LineTo(l.X1, l.Y1);
    });
    c.Pen.Width = FigurePenWidth;
    c.Pen.Color = remembered;
}

void DrawBasis(TAffineState& S)
{
    TCanvas& c = S.ImageMoto.Canvas();
    const std::uint32_t remembered = c.Pen.Color;
    c.Pen.Color = PenColors[0][1];
    // The x unit vector runs from its tip to the origin, and the y vector runs from the origin
    // upward (minus, since y runs downward): one unbroken path, like the three points stored
    // below.
    c.MoveTo(S.OriginX + UnitPixels, S.OriginY);
    c.LineTo(S.OriginX, S.OriginY);
    c.Pen.Color = PenColors[0][2];
    c.LineTo(S.OriginX, S.OriginY - UnitPixels);
    c.Pen.Color = remembered;

    // A pen-up step at the x tip, then kinds 1 and 2, so RedrawMoto rebuilds these two strokes
    // from the figure.
    S.AddPoint(PenUp, S.OriginX + UnitPixels, S.OriginY);
    S.AddPoint(1, S.OriginX, S.OriginY);
    S.AddPoint(2, S.OriginX, S.OriginY - UnitPixels);
}

void DrawFigure(TAffineState& S, const TTransMat& M, int First, int Last)
{
    if (Last < First)
        return;
    TCanvas& c = S.ImageSaki.Canvas();
    // Mapped a batch at a time, drawn as one polyline. When a point cannot be
    // mapped, the points before it are drawn before the error goes on.
    constexpr int BatchSize = 256;
    TPolyStep batch[BatchSize];
    const TFigureMap map(S, M);
    // i advances in the inner loop, so the outer loop has no step of its own; 600 points make
    // polylines of 256, 256 and 88.
    for (int i = First; i <= Last;) {
        int n = 0;
        try {
            for (; i <= Last && n < BatchSize; ++i, ++n)
                batch[n] = map(i);
        } catch (...) {
            c.Polyline(batch, static_cast<std::size_t>(n));
            throw;
        }
        c.Polyline(batch, static_cast<std::size_t>(n));
    }
    S.RepaintNow();
}

void RedrawMoto(TAffineState& S)
{
    DrawPlane(S, S.ImageMoto);
    TCanvas& c = S.ImageMoto.Canvas();
    c.Pen.Mode = pmCopy;
    constexpr int BatchSize = 256;
    TPolyStep batch[BatchSize];
    for (int i = 1; i <= S.PointCount;) {
        int n = 0;
        for (; i <= S.PointCount && n < BatchSize; ++i, ++n) {
            const TFigPoint& p = S.Points[i];
            const bool up = p.Kind == PenUp;
            // A pen-up step moves without drawing and carries colour 0; every other step takes the
            // left plane's colour for its Kind.
            batch[n] = {S.PixelX(p.X), S.PixelY(p.Y), up ? 0 : PenColor(0, p.Kind), up};
        }
        c.Polyline(batch, static_cast<std::size_t>(n));
    }
    c.Pen.Color = PenColor(0, S.ColorIndex);
}

void RedrawSaki(TAffineState& S)
{
    DrawPlane(S, S.ImageSaki);
    ForEachShownComposite(S, [&S](const TTransMat& inForce) { DrawFigure(S, inForce, 1, S.PointCount); });
}

void ClearFigure(TAffineState& S)
{
    DrawPlane(S, S.ImageMoto);
    DrawPlane(S, S.ImageSaki);
    S.ResetFigure();
    DrawBasis(S);
    RedrawSaki(S);
}

void ReplayFrame(TAffineState& S, int n, int b)
{
    DrawPlane(S, S.ImageSaki);
    // A fresh plane with a single stack entry's matrix, so frames never pile up.
    DrawFigure(S, S.Composites[n].Stack[b], 1, S.PointCount);
}

void ReplayComposite(TAffineState& S, int n)
{
    const int t = S.Composites[n].Top;
    // Top is inclusive: with Top 2 there are three frames, the identity, entry 1 and entry 2.
    for (int b = 0; b <= t; ++b) {
        ReplayFrame(S, n, b);
        S.FrameWait(ReplayFrameMs);
    }
}

} // namespace affine
