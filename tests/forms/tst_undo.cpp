// Undo and redo in the real window: every change of the work undone and
// redone bit for bit through its keys, chains of them, the history's edges
// and bound, the refusals during a stroke and with a dialog open, and the
// planes shown afterwards.
#include "figure/History.h"
#include "figure/LessonFile.h"
#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"
#include "forms/ErrorHandler.h"
#include "forms/FileAsk.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/Panel.h"
#include "forms/PictureCommands.h"
#include "tests/figure/WorkSnapshot.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

TFormAffine& F() { return *FormAffine; }

TWorkSnapshot Work() { return TWorkSnapshot::Of(F().State(), false); }

// Keys go to the active window: a dialog that closed took the activation with it.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    F().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
    QTest::keyClick(&F(), key, modifiers);
}

void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
void RedoY() { Key(Qt::Key_Y, Qt::ControlModifier); }

void Stroke(QPoint from, QPoint to)
{
    QTest::mousePress(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(F().ViewMoto, (from + to) / 2);
    QTest::mouseMove(F().ViewMoto, to);
    QTest::mouseRelease(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, to);
}

// The planes as start-up would draw them from the work now in the window.
QImage MotoDrawnFromFigure()
{
    auto plain = StartUpState();
    plain->ImageMoto.Width = F().State().ImageMoto.Width; // the frame is drawn at the control's size
    plain->ImageMoto.Height = F().State().ImageMoto.Height;
    std::copy(F().State().Points + 1, F().State().Points + 1 + F().State().PointCount, plain->Points + 1);
    plain->PointCount = F().State().PointCount;
    plain->ColorIndex = F().State().ColorIndex;
    RedrawMoto(*plain);
    return plain->ImageMoto.Canvas().Surface();
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(TWindowFixture::Start());
        Errors = ErrorsShown();
    }
    void cleanup() { TWindowFixture::Stop(); }

    void eachChange_data();
    void eachChange();
    void chain();
    void emptyHistory();
    void newChangeDropsRedo();
    void undoShowsTheOtherComposite();
    void refused();
    void errorDuringRedo();
    void lessonOpenedIsOneChange();
    void boundInBytes();

private:
    int Errors = 0; // shown before the test function
};

