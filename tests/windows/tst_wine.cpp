// The Windows zip end to end, under Wine, as a teacher meets it: unpacked into
// a fresh Wine prefix that sees none of this machine's fonts (as a Windows
// without the IPA fonts), the program started, E(2) pushed with the keys and
// a line dragged; the planes compared with what this build's Linux program
// shows for the same input in the same X server; the work saved with Ctrl+S
// and opened again from a file with a Japanese name. A Linux program, run by
// make test-windows (tests/windows/test-windows) with AFFINEP_WINDOWS_ZIP set.
// AFFINEP_E2E_SHOTS names a folder that keeps the screenshots, to look at.
#include "figure/DesignSizes.h"
#include "tests/e2e/RunTool.h"
#include "tests/e2e/XServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Silver = 0xFFC0C0C0;
const QString Title = u"一次変換プラス平行移動"_s;
const QString Wine = u"/usr/lib/wine/wine64"_s;

// Whether the inside of a plane as expected is found whole in the plane as
// shown. The frame around the plane is left out: its pixels lie one or two
// apart in the Wine and the Linux layouts, and Wine may leave a frame's edge
// unpainted after a redraw of the plane.
bool SameInside(const QImage& shown, const QImage& expected)
{
    constexpr int slack = 4;
    const QImage inside = expected.copy(slack, slack, expected.width() - 2 * slack, expected.height() - 2 * slack);
    for (int dy = 0; dy <= 2 * slack; ++dy)
        for (int dx = 0; dx <= 2 * slack; ++dx)
            if (shown.copy(dx, dy, inside.width(), inside.height()) == inside)
                return true;
    return false;
}

// Wine maps the Unix root to Z:.
QString WindowsPath(const QString& path) { return u"Z:"_s + QString(path).replace(u'/', u'\\'); }

} // namespace

class TestWine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsInItsOwnFonts();
    void enlargeThenDrawLineAsOnLinux();
    void savedAndOpenedFromAJapaneseName();
    void installedLessonOpensByItsType();

private:
    // What the screen shows of the work: the right plane. (The formula's
    // place depends on the window's size, maximised under Wine, designed on
    // Linux without a window manager.)
    struct TShown {
        QImage Right;
    };
    QProcessEnvironment env() const;
    QString run(const QStringList& args, int timeoutMs = 10000) { return RunTool(env(), args, timeoutMs); }
    QImage screenshot(const QString& keep = {});
    // Starts the program (the zip's under Wine, or this build's) with the
    // arguments; its window, empty if none came up.
    QString start(QProcess& program, bool windows, const QStringList& args = {});
    // Runs a command under Wine in a Wine desktop of its own (program and
    // arguments as Windows names them); the program's window, as start().
    QString startInDesktop(QProcess& program, const QStringList& command, bool native = false);
    bool focus(const QString& window) { return FocusWindow(env(), window); }
    QPoint leftPlane(const QString& window);
    // E(2) with the keys, then a line from plane (0, 30) to (30, 30).
    bool enlargeThenDraw(const QString& window);
    TShown shown(const QString& window, const QString& keep);

    QTemporaryDir Work;
    QString Display;
    QString Exe;
    QProcess Xvfb;
    QProcess Program;
    QString Window; // the program's under Wine
    QByteArray Said;
    TShown Drawn;
};

QProcessEnvironment TestWine::env() const
{
    QProcessEnvironment e = XEnvironment(Display, Work.path());
    e.remove(u"WAYLAND_DISPLAY"_s);
    e.insert(u"HOME"_s, Work.filePath(u"home"_s));
    e.insert(u"WINEPREFIX"_s, Work.filePath(u"prefix"_s));
    e.insert(u"WINELOADER"_s, Wine);
    e.insert(u"WINEDEBUG"_s, u"-all"_s);
    // Wine would offer to download its .NET and browser engines.
    e.insert(u"WINEDLLOVERRIDES"_s, u"mscoree,mshtml="_s);
    return e;
}

