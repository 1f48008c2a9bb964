// The program on a Wayland compositor that offers text input but no seat, as
// a headless weston does (run-in-weston) and a weston with no input devices
// told not to require them. Qt 6.4's wayland input context then reaches for
// the missing seat, and dereferences null, whenever a widget talks to it,
// which widgets do only once one of the program's windows is active; without
// a seat the compositor never makes one so, and nothing in the program may
// do it on its own. Here the parameter dialog opens, puts the focus in its
// first field and draws it, and takes its answer, with Qt's wayland input
// context in use and no window active.
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "tests/forms/WindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

// The interface names of the globals the compositor offers, into Names; or
// what went wrong.
QString Globals(QStringList& names)
{
    QProcess p;
    p.start(u"weston-info"_s, {});
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return u"weston-info: "_s + p.errorString() + u' ' + QString::fromLocal8Bit(p.readAllStandardError());
    static const QRegularExpression interface(uR"re(^interface: '([^']+)')re"_s, QRegularExpression::MultilineOption);
    for (auto it = interface.globalMatch(QString::fromLocal8Bit(p.readAllStandardOutput())); it.hasNext();)
        names << it.next().captured(1);
    return {};
}

// Counts the paints of the dialog's first field, which is made with the dialog.
class TCountPaints : public QObject {
public:
    int Count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && FormInquire && watched == FormInquire->Edit1)
            ++Count;
        return false;
    }
};

} // namespace

class TestSeatless : public QObject {
    Q_OBJECT

private slots:
    // Without these the test would pass for nothing: they are the condition.
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"wayland"_s)
            QSKIP("needs the wayland platform: run it through run-in-weston");
        QStringList globals;
        const QString failed = Globals(globals);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY2(!globals.contains(u"wl_seat"_s), "the compositor has a seat");
        const QPlatformInputContext* context = QGuiApplicationPrivate::platformIntegration()->inputContext();
        QVERIFY(context);
        const QString kind = QString::fromLatin1(context->metaObject()->className());
        QVERIFY2(kind.startsWith(u"QtWaylandClient::QWaylandInput"_s),
                 qPrintable(u"Qt's wayland input context is not in use, but "_s + kind));
    }

    void cleanup() { TWindowFixture::Stop(); }
    void dialogTakesItsAnswer();
};

void TestSeatless::dialogTakesItsAnswer()
{
    TFormAffine* f = StartUp(*qApp);
    f->FrameWait = [](int, std::function<void()> next) { next(); };
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));

    TCountPaints paints;
    qApp->installEventFilter(&paints);
    bool focused = false, painted = false;
    QWindow* activeWhileOpen = nullptr;
    Answered([f] { f->ButtonEnlarge->click(); }, {[&](QWidget* w) {
                 focused = FormInquire->focusWidget() == FormInquire->Edit1;
                 painted = QTest::qWaitFor([&] { return paints.Count > 0; });
                 activeWhileOpen = QGuiApplication::focusWindow();
                 Enter({u"2"_s})(w);
             }});
    QVERIFY(focused);
    QVERIFY(painted);
    QCOMPARE(activeWhileOpen, nullptr);
    QCOMPARE(f->EditHenkan1->text(), u"E(2)←I"_s);
    QCOMPARE(QGuiApplication::focusWindow(), nullptr);
}

QTEST_MAIN(TestSeatless)
#include "tst_seatless.moc"
