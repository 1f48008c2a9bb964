// End to end in a real X server: starts its own Xvfb and the program, drives
// it with xdotool as a user would (Alt+E, 2, Enter, a line dragged on the left
// plane), takes a screenshot and reads the right plane's pixels. Then the
// window as the desktop sees it: WM_CLASS, the icon, and the window at twice
// its size. The program runs as under XWayland (a Wayland session with an X
// display too), where it keeps to X11, and sees no installed icon.
#include "figure/DesignSizes.h"
#include "forms/DesignedRects.h"
#include "tests/ContrastPixels.h"
#include "tests/e2e/RunTool.h"
#include "tests/e2e/XServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include <sys/stat.h>

using namespace affine;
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
    void windowIdentity();
    void installedIconFirst();
    void scaled_data();
    void scaled();
    void savePictureAndCopyToXClipboard();
    void lessonSavedAndOpenedAgain();
    void undoAndRedoWithTheKeys();
    void readOutsOnTheScreen();
    void hostileFilesKeepTheWork();

private:
    // What the screen shows of the work: the left plane, the right plane,
    // and the formula panel with both strips (not the buttons beside it,
    // which show where the focus is).
    struct TShown {
        QImage Left, Right, Panel;
    };
    // A program of its own with its own home; its window, empty if none came up.
    QString startAt(QProcess& program, const QString& home, const QStringList& args);
    static void stop(QProcess& program);
    bool focus(const QString& window);
    bool dialogGone(const QString& title);
    // The key pressed in the window, and the dialog it opens (by its title) given the focus.
    bool openDialog(const QString& window, const QString& key, const QString& title);
    // Types the values into the parameter dialog the key opens, then 決定.
    bool transform(const QString& window, const QString& key, const QStringList& values);
    // 名前を付けて保存 (Ctrl+Shift+S), the name typed over the default one.
    bool saveAs(const QString& window, const QString& path);
    // A stroke with the left button through the points, in left-plane pixels.
    void drag(const QString& window, const QList<QPoint>& points);
    // AFFINEP_E2E_SHOTS names a folder that keeps the screenshots as keep, to look at.
    TShown shown(const QString& window, const QString& keep);

    QString window();
    QPoint leftPlane(const QString& window);
    QString run(const QStringList& args, int timeoutMs = Patience);
    QImage screenshot();
    QProcessEnvironment env() const;
    // Starts one more program with the extra arguments and environment; its window.
    QString startAnother(QProcess& p, const QStringList& args, const QStringList& env);
    QRect geometry(const QString& window);
    // The _NET_WM_ICON entries of a window by size.
    QMap<int, QImage> icons(const QString& window);

    QTemporaryDir Work;
    QString Display;
    QProcess Xvfb;
    QProcess Program;
};

QProcessEnvironment TestEndToEnd::env() const
{
    QProcessEnvironment e = XEnvironment(Display, Work.path());
    e.insert(u"WAYLAND_DISPLAY"_s, u"affinep-no-compositor"_s);
    e.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    e.insert(u"XDG_DATA_DIRS"_s, Work.filePath(u"no-data"_s));
    return e;
}

QString TestEndToEnd::run(const QStringList& args, int timeoutMs) { return RunTool(env(), args, timeoutMs); }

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
    for (const QString& tool : {u"Xvfb"_s, u"xdotool"_s, u"import"_s, u"xprop"_s})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool + u" is missing"_s));

    // Xvfb takes the first free display itself and writes its number to
    // stdout once it accepts connections. Guessing from the lock files in
    // /tmp fails where another X server listens behind a different /tmp (a
    // chroot or container on the same host, a service with a private /tmp).
    Xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s, u"-nolisten"_s, u"tcp"_s});
    QVERIFY(Xvfb.waitForStarted());
    QByteArray number;
    const auto ready = [&] {
        number += Xvfb.readAllStandardOutput();
        return number.endsWith('\n') || Xvfb.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ready(), Patience);
    QVERIFY2(number.endsWith('\n'),
             qPrintable(u"Xvfb ended: "_s + QString::fromLocal8Bit(Xvfb.readAllStandardError())));
    Display = u":"_s + QString::fromLatin1(number.trimmed());

    QVERIFY(QDir(Work.path()).mkpath(u"no-data"_s));
    Program.setProcessEnvironment(env());
    Program.start(QStringLiteral(AFFINEP_EXE), {});
    QVERIFY(Program.waitForStarted());
}