QImage TestWine::screenshot(const QString& keep)
{
    const QString file = Work.filePath(u"shot.png"_s);
    QFile::remove(file);
    run({u"import"_s, u"-window"_s, u"root"_s, file});
    QImage shot = QImage(file).convertToFormat(QImage::Format_RGB32);
    if (const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS"); !shots.isEmpty() && !keep.isEmpty())
        shot.save(shots + u'/' + keep);
    return shot;
}

void TestWine::initTestCase()
{
    QVERIFY(Work.isValid());
    const QString zip = QFileInfo(qEnvironmentVariable("AFFINEP_WINDOWS_ZIP")).absoluteFilePath();
    QVERIFY2(QFileInfo(zip).isFile(), "AFFINEP_WINDOWS_ZIP names no zip (run make test-windows)");
    for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s, u"import"_s, u"cmake"_s})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool + u" is missing"_s));
    QVERIFY2(QFileInfo(Wine).isExecutable(), "wine64 is missing (tools/install-deps windows)");
    QVERIFY(QDir(Work.path()).mkpath(u"home"_s));

    Display = StartXvfb(Xvfb);
    QVERIFY2(!Display.isEmpty(), "Xvfb did not start");

    // A fontconfig of its own with no fonts: Wine then sees only its own,
    // none of them Japanese, as a Windows without the IPA fonts.
    const QString fonts = Work.filePath(u"fonts.conf"_s);
    QFile conf(fonts);
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(u"<?xml version=\"1.0\"?>\n<fontconfig><dir>%1</dir><cachedir>%2</cachedir></fontconfig>\n"_s
                   .arg(Work.filePath(u"no-fonts"_s), Work.filePath(u"fc-cache"_s))
                   .toUtf8());
    conf.close();
    qputenv("FONTCONFIG_FILE", fonts.toUtf8());

    // A fresh prefix: a minute or so on a busy machine.
    QCOMPARE(RunTool(env(), {Wine, u"wineboot"_s, u"--init"_s}, 300000), QString());
    RunTool(env(), {u"/usr/lib/wine/wineserver"_s, u"-w"_s}, 300000);
    QVERIFY(QFileInfo(Work.filePath(u"prefix/system.reg"_s)).isFile());

    QProcess unpack;
    unpack.setWorkingDirectory(Work.path());
    unpack.start(u"cmake"_s, {u"-E"_s, u"tar"_s, u"xf"_s, zip});
    QVERIFY(unpack.waitForFinished(60000) && unpack.exitCode() == 0);
    Exe = Work.filePath(QFileInfo(zip).completeBaseName() + u"/affinep.exe"_s);
    QVERIFY2(QFileInfo(Exe).isFile(), qPrintable(Exe));
}

void TestWine::cleanupTestCase()
{
    StopProgram(Program);
    RunTool(env(), {u"/usr/lib/wine/wineserver"_s, u"-k"_s}, 20000);
    if (Xvfb.state() != QProcess::NotRunning) {
        Xvfb.terminate();
        Xvfb.waitForFinished(3000);
    }
}

QString TestWine::start(QProcess& program, bool windows, const QStringList& args)
{
    return windows ? startInDesktop(program, QStringList{Exe} + args)
                   : startInDesktop(program, QStringList{QStringLiteral(AFFINEP_EXE)} + args, true);
}

