// What a user does at the same time on a real display: a command, a dialog,
// a message box or another window while the mouse button is held; a second
// command before the dialog of the first is up; Ctrl+C with the focus in a
// read-only box; an error thrown while Qt dispatches an event. The events go
// through Qt's window-system path, so a modal window swallows them as it
// does on screen.
#include "figure/DrawingTools.h"
#include "forms/Application.h"
#include "forms/ErrorHandler.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <new>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

struct TFigureSnapshot {
    QImage Moto, Saki;
    QList<std::tuple<int, int, int>> Points;

    static TFigureSnapshot Of(const TFormAffine& f)
    {
        TFigureSnapshot s{
            f.State().ImageMoto.Canvas().Surface().copy(), f.State().ImageSaki.Canvas().Surface().copy(), {}};
        for (int i = 1; i <= f.State().PointCount; ++i)
            s.Points << std::tuple<int, int, int>(f.State().Points[i].Kind, f.State().Points[i].X,
                                                  f.State().Points[i].Y);
        return s;
    }
};

// Raises std::bad_alloc from inside event delivery, as Qt's own code may.
class TThrower : public QObject {
protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw std::bad_alloc();
        return QObject::event(e);
    }
};

} // namespace

class TestInterleave : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void strokeEndsBeforeInterruption_data();
    void strokeEndsBeforeInterruption();
    void secondCommandIsRefused_data();
    void secondCommandIsRefused();
    void ctrlCClearsInEveryBox_data();
    void ctrlCClearsInEveryBox();
    void errorInDispatchIsShown();
};

void TestInterleave::init()
{
    QVERIFY(TWindowFixture::Start());
    // A command run while its own dialog is open would make Qt say this.
    QTest::failOnWarning(QRegularExpression(u"Recursive call"_s));
}

void TestInterleave::cleanup() { TWindowFixture::Stop(); }

void TestInterleave::strokeEndsBeforeInterruption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cause");
    const std::pair<int, const char*> kinds[] = {{KindLine, "line"}, {KindCurve, "curve"}, {KindCircle, "circle"}};
    for (const auto& [kind, name] : kinds)
        for (const char* cause : {"command", "dialog", "message box", "other window", "move without button"})
            QTest::addRow("%s, %s", name, cause) << kind << QString::fromLatin1(cause);
}

// A stroke cut short ends exactly as its release would have ended it: the
// same points, the same pixels on both planes, the pen back in pmCopy. What
// the mouse does afterwards, until the next press, changes nothing.
void TestInterleave::strokeEndsBeforeInterruption()
{
    QFETCH(int, kind);
    QFETCH(QString, cause);
    TFormAffine& f = *FormAffine;
    TImageView* v = f.ViewMoto;
    QAction* kinds[] = {f.MenuLine, f.MenuCurve, f.MenuEn};
    kinds[kind]->trigger();
    // Both strokes start from a cleared figure, drawn at the window's present size.
    f.ButtonClear->click();
    const auto stroke = [v] {
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QTest::mouseMove(v, QPoint(130, 110));
        QTest::mouseMove(v, QPoint(160, 140));
    };
    stroke();
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(160, 140));
    const TFigureSnapshot released = TFigureSnapshot::Of(f);
    f.ButtonClear->click();

    stroke();
    QVERIFY(f.State().Drawing);
    QWidget other;
    if (cause == u"command") {
        f.ButtonBack->click(); // at the identity: does nothing itself
    } else if (cause == u"dialog") {
        const auto seen = Answered([&f] { f.ButtonEnlarge->click(); },
                                   {[](QWidget* w) { dynamic_cast<TFormInquire*>(w)->ButtonCancel->click(); }});
        QCOMPARE(seen.size(), 1);
    } else if (cause == u"message box") {
        Answered([] { ShowErrorText(u"範囲チェックエラー"_s); });
    } else if (cause == u"other window") {
        other.show();
        other.activateWindow();
        QTRY_VERIFY(!f.isActiveWindow());
    } else {
        QMouseEvent move(QEvent::MouseMove, QPointF(170, 150), v->mapToGlobal(QPointF(170, 150)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v, &move);
    }
    QVERIFY(!f.State().Drawing);
    QCOMPARE(f.State().ImageMoto.Canvas().Pen.Mode, pmCopy);
    const TFigureSnapshot ended = TFigureSnapshot::Of(f);
    QCOMPARE(ended.Points, released.Points);
    QCOMPARE(ended.Moto, released.Moto);
    QCOMPARE(ended.Saki, released.Saki);

    QTest::mouseMove(v, QPoint(200, 200));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
    QCOMPARE(TFigureSnapshot::Of(f).Moto, released.Moto);
    QCOMPARE(f.State().PointCount, released.Points.size());
}