void TestEndToEnd::cleanupTestCase()
{
    // What the program said; it has nothing of its own to say here.
    const QByteArray err = Program.readAllStandardError();
    if (!err.isEmpty())
        qInfo("affinep said:\n%s", err.constData());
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
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"一次変換プラス平行移動"_s})
            .section(u'\n', 0, 0);
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    // No window manager: the window has the focus before any key, the dialog
    // before the number is typed, and it has gone before the stroke.
    QVERIFY2(transform(window, u"alt+e"_s, {u"2"_s}), "the enlarge dialog did not take 2 and close");

    const QPoint plane = leftPlane(window);
    QVERIFY2(plane.y() >= 0, "the left plane's frame was not found");
    const int left = plane.x(), top = plane.y();

    // Drag a line from plane (0, 30) to (30, 30), in pixels of the left image.
    const auto at = [&](int x, int y) { return QStringList{QString::number(left + x), QString::number(top + y)}; };
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + at(134, 111));
    run({u"xdotool"_s, u"mousedown"_s, u"1"_s});
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + at(150, 111));
    run(QStringList{u"xdotool"_s, u"mousemove"_s, u"--sync"_s} + at(164, 111));
    run({u"xdotool"_s, u"mouseup"_s, u"1"_s});

    // The right image starts where the left one (MotoWidth wide) ends. Through
    // E(2): the line runs from plane (0, 60) to (60, 60), the unit vector to
    // (2, 0). A slow machine may take a moment to put the redraw on the screen.
    const int right = left + MotoWidth;
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot()).pixel(right + 164, top + 81) == Red, Patience);
    QCOMPARE(shot.pixel(right + 224, top + 141), Red);
    QCOMPARE(shot.pixel(left + 150, top + 111), 0xFF00FF00u); // lime on the left plane
    QCOMPARE(shot.pixel(right + 164, top + 111), 0xFFFFFFFFu);
    QCOMPARE(Program.state(), QProcess::Running);
}

// The main window of the program started first; later tests start more.
QString TestEndToEnd::window()
{
    return run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--all"_s, u"--pid"_s, QString::number(Program.processId()),
                u"--name"_s, u"一次変換プラス平行移動"_s},
               20000)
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
    QVERIFY(focus(win));
    const QPoint plane = leftPlane(win);
    QVERIFY2(plane.x() >= 0, "the left plane's frame was not found");
    const auto at = [&](int x, int y) {
        return QStringList{QString::number(plane.x() + x), QString::number(plane.y() + y)};
    };
    const auto xdo = [&](const QStringList& args) { run(QStringList{u"xdotool"_s} + args); };
    const QRgb lime = 0xFF00FF00, white = 0xFFFFFFFF;
    const int right = plane.x() + MotoWidth;

    // Back to the identity, then Ctrl+C in the middle of a drag. The clear
    // draws the planes in the copying pen: frame, axes and basis as at start.
    xdo({u"key"_s, u"alt+i"_s});
    xdo(QStringList{u"mousemove"_s} + at(40, 40) + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s} + at(70, 60) +
        QStringList{u"key"_s, u"ctrl+c"_s, u"mousemove"_s} + at(90, 80) + QStringList{u"mouseup"_s, u"1"_s});
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot()).pixel(plane.x() + 164, plane.y() + 141) == lime, Patience);
    QCOMPARE(shot.pixel(plane.x() + 200, plane.y()), Silver);       // the frame
    QCOMPARE(shot.pixel(plane.x() + 100, plane.y() + 141), Silver); // the x axis
    QCOMPARE(shot.pixel(plane.x() + 55, plane.y() + 50), white);    // no line left of the cut stroke
    QCOMPARE(shot.pixel(right + 80, plane.y() + 70), white);        // and none on the right

    // A release taken by the dialog: the stroke ends when the dialog opens,
    // so the next drag draws its own line from its own press point.
    xdo(QStringList{u"mousemove"_s} + at(40, 200) + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s} + at(80, 200) +
        QStringList{u"key"_s, u"alt+e"_s});
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}, Patience)
            .section(u'\n', 0, 0);
    QVERIFY2(!dialog.isEmpty(), "the dialog did not appear");
    xdo({u"mouseup"_s, u"1"_s});
    QVERIFY(focus(dialog));
    xdo({u"key"_s, u"ctrl+a"_s, u"1"_s, u"Return"_s});
    QTRY_VERIFY_WITH_TIMEOUT(
        run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}).isEmpty(), Patience);
    QVERIFY(focus(win));
    xdo(QStringList{u"mousemove"_s} + at(200, 250) + QStringList{u"mousedown"_s, u"1"_s, u"mousemove"_s} +
        at(230, 250) + QStringList{u"mousemove"_s} + at(260, 250) + QStringList{u"mouseup"_s, u"1"_s});
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot()).pixel(plane.x() + 230, plane.y() + 250) == lime, Patience);
    QCOMPARE(shot.pixel(plane.x() + 60, plane.y() + 200), lime);   // the first line, ended at the dialog
    QCOMPARE(shot.pixel(plane.x() + 150, plane.y() + 225), white); // no line from the first press point

    // Two command keys 20 ms apart: the dialog of the first applies its own
    // mode. E(2) takes the unit vector to 2; R(2) would leave it near 1.
    xdo({u"key"_s, u"alt+i"_s});
    xdo({u"key"_s, u"alt+e"_s, u"alt+r"_s});
    const QString second =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, u"変換要素入力"_s}, Patience)
            .section(u'\n', 0, 0);
    QVERIFY(!second.isEmpty());
    QVERIFY(focus(second));
    xdo({u"key"_s, u"ctrl+a"_s, u"2"_s, u"Return"_s});
    QTRY_VERIFY_WITH_TIMEOUT(screenshot().pixel(right + 224, plane.y() + 141) == Red, Patience);

    // Ctrl+C with the focus in the expression box of composite 1 clears.
    QVERIFY(focus(win));
    xdo(QStringList{u"mousemove"_s} + at(455, 299) + QStringList{u"click"_s, u"1"_s, u"key"_s, u"ctrl+c"_s});
    QTRY_VERIFY_WITH_TIMEOUT(screenshot().pixel(plane.x() + 230, plane.y() + 250) == white, Patience);
    QCOMPARE(Program.state(), QProcess::Running);
}

