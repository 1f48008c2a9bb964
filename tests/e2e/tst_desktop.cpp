// The program as a teacher meets it on a desktop: in an X server of its own
// under a window manager (openbox), with this build's desktop entry and
// lesson type in a data folder of the test's. A lesson opened by `gio open`
// (what GNOME's and Xfce's file managers do on a double click), changed,
// written back with Ctrl+S, the program quit and started again, the lesson
// chosen from 最近開いた授業: the same window. And the work kept when the
// program is ended by SIGTERM, found again in 最近開いた授業.
#include "tests/e2e/XServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Caption = u"一次変換プラス平行移動"_s;

// A lesson with one step in each composite and a line.
const QByteArray LessonText = "affinep-lesson 1\ncurrent 1\ncolor 1\nkind 0\n"
                              "composite 1 shown 1 steps 1\nR 30\n"
                              "composite 2 shown 1 steps 1\nT 1 -0.5\n"
                              "points 2\n255 -60 -30\n1 80 50\nend\n";

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lessonFromTheFileManager();
    void workKeptOnSigterm();

private:
    QProcessEnvironment env() const;
    QString run(const QStringList& args, int timeoutMs = Patience) { return RunTool(env(), args, timeoutMs); }
    // The program's window once it is mapped (any program of ours, or the one of Pid).
    QString window(qint64 pid = 0);
    QString title(const QString& window) { return run({u"xdotool"_s, u"getwindowname"_s, window}); }
    bool waitTitle(const QString& window, const QString& expected);
    void key(const QString& window, const QString& keys);
    // The client area as the X server shows it.
    QImage client(const QString& window);
    bool sameAs(const QString& window, const QImage& before, const QString& name);
    // Keeps a screenshot of the whole screen where AFFINEP_E2E_SHOTS says.
    void keep(const QString& name);
    // The item of 最近開いた授業 by its mnemonic, through the menus' keys.
    void chooseRecent(const QString& window, const QString& mnemonic);
    // The program's windows on the screen: the main window and the menus open.
    int shownWindows(qint64 pid);
    bool waitGone(qint64 pid);

    QTemporaryDir Work;
    QString Display;
    QProcess Xvfb, Openbox;
};

QProcessEnvironment TestDesktop::env() const
{
    QProcessEnvironment e = XEnvironment(Display, Work.filePath(u"runtime"_s));
    e.insert(u"HOME"_s, Work.filePath(u"home"_s));
    e.insert(u"XDG_DATA_HOME"_s, Work.filePath(u"home/data"_s));
    e.insert(u"XDG_CONFIG_HOME"_s, Work.filePath(u"home/config"_s));
    e.insert(u"XDG_STATE_HOME"_s, Work.filePath(u"home/state"_s));
    e.insert(u"XDG_DATA_DIRS"_s, u"/usr/share"_s);
    e.remove(u"XDG_CURRENT_DESKTOP"_s);
    e.remove(u"WAYLAND_DISPLAY"_s);
    return e;
}

void TestDesktop::initTestCase()
{
    QVERIFY(Work.isValid());
    for (const QString& tool : {u"Xvfb"_s, u"openbox"_s, u"xdotool"_s, u"import"_s, u"gio"_s, u"update-mime-database"_s,
                                u"update-desktop-database"_s})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(tool + u" is missing (tools/install-deps installs it)"_s));
    QDir dir(Work.path());
    for (const QString& sub : {u"runtime"_s, u"home/data/applications"_s, u"home/data/mime/packages"_s,
                               u"home/config"_s, u"home/state"_s, u"lessons"_s})
        QVERIFY(dir.mkpath(sub));
    QFile::setPermissions(Work.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The package's entry and type, with this build's program in place of the installed one.
    QFile entry(QStringLiteral(AFFINEP_DESKTOP_FILE));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QByteArray text = entry.readAll();
    text.replace("\nExec=affinep ", "\nExec=" + QByteArray(AFFINEP_EXE) + ' ');
    text.replace("\nTryExec=affinep\n", "\nTryExec=" + QByteArray(AFFINEP_EXE) + '\n');
    QFile ours(Work.filePath(u"home/data/applications/org.example.affinep.desktop"_s));
    QVERIFY(ours.open(QIODevice::WriteOnly));
    ours.write(text);
    ours.close();
    QVERIFY(QFile::copy(QStringLiteral(AFFINEP_MIME_FILE), Work.filePath(u"home/data/mime/packages/affinep.xml"_s)));
    run({u"update-mime-database"_s, Work.filePath(u"home/data/mime"_s)});
    run({u"update-desktop-database"_s, Work.filePath(u"home/data/applications"_s)});
    QFile apps(Work.filePath(u"home/config/mimeapps.list"_s));
    QVERIFY(apps.open(QIODevice::WriteOnly));
    apps.write("[Default Applications]\napplication/x-affinep-lesson=org.example.affinep.desktop\n");
    apps.close();

    Display = StartXvfb(Xvfb);
    QVERIFY2(!Display.isEmpty(), "Xvfb did not start");
    QVERIFY2(StartWindowManager(Openbox, env()), "openbox did not start");
}

