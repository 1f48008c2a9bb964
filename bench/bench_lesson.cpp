// Opening and saving a full lesson (the figure store full, both composites at
// 255 steps) against one RedrawSaki of the same store, in one run: opening
// is read, check, rebuild and both planes drawn; saving the lesson alone and
// the PNG with its lesson inside. Also the memory a history of 200 clears of
// the full store keeps, within its bound.
#include "bench/BenchFigure.h"
#include "bench/Interleaved.h"
#include "bench/MedianReporter.h"

#include "figure/History.h"
#include "figure/LessonFile.h"
#include "figure/PlanePicture.h"
#include "figure/PlaneRenderer.h"
#include "figure/PngFile.h"
#include "figure/StartUpState.h"
#include "util/RunError.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

using namespace affine;

namespace {

constexpr int Repetitions = 9;

// The full store, each composite filled to 255 steps that keep the figure in sight.
TAffineState& Full()
{
    static const std::unique_ptr<TAffineState> S = [] {
        auto s = bench::FullStoreState();
        for (int n = 1; n <= 2; ++n)
            for (int i = s->Composites[n].Top; i < StackSize - 1; ++i) {
                // Isometries, tiny moves and shears: the figure stays near the plane.
                const double values[5][4] = {{1}, {7.0 + n}, {0.01, -0.01}, {3.0 + n}, {1, 0.001, -0.001, 1}};
                const double* v = values[i % 5];
                PushTransform(s->Composites[n], 1 + i % 5, v[0], v[1], v[2], v[3]);
            }
        RedrawSaki(*s);
        return s;
    }();
    return *S;
}

QTemporaryDir& Folder()
{
    static QTemporaryDir dir = [] {
        // AFFINEP_BENCH_FOLDER keeps the files saved, for a look at them.
        const QString kept = qEnvironmentVariable("AFFINEP_BENCH_FOLDER");
        QTemporaryDir d(kept.isEmpty() ? QDir::tempPath() + QStringLiteral("/affinep_bench_lesson-XXXXXX")
                                       : kept + QStringLiteral("/XXXXXX"));
        d.setAutoRemove(kept.isEmpty());
        return d;
    }();
    return dir;
}

QString Saved(const char* name)
{
    const QString path = Folder().filePath(QString::fromLatin1(name));
    if (!QFile::exists(path))
        SavePicture(Full(), TPictureLayout{}, path);
    return path;
}

void BM_RedrawSakiFullStore(benchmark::State& state)
{
    TAffineState& S = Full();
    for (auto _ : state) {
        RedrawSaki(S);
        benchmark::ClobberMemory();
    }
}

// What opening does in the window, less the read-outs: read and check the
// file, rebuild both composites, put the work in, draw both planes.
void Open(benchmark::State& state, const char* name)
{
    const QString path = Saved(name);
    static auto target = StartUpState();
    for (auto _ : state) {
        auto built = std::make_unique<TComposites>();
        const TLesson lesson = ReadLessonFile(path, *built);
        PutLesson(*target, lesson, *built);
        RedrawMoto(*target);
        RedrawSaki(*target);
        benchmark::ClobberMemory();
    }
}

void BM_OpenLessonFull(benchmark::State& state) { Open(state, "full.affinep"); }
void BM_OpenPngFull(benchmark::State& state) { Open(state, "full.png"); }
void BM_OpenSvgFull(benchmark::State& state) { Open(state, "full.svg"); }

// Files a pupil could hand round, refused as the window refuses them: how
// long the message takes to be known, against opening the full SVG.
void Refuse(benchmark::State& state, const char* name, const QByteArray& bytes)
{
    const QString path = Folder().filePath(QString::fromLatin1(name));
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            state.SkipWithError("the file could not be written");
    }
    for (auto _ : state) {
        auto built = std::make_unique<TComposites>();
        try {
            ReadLessonFile(path, *built);
            state.SkipWithError("opened as a lesson");
            break;
        } catch (const ELessonError&) {
        }
    }
    state.counters["bytes"] = double(bytes.size());
}

QByteArray SvgAround(const QByteArray& doctype, const QByteArray& inside)
{
    return "<?xml version=\"1.0\"?>\n" + doctype + "<svg xmlns=\"http://www.w3.org/2000/svg\">" + inside + "</svg>\n";
}
constexpr qsizetype NearSvgLimit = MaxSvgBytes - 4096;

void BM_RefuseEntityFlood(benchmark::State& state)
{
    Refuse(state, "flood.svg",
           SvgAround("<!DOCTYPE svg [<!ENTITY e \"" + QByteArray(4000, 'A') + "\">]>\n",
                     "<metadata><lesson xmlns=\"" + QByteArray(LessonSvgNamespace) + "\">" +
                         QByteArray("&e;").repeated(300000) + "</lesson></metadata>"));
}
void BM_RefuseSvgElements(benchmark::State& state)
{
    Refuse(state, "elements.svg", SvgAround({}, QByteArray("<g/>").repeated(NearSvgLimit / 4)));
}
void BM_RefuseSvgText(benchmark::State& state)
{
    Refuse(state, "text.svg", SvgAround({}, QByteArray(NearSvgLimit, 'a')));
}
void BM_RefuseHugeVersion(benchmark::State& state)
{
    Refuse(state, "version.affinep", "affinep-lesson " + QByteArray(1000000, '0') + "2\n");
}

