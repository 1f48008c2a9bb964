// Runs one of the tools the end-to-end tests drive the window with (xdotool,
// ImageMagick, the AT-SPI reader) in Env, and gives what it printed on
// stdout, trimmed: nothing, with a warning, when it does not end within
// TimeoutMs. With Failures::Warn what a tool that fails says on stderr is
// passed on; polling tools fail on purpose and stay quiet by default.
#pragma once

#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

enum class TToolFailures { Quiet, Warn };

// How long a wait for a condition may take before the test gives up: long
// enough for a machine kept busy by other work, where a window takes seconds
// to come up. A wait ends as soon as its condition holds.
constexpr int Patience = 120000;

inline QString RunTool(const QProcessEnvironment& env, const QStringList& args, int timeoutMs,
                       TToolFailures failures = TToolFailures::Quiet)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(args.first(), args.mid(1));
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        qWarning() << "timed out:" << args;
        return {};
    }
    if (failures == TToolFailures::Warn && p.exitCode() != 0)
        qWarning().noquote() << args.join(u' ') << "said:" << QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Gives the window the X focus (there is no window manager) and says whether
// it has it. A window takes the focus only once it is mapped, and a dialog
// that has just closed leaves none: asked again until the X server says so.
inline bool FocusWindow(const QProcessEnvironment& env, const QString& window)
{
    return QTest::qWaitFor(
        [&] {
            RunTool(env, {QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), window},
                    Patience);
            return RunTool(env, {QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")}, Patience) == window;
        },
        Patience);
}