void TestDesktop::cleanupTestCase()
{
    for (QProcess* p : {&Openbox, &Xvfb})
        StopProgram(*p);
}

QString TestDesktop::window(qint64 pid)
{
    QStringList args = {u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s};
    if (pid)
        args << u"--pid"_s << QString::number(pid);
    return run(args << u"--name"_s << Caption).section(u'\n', 0, 0);
}

bool TestDesktop::waitTitle(const QString& window, const QString& expected)
{
    return QTest::qWaitFor([&] { return title(window) == expected; }, Patience);
}

void TestDesktop::key(const QString& window, const QString& keys)
{
    QVERIFY(QTest::qWaitFor(
        [&] {
            run({u"xdotool"_s, u"windowactivate"_s, u"--sync"_s, window});
            return run({u"xdotool"_s, u"getactivewindow"_s}) == window;
        },
        Patience));
    run({u"xdotool"_s, u"key"_s, keys});
}

QImage TestDesktop::client(const QString& window)
{
    const QString file = Work.filePath(u"client.png"_s);
    QFile::remove(file);
    run({u"import"_s, u"-window"_s, window, file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Compares the window with what it showed before, keeping both where
// AFFINEP_E2E_SHOTS says when they differ.
bool TestDesktop::sameAs(const QString& window, const QImage& before, const QString& name)
{
    // The left plane's frame is drawn at the size its control has when a
    // lesson is opened (at start-up, before the window manager has
    // maximised the window, it is the designed one), as ever: left out.
    // The menu bar, the right plane and the panel below are compared.
    const auto withoutLeftPlane = [](QImage image) {
        constexpr int panelHeight = 143, motoWidth = 400;
        for (int y = 0; y < image.height() - panelHeight; ++y)
            for (int x = 0; x < motoWidth; ++x)
                image.setPixel(x, y, 0);
        return image;
    };
    QImage after;
    const bool same =
        QTest::qWaitFor([&] { return withoutLeftPlane(after = client(window)) == withoutLeftPlane(before); }, 20000);
    if (const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS"); !same && !shots.isEmpty()) {
        before.save(shots + u'/' + name + u"-before.png"_s);
        after.save(shots + u'/' + name + u"-after.png"_s);
    }
    return same;
}

void TestDesktop::keep(const QString& name)
{
    if (const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS"); !shots.isEmpty())
        run({u"import"_s, u"-window"_s, u"root"_s, shots + u'/' + name});
}

int TestDesktop::shownWindows(qint64 pid)
{
    const QString found =
        run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid), u"."_s});
    return found.isEmpty() ? 0 : int(found.count(u'\n')) + 1;
}

void TestDesktop::chooseRecent(const QString& window, const QString& mnemonic)
{
    const qint64 pid = run({u"xdotool"_s, u"getwindowpid"_s, window}).toLongLong();
    // ファイル, then 最近開いた授業 by its letter, each menu waited for; the item by its number.
    key(window, u"alt+f"_s);
    QVERIFY2(QTest::qWaitFor([&] { return shownWindows(pid) >= 2; }, Patience), "ファイル did not open");
    run({u"xdotool"_s, u"key"_s, u"j"_s});
    QVERIFY2(QTest::qWaitFor([&] { return shownWindows(pid) >= 3; }, Patience), "最近開いた授業 did not open");
    keep(u"recent-menu-open-"_s + mnemonic + u".png"_s);
    run({u"xdotool"_s, u"key"_s, mnemonic});
}

bool TestDesktop::waitGone(qint64 pid)
{
    return QTest::qWaitFor([pid] { return !QFileInfo::exists(u"/proc/%1"_s.arg(pid)); }, Patience);
}

void TestDesktop::lessonFromTheFileManager()
{
    const QString path = Work.filePath(u"lessons/授業1.affinep"_s);
    QFile lesson(path);
    QVERIFY(lesson.open(QIODevice::WriteOnly));
    lesson.write(LessonText);
    lesson.close();

    // As a double click in GNOME's or Xfce's file manager: GLib picks the default application of the type.
    const QString mime = run({u"gio"_s, u"mime"_s, u"application/x-affinep-lesson"_s});
    QVERIFY2(
        mime.startsWith(u"Default application for “application/x-affinep-lesson”: org.example.affinep.desktop\n"_s),
        qPrintable(mime));
    run({u"gio"_s, u"open"_s, path});
    const QString w = window();
    QVERIFY2(!w.isEmpty(), "gio open started no window");
    const qint64 pid = run({u"xdotool"_s, u"getwindowpid"_s, w}).toLongLong();
    QVERIFY(waitTitle(w, u"授業1 — "_s + Caption));

    // A change marks the title; Ctrl+S writes the lesson back and clears the mark.
    key(w, u"alt+b"_s); // １つ戻す: composite 1 back to the identity
    QVERIFY(waitTitle(w, u"授業1* — "_s + Caption));
    keep(u"title-with-mark.png"_s);
    key(w, u"ctrl+s"_s);
    QVERIFY(waitTitle(w, u"授業1 — "_s + Caption));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY2(saved.readAll().contains("composite 1 shown 1 steps 0\n"), "the lesson was not written back");
    const QImage before = client(w);

    // 終了, then the program again with nothing on its command line.
    key(w, u"alt+x"_s);
    QVERIFY2(waitGone(pid), "the program did not end");
    QProcess again;
    again.setProcessEnvironment(env());
    again.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(again.waitForStarted());
    const auto stop = qScopeGuard([&again] { StopProgram(again); });
    const QString w2 = window(again.processId());
    QVERIFY(!w2.isEmpty());
    QCOMPARE(title(w2), Caption);
    chooseRecent(w2, u"1"_s);
    QVERIFY(waitTitle(w2, u"授業1 — "_s + Caption));
    keep(u"reopened.png"_s);
    QVERIFY2(sameAs(w2, before, u"reopened"_s), "the window shows another work");
}

void TestDesktop::workKeptOnSigterm()
{
    QProcess program;
    program.setProcessEnvironment(env());
    program.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(program.waitForStarted());
    const QString w = window(program.processId());
    QVERIFY(!w.isEmpty());
    key(w, u"alt+e"_s);
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s});
    QVERIFY(!dialog.isEmpty());
    key(dialog.section(u'\n', 0, 0), u"ctrl+a"_s);
    run({u"xdotool"_s, u"type"_s, u"3"_s});
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    QVERIFY(QTest::qWaitFor(
        [&] {
            return run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}).isEmpty();
        },
        Patience));
    QTest::qWait(0);
    const QImage before = client(w);

    program.terminate(); // SIGTERM
    QVERIFY(program.waitForFinished(Patience));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QFile kept(Work.filePath(u"home/state/affinep/last-work.affinep"_s));
    QVERIFY2(kept.open(QIODevice::ReadOnly), "no work was kept");
    QVERIFY(kept.readAll().contains("composite 1 shown 1 steps 1\nE 3\n"));

    QProcess again;
    again.setProcessEnvironment(env());
    again.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(again.waitForStarted());
    const auto stop = qScopeGuard([&again] { StopProgram(again); });
    const QString w2 = window(again.processId());
    QVERIFY(!w2.isEmpty());
    chooseRecent(w2, u"0"_s); // 前回終了時の作業
    QVERIFY2(sameAs(w2, before, u"kept"_s), "the window shows another work");
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
