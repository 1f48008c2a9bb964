// A replay as the screen shows it, on a real window system: under X11 in an
// Xvfb (run-in-xvfb) and under Wayland in a headless weston (run-in-weston).
// Halfway through each frame's wait the whole screen is taken, by another
// process, and the frame must be found on it; and under X11 the user's key
// and click sent during a replay are handled only after it, in their order.
#include "figure/PlaneRenderer.h"
#include "forms/FormAffine.h"
#include "forms/ReplayWait.h"
#include "model/Modes.h"
#include "tests/forms/WindowFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <cstring>
#include <thread>
#include <vector>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

bool OnX11() { return QGuiApplication::platformName() == u"xcb"_s; }

// Takes the whole screen into a file of Folder; returns what went wrong, or
// nothing. Runs on its own thread: the window's thread is waiting meanwhile.
QString TakeScreen(const QString& folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    if (OnX11())
        p.start(u"xwd"_s, {u"-root"_s, u"-silent"_s, u"-out"_s, folder + u"/screen.xwd"_s});
    else
        p.start(u"weston-screenshooter"_s, {});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return p.program() + u": "_s + p.errorString() + u' ' + QString::fromLocal8Bit(p.readAllStandardError());
    return {};
}

// The screen taken into Folder, as an image (xwd's files go through ImageMagick).
QImage ScreenIn(const QString& folder)
{
    QDir d(folder);
    if (OnX11()) {
        QProcess::execute(u"/usr/bin/convert"_s,
                          {u"xwd:"_s + d.filePath(u"screen.xwd"_s), d.filePath(u"screen.png"_s)});
        return QImage(d.filePath(u"screen.png"_s)).convertToFormat(QImage::Format_RGB32);
    }
    const QStringList shots = d.entryList({u"*.png"_s}, QDir::Files);
    return shots.size() == 1 ? QImage(d.filePath(shots[0])).convertToFormat(QImage::Format_RGB32) : QImage();
}

// Whether Part appears on Screen, pixel for pixel, anywhere.
bool Shows(const QImage& screen, const QImage& part)
{
    const int w = part.width(), h = part.height();
    for (int y = 0; y + h <= screen.height(); ++y)
        for (int x = 0; x + w <= screen.width(); ++x) {
            int row = 0;
            while (row < h && std::memcmp(screen.constScanLine(y + row) + 4 * x, part.constScanLine(row), 4 * w) == 0)
                ++row;
            if (row == h)
                return true;
        }
    return false;
}

// Records the user's input that reaches any widget while Replay's replay
// runs, and afterwards. Widgets only: the window system hands the input to
// the window, which holds it back during a replay and gives it to the
// widgets afterwards.
class TInputWatch : public QObject {
public:
    const TFormAffine* Replay = nullptr;
    QStringList Seen; // during the replay
    QStringList After;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->isWidgetType() && (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress))
            (Replay && Replay->Replaying() ? Seen : After) << (e->type() == QEvent::KeyPress ? u"key"_s : u"click"_s);
        return false;
    }
};

} // namespace

class TestReplayScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { TWindowFixture::Stop(); }
    void everyFrameReachesTheScreen();
    void inputWaitsForTheReplay();

private:
    TFormAffine* F = nullptr;
    QTemporaryDir Shots;
};

void TestReplayScreen::init()
{
    QVERIFY(Shots.isValid());
    F = TWindowFixture::Start(false);
    QVERIFY(F);
    // A line, and composite 1 built as R(30)←E(2)←R(30)←I: four frames that all differ.
    F->ImageMotoMouseDown(150, 141);
    F->ImageMotoMouseMove(220, 100, false);
    F->ImageMotoMouseUp(220, 100);
    TComposite& c = F->State().Composites[1];
    for (auto [mode, value] : {std::pair{ModeRotate, 30.0}, {ModeEnlarge, 2.0}, {ModeRotate, 30.0}})
        PushTransform(c, mode, value, 0, 0, 0);
    F->ShowMatrix(InForce(c));
    F->ButtonHouji1->click(); // hidden: no replay
    QVERIFY(!c.Shown);
    // Until the screen shows the right plane as it is now: a busy compositor
    // may still show an older frame, and the test would read it as a replay's.
    const QImage now = F->State().ImageSaki.Canvas().Surface().convertToFormat(QImage::Format_RGB32);
    int shots = 0;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     const QString folder = Shots.filePath(u"settled-"_s + QString::number(++shots));
                     return QDir().mkpath(folder) && TakeScreen(folder).isEmpty() && Shows(ScreenIn(folder), now);
                 },
                 WindowPatienceMs),
             "the screen never showed the window as it is");
}