QString TestWine::startInDesktop(QProcess& program, const QStringList& command, bool native)
{
    const auto windowsNow = [this] {
        return run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^"_s + Title + u"$"_s})
            .split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList before = windowsNow();
    QProcessEnvironment e = env();
    if (native)
        e.remove(u"FONTCONFIG_FILE"_s); // this build's program sees Debian's fonts, as installed
    program.setProcessEnvironment(e);
    // A Wine desktop of its own: Xvfb has no window manager, and without one
    // Wine leaves parts of the window unpainted and cannot maximise it.
    if (native)
        program.start(command.first(), command.mid(1));
    else
        program.start(Wine, QStringList{u"explorer"_s, u"/desktop=affinep,1280x1000"_s} + command);
    if (!program.waitForStarted())
        return {};
    // Under Wine the X window belongs to Wine's process, not to the one
    // started: the new window is the one that was not there before.
    QString window;
    const auto found = [&] {
        for (const QString& w : windowsNow())
            if (!before.contains(w))
                window = w;
        return !window.isEmpty();
    };
    return QTest::qWaitFor([&] { return found() || program.state() == QProcess::NotRunning; }, 120000) ? window
                                                                                                       : QString();
}

// The top-left pixel of the left plane on the screen: the window's left edge
// and the first row of the plane's silver frame below the title and menu bars.
QPoint TestWine::leftPlane(const QString& window)
{
    int wx = 0, wy = 0;
    for (const QString& line : run({u"xdotool"_s, u"getwindowgeometry"_s, u"--shell"_s, window}).split(u'\n')) {
        if (line.startsWith(u"X="_s))
            wx = line.mid(2).toInt();
        if (line.startsWith(u"Y="_s))
            wy = line.mid(2).toInt();
    }
    // Maximised in Wine's desktop the frame lies beyond the screen's edge.
    wx = std::max(wx, 0);
    wy = std::max(wy, 0);
    const QImage shot = screenshot();
    for (int y = wy; y < wy + 120 && y < shot.height(); ++y)
        if (shot.pixel(wx + 200, y) == Silver)
            return QPoint(wx, y);
    return QPoint(-1, -1);
}

bool TestWine::enlargeThenDraw(const QString& window)
{
    if (!QTest::qWaitFor([&] { return focus(window); }, 10000))
        return false;
    run({u"xdotool"_s, u"key"_s, u"alt+e"_s});
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}, 20000)
            .section(u'\n', 0, 0);
    if (dialog.isEmpty() || !QTest::qWaitFor([&] { return focus(dialog); }, 10000))
        return false;
    run({u"xdotool"_s, u"type"_s, u"2"_s});
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    if (!QTest::qWaitFor(
            [&] {
                return run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}).isEmpty();
            },
            10000))
        return false;
    const QPoint plane = leftPlane(window);
    if (plane.y() < 0 || !QTest::qWaitFor([&] { return focus(window); }, 10000))
        return false;
    const auto moveTo = [&](int x, int y) {
        run({u"xdotool"_s, u"mousemove"_s, u"--sync"_s, QString::number(plane.x() + x),
             QString::number(plane.y() + y)});
    };
    moveTo(134, 111);
    run({u"xdotool"_s, u"mousedown"_s, u"1"_s});
    moveTo(150, 111);
    moveTo(164, 111);
    run({u"xdotool"_s, u"mouseup"_s, u"1"_s});
    // Through E(2) the line runs from plane (0, 60) to (60, 60).
    return QTest::qWaitFor([&] { return screenshot().pixel(plane.x() + MotoWidth + 164, plane.y() + 81) == Red; },
                           20000);
}