void TestInterleave::secondCommandIsRefused_data()
{
    QTest::addColumn<QString>("opener"); // what is open when the second command comes
    QTest::addColumn<QString>("second");
    for (const char* second : {"ButtonRotate", "ButtonBack", "ButtonEnlarge", "ButtonIdentity", "ButtonClear",
                               "ButtonHenkan2", "ButtonHyouji2"})
        QTest::addRow("dialog, then %s", second) << u"dialog"_s << QString::fromLatin1(second);
    // The second comes as OK closes the dialog, before its exec has returned.
    QTest::newRow("dialog closing, then ButtonRotate") << u"dialog closing"_s << u"ButtonRotate"_s;
    QTest::newRow("message box, then ButtonEnlarge") << u"message box"_s << u"ButtonEnlarge"_s;
    QTest::newRow("message box, then ButtonClear") << u"message box"_s << u"ButtonClear"_s;
}

// Two command keys in quick succession: both buttons are pressed before the
// first one's dialog is up. The second must neither change the dialog's mode
// nor run behind it, now or later.
void TestInterleave::secondCommandIsRefused()
{
    QFETCH(QString, opener);
    QFETCH(QString, second);
    TFormAffine& f = *FormAffine;
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(f.ViewMoto, QPoint(80, 60));
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(80, 60));
    QCOMPARE(f.State().PointCount, 5);
    auto* secondButton = f.findChild<QPushButton*>(second);
    QVERIFY(secondButton);

    int modeShown = 0;
    bool memoShown = false;
    // The spy hears the second click once the command it runs has returned.
    QSignalSpy secondClicked(secondButton, &QAbstractButton::clicked);
    bool secondCame = false;
    // Each answer waits until the second button has fired.
    const auto afterSecond = [secondButton] { QTRY_VERIFY(!secondButton->isDown()); };
    QList<TModalAnswerer::TStep> steps;
    if (opener == u"dialog closing") {
        steps << [&](QWidget* w) {
            auto* d = dynamic_cast<TFormInquire*>(w);
            modeShown = d->Mode;
            memoShown = d->Memo(d->Mode)->isVisible();
            d->Edit1->setText(u"2"_s);
            QObject::connect(d, &QDialog::accepted, secondButton, &QPushButton::click, Qt::SingleShotConnection);
            d->ButtonOk->click();
        };
    } else if (opener == u"dialog") {
        steps << [&](QWidget* w) {
            afterSecond();
            auto* d = dynamic_cast<TFormInquire*>(w);
            modeShown = d->Mode;
            memoShown = d->Memo(d->Mode)->isVisible();
            d->Edit1->setText(u"2"_s);
            d->ButtonOk->click();
        };
    } else {
        steps << [&](QWidget* w) {
            afterSecond();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        };
    }
    const auto seen = Answered(
        [&] {
            if (opener == u"dialog closing") {
                f.ButtonEnlarge->click();
            } else if (opener == u"dialog") {
                f.ButtonEnlarge->animateClick();
                secondButton->animateClick();
                // The first click opens the dialog; it returns once answered.
                QVERIFY(QTest::qWaitFor([&f] { return !f.ButtonEnlarge->isDown(); }));
            } else {
                QTimer::singleShot(0, secondButton, [secondButton] { secondButton->animateClick(); });
                ShowErrorText(u"範囲チェックエラー"_s);
            }
            secondCame = QTest::qWaitFor([&secondClicked] { return secondClicked.count() > 0; });
        },
        steps);
    // Answered has seen the event loop go round after the second click with
    // nothing modal opening: a command queued behind it would have run.
    QVERIFY2(secondCame, "the second button never clicked");
    QCOMPARE(secondClicked.count(), 1);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(f.State().PointCount, 5);
    QCOMPARE(f.State().Current, 1);
    QVERIFY(f.State().Composites[2].Shown);
    if (opener != u"message box") {
        QCOMPARE(modeShown, 1);
        QVERIFY(memoShown);
        QCOMPARE(FormInquire->Mode, 1);
        QCOMPARE(f.State().Composites[1].Top, 1);
        QCOMPARE(f.EditHenkan1->text(), u"E(2)←I"_s);
        QCOMPARE(f.EditA11->text(), u" 2.000"_s);
    } else {
        QCOMPARE(f.State().Composites[1].Top, 0);
    }
}

void TestInterleave::ctrlCClearsInEveryBox_data()
{
    QTest::addColumn<QString>("box");
    for (const char* box :
         {"EditHenkan1", "EditHenkan2", "EditA11", "EditA12", "EditA13", "EditA21", "EditA22", "EditA23"})
        QTest::newRow(box) << QString::fromLatin1(box);
}

void TestInterleave::ctrlCClearsInEveryBox()
{
    QFETCH(QString, box);
    TFormAffine& f = *FormAffine;
    if (box == u"EditHenkan2")
        f.ButtonHenkan2->click(); // the other composite's box is greyed
    auto* edit = f.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(f.ViewMoto, QPoint(80, 60));
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(80, 60));
    QCOMPARE(f.State().PointCount, 5);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.State().PointCount, 3);
}

void TestInterleave::errorInDispatchIsShown()
{
    TThrower thrower;
    const int before = ErrorsShown();
    const auto seen = Answered([&thrower, before] {
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(ErrorsShown(), before + 1);
    });
    QCOMPARE(ErrorsShown(), before + 1);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].Text, u"メモリが足りません"_s);
    // And the program goes on.
    FormAffine->ButtonClear->click();
    QCOMPARE(FormAffine->State().PointCount, 3);
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestInterleave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interleave.moc"
