// How long the right plane takes to redraw with the figure store full, against
// QPainter drawing the same segments (the cost the canvas was written to
// avoid) and against the bare raster loop over points mapped in advance (what
// is left when the mapping and the store walk cost nothing).
#include "bench/BenchFigure.h"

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
#include <cstring>
#include <cstdlib>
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

// The composites in the order RedrawSaki draws them: the other one first.
std::vector<const TTransMat*> DrawOrder(const TAffineState& S)
{
    std::vector<const TTransMat*> order;
    const int other = 3 - S.Current;
    if (S.Composites[other].Shown)
        order.push_back(&InForce(S.Composites[other]));
    if (S.Composites[S.Current].Shown)
        order.push_back(&InForce(S.Composites[S.Current]));
    return order;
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
        benchmark::DoNotOptimize(S.ImageSaki.Shown().Surface().constBits());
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

struct TMapped {
    bool Up;
    std::uint32_t Color;
    std::int64_t X, Y;
};

void BM_RasterLoopFullStore(benchmark::State& state)
{
    const TAffineState& S = Full();
    std::vector<TMapped> mapped;
    for (const TTransMat* M : DrawOrder(S))
        for (int i = 1; i <= S.PointCount; ++i) {
            const TFigPoint& pt = S.Points[i];
            const auto [x, y] = MapPoint(*M, pt.X, pt.Y);
            mapped.push_back({pt.Kind == PenUp, pt.Kind == PenUp ? 0u : PenColor(M->Slot, pt.Kind),
                              S.PixelX(x), S.PixelY(y)});
        }
    TCanvas c;
    c.CreateSurface(SakiWidth, PlaneHeight);
    c.Pen.Width = 2;
    for (auto _ : state) {
        for (const TMapped& m : mapped) {
            if (m.Up) {
                c.MoveTo(m.X, m.Y);
            } else {
                c.Pen.Color = m.Color;
                c.LineTo(m.X, m.Y);
            }
        }
        benchmark::DoNotOptimize(c.Surface().constBits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Segments(S));
}

BENCHMARK(BM_RedrawSakiFullStore)
    ->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_QPainterPerSegmentFullStore)
    ->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_RasterLoopFullStore)
    ->Unit(benchmark::kMicrosecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true);

// The console table as usual, plus the two ratios of the medians at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        benchmark::ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                Medians[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }

    void PrintRatios() const
    {
        const auto redraw = Medians.find("BM_RedrawSakiFullStore");
        const auto painter = Medians.find("BM_QPainterPerSegmentFullStore");
        const auto floor = Medians.find("BM_RasterLoopFullStore");
        if (redraw == Medians.end() || painter == Medians.end() || floor == Medians.end())
            return;
        std::printf("\nMedians of %d repetitions (wall / CPU, microseconds):\n", Repetitions);
        for (const auto& [name, t] : Medians)
            std::printf("  %-34s %10.1f  %10.1f\n", name.c_str(), t.first, t.second);
        const auto ratio = [](const auto& a, const auto& b, bool cpu) {
            return cpu ? a->second.second / b->second.second : a->second.first / b->second.first;
        };
        std::printf("  RedrawSaki / QPainter reference   %10.3f  %10.3f   (target <= 0.1)\n",
                    ratio(redraw, painter, false), ratio(redraw, painter, true));
        std::printf("  RedrawSaki / raster floor         %10.3f  %10.3f   (target <= 1.5)\n",
                    ratio(redraw, floor, false), ratio(redraw, floor, true));
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::pair<double, double>> Medians;
};

} // namespace

int main(int argc, char** argv)
{
    // QPainter on a QImage needs no display; the offscreen platform keeps it that way.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);

    // Repetitions of the three take turns in random order, so that a busy
    // moment of this shared machine does not land on one of them only.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(), [](const char* a) {
            return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
        }))
        args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    TRatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                  : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