void TestReplayScreen::everyFrameReachesTheScreen()
{
    std::vector<QImage> frames;
    QStringList failures;
    F->FrameWait = [&](int ms, std::function<void()> next) {
        frames.push_back(F->State().ImageSaki.Canvas().Surface().copy());
        const QString folder = Shots.filePath(QString::number(frames.size()));
        QDir().mkpath(folder);
        auto shooter = std::make_shared<std::thread>([&failures, folder, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms / 2));
            if (const QString e = TakeScreen(folder); !e.isEmpty())
                failures << e;
        });
        AfterMsShowingFrames(F, ms, [shooter, next] {
            shooter->join();
            next();
        });
    };
    F->ButtonHouji1->click(); // shown: the replay
    QVERIFY(QTest::qWaitFor([this] { return !F->Replaying(); }, WindowPatienceMs));
    QCOMPARE(int(frames.size()), 4);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    const QString keep = qEnvironmentVariable("AFFINEP_E2E_SHOTS");
    QStringList missing;
    for (int k = 0; k < int(frames.size()); ++k) {
        const QImage screen = ScreenIn(Shots.filePath(QString::number(k + 1)));
        QVERIFY2(!screen.isNull(), "a screenshot could not be read");
        if (!keep.isEmpty())
            screen.save(u"%1/replay-%2-frame-%3.png"_s.arg(keep, QGuiApplication::platformName()).arg(k));
        if (!Shows(screen, frames[k].convertToFormat(QImage::Format_RGB32)))
            missing << QString::number(k);
    }
    QVERIFY2(missing.isEmpty(),
             qPrintable(u"not on the screen halfway through its wait: frame "_s + missing.join(u", "_s)));
}

void TestReplayScreen::inputWaitsForTheReplay()
{
    if (!OnX11())
        QSKIP("weston has no virtual input to send from outside; under Wayland only the frames are checked");
    TInputWatch watch;
    qApp->installEventFilter(&watch);
    const QPoint button = F->ButtonHenkan2->mapToGlobal(F->ButtonHenkan2->rect().center());
    QProcess::execute(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, QString::number(F->winId())});
    int frames = 0;
    QString sent;
    F->FrameWait = [&](int ms, std::function<void()> next) {
        if (++frames == 1) {
            // Ctrl+C, then a click on 合成変換２, as the X server delivers them.
            watch.Replay = F;
            QProcess::execute(u"xdotool"_s,
                              {u"key"_s, u"ctrl+c"_s, u"mousemove"_s, u"--sync"_s, QString::number(button.x()),
                               QString::number(button.y()), u"click"_s, u"1"_s});
        }
        AfterMsShowingFrames(F, ms, next);
    };
    F->ButtonHouji1->click();
    QVERIFY(QTest::qWaitFor([this] { return !F->Replaying(); }, WindowPatienceMs));
    QCOMPARE(frames, 4);
    QVERIFY2(watch.Seen.isEmpty(), qPrintable(u"handled during the replay: "_s + watch.Seen.join(u", "_s)));
    // Afterwards, in their order: the figure cleared, then composite 2 current.
    QTRY_COMPARE(F->State().Current, std::uint8_t(2));
    QCOMPARE(F->State().PointCount, 3);
    QVERIFY(watch.After.contains(u"key"_s) && watch.After.contains(u"click"_s));
    QVERIFY(watch.After.indexOf(u"key"_s) < watch.After.indexOf(u"click"_s));
    qApp->removeEventFilter(&watch);
}

QTEST_MAIN(TestReplayScreen)
#include "tst_replay_screen.moc"
