// Fingers and pens on the left plane, as whiteboards and tablets give them:
// the platform's touch and tablet events go in where a platform plugin puts
// them, and Qt turns what the plane leaves unhandled into mouse events. A
// stroke made so must store and draw exactly what the same mouse drag does,
// and another finger or a palm on the board during it changes nothing. Run
// on the offscreen platform, and on xcb and wayland, whose plugins are the
// ones a school's desktop loads.
#include "forms/FormAffine.h"
#include "forms/ImageView.h"
#include "tests/forms/WindowFixture.h"

#include <QAction>
#include <QImage>
#include <QPointingDevice>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <vector>

namespace affine {
bool operator==(const TFigPoint& a, const TFigPoint& b) { return a.Kind == b.Kind && a.X == b.X && a.Y == b.Y; }
} // namespace affine

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

enum class TPointer { Mouse, Finger, SecondFinger, Palm, Pen };

// The drag every row makes, in the left image's pixels: press, moves, release.
const std::vector<QPoint> Path = {{100, 100}, {120, 110}, {150, 130}, {170, 160}, {190, 150}};

struct TDrawn {
    std::vector<TFigPoint> Points;
    QImage Moto;
};

QPointingDevice* Pen()
{
    static QPointingDevice* pen = [] {
        auto* d = new QPointingDevice(u"test pen"_s, 7001, QInputDevice::DeviceType::Stylus,
                                      QPointingDevice::PointerType::Pen,
                                      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        QWindowSystemInterface::registerInputDevice(d);
        return d;
    }();
    return pen;
}

QPointingDevice* TouchScreen()
{
    static QPointingDevice* screen = QTest::createTouchDevice();
    return screen;
}

// A pen event as the platform reports it: the tip down is the left button.
void PenAt(TFormAffine& f, QPoint p, Qt::MouseButtons tip)
{
    QWindowSystemInterface::handleTabletEvent(f.windowHandle(), Pen(), f.ViewMoto->mapTo(&f, QPointF(p)),
                                              f.ViewMoto->mapToGlobal(QPointF(p)), tip, tip ? 0.6 : 0.0, 0, 0, 0, 0,
                                              0);
    QWindowSystemInterface::flushWindowSystemEvents();
}

void Stroke(TFormAffine& f, TPointer pointer)
{
    QWidget* v = f.ViewMoto;
    const QPoint other(300, 220); // where the other finger or the palm lands
    const size_t last = Path.size() - 1;
    switch (pointer) {
    case TPointer::Mouse:
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, Path[0]);
        for (size_t i = 1; i <= last; ++i)
            QTest::mouseMove(v, Path[i]);
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, Path[last]);
        break;
    case TPointer::Finger:
    case TPointer::SecondFinger:
    case TPointer::Palm:
        QTest::touchEvent(v, TouchScreen()).press(0, Path[0]);
        for (size_t i = 1; i <= last; ++i) {
            auto step = QTest::touchEvent(v, TouchScreen());
            step.move(0, Path[i]);
            // The second finger comes down halfway and leaves before the first;
            // the palm comes down too, moves, and stays after the finger is up.
            if (pointer != TPointer::Finger && i == 2)
                step.press(1, other);
            else if (pointer != TPointer::Finger && i > 2)
                step.move(1, other + QPoint(10 * int(i), 5 * int(i)));
            if (pointer == TPointer::SecondFinger && i == last)
                step.release(1, other + QPoint(10 * int(i), 5 * int(i)));
        }
        QTest::touchEvent(v, TouchScreen()).release(0, Path[last]);
        if (pointer == TPointer::Palm) {
            QTest::touchEvent(v, TouchScreen()).move(1, other + QPoint(-40, 30));
            QTest::touchEvent(v, TouchScreen()).release(1, other + QPoint(-40, 30));
        }
        break;
    case TPointer::Pen:
        // Hovering before and after the stroke draws nothing.
        PenAt(f, Path[0] + QPoint(-20, -20), Qt::NoButton);
        PenAt(f, Path[0], Qt::LeftButton);
        for (size_t i = 1; i <= last; ++i)
            PenAt(f, Path[i], Qt::LeftButton);
        PenAt(f, Path[last], Qt::NoButton);
        PenAt(f, Path[last] + QPoint(20, 30), Qt::NoButton);
        break;
    }
}

TDrawn Drawn(TFormAffine& f)
{
    const TAffineState& S = f.State();
    return {std::vector<TFigPoint>(S.Points + 1, S.Points + 1 + S.PointCount), S.ImageMoto.Canvas().Surface().copy()};
}

} // namespace

class TestPointers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The xcb and wayland plugins leave it to Qt to make mouse events of
        // a pen's unhandled ones, and say so when they start; the offscreen
        // plugin says nothing.
        if (QGuiApplication::platformName() == u"offscreen"_s)
            QWindowSystemInterfacePrivate::TabletEvent::setPlatformSynthesizesMouse(false);
    }
    void init() { QVERIFY(TWindowFixture::Start()); }
    void cleanup() { TWindowFixture::Stop(); }
    void strokeAsTheMouseDrawsIt_data();
    void strokeAsTheMouseDrawsIt();
};

void TestPointers::strokeAsTheMouseDrawsIt_data()
{
    QTest::addColumn<QString>("kind"); // the kind's menu item
    QTest::addColumn<TPointer>("pointer");
    for (const char* kind : {"MenuLine", "MenuCurve", "MenuEn"})
        for (auto [name, pointer] : {std::pair{"finger", TPointer::Finger},
                                     {"second finger meanwhile", TPointer::SecondFinger},
                                     {"palm meanwhile", TPointer::Palm},
                                     {"pen", TPointer::Pen}})
            QTest::addRow("%s, %s", kind, name) << QString::fromLatin1(kind) << pointer;
}

void TestPointers::strokeAsTheMouseDrawsIt()
{
    QFETCH(QString, kind);
    QFETCH(TPointer, pointer);
    TFormAffine& f = *FormAffine;
    auto* item = f.findChild<QAction*>(kind);
    QVERIFY(item);
    item->trigger();

    // Both strokes on a plane as the clear leaves it.
    f.ButtonClear->click();
    Stroke(f, TPointer::Mouse);
    const TDrawn mouse = Drawn(f);
    QVERIFY(!f.State().Drawing);
    QVERIFY(mouse.Points.size() > 3); // the basis and the stroke
    f.ButtonClear->click();
    QCOMPARE(f.State().PointCount, 3);

    Stroke(f, pointer);
    QVERIFY(!f.State().Drawing);
    const TDrawn drawn = Drawn(f);
    QCOMPARE(drawn.Points.size(), mouse.Points.size());
    QVERIFY(drawn.Points == mouse.Points);
    QCOMPARE(drawn.Moto, mouse.Moto);
}

QTEST_MAIN(TestPointers)
#include "tst_pointers.moc"
