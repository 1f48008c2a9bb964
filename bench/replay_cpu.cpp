// What a replay costs the machine: the processor time used while composite 1
// with 20 entries is replayed (21 frames, 200 ms apart), over the wall time
// the replay takes. The frames are drawn into the real surfaces and each one
// is composed into a window-sized buffer as the view's paint does, with the
// figure store full; the waits are the window's own (AfterMsShowingFrames,
// which serves the window system between frames), waited for here in a
// loop of the benchmark's own.
#include "bench/BenchFigure.h"

#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"
#include "forms/ReplayWait.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

using namespace affine;

namespace {

double CpuSeconds()
{
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

// Twenty entries that keep the scribble on the plane.
void TwentyEntries(TComposite& C)
{
    InitComposite(C, C.Stack[0].Slot);
    for (int k = 0; k < 4; ++k) {
        PushTransform(C, ModeRotate, 15, 0, 0, 0);
        PushTransform(C, ModeEnlarge, 0.97, 0, 0, 0);
        PushTransform(C, ModeTranslate, 0.05, -0.03, 0, 0);
        PushTransform(C, ModeSymmetric, 10, 0, 0, 0);
        PushTransform(C, ModeMatrix, 1, 0.05, -0.05, 1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const int replays = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    auto S = bench::FullStoreState();
    TwentyEntries(S->Composites[1]);
    const int frames = S->Composites[1].Top + 1;

    // A window's backing store is premultiplied ARGB; the view draws the surface into it.
    QImage window(784, 450, QImage::Format_ARGB32_Premultiplied);
    QObject context;
    S->FrameWait = [&context](int ms) {
        QEventLoop wait;
        AfterMsShowingFrames(&context, ms, [&wait] { wait.quit(); });
        wait.exec();
    };
    int painted = 0;
    S->RepaintNow = [&] {
        QPainter p(&window);
        p.drawImage(QPoint(MotoWidth, 0), S->ImageSaki.Canvas().Surface());
        ++painted;
    };

    std::vector<double> ratios;
    std::printf("Replay of composite 1 (Top = %d, %d frames, %d points), %d times:\n", S->Composites[1].Top, frames,
                S->PointCount, replays);
    for (int r = 0; r < replays; ++r) {
        painted = 0;
        const double cpu0 = CpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        ReplayComposite(*S, 1);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = CpuSeconds() - cpu0;
        ratios.push_back(cpu / wall);
        std::printf("  wall %7.3f s   CPU %6.3f s   CPU / wall %5.2f %%   (%d repaints)\n", wall, cpu, 100 * cpu / wall,
                    painted);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("  median CPU / wall: %.2f %%   (target <= 5 %%)\n", 100 * ratios[ratios.size() / 2]);
    return 0;
}
