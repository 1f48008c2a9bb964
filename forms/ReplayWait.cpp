#include "forms/ReplayWait.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace affine {

void WaitMsShowingFrames(int Ms)
{
    using namespace std::chrono;
    if (Ms <= 0)
        return;
    const auto deadline = steady_clock::now() + milliseconds(Ms);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool due = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        due = true;
        loop.quit();
    });
    // A timer may fire a little early: wait again for what is left. A loop
    // that ends before its timer means the application is quitting.
    for (auto left = deadline - steady_clock::now(); left > 0ns; left = deadline - steady_clock::now()) {
        due = false;
        timer.start(ceil<milliseconds>(left));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (!due)
            return;
    }
}

} // namespace affine
