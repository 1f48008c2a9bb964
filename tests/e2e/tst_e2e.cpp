// End to end in a real X server: starts its own Xvfb and the program, drives
// it with xdotool as a user would (Alt+E, 2, Enter, a line dragged on the left
// plane), takes a screenshot and reads the right plane's pixels.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Silver = 0xFFC0C0C0;

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void enlargeThenDrawLine();
    void interleavedInput();
    void savePictureAndCopyToXClipboard();

private:
    QString window();
    QPoint leftPlane(const QString& window);
    QString run(const QStringList& args, int timeoutMs = 10000);
    QImage screenshot();
    QProcessEnvironment env() const;

    QTemporaryDir Work;
    QString Display;
    QProcess Xvfb;
    QProcess Program;
};

QProcessEnvironment TestEndToEnd::env() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(u"DISPLAY"_s, Display);
    e.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    e.insert(u"XDG_RUNTIME_DIR"_s, Work.path());
    // xdotool finds the window by its WM_NAME, which Qt encodes and xdotool
    // decodes in the locale's character set: without a UTF-8 locale (a bare
    // system sets no LANG) the Japanese title matches nothing.
    e.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
    return e;
}

QString TestEndToEnd::run(const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env());
    p.start(args.first(), args.mid(1));
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        qWarning() << "timed out:" << args;
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QImage TestEndToEnd::screenshot()
{
    const QString file = Work.filePath(u"shot.png"_s);
    QFile::remove(file);
    run({u"import"_s, u"-window"_s, u"root"_s, file});
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

void TestEndToEnd::initTestCase()
{
    QVERIFY(Work.isValid());
    for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s, u"import"_s})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool + u" is missing"_s));

    // A display number nobody uses.
    for (int n = 90; n < 200; ++n) {
        if (!QFile::exists(u"/tmp/.X%1-lock"_s.arg(n)) && !QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(n))) {
            Display = u":%1"_s.arg(n);
            break;
        }
    }
    QVERIFY(!Display.isEmpty());
    Xvfb.start(u"Xvfb"_s, {Display, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-nolisten"_s, u"tcp"_s});
    QVERIFY(Xvfb.waitForStarted());
    const QString socket = u"/tmp/.X11-unix/X"_s + Display.mid(1);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 10000);

    Program.setProcessEnvironment(env());
    Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Program.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(Program.waitForStarted());
}

void TestEndToEnd::cleanupTestCase()
{
    for (QProcess* p : {&Program, &Xvfb}) {
        if (p->state() != QProcess::NotRunning) {
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }
}

void TestEndToEnd::enlargeThenDrawLine()
{
    const QString window =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"一次変換プラス平行移動"_s}, 20000).section(u'\n', 0, 0);
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    // No window manager: give the window the focus before any key.
    run({u"xdotool"_s, u"windowfocus"_s, u"--sync"_s, window});
    run({u"xdotool"_s, u"key"_s, u"alt+e"_s});
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"変換要素入力"_s}, 10000).section(u'\n', 0, 0);
    QVERIFY2(!dialog.isEmpty(), "the dialog did not appear");
    run({u"xdotool"_s, u"windowfocus"_s, u"--sync"_s, dialog});
    run({u"xdotool"_s, u"type"_s, u"2"_s});
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    QTRY_VERIFY_WITH_TIMEOUT(
        run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}).isEmpty(), 10000);

    // Where the left plane is: the window's position, then the first row of
    // its silver frame below the menu bar.
    const QString geometry = run({u"xdotool"_s, u"getwindowgeometry"_s, u"--shell"_s, window});
    int wx = 0, wy = 0;
    for (const QString& line : geometry.split(u'\n')) {
        if (line.startsWith(u"X="_s))
            wx = line.mid(2).toInt();
        if (line.startsWith(u"Y="_s))
            wy = line.mid(2).toInt();
    }
    QImage shot = screenshot();
    QVERIFY(!shot.isNull());
    int top = -1;
    for (int y = wy; y < wy + 120 && y < shot.height(); ++y) {
        if (shot.pixel(wx + 200, y) == Silver) {
            top = y;
            break;
        }
    }
    QVERIFY2(top >= 0, "the left plane's frame was not found");
    const int left = wx;

    // Drag a line from plane (0, 30) to (30, 30), in pixels of the left image.
    const auto at = [&](int x, int y) { return QStringList{QString::number(left + x), QString::number(top + y)}; };
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + at(134, 111));
    run({u"xdotool"_s, u"mousedown"_s, u"1"_s});
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + at(150, 111));
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + at(164, 111));
    run({u"xdotool"_s, u"mouseup"_s, u"1"_s});

    // The right image starts where the left one (400 wide) ends. Through E(2):
    // the line runs from plane (0, 60) to (60, 60), the unit vector to (2, 0).
    // A slow machine may take a moment to put the redraw on the screen.
    const int right = left + 400;
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot()).pixel(right + 164, top + 81) == Red, 10000);
    QCOMPARE(shot.pixel(right + 224, top + 141), Red);
    QCOMPARE(shot.pixel(left + 150, top + 111), 0xFF00FF00u); // lime on the left plane
    QCOMPARE(shot.pixel(right + 164, top + 111), 0xFFFFFFFFu);
    QCOMPARE(Program.state(), QProcess::Running);
}