TestWine::TShown TestWine::shown(const QString& window, const QString& keep)
{
    const QPoint plane = leftPlane(window);
    const QImage shot = screenshot(keep);
    const TShown cut{shot.copy(QRect(plane.x() + MotoWidth, plane.y(), SakiWidth, PlaneHeight))};
    if (const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS"); !shots.isEmpty())
        cut.Right.save(shots + u"/right-"_s + keep);
    return cut;
}

// The window comes up with the faces the zip carries: without them this
// prefix has no Japanese font, and the program would say so.
void TestWine::startsInItsOwnFonts()
{
    Program.setProcessChannelMode(QProcess::SeparateChannels);
    Window = start(Program, true);
    QVERIFY2(!Window.isEmpty(), "the main window did not appear under Wine");
    QVERIFY(QTest::qWaitFor([&] { return leftPlane(Window).y() >= 0; }, 20000));
    screenshot(u"wine-started.png"_s);
    Said = Program.readAllStandardError();
    QVERIFY2(!Said.contains("日本語のフォントがありません"), Said.constData());
    QCOMPARE(Program.state(), QProcess::Running);
}

void TestWine::enlargeThenDrawLineAsOnLinux()
{
    const QString window = Window;
    QVERIFY2(!window.isEmpty(), "no window under Wine");
    QVERIFY2(enlargeThenDraw(window), "E(2) and the line did not reach the right plane under Wine");
    Drawn = shown(window, u"wine-drawn.png"_s);
    const QPoint plane = leftPlane(window);
    const QImage shot = screenshot();
    QCOMPARE(shot.pixel(plane.x() + MotoWidth + 224, plane.y() + 141), Red); // the unit vector, now (2, 0)
    QCOMPARE(shot.pixel(plane.x() + 150, plane.y() + 111), 0xFF00FF00u);     // lime on the left plane

    // The same input to this build's Linux program, in the same X server.
    QProcess native;
    const auto cleanup = qScopeGuard([&native] { StopProgram(native); });
    const QString other = start(native, false);
    QVERIFY2(!other.isEmpty(), "the Linux program's window did not appear");
    QVERIFY2(enlargeThenDraw(other), "E(2) and the line did not reach the right plane on Linux");
    const TShown onLinux = shown(other, u"linux-drawn.png"_s);
    QVERIFY2(SameInside(Drawn.Right, onLinux.Right), "the right plane under Wine is not the Linux program's");
}

// Ctrl+S with the name the program offers (a PNG that carries its lesson),
// the file given a Japanese name, and the program started on it.
void TestWine::savedAndOpenedFromAJapaneseName()
{
    const QString window = Window;
    QVERIFY(!window.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return focus(window); }, 10000));
    run({u"xdotool"_s, u"key"_s, u"ctrl+s"_s});
    const QString dialog =
        // Wine's own dialog lists the folders first: seconds on a busy machine.
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"図を保存"_s}, Patience)
            .section(u'\n', 0, 0);
    QVERIFY2(!dialog.isEmpty(), "the file dialog did not appear");
    QVERIFY(QTest::qWaitFor([&] { return focus(dialog); }, 10000));
    screenshot(u"wine-save-dialog.png"_s);
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    const QString pictures = Work.filePath(u"prefix/drive_c/users"_s);
    QFileInfo saved;
    QVERIFY2(
        QTest::qWaitFor(
            [&] {
                const QStringList found = [&] {
                    QStringList all;
                    for (const QFileInfo& user : QDir(pictures).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
                        for (const QFileInfo& f :
                             QDir(user.filePath() + u"/Pictures"_s).entryInfoList({u"affinep-*.png"_s}, QDir::Files))
                            all << f.filePath();
                    return all;
                }();
                if (found.size() == 1 && QImage(found[0]).width() > 0)
                    saved = QFileInfo(found[0]);
                return saved.exists();
            },
            20000),
        "no picture in the Pictures folder");
    QCOMPARE(QImage(saved.filePath()).size(), QSize(2 * (MotoWidth + SakiWidth), 2 * PlaneHeight));
    // Ends the program and its Wine desktop.
    RunTool(env(), {u"/usr/lib/wine/wineserver"_s, u"-k"_s}, 30000);
    StopProgram(Program);

    const QString japanese = Work.filePath(u"授業 1.png"_s);
    QVERIFY(QFile::copy(saved.filePath(), japanese));
    QProcess again;
    const auto cleanup = qScopeGuard([&again] { StopProgram(again); });
    const QString opened = start(again, true, {WindowsPath(japanese)});
    QVERIFY2(!opened.isEmpty(), "the main window did not appear under Wine");
    TShown after;
    QVERIFY(QTest::qWaitFor(
        [&] { return SameInside((after = shown(opened, u"wine-opened.png"_s)).Right, Drawn.Right); }, 20000));
}