void TestUndo::eachChange_data()
{
    QTest::addColumn<QString>("change");
    for (const char* c : {"line", "free curve", "circle", "clear by the button", "clear by Ctrl+C", "clear by the menu",
                          "push", "push on composite 2", "step back", "reset"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TestUndo::eachChange()
{
    QFETCH(QString, change);
    TFormAffine& f = F();
    // Some work already there, so that undo has something to keep.
    Push(f.ButtonRotate, {u"30"_s});
    Push(f.ButtonTranslate, {u"1"_s, u"-0.5"_s});
    Stroke({100, 100}, {160, 200});
    if (change == u"push on composite 2"_s)
        f.ButtonHenkan2->click(); // a choice of the view, before the change
    const TWorkSnapshot before = Work();
    const QImage sakiBefore = f.State().ImageSaki.Canvas().Surface().copy();

    if (change == u"line"_s) {
        Stroke({20, 30}, {200, 120});
    } else if (change == u"free curve"_s) {
        f.MenuCurve->trigger();
        Stroke({20, 30}, {200, 120});
    } else if (change == u"circle"_s) {
        f.MenuEn->trigger();
        Stroke({150, 150}, {190, 150});
    } else if (change == u"clear by the button"_s) {
        f.ButtonClear->click();
    } else if (change == u"clear by Ctrl+C"_s) {
        Key(Qt::Key_C, Qt::ControlModifier);
    } else if (change == u"clear by the menu"_s) {
        f.MenuClear->trigger();
    } else if (change == u"push"_s) {
        Push(f.ButtonMatrix, {u"1"_s, u"2"_s, u"0.5"_s, u"-1"_s});
    } else if (change == u"push on composite 2"_s) {
        Push(f.ButtonSymmetric, {u"15"_s});
    } else if (change == u"step back"_s) {
        f.ButtonBack->click();
    } else if (change == u"reset"_s) {
        f.ButtonIdentity->click();
    }
    const TWorkSnapshot after = Work();
    QVERIFY(!after.Diff(before).isEmpty());
    const QImage sakiAfter = f.State().ImageSaki.Canvas().Surface().copy();

    Undo();
    QCOMPARE(Work().Diff(before), QString());
    QCOMPARE(f.State().ImageSaki.Canvas().Surface(), sakiBefore);
    Redo();
    QCOMPARE(Work().Diff(after), QString());
    QCOMPARE(f.State().ImageSaki.Canvas().Surface(), sakiAfter);
    Undo();
    RedoY();
    QCOMPARE(Work().Diff(after), QString());
    Undo();
    QCOMPARE(Work().Diff(before), QString());
    // After a change of the figure the left plane is drawn again: what the stored figure draws.
    if (after.Top[0] == before.Top[0] && after.Top[1] == before.Top[1])
        QCOMPARE(f.State().ImageMoto.Canvas().Surface(), MotoDrawnFromFigure());
    // The read-outs follow: the formula and both strips show what is in force.
    QCOMPARE(f.EditHenkan1->text(), QString::fromStdString(InForce(f.State().Composites[1]).Expr));
    QCOMPARE(f.EditHenkan2->text(), QString::fromStdString(InForce(f.State().Composites[2]).Expr));
    QCOMPARE(ErrorsShown(), Errors);
}

void TestUndo::chain()
{
    TFormAffine& f = F();
    QList<TWorkSnapshot> states{Work()};
    Stroke({20, 20}, {120, 80});
    states << Work();
    f.ButtonClear->click();
    states << Work();
    Stroke({200, 40}, {300, 200});
    states << Work();
    for (int i = 3; i >= 1; --i) {
        Undo();
        QCOMPARE(Work().Diff(states[i - 1]), QString());
    }
    Redo();
    QCOMPARE(Work().Diff(states[1]), QString());
    RedoY();
    QCOMPARE(Work().Diff(states[2]), QString());
    QCOMPARE(f.State().PointCount, 3);
    QCOMPARE(f.State().ImageMoto.Canvas().Surface(), MotoDrawnFromFigure());
}

void TestUndo::emptyHistory()
{
    TFormAffine& f = F();
    const TWorkSnapshot before = Work();
    const QImage moto = f.State().ImageMoto.Canvas().Surface().copy(),
                 saki = f.State().ImageSaki.Canvas().Surface().copy();
    Undo();
    Redo();
    RedoY();
    QCOMPARE(Work().Diff(before), QString());
    QCOMPARE(f.State().ImageMoto.Canvas().Surface(), moto);
    QCOMPARE(f.State().ImageSaki.Canvas().Surface(), saki);
    // A reset at the identity and a step back there change nothing and are not kept.
    f.ButtonIdentity->click();
    f.ButtonBack->click();
    QVERIFY(!f.History.CanUndo());
    QCOMPARE(ErrorsShown(), Errors);
}

void TestUndo::newChangeDropsRedo()
{
    TFormAffine& f = F();
    Push(f.ButtonEnlarge, {u"2"_s});
    Undo();
    QVERIFY(f.History.CanRedo());
    Stroke({20, 20}, {120, 80});
    const TWorkSnapshot after = Work();
    QVERIFY(!f.History.CanRedo());
    Redo();
    QCOMPARE(Work().Diff(after), QString());
    QCOMPARE(f.State().Composites[1].Top, 0);
}

void TestUndo::undoShowsTheOtherComposite()
{
    // An undo of a push on composite 2 while composite 1 is current makes 2 current again.
    TFormAffine& f = F();
    f.ButtonHenkan2->click();
    Push(f.ButtonRotate, {u"45"_s});
    f.ButtonHenkan1->click();
    QCOMPARE(f.State().Current, 1);
    Undo();
    QCOMPARE(f.State().Current, 2);
    QCOMPARE(f.State().Composites[2].Top, 0);
    QCOMPARE(f.EditHenkan2->text(), u"I"_s);
    QVERIFY(f.EditHenkan2->isEnabled());
    QVERIFY(!f.EditHenkan1->isEnabled());
    QCOMPARE(f.PanelShiki->Color(), 0x8888FFu);
    // Selecting and hiding are not work: the next undo has nothing left.
    f.ButtonHouji1->click();
    QVERIFY(!f.History.CanUndo());
}

void TestUndo::refused()
{
    TFormAffine& f = F();
    Push(f.ButtonEnlarge, {u"2"_s});
    // During a stroke: the key does nothing and the stroke goes on.
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(f.ViewMoto, QPoint(80, 80));
    const TWorkSnapshot during = Work();
    Undo();
    QVERIFY(f.State().Drawing);
    QCOMPARE(Work().Diff(during), QString());
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    QCOMPARE(f.State().Composites[1].Top, 1);

    // With a dialog open: the actions are refused, whatever triggers them.
    const TWorkSnapshot before = Work();
    QAction* undo = f.findChild<QAction*>(u"ActionUndo"_s);
    QAction* redo = f.findChild<QAction*>(u"ActionRedo"_s);
    QVERIFY(undo && redo);
    bool wasOpen = false;
    Answered([&f] { f.ButtonRotate->click(); }, {[&](QWidget* w) {
                 wasOpen = QApplication::activeModalWidget() == w;
                 undo->trigger();
                 redo->trigger();
                 static_cast<QDialog*>(w)->reject();
             }});
    QVERIFY(wasOpen);
    QCOMPARE(Work().Diff(before), QString());
    QVERIFY(f.History.CanUndo());
    QCOMPARE(ErrorsShown(), Errors);
}

void TestUndo::errorDuringRedo()
{
    // A push that sends the figure beyond 32 bits: every redraw through it stops
    // with the range-check message, and the work stays as undo or redo left it.
    TFormAffine& f = F();
    const int errors = ErrorsShown();
    const auto seen = Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"1e10"_s})});
    QCOMPARE(ErrorsShown(), errors + 1);
    QCOMPARE(f.State().Composites[1].Top, 1);
    Undo();
    QCOMPARE(f.State().Composites[1].Top, 0);
    QCOMPARE(ErrorsShown(), errors + 1);
    const auto again = Answered([] { Redo(); });
    QCOMPARE(ErrorsShown(), errors + 2);
    QCOMPARE(again.size(), 1);
    QCOMPARE(again[0].Text, u"範囲チェックエラー"_s);
    QCOMPARE(f.State().Composites[1].Top, 1);
    QCOMPARE(f.EditHenkan1->text(), u"E(10000000000)←I"_s);
    Undo();
    QCOMPARE(f.State().Composites[1].Top, 0);
    QCOMPARE(f.EditHenkan1->text(), u"I"_s);
}