QString TestEndToEnd::window()
{
    return run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"一次変換プラス平行移動"_s}, 20000)
        .section(u'\n', 0, 0);
}

// The top-left pixel of the left plane on the screen: the window's left edge
// and the first row of the plane's silver frame below the menu bar.
QPoint TestEndToEnd::leftPlane(const QString& window)
{
    const QString geometry = run({u"xdotool"_s, u"getwindowgeometry"_s, u"--shell"_s, window});
    int wx = 0, wy = 0;
    for (const QString& line : geometry.split(u'\n')) {
        if (line.startsWith(u"X="_s))
            wx = line.mid(2).toInt();
        if (line.startsWith(u"Y="_s))
            wy = line.mid(2).toInt();
    }
    const QImage shot = screenshot();
    for (int y = wy; y < wy + 120 && y < shot.height(); ++y)
        if (shot.pixel(wx + 200, y) == Silver)
            return QPoint(wx, y);
    return QPoint(-1, -1);
}

// What a hurried user does on a real display, each in one xdotool call so
// the events arrive as close together as a user's do: a clear during a drag,
// a release taken by a dialog, two command keys at once, Ctrl+C with the
// focus in an expression box.
void TestEndToEnd::interleavedInput()
{
    const QString win = window();
    QVERIFY(!win.isEmpty());
    run({u"xdotool"_s, u"windowfocus"_s, u"--sync"_s, win});
    const QPoint plane = leftPlane(win);
    QVERIFY2(plane.x() >= 0, "the left plane's frame was not found");
    const auto at = [&](int x, int y) {
        return QStringList{QString::number(plane.x() + x), QString::number(plane.y() + y)};
    };
    const auto xdo = [&](const QStringList& args) { run(QStringList{u"xdotool"_s} + args); };
    const QRgb lime = 0xFF00FF00, white = 0xFFFFFFFF;
    const int right = plane.x() + 400;

    // Back to the identity, then Ctrl+C in the middle of a drag. The clear
    // draws the planes in the copying pen: frame, axes and basis as at start.
    xdo({u"key"_s, u"alt+i"_s});
    xdo(QStringList{u"mousemove"_s} + at(40, 40) + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s} + at(70, 60)
        + QStringList{u"key"_s, u"ctrl+c"_s, u"mousemove"_s} + at(90, 80) + QStringList{u"mouseup"_s, u"1"_s});
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot()).pixel(plane.x() + 164, plane.y() + 141) == lime, 10000);
    QCOMPARE(shot.pixel(plane.x() + 200, plane.y()), Silver);      // the frame
    QCOMPARE(shot.pixel(plane.x() + 100, plane.y() + 141), Silver); // the x axis
    QCOMPARE(shot.pixel(plane.x() + 55, plane.y() + 50), white);    // no line left of the cut stroke
    QCOMPARE(shot.pixel(right + 80, plane.y() + 70), white);         // and none on the right

    // A release taken by the dialog: the stroke ends when the dialog opens,
    // so the next drag draws its own line from its own press point.
    xdo(QStringList{u"mousemove"_s} + at(40, 200) + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s}
        + at(80, 200) + QStringList{u"key"_s, u"alt+e"_s});
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}, 10000)
            .section(u'\n', 0, 0);
    QVERIFY2(!dialog.isEmpty(), "the dialog did not appear");
    xdo({u"mouseup"_s, u"1"_s});
    xdo({u"windowfocus"_s, u"--sync"_s, dialog});
    xdo({u"key"_s, u"ctrl+a"_s, u"1"_s, u"Return"_s});
    QTRY_VERIFY_WITH_TIMEOUT(
        run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}).isEmpty(), 10000);
    xdo({u"windowfocus"_s, u"--sync"_s, win});
    xdo(QStringList{u"mousemove"_s} + at(200, 250) + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s}
        + at(230, 250) + QStringList{u"mousemove"_s} + at(260, 250) + QStringList{u"mouseup"_s, u"1"_s});
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot()).pixel(plane.x() + 230, plane.y() + 250) == lime, 10000);
    QCOMPARE(shot.pixel(plane.x() + 60, plane.y() + 200), lime);  // the first line, ended at the dialog
    QCOMPARE(shot.pixel(plane.x() + 150, plane.y() + 225), white); // no line from the first press point

    // Two command keys 20 ms apart: the dialog of the first applies its own
    // mode. E(2) takes the unit vector to 2; R(2) would leave it near 1.
    xdo({u"key"_s, u"alt+i"_s});
    xdo({u"key"_s, u"alt+e"_s, u"alt+r"_s});
    const QString second =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}, 10000)
            .section(u'\n', 0, 0);
    QVERIFY(!second.isEmpty());
    xdo({u"windowfocus"_s, u"--sync"_s, second});
    xdo({u"key"_s, u"ctrl+a"_s, u"2"_s, u"Return"_s});
    QTRY_VERIFY_WITH_TIMEOUT(screenshot().pixel(right + 224, plane.y() + 141) == Red, 10000);

    // Ctrl+C with the focus in the expression box of composite 1 clears.
    xdo({u"windowfocus"_s, u"--sync"_s, win});
    xdo(QStringList{u"mousemove"_s} + at(455, 299) + QStringList{u"click"_s, u"1"_s, u"key"_s, u"ctrl+c"_s});
    QTRY_VERIFY_WITH_TIMEOUT(screenshot().pixel(plane.x() + 230, plane.y() + 250) == white, 10000);
    QCOMPARE(Program.state(), QProcess::Running);
}

