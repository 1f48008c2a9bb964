#include "forms/ReplayWait.h"

#include <QPointer>
#include <QTimer>

#include <chrono>

namespace affine {

namespace {

void WaitUntil(QPointer<QObject> context, std::chrono::steady_clock::time_point deadline, std::function<void()> next)
{
    using namespace std::chrono;
    if (!context)
        return;
    const auto left = deadline - steady_clock::now();
    if (left <= 0ns) {
        next();
        return;
    }
    // A timer may fire a little early: it then waits again for what is left.
    QTimer::singleShot(ceil<milliseconds>(left), Qt::PreciseTimer, context.data(),
                       [context, deadline, next = std::move(next)] { WaitUntil(context, deadline, next); });
}

} // namespace

void AfterMsShowingFrames(QObject* Context, int Ms, std::function<void()> Next)
{
    WaitUntil(Context, std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, Ms)), std::move(Next));
}

} // namespace affine
