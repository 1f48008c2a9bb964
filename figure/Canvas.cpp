#include "figure/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace affine {

namespace {

// The pen covers these offsets across the line: 1 → {0}, 2 → {-1, 0}, 3 → {-1, 0, 1}.
int LowOffset(int width) { return -(std::max(width, 1) / 2); }
int HighOffset(int width) { return (std::max(width, 1) - 1) / 2; }

// Rounded division for the minor axis of a line: floor((2·i·minor + major) / (2·major)).
std::int64_t MinorStep(std::int64_t i, std::int64_t minor, std::int64_t major)
{
    const __int128 num = static_cast<__int128>(2) * i * minor + major;
    return static_cast<std::int64_t>(num / (static_cast<__int128>(2) * major));
}

// A line whose pen stays on the surface all along: no clipping, the pixel
// pointer stepped directly, the pen's pixels across the line unrolled for
// widths 1 to 3 (Width 0: any width, from lo to hi). The same pixels as the
// general path below.
template <int Width, bool NotXor>
void LineInside(QRgb* bits, qsizetype stride, int x0, int y0, int x1, int y1, int lo, int hi, std::uint32_t color)
{
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = std::abs(dx), ady = std::abs(dy);
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const qsizetype stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -stride : stride;
    const qsizetype alongMajor = xMajor ? stepX : stepY, alongMinor = xMajor ? stepY : stepX;
    const qsizetype across = xMajor ? stride : 1;
    const QRgb ink = 0xFF000000u | (color & 0xFFFFFFu);
    const auto put = [color, ink](QRgb& q) { q = NotXor ? 0xFF000000u | (~(color ^ q) & 0xFFFFFFu) : ink; };
    QRgb* p = bits + y0 * stride + x0;
    const int twoMajor = 2 * major, twoMinor = 2 * minor;
    int rest = major;
    for (int i = 0; i < major; ++i) {
        // Offsets across: 1 → {0}, 2 → {-1, 0}, 3 → {-1, 0, 1}.
        if constexpr (Width == 0) {
            for (int o = lo; o <= hi; ++o)
                put(p[o * across]);
        } else {
            if constexpr (Width >= 2)
                put(p[-across]);
            put(p[0]);
            if constexpr (Width == 3)
                put(p[across]);
        }
        p += alongMajor;
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            p += alongMinor;
        }
    }
}

} // namespace

void TCanvas::CreateSurface(int Width, int Height)
{
    Image = QImage(std::max(Width, 0), std::max(Height, 0), QImage::Format_RGB32);
    Image.fill(0xFFFFFFFFu);
    Created = true;
    HandedOut = true;
}

std::uint32_t TCanvas::Pixel(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= Image.width() || Y >= Image.height())
        return 0;
    return reinterpret_cast<const QRgb*>(Image.constScanLine(Y))[X] & 0xFFFFFFu;
}

void TCanvas::Begin()
{
    // Asking the image for its bits unshares it from any copy made since it
    // was handed out; between operations nobody else can have taken one.
    if (!HandedOut)
        return;
    Bits = reinterpret_cast<QRgb*>(Image.bits());
    Stride = Image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    W = Image.width();
    H = Image.height();
    HandedOut = false;
}

void TCanvas::Plot(std::int64_t X, std::int64_t Y, std::uint32_t color)
{
    if (X < 0 || Y < 0 || X >= W || Y >= H)
        return;
    QRgb* p = Bits + Y * Stride + X;
    *p = 0xFF000000u | ((Pen.Mode == pmNotXor ? ~(color ^ *p) : color) & 0xFFFFFFu);
}

void TCanvas::Span(std::int64_t Y, std::int64_t X0, std::int64_t X1, std::uint32_t color)
{
    if (Y < 0 || Y >= H)
        return;
    X0 = std::max<std::int64_t>(X0, 0);
    X1 = std::min<std::int64_t>(X1, W);
    if (X0 >= X1)
        return;
    QRgb* row = Bits + Y * Stride;
    if (Pen.Mode == pmNotXor) {
        for (std::int64_t x = X0; x < X1; ++x)
            row[x] = 0xFF000000u | (~(color ^ row[x]) & 0xFFFFFFu);
    } else {
        std::fill(row + X0, row + X1, 0xFF000000u | (color & 0xFFFFFFu));
    }
}