// A teacher's way: Ctrl+S, keep the default name, find the PNG in the
// Pictures folder; Ctrl+Shift+C, and another program reads the picture from
// the X clipboard. A second instance of its own, with a home of its own.
void TestEndToEnd::savePictureAndCopyToXClipboard()
{
    QVERIFY2(!QStandardPaths::findExecutable(u"xclip"_s).isEmpty(), "xclip is missing");
    const QString pictures = Work.filePath(u"home/Pictures"_s);
    QVERIFY(QDir().mkpath(pictures));
    QProcessEnvironment e = env();
    e.insert(u"HOME"_s, Work.filePath(u"home"_s));
    QProcess program;
    program.setProcessEnvironment(e);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&program] {
        program.terminate();
        if (!program.waitForFinished(3000))
            program.kill();
    });
    const QString window = run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                                QString::number(program.processId()), u"--name"_s, u"一次変換プラス平行移動"_s},
                               20000)
                               .section(u'\n', 0, 0);
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    // The other instance's window lies at the same place: the keys must go to this one.
    const auto focus = [this](const QString& w) {
        run({u"xdotool"_s, u"windowfocus"_s, u"--sync"_s, w});
        return run({u"xdotool"_s, u"getwindowfocus"_s}) == w;
    };

    QTRY_VERIFY_WITH_TIMEOUT(focus(window), 10000);
    run({u"xdotool"_s, u"key"_s, u"ctrl+s"_s});
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"図を保存"_s}, 10000).section(u'\n', 0, 0);
    QVERIFY2(!dialog.isEmpty(), "the file dialog did not appear");
    QTRY_VERIFY_WITH_TIMEOUT(focus(dialog), 10000);
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    const auto saved = [&pictures] {
        return QDir(pictures).entryInfoList({u"affinep-*.png"_s}, QDir::Files);
    };
    QTRY_VERIFY_WITH_TIMEOUT(saved().size() == 1 && QImage(saved()[0].filePath()).width() > 0, 10000);
    const QImage png = QImage(saved()[0].filePath()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), QSize(2 * (400 + 268), 2 * 283));
    QCOMPARE(png.pixel(2 * (400 + 164), 2 * 141), Red); // the basis through the identity

    // The dialog took the X focus with it.
    QTRY_VERIFY_WITH_TIMEOUT(focus(window), 10000);
    run({u"xdotool"_s, u"key"_s, u"ctrl+shift+c"_s});
    QImage copied;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QProcess xclip;
            xclip.setProcessEnvironment(env());
            xclip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s});
            if (!xclip.waitForFinished(5000))
                return false;
            copied = QImage::fromData(xclip.readAllStandardOutput(), "PNG");
            return !copied.isNull();
        }(),
        10000);
    QCOMPARE(copied.size(), QSize(400 + 268, 283));
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32).pixel(400 + 164, 141), Red);
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