QString TestEndToEnd::startAnother(QProcess& p, const QStringList& args, const QStringList& envChanges)
{
    QProcessEnvironment e = env();
    for (const QString& c : envChanges)
        e.insert(c.section(u'=', 0, 0), c.section(u'=', 1));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(AFFINEP_EXE), args);
    if (!p.waitForStarted())
        return {};
    return run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--all"_s, u"--pid"_s, QString::number(p.processId()),
                u"--name"_s, u"一次変換プラス平行移動"_s},
               20000)
        .section(u'\n', 0, 0);
}

QRect TestEndToEnd::geometry(const QString& window)
{
    QRect r;
    for (const QString& line : run({u"xdotool"_s, u"getwindowgeometry"_s, u"--shell"_s, window}).split(u'\n')) {
        const int v = line.section(u'=', 1).toInt();
        if (line.startsWith(u"X="_s))
            r.moveLeft(v);
        else if (line.startsWith(u"Y="_s))
            r.moveTop(v);
        else if (line.startsWith(u"WIDTH="_s))
            r.setWidth(v);
        else if (line.startsWith(u"HEIGHT="_s))
            r.setHeight(v);
    }
    return r;
}

QMap<int, QImage> TestEndToEnd::icons(const QString& window)
{
    // width, height, then width·height ARGB values, entry after entry.
    const QString text =
        run({u"xprop"_s, u"-id"_s, window, u"-f"_s, u"_NET_WM_ICON"_s, u"32c"_s, u"=$0+\n"_s, u"_NET_WM_ICON"_s});
    QList<quint32> values;
    for (const QString& v : text.section(u'=', 1).split(u',', Qt::SkipEmptyParts))
        values << v.trimmed().toUInt();
    QMap<int, QImage> out;
    for (qsizetype i = 0; i + 2 <= values.size();) {
        const int w = int(values[i]), h = int(values[i + 1]);
        i += 2;
        if (w <= 0 || h <= 0 || i + qsizetype(w) * h > values.size())
            break;
        QImage image(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, values[i++]);
        if (w == h)
            out.insert(w, image);
    }
    return out;
}

void TestEndToEnd::windowIdentity()
{
    const QString window = this->window();
    QVERIFY(!window.isEmpty());
    // WM_CLASS names the program, and its class is the desktop entry's StartupWMClass.
    const QString wmClass = run({u"xprop"_s, u"-id"_s, window, u"WM_CLASS"_s});
    const auto m = QRegularExpression(uR"re(WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)")re"_s).match(wmClass);
    QVERIFY2(m.hasMatch(), qPrintable(wmClass));
    QCOMPARE(m.captured(1), u"affinep"_s);
    QSettings entry(QStringLiteral(AFFINEP_DESKTOP_FILE), QSettings::IniFormat);
    QCOMPARE(entry.value(u"Desktop Entry/StartupWMClass"_s).toString(), m.captured(2));
    QCOMPARE(m.captured(2).toLower(), u"affinep"_s);

    // With no icon installed, the one built into the program, at 48 px too.
    const QMap<int, QImage> icon = icons(window);
    QVERIFY2(icon.contains(48), qPrintable(u"icon sizes: %1"_s.arg(icon.keys().size())));
    const QImage expected = QImage(QStringLiteral(AFFINEP_ICON_DIR "/48.png")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(expected.size(), QSize(48, 48));
    // Qt keeps a pixmap premultiplied: compared so, a nearly transparent
    // edge pixel may round one step apart and no more.
    const auto near = [](QRgb a, QRgb b) {
        a = qPremultiply(a);
        b = qPremultiply(b);
        return std::abs(qAlpha(a) - qAlpha(b)) <= 1 && std::abs(qRed(a) - qRed(b)) <= 1 &&
               std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1;
    };
    int opaque = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb want = expected.pixel(x, y), got = icon[48].pixel(x, y);
            QVERIFY2(near(got, want), qPrintable(u"icon pixel (%1, %2): %3, built in %4"_s.arg(x)
                                                     .arg(y)
                                                     .arg(got, 8, 16, QChar(u'0'))
                                                     .arg(want, 8, 16, QChar(u'0'))));
            opaque += qAlpha(want) == 255;
        }
    QVERIFY2(opaque > 48 * 48 / 4, "the built-in icon is nearly empty");
}