void TCanvas::MoveTo(std::int64_t X, std::int64_t Y)
{
    PosX = X;
    PosY = Y;
}

void TCanvas::LineTo(std::int64_t X, std::int64_t Y)
{
    const TPolyStep step{X, Y, Pen.Color, false};
    Polyline(&step, 1);
}

void TCanvas::Polyline(const TPolyStep* Steps, std::size_t Count)
{
    if (Created)
        Begin();
    const int lo = LowOffset(Pen.Width), hi = HighOffset(Pen.Width);
    const bool notXor = Pen.Mode == pmNotXor;
    switch (hi - lo + 1) {
    case 1: return notXor ? PolylineOf<1, true>(Steps, Count) : PolylineOf<1, false>(Steps, Count);
    case 2: return notXor ? PolylineOf<2, true>(Steps, Count) : PolylineOf<2, false>(Steps, Count);
    case 3: return notXor ? PolylineOf<3, true>(Steps, Count) : PolylineOf<3, false>(Steps, Count);
    default: return notXor ? PolylineOf<0, true>(Steps, Count) : PolylineOf<0, false>(Steps, Count);
    }
}

template <int Width, bool NotXor>
void TCanvas::PolylineOf(const TPolyStep* steps, std::size_t count)
{
    const int lo = LowOffset(Pen.Width), hi = HighOffset(Pen.Width);
    // From these positions the pen stays on the surface (none before it exists).
    const std::int64_t minXY = -lo, maxX = std::int64_t(W) - 1 - hi, maxY = std::int64_t(H) - 1 - hi;
    const auto inside = [&](std::int64_t x, std::int64_t y) {
        return x >= minXY && y >= minXY && x <= maxX && y <= maxY;
    };
    std::int64_t x0 = PosX, y0 = PosY;
    bool inside0 = inside(x0, y0);
    for (std::size_t k = 0; k < count; ++k) {
        const TPolyStep& s = steps[k];
        const bool inside1 = inside(s.X, s.Y);
        if (!s.PenUp) {
            Pen.Color = s.Color;
            if (inside0 && inside1)
                LineInside<Width, NotXor>(Bits, Stride, static_cast<int>(x0), static_cast<int>(y0),
                                          static_cast<int>(s.X), static_cast<int>(s.Y), lo, hi, s.Color);
            else
                LineClipped(x0, y0, s.X, s.Y);
        }
        x0 = s.X;
        y0 = s.Y;
        inside0 = inside1;
    }
    PosX = x0;
    PosY = y0;
}

// A line that may leave the surface: only the steps on it are visited.
void TCanvas::LineClipped(std::int64_t x0, std::int64_t y0, std::int64_t X, std::int64_t Y)
{
    if (!Created || (x0 == X && y0 == Y))
        return;
    const int lo = LowOffset(Pen.Width), hi = HighOffset(Pen.Width);
    const std::int64_t dx = X - x0, dy = Y - y0;
    const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = adx >= ady;
    const std::int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const std::int64_t start = xMajor ? x0 : y0;
    const int dir = xMajor ? sx : sy;
    const std::int64_t limit = xMajor ? W : H;

    // Steps 0 .. major-1 (the end pixel is left out); only those whose major
    // coordinate lies on the surface are visited.
    std::int64_t first = 0, last = major - 1;
    if (dir > 0) {
        first = std::max<std::int64_t>(first, -start);
        last = std::min<std::int64_t>(last, limit - 1 - start);
    } else {
        first = std::max<std::int64_t>(first, start - (limit - 1));
        last = std::min<std::int64_t>(last, start);
    }
    if (first > last)
        return;
    // The minor offset at step i is floor((2·i·minor + major) / (2·major)):
    // found once for the first visible step, then carried as a remainder.
    const std::uint32_t color = Pen.Color;
    // 128 bits: the canvas takes any 64-bit position, so 2·major may not fit.
    const __int128 twoMajor = static_cast<__int128>(2) * major, twoMinor = static_cast<__int128>(2) * minor;
    std::int64_t m = MinorStep(first, minor, major);
    __int128 rest = static_cast<__int128>(2) * first * minor + major - static_cast<__int128>(m) * twoMajor;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t a = start + dir * i;
        if (xMajor) {
            const std::int64_t y = y0 + sy * m;
            for (int o = lo; o <= hi; ++o)
                Plot(a, y + o, color);
        } else {
            const std::int64_t x = x0 + sx * m;
            Span(a, x + lo, x + hi + 1, color);
        }
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            ++m;
        }
    }
}

