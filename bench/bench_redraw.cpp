// How long the right plane takes to redraw with the figure store full, against
// QPainter drawing the same segments (the cost the canvas was written to
// avoid), against a plain line loop over points mapped in advance (the floor:
// what any code must spend to set these pixels), and against the canvas's own
// polyline over the same points (the canvas's share of the redraw).
#include "bench/BenchFigure.h"
#include "bench/Interleaved.h"
#include "bench/MedianReporter.h"

#include "figure/DrawOrder.h"
#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace affine;

namespace {

constexpr int Repetitions = 9;

TAffineState& Full()
{
    static const std::unique_ptr<TAffineState> S = bench::FullStoreState();
    return *S;
}

// The composites in the order RedrawSaki draws them.
std::vector<const TTransMat*> DrawOrder(const TAffineState& S)
{
    std::vector<const TTransMat*> order;
    ForEachShownComposite(S, [&order](const TTransMat& inForce) { order.push_back(&inForce); });
    return order;
}

// The figure through each shown composite as the redraw maps and colours it.
std::vector<TPolyStep> MappedSteps(const TAffineState& S)
{
    std::vector<TPolyStep> steps;
    for (const TTransMat* M : DrawOrder(S)) {
        const TFigureMap mapped(S, *M);
        for (int i = 1; i <= S.PointCount; ++i)
            steps.push_back(mapped(i));
    }
    return steps;
}

std::int64_t Segments(const TAffineState& S)
{
    std::int64_t n = 0;
    for (int i = 1; i <= S.PointCount; ++i)
        n += S.Points[i].Kind != PenUp;
    return n * static_cast<std::int64_t>(DrawOrder(S).size());
}

void BM_RedrawSakiFullStore(benchmark::State& state)
{
    TAffineState& S = Full();
    for (auto _ : state) {
        RedrawSaki(S);
        benchmark::DoNotOptimize(S.ImageSaki.Canvas().Surface().constBits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Segments(S));
}

void BM_QPainterPerSegmentFullStore(benchmark::State& state)
{
    const TAffineState& S = Full();
    const auto order = DrawOrder(S);
    QImage image(SakiWidth, PlaneHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(image.rect(), Qt::white);
        for (const TTransMat* M : order) {
            QPoint at;
            for (int i = 1; i <= S.PointCount; ++i) {
                const TFigPoint& pt = S.Points[i];
                const auto [x, y] = MapPoint(*M, pt.X, pt.Y);
                const QPoint to(static_cast<int>(S.PixelX(x)), static_cast<int>(S.PixelY(y)));
                if (pt.Kind != PenUp) {
                    p.setPen(QPen(QColor::fromRgb(PenColor(M->Slot, pt.Kind)), 2));
                    p.drawLine(at, to);
                }
                at = to;
            }
        }
        p.end();
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Segments(S));
}

// The canvas alone: its polyline over the same points, mapped beforehand.
void BM_CanvasPolylineFullStore(benchmark::State& state)
{
    const TAffineState& S = Full();
    const std::vector<TPolyStep> steps = MappedSteps(S);
    TCanvas c;
    c.CreateSurface(SakiWidth, PlaneHeight);
    c.Pen.Width = 2;
    for (auto _ : state) {
        c.Polyline(steps.data(), steps.size());
        benchmark::DoNotOptimize(c.Surface().constBits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Segments(S));
}

// The floor for the redraw: the same segments, 2 pixels wide and without the
// end pixel, from points mapped and coloured beforehand, drawn by a loop that
// is written for this case and speed alone (copy mode, width 2, a fast path
// for segments that stay on the surface, a pixel test for the others).
struct TPlainPoint {
    std::int32_t X, Y;
    QRgb Ink; // 0 for a pen-up
};

std::vector<TPlainPoint> PlainPoints(const TAffineState& S)
{
    std::vector<TPlainPoint> points;
    for (const TPolyStep& step : MappedSteps(S))
        points.push_back({static_cast<std::int32_t>(step.X), static_cast<std::int32_t>(step.Y),
                          step.PenUp ? 0u : 0xFF000000u | step.Color});
    return points;
}

// One segment on the surface, major axis along `along`, the pen's second
// pixel at `pen`; the minor step taken without a branch.
inline void PlainSegment(QRgb* q, int major, int minor, std::ptrdiff_t along, std::ptrdiff_t side, std::ptrdiff_t pen,
                         QRgb ink)
{
    const int twoMajor = 2 * major, twoMinor = 2 * minor;
    int rest = major;
    for (int i = 0; i < major; ++i) {
        q[0] = ink;
        q[pen] = ink;
        rest += twoMinor;
        const bool carry = rest >= twoMajor;
        rest -= carry ? twoMajor : 0;
        q += along + (carry ? side : 0);
    }
}

void PlainLines(const std::vector<TPlainPoint>& points, QRgb* bits, int stride, int w, int h)
{
    int x = 0, y = 0;
    bool inside0 = false;
    for (const TPlainPoint& p : points) {
        const int x0 = x, y0 = y;
        x = p.X;
        y = p.Y;
        // Both pen pixels on the surface: 1 <= x < w, 1 <= y < h.
        const bool inside1 = unsigned(x - 1) < unsigned(w - 1) && unsigned(y - 1) < unsigned(h - 1);
        const bool inside = inside0 && inside1;
        inside0 = inside1;
        if (p.Ink == 0)
            continue;
        const int dx = x - x0, dy = y - y0;
        const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
        const std::ptrdiff_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -stride : stride;
        if (inside) {
            QRgb* q = bits + y0 * stride + x0;
            if (adx >= ady)
                PlainSegment(q, adx, ady, sx, sy, -stride, p.Ink);
            else
                PlainSegment(q, ady, adx, sy, sx, -1, p.Ink);
            continue;
        }
        // Partly or wholly off the surface: every pixel tested.
        const bool xMajor = adx >= ady;
        const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
        const int ax = xMajor ? int(sx) : 0, ay = xMajor ? 0 : (dy < 0 ? -1 : 1);
        const int mx = xMajor ? 0 : int(sx), my = xMajor ? (dy < 0 ? -1 : 1) : 0;
        const int px = xMajor ? 0 : -1, py = xMajor ? -1 : 0;
        int cx = x0, cy = y0, rest = major;
        for (int i = 0; i < major; ++i) {
            if (cx >= 0 && cy >= 0 && cx < w && cy < h)
                bits[cy * stride + cx] = p.Ink;
            if (cx + px >= 0 && cy + py >= 0 && cx + px < w && cy + py < h)
                bits[(cy + py) * stride + cx + px] = p.Ink;
            cx += ax;
            cy += ay;
            rest += 2 * minor;
            if (rest >= 2 * major) {
                rest -= 2 * major;
                cx += mx;
                cy += my;
            }
        }
    }
}

void BM_LineLoopFullStore(benchmark::State& state)
{
    const std::vector<TPlainPoint> points = PlainPoints(Full());
    QImage image(SakiWidth, PlaneHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    const int stride = static_cast<int>(image.bytesPerLine() / sizeof(QRgb));
    for (auto _ : state) {
        PlainLines(points, bits, stride, image.width(), image.height());
        benchmark::DoNotOptimize(bits);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Segments(Full()));
}

BENCHMARK(BM_RedrawSakiFullStore)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_QPainterPerSegmentFullStore)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CanvasPolylineFullStore)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(Repetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LineLoopFullStore)->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);

// The console table as usual, plus the two ratios of the medians at the end.
class TRatioReporter : public TMedianReporter {
public:
    using TMedianReporter::TMedianReporter;