void TestEndToEnd::installedIconFirst()
{
    // An icon theme with the program's icon at 48 px, all magenta.
    const QString data = Work.filePath(u"theme-data"_s);
    const QString hicolor = data + u"/icons/hicolor"_s;
    QVERIFY(QDir().mkpath(hicolor + u"/48x48/apps"_s));
    QFile index(hicolor + u"/index.theme"_s);
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage magenta(48, 48, QImage::Format_ARGB32);
    magenta.fill(0xFFFF00FF);
    QVERIFY(magenta.save(hicolor + u"/48x48/apps/org.example.affinep.png"_s));

    QProcess p;
    const QString window = startAnother(p, {}, {u"XDG_DATA_DIRS="_s + data});
    QVERIFY2(!window.isEmpty(), "the window did not appear");
    const QMap<int, QImage> icon = icons(window);
    p.terminate();
    p.waitForFinished(Patience);
    QVERIFY(icon.contains(48));
    QCOMPARE(icon[48].pixel(0, 0), 0xFFFF00FFu);
    QCOMPARE(icon[48].pixel(24, 24), 0xFFFF00FFu);
}

void TestEndToEnd::scaled_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("env");
    QTest::newRow("--scale 2") << QStringList{u"--scale"_s, u"2"_s} << QStringList{};
    QTest::newRow("QT_SCALE_FACTOR=2") << QStringList{} << QStringList{u"QT_SCALE_FACTOR=2"_s};
}

void TestEndToEnd::scaled()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, env);
    const QRect designed = geometry(window());
    QProcess p;
    const QString window = startAnother(p, args, env);
    QVERIFY2(!window.isEmpty(), "the window did not appear");
    const auto stop = qScopeGuard([&] {
        p.terminate();
        p.waitForFinished(Patience);
    });
    // The whole window at twice its size, where it would be at twice the scale.
    QRect r;
    QTRY_COMPARE_WITH_TIMEOUT((r = geometry(window)).size(), designed.size() * 2, Patience);
    QCOMPARE(r.topLeft(), designed.topLeft() * 2);
    // Its left plane onto the screen, which is smaller than the window.
    run({u"xdotool"_s, u"windowmove"_s, u"--sync"_s, window, u"0"_s, u"0"_s});
    QTRY_COMPARE_WITH_TIMEOUT((r = geometry(window)).topLeft(), QPoint(0, 0), Patience);

    // The left plane doubled pixel by pixel, without smoothing: every 2×2
    // block of its pixels on the screen has one colour. Its silver frame
    // starts below the menu bar, on the plane's first row.
    QImage shot;
    int top = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            shot = screenshot();
            for (int y = r.top(); y < r.top() + 200 && y < shot.height(); ++y)
                if (shot.pixel(r.left() + 400, y) == Silver && shot.pixel(r.left() + 400, y + 1) == Silver) {
                    top = y;
                    return true;
                }
            return false;
        }(),
        10000);
    int blocks = 0;
    for (int y = top; y < top + 2 * PlaneHeight; y += 2)
        for (int x = r.left(); x < r.left() + 2 * MotoWidth; x += 2) {
            const QRgb c = shot.pixel(x, y);
            if (shot.pixel(x + 1, y) != c || shot.pixel(x, y + 1) != c || shot.pixel(x + 1, y + 1) != c)
                QFAIL(qPrintable(u"the plane is not sharp at (%1, %2)"_s.arg(x - r.left()).arg(y - top)));
            ++blocks;
        }
    QCOMPARE(blocks, MotoWidth * PlaneHeight);
    // The lime unit vector is there, two pixels wide per plane pixel.
    QCOMPARE(shot.pixel(r.left() + 2 * 150, top + 2 * 141), 0xFF00FF00u);
}