void TCanvas::Rectangle(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2)
{
    if (!Created)
        return;
    Begin();
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    const std::int64_t w = std::max(Pen.Width, 1);
    const std::int64_t top = std::max<std::int64_t>(Y1, 0);
    const std::int64_t bottom = std::min<std::int64_t>(Y2, H);
    for (std::int64_t y = top; y < bottom; ++y) {
        if (y < Y1 + w || y >= Y2 - w) {
            Span(y, X1, X2, Pen.Color);
        } else {
            Span(y, X1, std::min(X1 + w, X2), Pen.Color);
            Span(y, X1 + w, X2 - w, Brush.Color);
            Span(y, std::max(X2 - w, X1 + w), X2, Pen.Color);
        }
    }
}

void TCanvas::Ellipse(std::int64_t X1, std::int64_t Y1, std::int64_t X2, std::int64_t Y2)
{
    if (!Created)
        return;
    Begin();
    if (X2 < X1)
        std::swap(X1, X2);
    if (Y2 < Y1)
        std::swap(Y1, Y2);
    if (X1 == X2 || Y1 == Y2)
        return;
    // The pixel (x, y) covers [x, x+1) × [y, y+1); it belongs to an ellipse
    // when its centre does. The pen band lies between the outer ellipse and
    // the one Pen.Width pixels inside it.
    const double cx = (X1 + X2) / 2.0, cy = (Y1 + Y2) / 2.0;
    const double a = (X2 - X1) / 2.0, b = (Y2 - Y1) / 2.0;
    const double w = std::max(Pen.Width, 1);
    const double ia = a - w, ib = b - w;

    // Half-open pixel range [x0, x1) of centres strictly inside |x + 0.5 - cx| < half.
    const auto range = [cx](double half, std::int64_t& x0, std::int64_t& x1) {
        x0 = static_cast<std::int64_t>(std::floor(cx - half - 0.5)) + 1;
        x1 = static_cast<std::int64_t>(std::ceil(cx + half - 0.5));
        if (x1 < x0)
            x1 = x0;
    };
    const std::int64_t top = std::max<std::int64_t>(Y1, 0);
    const std::int64_t bottom = std::min<std::int64_t>(Y2, H);
    for (std::int64_t y = top; y < bottom; ++y) {
        const double dy = y + 0.5 - cy;
        const double ty = 1.0 - (dy * dy) / (b * b);
        if (ty <= 0)
            continue;
        std::int64_t ox0, ox1;
        range(a * std::sqrt(ty), ox0, ox1);
        const double ity = (ia > 0 && ib > 0) ? 1.0 - (dy * dy) / (ib * ib) : 0.0;
        if (ity <= 0) {
            Span(y, ox0, ox1, Pen.Color);
            continue;
        }
        std::int64_t ix0, ix1;
        range(ia * std::sqrt(ity), ix0, ix1);
        ix0 = std::max(ix0, ox0);
        ix1 = std::min(ix1, ox1);
        if (ix0 >= ix1) {
            Span(y, ox0, ox1, Pen.Color);
            continue;
        }
        Span(y, ox0, ix0, Pen.Color);
        Span(y, ix0, ix1, Brush.Color);
        Span(y, ix1, ox1, Pen.Color);
    }
}

} // namespace affine