void TestUndo::lessonOpenedIsOneChange()
{
    TFormAffine& f = F();
    QTemporaryDir dir;
    // A lesson made elsewhere: composite 2 current, a hidden composite 1, the dark colour.
    auto other = StartUpState();
    PushTransform(other->Composites[2], ModeRotate, 90, 0, 0, 0);
    other->Composites[1].Shown = false;
    other->Current = 2;
    other->ColorIndex = 2;
    other->FigureKind = 1;
    other->AddPoint(PenUp, 10, 10);
    other->AddPoint(2, 50, 90);
    const QString path = dir.filePath(u"other.affinep"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(LessonText(*other));
    }
    Push(f.ButtonEnlarge, {u"3"_s});
    Stroke({20, 20}, {120, 80});
    const TWorkSnapshot mine = TWorkSnapshot::Of(f.State());
    f.OpenLesson(path);
    const TWorkSnapshot opened = TWorkSnapshot::Of(f.State());
    QCOMPARE(opened.Diff(TWorkSnapshot::Of(*other)), QString());
    Undo();
    QCOMPARE(TWorkSnapshot::Of(f.State()).Diff(mine), QString());
    QVERIFY(f.MenuLime->isChecked());
    QCOMPARE(f.PanelShiki->Color(), 0xFF8888u);
    Redo();
    QCOMPARE(TWorkSnapshot::Of(f.State()).Diff(opened), QString());
    QVERIFY(f.MenuGreen->isChecked());
    QVERIFY(f.MenuCurve->isChecked());
    // The lesson carries no history: one undo gives back the work before it, and no more.
    Undo();
    Undo();
    Undo();
    QCOMPARE(f.State().PointCount, 3);
    QCOMPARE(f.State().Composites[1].Top, 0);
    QVERIFY(!f.History.CanUndo());
}

void TestUndo::boundInBytes()
{
    // 200 clears of a full store: the history keeps the newest within its budget.
    auto S = StartUpState();
    THistory history;
    for (int k = 0; k < 200; ++k) {
        for (int i = S->PointCount; i < MaxPoints; ++i)
            S->AddPoint(1, i == 3 ? k : i % 400, i % 283); // point 4 tells the figures apart
        auto clear = std::make_unique<TClearChange>(*S);
        ClearFigure(*S);
        clear->Cleared(*S);
        history.Add(std::move(clear));
        QVERIFY(history.Bytes() <= THistory::Budget);
    }
    // 768 KiB each: the newest 85 fit in 64 MiB.
    QCOMPARE(int(history.Count()),
             int(THistory::Budget / (MaxPoints * sizeof(TFigPoint) + 3 * sizeof(TFigPoint) + sizeof(TClearChange))));
    const std::size_t kept = history.Count();
    for (std::size_t i = 0; i < kept; ++i)
        QVERIFY(history.Undo(*S));
    QCOMPARE(S->PointCount, MaxPoints);
    QCOMPARE(S->Points[4].X, int(200 - kept) - S->OriginX);
    QVERIFY(!history.Undo(*S));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