    void PrintRatios() const
    {
        const auto redraw = Medians.find("BM_RedrawSakiFullStore");
        const auto painter = Medians.find("BM_QPainterPerSegmentFullStore");
        const auto canvas = Medians.find("BM_CanvasPolylineFullStore");
        const auto floor = Medians.find("BM_LineLoopFullStore");
        if (redraw == Medians.end() || painter == Medians.end() || canvas == Medians.end() || floor == Medians.end())
            return;
        std::printf("\nMedians of %d repetitions (wall / CPU, microseconds):\n", Repetitions);
        for (const auto& [name, t] : Medians)
            std::printf("  %-34s %10.1f  %10.1f\n", name.c_str(), t.GetAdjustedRealTime(), t.GetAdjustedCPUTime());
        const auto ratio = [](const auto& a, const auto& b, bool cpu) {
            return cpu ? a->second.GetAdjustedCPUTime() / b->second.GetAdjustedCPUTime()
                       : a->second.GetAdjustedRealTime() / b->second.GetAdjustedRealTime();
        };
        std::printf("  RedrawSaki / QPainter reference   %10.3f  %10.3f   (target <= 0.07)\n",
                    ratio(redraw, painter, false), ratio(redraw, painter, true));
        std::printf("  RedrawSaki / line-loop floor      %10.3f  %10.3f   (target <= 1.5)\n",
                    ratio(redraw, floor, false), ratio(redraw, floor, true));
        std::printf("  RedrawSaki / canvas polyline      %10.3f  %10.3f\n", ratio(redraw, canvas, false),
                    ratio(redraw, canvas, true));
        std::fflush(stdout);
    }
};

} // namespace

// The floor is only fair if it draws what the canvas draws: the same pixels
// for the same points, on a white surface.
bool LineLoopMatchesCanvas()
{
    const TAffineState& S = Full();
    TCanvas c;
    c.CreateSurface(SakiWidth, PlaneHeight);
    c.Pen.Width = 2;
    const std::vector<TPlainPoint> points = PlainPoints(S);
    for (const TPlainPoint& p : points) {
        if (p.Ink == 0) {
            c.MoveTo(p.X, p.Y);
        } else {
            c.Pen.Color = p.Ink & 0xFFFFFFu;
            c.LineTo(p.X, p.Y);
        }
    }
    QImage image(SakiWidth, PlaneHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFFu);
    PlainLines(points, reinterpret_cast<QRgb*>(image.bits()), static_cast<int>(image.bytesPerLine() / 4), image.width(),
               image.height());
    return image == c.Surface();
}

int main(int argc, char** argv)
{
    // QPainter on a QImage needs no display; the offscreen platform keeps it that way.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);

    if (!InitializeInterleaved(argc, argv))
        return 1;
    TRatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                  : benchmark::ConsoleReporter::OO_None);
    if (!LineLoopMatchesCanvas()) {
        std::fprintf(stderr, "affinep_bench: the line-loop floor draws other pixels than the canvas\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
