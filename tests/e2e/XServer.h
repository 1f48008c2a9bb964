// What the tests that drive a program in an X server of their own share:
// the server, the focus and the end of a program.
#pragma once

#include "tests/e2e/RunTool.h"

#include <QProcess>
#include <QString>
#include <QTest>

// Starts Xvfb on the first free display; it names the display itself once it
// accepts connections (see tst_e2e). The display as ":N", empty if Xvfb ended.
inline QString StartXvfb(QProcess& xvfb)
{
    using namespace Qt::StringLiterals;
    xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-nolisten"_s, u"tcp"_s});
    if (!xvfb.waitForStarted())
        return {};
    QByteArray number;
    const bool said = QTest::qWaitFor(
        [&] { return (number += xvfb.readAllStandardOutput()).endsWith('\n') || xvfb.state() == QProcess::NotRunning; },
        20000);
    return said && number.endsWith('\n') ? u":"_s + QString::fromLatin1(number.trimmed()) : QString();
}

// The environment of a program and the tools on the display: the X platform
// chosen by the program itself, a runtime folder of the test's, and a UTF-8
// locale: xdotool finds a window by its WM_NAME, which Qt encodes and xdotool
// decodes in the locale's character set, so without one (a bare system sets
// no LANG) a Japanese title matches nothing.
inline QProcessEnvironment XEnvironment(const QString& display, const QString& runtime)
{
    using namespace Qt::StringLiterals;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"DISPLAY"_s, display);
    e.remove(u"QT_QPA_PLATFORM"_s);
    e.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    e.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    return e;
}

// Starts openbox on the display env names, as a desktop's window manager:
// it focuses a window mapped and gives the focus back when a dialog closes.
// True once it has claimed the screen.
inline bool StartWindowManager(QProcess& openbox, const QProcessEnvironment& env)
{
    using namespace Qt::StringLiterals;
    openbox.setProcessEnvironment(env);
    openbox.start(u"openbox"_s, {u"--sm-disable"_s});
    if (!openbox.waitForStarted())
        return false;
    return QTest::qWaitFor(
        [&] {
            return RunTool(env, {u"xprop"_s, u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s}, Patience)
                .contains(u"window id"_s);
        },
        Patience);
}

// Ends a program a test started: asked first, killed after five seconds.
inline void StopProgram(QProcess& program)
{
    if (program.state() == QProcess::NotRunning)
        return;
    program.terminate();
    if (!program.waitForFinished(5000))
        program.kill();
    program.waitForFinished();
}