// A teacher's way: Ctrl+S, keep the default name, find the PNG in the
// Pictures folder; Ctrl+Shift+C, and another program reads the picture from
// the X clipboard. A second instance of its own, with a home of its own.
void TestEndToEnd::savePictureAndCopyToXClipboard()
{
    QVERIFY2(!QStandardPaths::findExecutable(u"xclip"_s).isEmpty(), "xclip is missing");
    const QString pictures = Work.filePath(u"home/Pictures"_s);
    QVERIFY(QDir().mkpath(pictures));
    QProcess program;
    const QString window = startAt(program, Work.filePath(u"home"_s), {});
    const auto cleanup = qScopeGuard([&program] { stop(program); });
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    // The other instance's window lies at the same place: the keys must go to this one.

    QVERIFY(focus(window));
    run({u"xdotool"_s, u"key"_s, u"ctrl+s"_s});
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--name"_s, u"図を保存"_s}, Patience).section(u'\n', 0, 0);
    QVERIFY2(!dialog.isEmpty(), "the file dialog did not appear");
    QVERIFY(focus(dialog));
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    const auto saved = [&pictures] { return QDir(pictures).entryInfoList({u"affinep-*.png"_s}, QDir::Files); };
    QTRY_VERIFY_WITH_TIMEOUT(saved().size() == 1 && QImage(saved()[0].filePath()).width() > 0, Patience);
    const QImage png = QImage(saved()[0].filePath()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), QSize(2 * (MotoWidth + SakiWidth), 2 * PlaneHeight));
    QCOMPARE(png.pixel(2 * (MotoWidth + 164), 2 * 141), Red); // the basis through the identity

    // The dialog took the X focus with it.
    QVERIFY(focus(window));
    run({u"xdotool"_s, u"key"_s, u"ctrl+shift+c"_s});
    QImage copied;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QProcess xclip;
            xclip.setProcessEnvironment(env());
            xclip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s, u"-t"_s, u"image/png"_s, u"-o"_s});
            if (!xclip.waitForFinished(Patience))
                return false;
            copied = QImage::fromData(xclip.readAllStandardOutput(), "PNG");
            return !copied.isNull();
        }(),
        10000);
    QCOMPARE(copied.size(), QSize(MotoWidth + SakiWidth, PlaneHeight));
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32).pixel(MotoWidth + 164, 141), Red);
    QCOMPARE(program.state(), QProcess::Running);
}

// A teacher prepares a lesson with the keys, saves it with Ctrl+S as a
// lesson and as a picture, closes the program, and starts it again with
// each file on the command line: the right plane and the formula panel come
// back as they were, pixel for pixel. (A dropped file cannot be sent through
// the X server with xdotool; the window tests drop one.)
void TestEndToEnd::lessonSavedAndOpenedAgain()
{
    const QString home = Work.filePath(u"lesson-home"_s);
    QProcess first;
    const QString window = startAt(first, home, {});
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    QVERIFY(transform(window, u"alt+r"_s, {u"30"_s}));
    QVERIFY(transform(window, u"alt+t"_s, {u"1"_s, u"-0.5"_s}));
    QVERIFY(transform(window, u"alt+a"_s, {u"1"_s, u"0.5"_s, u"0"_s, u"1.5"_s}));
    drag(window, {{100, 80}, {160, 120}, {200, 200}});
    const TShown before = shown(window, u"lesson-before.png"_s);
    const QString lesson = home + u"/lesson 1.affinep"_s, picture = home + u"/lesson 1.png"_s;
    QVERIFY2(saveAs(window, lesson), "the lesson was not saved");
    QVERIFY2(saveAs(window, picture), "the picture was not saved");
    stop(first);
    QFile text(lesson);
    QVERIFY(text.open(QIODevice::ReadOnly));
    QVERIFY(text.readLine().startsWith("affinep-lesson 1"));

    for (const QString& file : {lesson, picture}) {
        QProcess again;
        const QString opened = startAt(again, home, {file});
        QVERIFY2(!opened.isEmpty(), "the main window did not appear");
        TShown after;
        // The window draws the lesson once it is up.
        QTRY_VERIFY_WITH_TIMEOUT((after = shown(opened, u"lesson-after-"_s + QFileInfo(file).suffix() + u".png"_s),
                                  after.Right == before.Right),
                                 10000);
        QCOMPARE(after.Panel, before.Panel);
        QCOMPARE(again.state(), QProcess::Running);
        stop(again);
    }
}

QString TestEndToEnd::startAt(QProcess& program, const QString& home, const QStringList& args)
{
    QProcessEnvironment e = env();
    e.insert(u"HOME"_s, home);
    program.setProcessEnvironment(e);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(AFFINEP_EXE), args);
    if (!program.waitForStarted())
        return QString();
    return run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--all"_s, u"--onlyvisible"_s, u"--pid"_s,
                QString::number(program.processId()), u"--name"_s, u"一次変換プラス平行移動"_s},
               20000)
        .section(u'\n', 0, 0);
}

void TestEndToEnd::stop(QProcess& program) { StopProgram(program); }

bool TestEndToEnd::focus(const QString& window) { return FocusWindow(env(), window); }

bool TestEndToEnd::dialogGone(const QString& title)
{
    return run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--name"_s, title}).isEmpty();
}