void Save(benchmark::State& state, const char* name)
{
    const QString path = Folder().filePath(QString::fromLatin1(name));
    for (auto _ : state)
        SavePicture(Full(), TPictureLayout{}, path);
    state.counters["bytes"] = double(QFileInfo(path).size());
}

void BM_SaveLessonFull(benchmark::State& state) { Save(state, "saved.affinep"); }
void BM_SavePngFull(benchmark::State& state) { Save(state, "saved.png"); }

// The PNG's parts, to see where its time goes.
void BM_PngPixels(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScaledPixels(InPalette(PlanesImage(Full(), TPictureLayout{})), 2));
}
void BM_PngEncodeNoText(benchmark::State& state)
{
    const QImage image = ScaledPixels(InPalette(PlanesImage(Full(), TPictureLayout{})), 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(PngBytes(image, LessonChunkKey, {}));
}
void BM_PngLessonText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LessonText(Full()));
}
void BM_PngWithText(benchmark::State& state)
{
    const QImage image = ScaledPixels(InPalette(PlanesImage(Full(), TPictureLayout{})), 2);
    const QByteArray text = LessonText(Full());
    for (auto _ : state)
        benchmark::DoNotOptimize(PngBytes(image, LessonChunkKey, text));
}
void BM_PngAllButWrite(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PngBytes(ScaledPixels(InPalette(PlanesImage(Full(), TPictureLayout{})), 2),
                                          LessonChunkKey, LessonText(Full())));
}

#define AFFINEP_BENCH(f)                                                                                               \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(Repetitions)->ReportAggregatesOnly(true)
AFFINEP_BENCH(BM_RedrawSakiFullStore);
AFFINEP_BENCH(BM_OpenLessonFull);
AFFINEP_BENCH(BM_OpenPngFull);
AFFINEP_BENCH(BM_OpenSvgFull);
AFFINEP_BENCH(BM_RefuseEntityFlood);
AFFINEP_BENCH(BM_RefuseSvgElements);
AFFINEP_BENCH(BM_RefuseSvgText);
AFFINEP_BENCH(BM_RefuseHugeVersion);
AFFINEP_BENCH(BM_SaveLessonFull);
AFFINEP_BENCH(BM_SavePngFull);
AFFINEP_BENCH(BM_PngPixels);
AFFINEP_BENCH(BM_PngEncodeNoText);
AFFINEP_BENCH(BM_PngLessonText);
AFFINEP_BENCH(BM_PngWithText);
AFFINEP_BENCH(BM_PngAllButWrite);

class TRatioReporter : public TMedianReporter {
public:
    using TMedianReporter::TMedianReporter;

    void PrintRatios() const
    {
        const auto at = [this](const char* name) {
            const auto it = Medians.find(name);
            return it == Medians.end() ? 0.0 : it->second.GetAdjustedRealTime();
        };
        const double redraw = at("BM_RedrawSakiFullStore");
        if (redraw <= 0)
            return;
        std::printf("\nMedians of %d repetitions against one RedrawSaki (%.2f ms):\n", Repetitions, redraw);
        const auto line = [&](const char* name, const char* what, const char* target) {
            std::printf("  %-30s %8.2f ms  %6.2fx   %s\n", what, at(name), at(name) / redraw, target);
        };
        line("BM_OpenLessonFull", "open .affinep", "(target <= 5x)");
        line("BM_OpenPngFull", "open .png", "");
        line("BM_SaveLessonFull", "save .affinep", "(target <= 3x)");
        line("BM_SavePngFull", "save .png with its lesson", "(target <= 3x)");
        line("BM_OpenSvgFull", "open .svg", "");
        line("BM_RefuseEntityFlood", "refuse an entity flood, 0.9 MB", "");
        line("BM_RefuseSvgElements", "refuse 8 MiB of elements", "");
        line("BM_RefuseSvgText", "refuse 8 MiB of text, no lesson", "");
        line("BM_RefuseHugeVersion", "refuse a version of 1e6 digits", "");
        std::fflush(stdout);
    }
};

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// 200 clears of the full store, each dropping a figure of its own.
void HistoryMemory()
{
    auto S = StartUpState();
    const long before = ResidentKiB();
    {
        THistory history;
        for (int k = 0; k < 200; ++k) {
            for (int i = S->PointCount; i < MaxPoints; ++i)
                S->AddPoint(1, (i * 7 + k) % 400, i % 283);
            auto clear = std::make_unique<TClearChange>(*S);
            ClearFigure(*S);
            clear->Cleared(*S);
            history.Add(std::move(clear));
        }
        std::printf("\nHistory of 200 clears of the full store: %zu kept, %.1f MiB counted (bound %.0f MiB), "
                    "resident memory +%.1f MiB\n",
                    history.Count(), history.Bytes() / 1048576.0, THistory::Budget / 1048576.0,
                    (ResidentKiB() - before) / 1024.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    if (!InitializeInterleaved(argc, argv))
        return 1;
    TRatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                  : benchmark::ConsoleReporter::OO_None);
    std::printf("Full lesson: %d points, %d and %d steps; saved in %s\n", Full().PointCount, Full().Composites[1].Top,
                Full().Composites[2].Top, qPrintable(Folder().path()));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    HistoryMemory();
    benchmark::Shutdown();
    return 0;
}