// The installer, silent, into the same prefix: the lesson file type is
// registered, a lesson opened as Explorer's double click opens it (through
// its type, by start) shows what the Linux program shows of it, and the
// uninstaller takes the program and the type away again.
void TestWine::installedLessonOpensByItsType()
{
    const QString setup = qEnvironmentVariable("AFFINEP_WINDOWS_SETUP");
    if (setup.isEmpty())
        QSKIP("no installer was built (makensis is missing: tools/install-deps windows)");
    RunTool(env(), {u"/usr/lib/wine/wineserver"_s, u"-k"_s}, 30000);
    QCOMPARE(RunTool(env(), {Wine, QFileInfo(setup).absoluteFilePath(), u"/S"_s}, 120000), QString());
    const QString command =
        RunTool(env(), {Wine, u"reg"_s, u"query"_s, u"HKCR\\AffineP.Lesson\\shell\\open\\command"_s}, 30000);
    QVERIFY2(command.contains(u"\\affinep.exe\" \"%1\""_s), qPrintable(command));
    QVERIFY2(RunTool(env(), {Wine, u"reg"_s, u"query"_s, u"HKCR\\.affinep"_s}, 30000).contains(u"AffineP.Lesson"_s),
             "the extension is not the lesson's type");

    // A lesson of both composites, with a Japanese name.
    const QString lesson = Work.filePath(u"授業 2.affinep"_s);
    QFile file(lesson);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("affinep-lesson 1\ncurrent 1\ncolor 1\nkind 0\ncomposite 1 shown 1 steps 2\nR 30\nT 1 2\n"
               "composite 2 shown 1 steps 1\nA 1 0.5 -0.5 1\npoints 4\n255 60 0\n1 0 0\n2 0 60\n"
               "2 60 30\nend\n");
    file.close();

    // What the Linux program shows of it first, alone on the screen.
    TShown onLinux;
    {
        QProcess native;
        const auto cleanupNative = qScopeGuard([&native] { StopProgram(native); });
        const QString other = start(native, false, {lesson});
        QVERIFY2(!other.isEmpty(), "the Linux program's window did not appear");
        onLinux = shown(other, u"linux-lesson.png"_s);
    }
    QProcess byType;
    const auto cleanup = qScopeGuard([&byType] { StopProgram(byType); });
    const QString opened = startInDesktop(byType, {u"start"_s, u"/unix"_s, lesson});
    QVERIFY2(!opened.isEmpty(), "no window came up for the lesson opened by its type");
    TShown byDoubleClick;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return SameInside((byDoubleClick = shown(opened, u"wine-lesson-by-type.png"_s)).Right,
                                       onLinux.Right);
                 },
                 Patience),
             "the lesson opened by its type is not what the Linux program shows of it");
    RunTool(env(), {u"/usr/lib/wine/wineserver"_s, u"-k"_s}, 30000);
    StopProgram(byType);

    const QString folder = Work.filePath(u"prefix/drive_c/Program Files/AffineP"_s);
    QVERIFY(QFileInfo(folder + u"/affinep.exe"_s).isFile());
    RunTool(env(), {Wine, folder + u"/uninstall.exe"_s, u"/S"_s}, 120000);
    // The uninstaller runs on from a copy of itself; it is done when the folder is gone.
    QVERIFY2(QTest::qWaitFor([&] { return !QFileInfo::exists(folder); }, Patience),
             "the uninstaller left the program's folder");
    QVERIFY(!RunTool(env(), {Wine, u"reg"_s, u"query"_s, u"HKCR\\.affinep"_s}, 30000).contains(u"AffineP.Lesson"_s));
}

QTEST_GUILESS_MAIN(TestWine)

#include "tst_wine.moc"