bool TestEndToEnd::openDialog(const QString& window, const QString& key, const QString& title)
{
    if (!focus(window))
        return false;
    run({u"xdotool"_s, u"key"_s, key});
    const QString dialog =
        run({u"xdotool"_s, u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--name"_s, title}, Patience)
            .section(u'\n', 0, 0);
    return !dialog.isEmpty() && focus(dialog);
}

bool TestEndToEnd::transform(const QString& window, const QString& key, const QStringList& values)
{
    if (!openDialog(window, key, u"変換要素入力"_s))
        return false;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            run({u"xdotool"_s, u"key"_s, u"Tab"_s});
        run({u"xdotool"_s, u"key"_s, u"ctrl+a"_s});
        run({u"xdotool"_s, u"type"_s, u"--"_s, values[i]}); // "-0.5" is no option
    }
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    return QTest::qWaitFor([&] { return dialogGone(u"変換要素入力"_s); }, Patience);
}

bool TestEndToEnd::saveAs(const QString& window, const QString& path)
{
    if (!openDialog(window, u"ctrl+shift+s"_s, u"図を保存"_s))
        return false;
    run({u"xdotool"_s, u"key"_s, u"ctrl+a"_s});
    run({u"xdotool"_s, u"type"_s, path});
    run({u"xdotool"_s, u"key"_s, u"Return"_s});
    return QTest::qWaitFor([&] { return dialogGone(u"図を保存"_s) && QFileInfo(path).size() > 0; }, Patience);
}

void TestEndToEnd::drag(const QString& window, const QList<QPoint>& points)
{
    const QPoint plane = leftPlane(window);
    QVERIFY(plane.y() >= 0);
    QVERIFY(focus(window));
    const auto moveTo = [&](QPoint p) {
        run({u"xdotool"_s, u"mousemove"_s, u"--sync"_s, QString::number(plane.x() + p.x()),
             QString::number(plane.y() + p.y())});
    };
    moveTo(points.first());
    run({u"xdotool"_s, u"mousedown"_s, u"1"_s});
    for (const QPoint& p : points.mid(1))
        moveTo(p);
    run({u"xdotool"_s, u"mouseup"_s, u"1"_s});
    QTest::qWait(0);
}

TestEndToEnd::TShown TestEndToEnd::shown(const QString& window, const QString& keep)
{
    const QPoint plane = leftPlane(window);
    const QRect g = geometry(window);
    QImage shot = screenshot();
    if (const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS"); !shots.isEmpty())
        shot.save(shots + u'/' + keep);
    const QRect left(plane, QSize(MotoWidth, PlaneHeight));
    const QRect right(plane.x() + MotoWidth, plane.y(), SakiWidth, PlaneHeight);
    // PanelShiki from the column after its left edge; PanelClose, right
    // of it, keeps its designed distance to the window's right edge.
    constexpr TDesignedRect shiki = Within(Designed::PanelMain, Designed::PanelShiki);
    constexpr int closing = DesignedClientWidth - Within(Designed::PanelMain, Designed::PanelClose).X;
    const QRect panel(plane.x() + shiki.X + 1, plane.y() + shiki.Y, g.width() - (shiki.X + 1) - closing, shiki.Height);
    return {shot.copy(left), shot.copy(right), shot.copy(panel)};
}

// What the key brings back is on the screen: a line drawn through three
// pushes, erased with Ctrl+C and brought back with Ctrl+Z on both planes;
// the composite thrown away with Alt+I and brought back, formula and strip
// too; and each redone with Ctrl+Shift+Z and Ctrl+Y.
void TestEndToEnd::undoAndRedoWithTheKeys()
{
    const QString home = Work.filePath(u"undo-home"_s);
    QVERIFY(QDir().mkpath(home));
    QProcess program;
    const QString window = startAt(program, home, {});
    const auto cleanup = qScopeGuard([&program] { stop(program); });
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    QVERIFY(transform(window, u"alt+r"_s, {u"30"_s}));
    QVERIFY(transform(window, u"alt+e"_s, {u"1.5"_s}));
    QVERIFY(transform(window, u"alt+t"_s, {u"1"_s, u"-0.5"_s}));
    const TShown pushed = shown(window, u"undo-0-pushed.png"_s);
    drag(window, {{120, 90}, {180, 130}, {230, 200}});
    // The right plane shows the line once the release has been handled; the
    // screen is taken when two shots in a row agree, all of it drawn.
    TShown drawn;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const TShown now = shown(window, u"undo-1-drawn.png"_s);
                     const bool settled = now.Right != pushed.Right && now.Left == drawn.Left &&
                                          now.Right == drawn.Right && now.Panel == drawn.Panel;
                     drawn = now;
                     return settled;
                 },
                 Patience),
             "the line never showed on both planes");
    const auto key = [&](const QString& k) {
        QVERIFY(focus(window));
        run({u"xdotool"_s, u"key"_s, k});
    };
    // Waits for the screen to show what is expected of it.
    const auto showsAs = [&](const TShown& expected, const QString& keep) {
        return QTest::qWaitFor(
            [&] {
                const TShown now = shown(window, keep);
                return now.Left == expected.Left && now.Right == expected.Right && now.Panel == expected.Panel;
            },
            10000);
    };

    key(u"ctrl+c"_s);
    TShown erased;
    QTRY_VERIFY_WITH_TIMEOUT((erased = shown(window, u"undo-2-erased.png"_s), erased.Left != drawn.Left), Patience);
    QVERIFY(erased.Right != drawn.Right);
    QCOMPARE(erased.Panel, drawn.Panel); // the composites are not touched
    key(u"ctrl+z"_s);
    QVERIFY2(showsAs(drawn, u"undo-3-undone.png"_s), "Ctrl+Z did not bring the line back");

    key(u"alt+i"_s);
    TShown reset;
    QTRY_VERIFY_WITH_TIMEOUT((reset = shown(window, u"undo-4-reset.png"_s), reset.Panel != drawn.Panel), Patience);
    QCOMPARE(reset.Left, drawn.Left);
    key(u"ctrl+z"_s);
    QVERIFY2(showsAs(drawn, u"undo-5-undone.png"_s), "Ctrl+Z did not bring the composite back");
    key(u"ctrl+shift+z"_s);
    QVERIFY2(showsAs(reset, u"undo-6-redone.png"_s), "Ctrl+Shift+Z did not reset the composite again");
    key(u"ctrl+z"_s);
    QVERIFY(showsAs(drawn, u"undo-7-undone.png"_s));
    // Alt+I after the undone clear dropped the clear's redo: the next change
    // back is the line itself, and the planes look as after the clear.
    key(u"ctrl+z"_s);
    QVERIFY2(showsAs(erased, u"undo-8-no-line.png"_s), "Ctrl+Z did not take the line back");
    key(u"ctrl+y"_s);
    QVERIFY2(showsAs(drawn, u"undo-9-redone.png"_s), "Ctrl+Y did not draw the line again");
    QCOMPARE(program.state(), QProcess::Running);
}

// On the X server's screen, E(1e7) in a program of its own: the diagonal
// boxes show all of 10000000.000 (a text too long for its box runs into the
// last columns, where the box cuts it), and each greyed strip, composite 2's
// and then composite 1's, reads at 4.5:1 with a margin against the ground it
// is drawn on, less prominent than the current one.
void TestEndToEnd::readOutsOnTheScreen()
{
    const QString home = Work.filePath(u"readouts-home"_s);
    QVERIFY(QDir().mkpath(home));
    QProcess program;
    const QString window = startAt(program, home, {});
    const auto cleanup = qScopeGuard([&program] { stop(program); });
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    QVERIFY(transform(window, u"alt+e"_s, {u"10000000"_s}));
    const QPoint plane = leftPlane(window);
    QVERIFY2(plane.y() >= 0, "the left plane's frame was not found");
    const auto onScreen = [&plane](const TDesignedRect& r) {
        return QRect(plane.x() + r.X, plane.y() + r.Y, r.Width, r.Height);
    };
    constexpr TDesignedRect shiki = Within(Designed::PanelMain, Designed::PanelShiki);
    constexpr TDesignedRect strip1 = Within(Within(shiki, Designed::PanelHenkan1), Designed::EditHenkan1);
    constexpr TDesignedRect strip2 = Within(Within(shiki, Designed::PanelHenkan2), Designed::EditHenkan2);
    constexpr TDesignedRect button2 = Within(Within(shiki, Designed::PanelHenkan2), Designed::ButtonHenkan2);
    // The matrix follows "(", "x'" and ")=(" docked left, 20 + 30 + 59 pixels wide.
    constexpr TDesignedRect formula = Within(shiki, Designed::PanelShiki1);
    const QRect a11 = onScreen(Within(formula, {20 + 30 + 59 + 5, 9, 62, 20}));
    const QRect a22 = onScreen(Within(formula, {20 + 30 + 59 + 79, 41, 62, 20}));
    // A strip's inside, within its frame.
    const auto inside = [&](const TDesignedRect& r) { return onScreen(r).adjusted(3, 3, -3, -3); };

    QImage shot = screenshot();
    if (const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS"); !shots.isEmpty())
        shot.save(shots + u"/readouts-E(1e7).png"_s);
    const QRgb tint = shot.pixel(a11.topLeft());
    for (const QRect& box : {a11, a22}) {
        int inkLeft = box.right(), inkRight = box.left();
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (shot.pixel(x, y) != tint) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
        qInfo("ink in columns %d..%d of a 62-pixel box", inkLeft - box.left(), inkRight - box.left());
        QVERIFY2(inkRight > inkLeft + 40, "the box shows no number");
        QVERIFY2(inkRight <= box.right() - 2, "the number runs into the box's edge: it is cut");
    }
    const auto verifyGreyed = [&](const QImage& image, const TDesignedRect& greyedStrip,
                                  const TDesignedRect& currentStrip) {
        const contrast::TMeasured greyed = contrast::Measure(image, inside(greyedStrip));
        const contrast::TMeasured current = contrast::Measure(image, inside(currentStrip));
        qInfo("greyed text #%06x on #%06x: %.2f:1 (%d pixels reach 4.5:1); current %.2f:1", greyed.Text & 0xFFFFFF,
              greyed.Ground & 0xFFFFFF, greyed.Ratio, greyed.Readable, current.Ratio);
        QVERIFY2(greyed.Ratio >= 4.8, "the greyed strip cannot be read");
        QVERIFY2(greyed.Readable >= 10, "only a few pixels of the greyed strip can be read");
        QVERIFY2(greyed.Ratio <= 0.6 * current.Ratio, "the greyed strip stands out as much as the current one");
    };
    verifyGreyed(shot, strip2, strip1);

    const QRect button = onScreen(button2);
    run({u"xdotool"_s, u"mousemove"_s, u"--sync"_s, QString::number(button.center().x()),
         QString::number(button.center().y())});
    run({u"xdotool"_s, u"click"_s, u"1"_s});
    // Composite 2 current: the formula turns light blue.
    QTRY_VERIFY_WITH_TIMEOUT((shot = screenshot(), shot.pixel(a11.topLeft()) == 0xFF8888FF), Patience);
    if (const QString shots = qEnvironmentVariable("AFFINEP_E2E_SHOTS"); !shots.isEmpty())
        shot.save(shots + u"/readouts-composite-2.png"_s);
    verifyGreyed(shot, strip1, strip2);
}

// Ctrl+O on files a pupil could hand round: a pipe, whose open used to wait
// for a writer for good, and an SVG whose entities would expand to gigabytes.
// Each gets its message box (tst_open reads the messages), and once it is
// closed the window shows the work it had, pixel for pixel.
void TestEndToEnd::hostileFilesKeepTheWork()
{
    const QString home = Work.filePath(u"hostile-home"_s);
    QVERIFY(QDir().mkpath(home));
    // Named so that the dialog lists neither (it shows no pipes, and only the
    // endings of its filter): a listed name brings up the completer, which
    // would take the Return.
    const QString pipe = home + u"/pipe.affinep"_s, flood = home + u"/flood.xml"_s;
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    {
        QFile f(flood);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY e \"" + QByteArray(4000, 'A') +
                "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata><lesson "
                "xmlns=\"http://example.org/affinep/lesson\">affinep-lesson 1\n" +
                QByteArray("&e;").repeated(300000) + "</lesson></metadata></svg>\n");
    }
    QProcess program;
    const QString window = startAt(program, home, {});
    const auto cleanup = qScopeGuard([&program] { stop(program); });
    QVERIFY2(!window.isEmpty(), "the main window did not appear");
    const TShown start = shown(window, u"hostile-start.png"_s);
    drag(window, {{100, 80}, {160, 120}, {200, 200}});
    TShown before;
    QTRY_VERIFY_WITH_TIMEOUT((before = shown(window, u"hostile-before.png"_s), before.Right != start.Right), 10000);
    const QString pid = QString::number(program.processId());

    const struct {
        QString Path, Keep;
    } files[] = {{pipe, u"hostile-pipe.png"_s}, {flood, u"hostile-flood.png"_s}};
    for (const auto& file : files) {
        QVERIFY(openDialog(window, u"ctrl+o"_s, u"授業を開く"_s));
        run({u"xdotool"_s, u"key"_s, u"ctrl+a"_s});
        run({u"xdotool"_s, u"type"_s, file.Path});
        QElapsedTimer answered;
        answered.start();
        run({u"xdotool"_s, u"key"_s, u"Return"_s});
        QTRY_VERIFY_WITH_TIMEOUT(dialogGone(u"授業を開く"_s), 10000);
        // The message box, titled with the application's name (a name the
        // main window also answers to in xdotool's search).
        const auto box = [&] {
            QStringList found =
                run({u"xdotool"_s, u"search"_s, u"--onlyvisible"_s, u"--pid"_s, pid, u"--name"_s, u"^AffineP$"_s})
                    .split(u'\n', Qt::SkipEmptyParts);
            found.removeAll(window);
            return found.value(0);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!box().isEmpty(), 20000);
        qInfo("%s: the message box after %lld ms", qPrintable(QFileInfo(file.Path).fileName()), answered.elapsed());
        QVERIFY(focus(box()));
        run({u"xdotool"_s, u"key"_s, u"Return"_s});
        QTRY_VERIFY_WITH_TIMEOUT(box().isEmpty(), 10000);
        const TShown after = shown(window, file.Keep);
        QCOMPARE(after.Left, before.Left);
        QCOMPARE(after.Right, before.Right);
        QCOMPARE(after.Panel, before.Panel);
    }
    QCOMPARE(program.state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
