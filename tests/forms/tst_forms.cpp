// The real main window and dialog on the offscreen platform: start-up, every
// command, the dialog per mode, strokes through the mouse, and the error
// paths, each answered automatically and checked afterwards.
#include "figure/Lesson.h"
#include "figure/LessonFile.h"
#include "figure/PenColors.h"
#include "figure/PlaneRenderer.h"
#include "figure/StartUpState.h"
#include "forms/ErrorHandler.h"
#include "forms/Fonts.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/InquireModes.h"
#include "forms/MessageBox.h"
#include "forms/Panel.h"
#include "forms/PromptPanel.h"
#include "forms/WindowModes.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <utility>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

TModalAnswerer::TStep Cancel()
{
    return [](QWidget* w) {
        if (auto* d = dynamic_cast<TFormInquire*>(w))
            d->ButtonCancel->click();
    };
}

TModalAnswerer::TStep Ok()
{
    return [](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->button(QMessageBox::Ok)->click();
    };
}

QStringList MessagesOf(const QList<TSeenModal>& seen)
{
    QStringList out;
    for (const TSeenModal& s : seen)
        if (s.Kind == u"message"_s)
            out << s.Text;
    return out;
}

std::uint32_t Saki(int x, int y) { return FormAffine->State().ImageSaki.Canvas().Pixel(x, y); }
std::uint32_t Moto(int x, int y) { return FormAffine->State().ImageMoto.Canvas().Pixel(x, y); }

QStringList Boxes()
{
    QStringList out;
    for (QLineEdit* e : {FormAffine->EditA11, FormAffine->EditA12, FormAffine->EditA13, FormAffine->EditA21,
                         FormAffine->EditA22, FormAffine->EditA23})
        out << e->text();
    return out;
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void controlTexts_data();
    void controlTexts();
    void everyModeHasItsPlaces_data();
    void everyModeHasItsPlaces();
    void transformation_data();
    void transformation();
    void cancelChangesNothing();
    void stepBack();
    void selectComposite();
    void hideBothComposites();
    void replayFrames();
    void closeAskedDuringReplay();
    void closeAskedWhileModal_data();
    void closeAskedWhileModal();
    void inputDuringReplayWaits();
    void colourAndKind();
    void strokeThroughMouse();
    void strokeInDarkColour();
    void clearKeepsComposites();
    void dialogPerMode_data();
    void dialogPerMode();
    void dialogKeys();
    void dialogErrors_data();
    void dialogErrors();
    void japaneseInput();
    void refusedPushShowsRangeError();
    void pointOutOfRangeShowsError();
    void mnemonics_data();
    void mnemonics();
    void windowLayout();
    void designedFaces_data();
    void designedFaces();

private:
    int Frames = 0;
};

void TestForms::init()
{
    QVERIFY(TWindowFixture::Start());
    Frames = 0;
    FormAffine->FrameWait = [this](int ms, std::function<void()> next) {
        QCOMPARE(ms, 200);
        ++Frames;
        next();
    };
}

void TestForms::cleanup() { TWindowFixture::Stop(); }

void TestForms::startUpState()
{
    TFormAffine& f = *FormAffine;
    QCOMPARE(f.PanelShiki->Color(), 0xFF8888u);
    QCOMPARE(f.PanelShiki1->Color(), 0xFF8888u);
    QCOMPARE(f.PanelHenkan1->Color(), 0xFF8888u);
    QCOMPARE(f.PanelHenkan2->Color(), 0x8888FFu);
    QCOMPARE(Boxes(), QStringList({u" 1.000"_s, u" 0.000"_s, u" 0.000"_s, u" 0.000"_s, u" 1.000"_s, u" 0.000"_s}));
    QCOMPARE(f.EditHenkan1->text(), u"I"_s);
    QCOMPARE(f.EditHenkan2->text(), u"I"_s);
    QVERIFY(f.EditHenkan1->isEnabled());
    QVERIFY(!f.EditHenkan2->isEnabled());
    QCOMPARE(f.LabelPDash->text(), u"x'\ny'"_s);
    QCOMPARE(f.State().Current, 1);
    QCOMPARE(f.State().PointCount, 3);
    QCOMPARE(f.State().OriginX, 134);
    QCOMPARE(f.State().OriginY, 141);
    QCOMPARE(f.State().ImageMoto.Canvas().Surface().size(), QSize(400, 283));
    QCOMPARE(f.State().ImageSaki.Canvas().Surface().size(), QSize(268, 283));
    QVERIFY(f.MenuLime->isChecked());
    // Left: lime to the origin from (1, 0), green up to (0, 1); right: red and maroon on top of blue.
    QCOMPARE(Moto(164, 141), 0x00FF00u);
    QCOMPARE(Moto(134, 111), 0x008000u);
    QCOMPARE(Saki(164, 141), 0xFF0000u);
    QCOMPARE(Saki(134, 111), 0x800000u);
    QCOMPARE(Saki(20, 20), 0xFFFFFFu);
    QCOMPARE(Saki(0, 0), Silver);
    QCOMPARE(ErrorsShown(), 0);
    // Qt's own standard buttons read in Japanese whatever the locale.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"キャンセル"_s);
    // The window asks its own dialog, which waits hidden.
    QCOMPARE(f.Inquire, FormInquire);
    QCOMPARE(FormInquire->parentWidget(), &f);
    QVERIFY(FormInquire->isHidden());
    QVERIFY(!FormInquire->Edit1); // its controls come with its first showing

    // The tests and benchmarks that draw without a window start from the same state.
    const auto plain = StartUpState();
    QCOMPARE(f.State().ImageMoto.Canvas().Surface(), plain->ImageMoto.Canvas().Surface());
    QCOMPARE(f.State().ImageSaki.Canvas().Surface(), plain->ImageSaki.Canvas().Surface());
    QCOMPARE(f.State().ImageMoto.Canvas().Pen.Color, plain->ImageMoto.Canvas().Pen.Color);
    QCOMPARE(QPoint(f.State().OriginX, f.State().OriginY), QPoint(plain->OriginX, plain->OriginY));
    QCOMPARE(QPoint(f.State().GridX, f.State().GridY), QPoint(plain->GridX, plain->GridY));
    QCOMPARE(f.State().PointCount, plain->PointCount);
    for (int i = 1; i <= f.State().PointCount; ++i) {
        QCOMPARE(f.State().Points[i].Kind, plain->Points[i].Kind);
        QCOMPARE(QPoint(f.State().Points[i].X, f.State().Points[i].Y), QPoint(plain->Points[i].X, plain->Points[i].Y));
    }
    QCOMPARE(f.State().ColorIndex, plain->ColorIndex);
    QCOMPARE(f.State().Current, plain->Current);
    for (int n = 1; n <= 2; ++n)
        QCOMPARE(InForce(f.State().Composites[n]).Expr, InForce(plain->Composites[n]).Expr);
}

void TestForms::controlTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tag");
    QTest::newRow("identity") << u"ButtonIdentity"_s << u"最初に戻す &I"_s << 0;
    QTest::newRow("enlarge") << u"ButtonEnlarge"_s << u"拡大縮小 &E"_s << 1;
    QTest::newRow("rotate") << u"ButtonRotate"_s << u"回転移動 &R"_s << 2;
    QTest::newRow("translate") << u"ButtonTranslate"_s << u"平行移動 &T"_s << 3;
    QTest::newRow("symmetric, leading blank") << u"ButtonSymmetric"_s << u" 対称移動 &S"_s << 4;
    QTest::newRow("matrix") << u"ButtonMatrix"_s << u"任意行列 &A"_s << 5;
    QTest::newRow("back") << u"ButtonBack"_s << u"１つ戻す &B"_s << 6;
    QTest::newRow("composite 1") << u"ButtonHenkan1"_s << u"合成変換１"_s << 1;
    QTest::newRow("composite 2") << u"ButtonHenkan2"_s << u"合成変換２"_s << 2;
    QTest::newRow("switch 1") << u"ButtonHouji1"_s << u"表示切替"_s << 1;
    QTest::newRow("switch 2") << u"ButtonHyouji2"_s << u"表示切替"_s << 2;
    QTest::newRow("clear, ideographic space") << u"ButtonClear"_s << u"消去　&C"_s << 0;
    QTest::newRow("close") << u"ButtonClose"_s << u"終了 &X"_s << 0;
}

void TestForms::controlTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(int, tag);
    auto* b = FormAffine->findChild<QPushButton*>(name);
    QVERIFY(b);
    QCOMPARE(b->text(), text);
    QCOMPARE(b->property("Tag").toInt(), tag);
}

void TestForms::everyModeHasItsPlaces_data()
{
    QTest::addColumn<int>("mode");
    for (int mode = 1; mode <= ModeCount; ++mode) {
        const TModeInfo* info = ModeInfo(mode);
        if (info)
            QTest::addRow("mode %d %c", mode, info->Letter) << mode;
        else
            QTest::addRow("mode %d, no letter", mode) << mode;
    }
}

// What the window and the dialog hold of each mode, walked from the model's
// table: its button and its menu item, each the one tagged with it, the words
// a screen reader says of the button, its button clear of the others inside
// its panel; for a mode that is pushed, its letter, its dialog row and memo,
// a push through its dialog and the lesson that brings it back.
void TestForms::everyModeHasItsPlaces()
{
    QFETCH(int, mode);
    TFormAffine& f = *FormAffine;
    const TWindowMode& row = WindowMode(mode);
    QCOMPARE(int(row.Mode), mode);

    QList<QPushButton*> tagged;
    for (QPushButton* b : f.PanelHenkan->findChildren<QPushButton*>())
        if (b->property("Tag").toInt() == mode)
            tagged << b;
    QCOMPARE(tagged.size(), 1);
    QCOMPARE(tagged[0], f.ModeButton(mode));
    QCOMPARE(tagged[0]->objectName(), QString::fromUtf16(row.ButtonName));
    QCOMPARE(tagged[0]->text(), QString::fromUtf16(row.ButtonCaption));
    QVERIFY(!tagged[0]->accessibleDescription().isEmpty());
    QList<QAction*> items;
    for (QAction* a : f.MenuHenkan->actions())
        if (a->property("Tag").toInt() == mode)
            items << a;
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0], f.ModeItem(mode));
    QCOMPARE(items[0]->objectName(), QString::fromUtf16(row.ItemName));

    const QRect place = tagged[0]->geometry();
    QVERIFY2(f.PanelHenkan->rect().contains(place), "the button lies outside its panel");
    for (QPushButton* other : f.PanelHenkan->findChildren<QPushButton*>())
        if (other != tagged[0])
            QVERIFY2(!other->geometry().intersects(place), qPrintable(u"it overlaps "_s + other->objectName()));

    const TModeInfo* info = ModeInfo(mode);
    if (mode == ModeBack) {
        QVERIFY(!info);
        return;
    }
    QVERIFY2(info, "no row in the model's table");
    QCOMPARE(ModeOfLetter(info->Letter), info);
    const TInquireMode* asked = InquireMode(mode);
    QVERIFY2(asked, "no row in the dialog's table");
    QVERIFY(!asked->Prompt.trimmed().isEmpty());
    QVERIFY(!asked->Explanation.isEmpty());
    for (int i = 0; i < info->ValueCount; ++i)
        QVERIFY(!asked->Fields[i].Name.isEmpty());

    // Pushed through its own dialog, which shows its prompt, its memo alone
    // and as many fields as the mode takes.
    QString shown;
    Answered([&] { f.ModeButton(mode)->click(); }, {[&](QWidget* w) {
                 auto* d = dynamic_cast<TFormInquire*>(w);
                 if (!d)
                     return;
                 QLineEdit* fields[4] = {d->Edit1, d->Edit2, d->Edit3, d->Edit4};
                 int visible = 0;
                 for (QLineEdit* e : fields) {
                     visible += e->isVisible();
                     e->setText(u"2"_s);
                 }
                 QTextEdit* memo = d->Memo(mode);
                 shown =
                     u"%1|%2|%3"_s.arg(d->PanelEdit->Text()).arg(memo ? memo->objectName() : QString()).arg(visible);
                 if (memo && !memo->isVisible())
                     shown += u"|memo hidden"_s;
                 d->ButtonOk->click();
             }});
    QCOMPARE(shown, u"%1|%2|%3"_s.arg(asked->Prompt, asked->MemoName).arg(info->ValueCount));
    const TComposite& c = f.State().Composites[f.State().Current];
    QCOMPARE(int(c.Top), 1);
    QVERIFY2(InForce(c).Expr.starts_with(std::string(1, info->Letter) + "(2"), InForce(c).Expr.c_str());

    // A lesson brings the step back as it was.
    auto built = std::make_unique<TComposites>();
    const TLesson lesson = ReadLesson(WriteLesson(LessonOf(f.State())), *built);
    QCOMPARE(int(lesson.Composites[0].Steps.size()), 1);
    QCOMPARE(int(lesson.Composites[0].Steps[0].Mode), mode);
    QCOMPARE(InForce((*built)[1]).Expr, InForce(c).Expr);
}

void TestForms::transformation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expr");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("enlarge 2") << u"ButtonEnlarge"_s << QStringList{u"2"_s} << u"E(2)←I"_s
                               << QStringList{u" 2.000"_s, u" 0.000"_s, u" 0.000"_s,
                                              u" 0.000"_s, u" 2.000"_s, u" 0.000"_s};
    QTest::newRow("rotate -30 with blanks")
        << u"ButtonRotate"_s << QStringList{u" -30 "_s} << u"R(-30)←I"_s
        << QStringList{u" 0.866"_s, u" 0.500"_s, u" 0.000"_s, u"-0.500"_s, u" 0.866"_s, u" 0.000"_s};
    QTest::newRow("rotate 270, no negative zero")
        << u"ButtonRotate"_s << QStringList{u"270"_s} << u"R(270)←I"_s
        << QStringList{u" 0.000"_s, u" 1.000"_s, u" 0.000"_s, u"-1.000"_s, u" 0.000"_s, u" 0.000"_s};
    QTest::newRow("translate 1,2") << u"ButtonTranslate"_s << QStringList{u"1"_s, u"2"_s} << u"T(1,2)←I"_s
                                   << QStringList{u" 1.000"_s, u" 0.000"_s, u" 1.000"_s,
                                                  u" 0.000"_s, u" 1.000"_s, u" 2.000"_s};
    QTest::newRow("symmetric 0") << u"ButtonSymmetric"_s << QStringList{u"0"_s} << u"S(0)←I"_s
                                 << QStringList{u" 1.000"_s, u" 0.000"_s, u" 0.000"_s,
                                                u" 0.000"_s, u"-1.000"_s, u" 0.000"_s};
    QTest::newRow("matrix 1,2,3,4") << u"ButtonMatrix"_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}
                                    << u"A(1,2,3,4)←I"_s << QStringList{u" 1.000"_s, u" 2.000"_s, u" 0.000"_s,
                                                                        u" 3.000"_s, u" 4.000"_s, u" 0.000"_s};
}

void TestForms::transformation()
{
    QFETCH(QString, button);
    QFETCH(QStringList, values);
    QFETCH(QString, expr);
    QFETCH(QStringList, boxes);
    auto* b = FormAffine->findChild<QPushButton*>(button);
    const QImage before = FormAffine->State().ImageSaki.Canvas().Surface();
    const auto seen = Answered([b] { b->click(); }, {Enter(values)});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].Kind, u"FormInquire"_s);
    QCOMPARE(FormAffine->State().Composites[1].Top, 1);
    QCOMPARE(FormAffine->EditHenkan1->text(), expr);
    QCOMPARE(FormAffine->EditHenkan2->text(), u"I"_s);
    QCOMPARE(Boxes(), boxes);
    QCOMPARE(FormAffine->State().Composites[2].Top, 0);
    QVERIFY(FormAffine->State().ImageSaki.Canvas().Surface() != before);
    QCOMPARE(ErrorsShown(), 0);
}

void TestForms::cancelChangesNothing()
{
    const QImage before = FormAffine->State().ImageSaki.Canvas().Surface();
    const QStringList boxes = Boxes();
    const auto seen = Answered([] { FormAffine->ButtonRotate->click(); }, {Cancel()});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(FormAffine->State().Composites[1].Top, 0);
    QCOMPARE(Boxes(), boxes);
    QCOMPARE(FormAffine->EditHenkan1->text(), u"I"_s);
    QCOMPARE(FormAffine->State().ImageSaki.Canvas().Surface(), before);

    // The close box is Cancel too.
    const auto closed = Answered([] { FormAffine->ButtonEnlarge->click(); }, {[](QWidget* w) { w->close(); }});
    QCOMPARE(closed.size(), 1);
    QCOMPARE(FormAffine->State().Composites[1].Top, 0);
}

void TestForms::stepBack()
{
    int repaints = 0;
    FormAffine->State().RepaintNow = [&repaints] { ++repaints; };
    // At Top = 0: no dialog, nothing drawn.
    auto seen = Answered([] { FormAffine->ButtonBack->click(); });
    QCOMPARE(seen.size(), 0);
    QCOMPARE(repaints, 0);
    QCOMPARE(FormInquire->Mode, 6);

    Answered([] { FormAffine->ButtonRotate->click(); }, {Enter({u"30"_s})});
    Answered([] { FormAffine->ButtonEnlarge->click(); }, {Enter({u"2"_s})});
    QCOMPARE(FormAffine->EditHenkan1->text(), u"E(2)←R(30)←I"_s);
    FormAffine->Back1->trigger();
    QCOMPARE(FormAffine->State().Composites[1].Top, 1);
    QCOMPARE(FormAffine->EditHenkan1->text(), u"R(30)←I"_s);
    QCOMPARE(Boxes()[0], u" 0.866"_s);

    // Reset, then step back: nothing more happens.
    FormAffine->ButtonIdentity->click();
    QCOMPARE(FormAffine->State().Composites[1].Top, 0);
    QCOMPARE(FormAffine->EditHenkan1->text(), u"I"_s);
    repaints = 0;
    FormAffine->ButtonBack->click();
    QCOMPARE(repaints, 0);
}

void TestForms::selectComposite()
{
    TFormAffine& f = *FormAffine;
    Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"2"_s})});
    f.ButtonHenkan2->click();
    QCOMPARE(f.State().Current, 2);
    QCOMPARE(f.PanelShiki->Color(), 0x8888FFu);
    QCOMPARE(f.PanelMatrix->Color(), 0x8888FFu);
    QVERIFY(f.EditHenkan2->isEnabled());
    QVERIFY(!f.EditHenkan1->isEnabled());
    QCOMPARE(Boxes()[0], u" 1.000"_s);
    QCOMPARE(f.EditHenkan1->text(), u"E(2)←I"_s);
    // Composite 2 (the identity) lies on top of composite 1's doubled figure... and
    // composite 1's own unit vector is still drawn where 2 does not cover it.
    QCOMPARE(Saki(164, 141), 0x0000FFu);
    QCOMPARE(Saki(224, 141), 0xFF0000u);
    // Transformations act on the current composite only.
    Answered([&f] { f.ButtonTranslate->click(); }, {Enter({u"1"_s, u"0"_s})});
    QCOMPARE(f.EditHenkan2->text(), u"T(1,0)←I"_s);
    QCOMPARE(f.State().Composites[1].Top, 1);

    // Selecting the current one again changes and draws nothing.
    int repaints = 0;
    f.State().RepaintNow = [&repaints] { ++repaints; };
    f.ButtonHenkan2->click();
    QCOMPARE(repaints, 0);
    f.ButtonHenkan1->click();
    QCOMPARE(f.PanelShiki->Color(), 0xFF8888u);
    QCOMPARE(repaints, 2);
}

void TestForms::hideBothComposites()
{
    TFormAffine& f = *FormAffine;
    f.ButtonHouji1->click();
    QVERIFY(!f.State().Composites[1].Shown);
    QCOMPARE(Saki(164, 141), 0x0000FFu); // composite 2 alone
    f.ButtonHyouji2->click();
    QVERIFY(!f.State().Composites[2].Shown);
    QCOMPARE(Frames, 0);
    // Only frame, axes and ticks: the x axis is grey where the basis was.
    QCOMPARE(Saki(164, 141), Silver);
    QCOMPARE(Saki(134, 111), Silver);
    QCOMPARE(Boxes()[0], u" 1.000"_s);
}

void TestForms::replayFrames()
{
    TFormAffine& f = *FormAffine;
    for (const QString& k : {u"2"_s, u"0.5"_s, u"3"_s})
        Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({k})});
    QCOMPARE(f.State().Composites[1].Top, 3);
    f.ButtonHouji1->click(); // hide: no replay
    QCOMPARE(Frames, 0);
    int repaints = 0;
    f.State().RepaintNow = [&repaints] { ++repaints; };
    f.ButtonHouji1->click(); // show: identity and three entries, then the normal redraw
    QCOMPARE(Frames, 4);
    QCOMPARE(repaints, 4 + 2);
    QVERIFY(f.State().Composites[1].Shown);
    QCOMPARE(Saki(134 + 120, 141), 0xFF0000u); // the unit vector, three times as long
}

// The replay serves the window system between frames: a close asked then
// (here as the close box asks it) waits until the replay is over.
void TestForms::closeAskedDuringReplay()
{
    TFormAffine& f = *FormAffine;
    Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"2"_s})});
    f.ButtonHouji1->click(); // hidden
    const bool quits = qApp->quitOnLastWindowClosed();
    qApp->setQuitOnLastWindowClosed(false);
    QStringList during;
    f.FrameWait = [&](int, std::function<void()> next) {
        if (during.isEmpty())
            f.close();
        during << (f.isVisible() ? u"shown"_s : u"closed"_s);
        next();
    };
    f.ButtonHouji1->click();
    qApp->setQuitOnLastWindowClosed(quits);
    QCOMPARE(during, QStringList({u"shown"_s, u"shown"_s}));
    QVERIFY(!f.isVisible());
}

// A close asked while the dialog or a message box is open waits for its
// answer; the window closes once it has gone, and only then.
void TestForms::closeAskedWhileModal_data()
{
    QTest::addColumn<QString>("opener");
    QTest::newRow("dialog, answered") << u"dialog"_s;
    QTest::newRow("message box") << u"message box"_s;
    QTest::newRow("dialog's message, then the dialog") << u"dialog's message"_s;
}

void TestForms::closeAskedWhileModal()
{
    QFETCH(QString, opener);
    TFormAffine& f = *FormAffine;
    const bool quits = qApp->quitOnLastWindowClosed();
    qApp->setQuitOnLastWindowClosed(false);
    QStringList during;
    const auto closeThen = [&](TModalAnswerer::TStep answer) {
        return [&f, &during, answer](QWidget* w) {
            f.close();
            during << (f.isVisible() ? u"shown"_s : u"closed"_s);
            answer(w);
        };
    };
    if (opener == u"message box") {
        Answered([&f] { ShowMessageBox(u"数値を入れてください"_s, TMessageKind::Plain, &f); }, {closeThen(Ok())});
    } else if (opener == u"dialog") {
        Answered([&f] { f.ButtonEnlarge->click(); }, {closeThen(Enter({u"2"_s}))});
        QCOMPARE(f.State().Composites[1].Top, 1); // the answer was taken before the window closed
    } else {
        Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"x"_s}), closeThen(Ok()), Cancel()});
    }
    qApp->setQuitOnLastWindowClosed(quits);
    QCOMPARE(during, QStringList{u"shown"_s});
    QTRY_VERIFY(!f.isVisible());
}

// Input that reaches the window during a replay (through the window system's
// path, as a user's does) is handled once the replay is over, in its order:
// Ctrl+C clears, then a click on 合成変換２ makes composite 2 current.
void TestForms::inputDuringReplayWaits()
{
    TFormAffine& f = *FormAffine;
    Push(f.ButtonEnlarge, {u"2"_s});
    Push(f.ButtonRotate, {u"30"_s});
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(90, 70));
    f.ButtonHouji1->click(); // hidden
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const int points = f.State().PointCount;
    QStringList handled;
    connect(f.MenuClear, &QAction::triggered, &f, [&handled] { handled << u"clear"_s; });
    connect(f.ButtonHenkan2, &QPushButton::clicked, &f, [&handled] { handled << u"composite 2"_s; });
    std::function<void()> next;
    f.FrameWait = [&next](int, std::function<void()> n) { next = std::move(n); };
    f.ButtonHouji1->click(); // shown: the replay, its first frame waiting
    QVERIFY(f.Replaying());
    QWindow* window = f.windowHandle();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    const QPoint button = f.ButtonHenkan2->mapTo(&f, f.ButtonHenkan2->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, button);
    int frames = 1;
    while (f.Replaying()) {
        QVERIFY2(handled.isEmpty(), qPrintable(u"handled during the replay: "_s + handled.join(u", "_s)));
        QCOMPARE(f.State().PointCount, points);
        QCOMPARE(f.State().Current, std::uint8_t(1));
        QVERIFY(next);
        std::exchange(next, nullptr)();
        frames += f.Replaying();
    }
    QCOMPARE(frames, 3);
    QCOMPARE(handled, QStringList({u"clear"_s, u"composite 2"_s}));
    QCOMPARE(f.State().PointCount, 3);
    QCOMPARE(f.State().Current, std::uint8_t(2));
    // And the keys work again as before.
    handled.clear();
    QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(handled, QStringList{u"clear"_s});
}

void TestForms::colourAndKind()
{
    TFormAffine& f = *FormAffine;
    f.MenuGreen->trigger();
    QCOMPARE(f.State().ColorIndex, 2);
    QCOMPARE(f.State().ImageMoto.Canvas().Pen.Color, 0x008000u);
    QVERIFY(f.MenuGreen->isChecked());
    QVERIFY(!f.MenuLime->isChecked());
    f.MenuLime->trigger();
    QCOMPARE(f.State().ColorIndex, 1);
    QCOMPARE(f.State().ImageMoto.Canvas().Pen.Color, 0x00FF00u);

    f.MenuEn->trigger();
    QCOMPARE(f.State().FigureKind, 2);
    QVERIFY(f.MenuEn->isChecked());
    QVERIFY(!f.MenuLine->isChecked());
    f.MenuCurve->trigger();
    QCOMPARE(f.State().FigureKind, 1);
    QVERIFY(f.MenuCurve->isChecked());
    QVERIFY(!f.MenuEn->isChecked());
}

void TestForms::strokeThroughMouse()
{
    TFormAffine& f = *FormAffine;
    TImageView* v = f.ViewMoto;
    const QImage before = f.State().ImageSaki.Canvas().Surface();
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(134, 171));
    QTest::mouseMove(v, QPoint(164, 171));
    QTest::mouseMove(v, QPoint(194, 171));
    QCOMPARE(f.State().ImageSaki.Canvas().Surface(), before); // the right plane waits for the end of the stroke
    QCOMPARE(Moto(164, 171), 0x00FF00u);                      // the rubber band
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(194, 171));
    QCOMPARE(f.State().PointCount, 5);
    QCOMPARE(f.State().Points[4].Kind, PenUp);
    QCOMPARE(f.State().Points[4].Y, -30);
    QCOMPARE(f.State().Points[5].Kind, 1);
    QCOMPARE(f.State().Points[5].X, 60);
    QCOMPARE(Saki(164, 171), 0xFF0000u);
    QVERIFY(!f.State().Drawing);

    // A free curve dragged far beyond the image is clamped to its edge.
    f.MenuCurve->trigger();
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(v, QPoint(-500, -500));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(-500, -500));
    QCOMPARE(f.State().PointCount, 7);
    QCOMPARE(f.State().Points[7].X, 0 - 134);
    QCOMPARE(f.State().Points[7].Y, 141 - 0);
    QCOMPARE(ErrorsShown(), 0);
}

void TestForms::strokeInDarkColour()
{
    TFormAffine& f = *FormAffine;
    f.MenuGreen->trigger();
    TImageView* v = f.ViewMoto;
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
    QTest::mouseMove(v, QPoint(100, 250));
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(100, 250));
    QCOMPARE(Moto(100, 225), 0x008000u);
    QCOMPARE(Saki(100, 225), 0x800000u); // composite 1 on top: maroon
    f.ButtonHouji1->click();
    f.ButtonHouji1->click();
    f.ButtonHenkan2->click();
    QCOMPARE(Saki(100, 225), 0x000080u); // composite 2 on top: navy
}

void TestForms::clearKeepsComposites()
{
    TFormAffine& f = *FormAffine;
    Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"2"_s})});
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(f.ViewMoto, QPoint(80, 60));
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(80, 60));
    QCOMPARE(f.State().PointCount, 5);
    f.ButtonClear->click();
    QCOMPARE(f.State().PointCount, 3);
    QCOMPARE(f.State().Composites[1].Top, 1);
    QCOMPARE(Moto(65, 55), 0xFFFFFFu);
    QCOMPARE(Saki(134 + 90, 141), 0xFF0000u); // the new basis through E(2)

    // Ctrl+C is the menu's shortcut for the same.
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(f.State().PointCount, 5);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(f.State().PointCount, 3);
}

void TestForms::dialogPerMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("enlarge") << 1 << 1 << u"　　　ａ＝　　　　　　　"_s;
    QTest::newRow("rotate") << 2 << 1 << u"　　　θ＝　　　　　　゜"_s;
    QTest::newRow("translate") << 3 << 2 << u"　　　ｅ＝　　　　　　　ｆ＝"_s;
    QTest::newRow("symmetric") << 4 << 1 << u"　　　θ＝　　　　　　゜"_s;
    QTest::newRow("matrix") << 5 << 4
                            << u"　　　ａ＝　　　　　　　ｂ＝　　　　　　　ｃ＝　　　　　　　ｄ＝　　　　　　　"_s;
}

void TestForms::dialogPerMode()
{
    QFETCH(int, mode);
    QFETCH(int, fields);
    QFETCH(QString, prompt);
    TFormInquire& d = *FormInquire;
    // A showing in another mode first: only the new mode's explanation may show.
    d.Mode = mode == 5 ? 1 : 5;
    d.show();
    d.done(QDialog::Rejected);

    d.Mode = static_cast<std::uint8_t>(mode);
    d.Edit2->setText(u"7"_s);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.windowTitle(), u"変換要素入力"_s);
    QCOMPARE(d.PanelEdit->Text(), prompt);
    QLineEdit* edits[4] = {d.Edit1, d.Edit2, d.Edit3, d.Edit4};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(edits[i]->isVisible(), i < fields);
    for (const TModeInfo& m : ElementaryModes)
        QCOMPARE(d.Memo(m.Mode)->isVisible(), m.Mode == mode);
    QCOMPARE(d.Memo(mode)->toPlainText(), InquireMode(mode)->Explanation.join(u'\n'));
    QCOMPARE(d.focusWidget(), d.Edit1);
    QCOMPARE(d.Edit1->selectedText(), d.Edit1->text());
    // Each label stands left of its field, clear of the one before.
    const auto placed = d.PanelEdit->Placement();
    for (int i = 0; i < fields; ++i) {
        QVERIFY(placed[i].Box.right() < edits[i]->geometry().left());
        QVERIFY(placed[i].Box.left() > (i == 0 ? 0 : edits[i - 1]->geometry().right()));
    }
    d.Edit1->setText(u"2.5"_s);
    d.ButtonOk->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.Value1, 2.5);
    if (fields > 1)
        QCOMPARE(d.Value2, 7.0);
    for (const TModeInfo& m : ElementaryModes)
        QVERIFY(!d.Memo(m.Mode)->isVisible());
    // The fields keep their texts for the next showing.
    QCOMPARE(d.Edit1->text(), u"2.5"_s);
}

void TestForms::dialogKeys()
{
    TFormInquire& d = *FormInquire;
    d.Mode = 1;
    d.CreateContents();
    d.Edit1->setText(u"3"_s);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(d.Edit1, Qt::Key_Escape);
    QVERIFY(d.isVisible()); // Esc does nothing
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.Value1, 3.0);

    // Enter on a focused 取り消し cancels: it does not go to the default button.
    d.Value1 = 0;
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.ButtonCancel->setFocus();
    QTest::keyClick(d.ButtonCancel, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(d.Value1, 0.0);
}

void TestForms::dialogErrors_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("faulty"); // the field refused, 0-based
    QTest::newRow("empty") << 1 << QStringList{u""_s} << u"数値を入れてください"_s << 0;
    QTest::newRow("letters") << 2 << QStringList{u"abc"_s} << u"数値を入れてください"_s << 0;
    QTest::newRow("second field") << 3 << QStringList{u"1"_s, u"x"_s} << u"数値を入れてください"_s << 1;
    QTest::newRow("third of four") << 5 << QStringList{u"1"_s, u"0"_s, u"1,5"_s, u"1"_s} << u"数値を入れてください"_s
                                   << 2;
    QTest::newRow("beyond double") << 1 << QStringList{u"1e400"_s} << u"浮動小数点数のオーバーフロー"_s << 0;
}

void TestForms::dialogErrors()
{
    QFETCH(int, mode);
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    QFETCH(int, faulty);
    TFormInquire& d = *FormInquire;
    d.Mode = static_cast<std::uint8_t>(mode);
    d.show();
    QLineEdit* edits[4] = {d.Edit1, d.Edit2, d.Edit3, d.Edit4};
    for (int i = 0; i < texts.size(); ++i)
        edits[i]->setText(texts[i]);
    const auto seen = Answered([&d] { d.ButtonOk->click(); }, {Ok()});
    QCOMPARE(MessagesOf(seen), QStringList{message});
    QVERIFY(d.isVisible()); // the dialog stays open
    // The refused field has the focus, its text selected.
    QCOMPARE(d.focusWidget(), edits[faulty]);
    QCOMPARE(edits[faulty]->selectedText(), texts[faulty]);
    d.done(QDialog::Rejected);

    // Through the command: nothing is pushed, the program goes on.
    const auto viaCommand =
        Answered([] { FormAffine->ButtonMatrix->click(); }, {Enter({u"1"_s, u"2"_s, u"z"_s, u"4"_s}), Ok(), Cancel()});
    QCOMPARE(MessagesOf(viaCommand), QStringList{u"数値を入れてください"_s});
    QCOMPARE(FormAffine->State().Composites[1].Top, 0);

    // A hidden field holding letters does not block the mode that hides it.
    d.Edit2->setText(u"abc"_s);
    const auto hidden = Answered([] { FormAffine->ButtonEnlarge->click(); }, {Enter({u"2"_s})});
    QCOMPARE(MessagesOf(hidden), QStringList());
    QCOMPARE(FormAffine->State().Composites[1].Top, 1);
    QCOMPARE(d.Edit2->text(), u"abc"_s);
}

void TestForms::japaneseInput()
{
    // What an input method commits: full-width digits and minus.
    const auto seen = Answered([] { FormAffine->ButtonRotate->click(); }, {[](QWidget* w) {
                                   auto* d = dynamic_cast<TFormInquire*>(w);
                                   d->Edit1->clear();
                                   QInputMethodEvent commit;
                                   commit.setCommitString(u"－４５"_s);
                                   QApplication::sendEvent(d->Edit1, &commit);
                                   d->ButtonOk->click();
                               }});
    QCOMPARE(MessagesOf(seen), QStringList());
    QCOMPARE(FormInquire->Edit1->text(), u"－４５"_s);
    QCOMPARE(FormAffine->EditHenkan1->text(), u"R(-45)←I"_s);
}

void TestForms::refusedPushShowsRangeError()
{
    TFormAffine& f = *FormAffine;
    for (int i = 0; i < 255; ++i)
        PushTransform(f.State().Composites[1], ModeRotate, 1, 0, 0, 0);
    const std::string expr = InForce(f.State().Composites[1]).Expr;
    const int errors = ErrorsShown();
    const auto seen = Answered([&f] { f.ButtonRotate->click(); }, {Enter({u"1"_s}), Ok()});
    QCOMPARE(MessagesOf(seen), QStringList{u"範囲チェックエラー"_s});
    QCOMPARE(ErrorsShown(), errors + 1);
    QCOMPARE(f.State().Composites[1].Top, 255);
    QCOMPARE(InForce(f.State().Composites[1]).Expr, expr);
    // The program goes on.
    f.ButtonBack->click();
    QCOMPARE(f.State().Composites[1].Top, 254);
}

void TestForms::pointOutOfRangeShowsError()
{
    TFormAffine& f = *FormAffine;
    const auto seen = Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"1e9"_s}), Ok()});
    QCOMPARE(MessagesOf(seen), QStringList{u"範囲チェックエラー"_s});
    QCOMPARE(f.State().Composites[1].Top, 1);
    QCOMPARE(Boxes()[0], u"1000000000.000"_s);
    QCOMPARE(f.EditA11->cursorPosition(), 0); // too long for the box: its beginning shows
    QCOMPARE(f.EditHenkan1->text(), u"E(1000000000)←I"_s);
    // Back to a drawable entry, everything draws again.
    const auto back = Answered([&f] { f.ButtonBack->click(); });
    QCOMPARE(back.size(), 0);
    QCOMPARE(Saki(164, 141), 0xFF0000u);

    // 1e308 is accepted but maps the figure beyond any integer; twice it
    // leaves the double range and is refused whole.
    const auto huge = Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"1e308"_s}), Ok()});
    QCOMPARE(MessagesOf(huge), QStringList{u"不正な浮動小数点数演算命令"_s});
    const auto overflow = Answered([&f] { f.ButtonEnlarge->click(); }, {Enter({u"1e308"_s}), Ok()});
    QCOMPARE(MessagesOf(overflow), QStringList{u"浮動小数点数のオーバーフロー"_s});
    QCOMPARE(f.State().Composites[1].Top, 1);
    QCOMPARE(f.EditHenkan1->text(), u"E(1E308)←I"_s);
}

void TestForms::mnemonics_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("dialogMode"); // the dialog's mode, or 0 when none appears
    QTest::newRow("Alt+E enlarge") << int(Qt::Key_E) << u"ButtonEnlarge"_s << 1;
    QTest::newRow("Alt+R rotate") << int(Qt::Key_R) << u"ButtonRotate"_s << 2;
    QTest::newRow("Alt+T translate") << int(Qt::Key_T) << u"ButtonTranslate"_s << 3;
    QTest::newRow("Alt+S symmetric") << int(Qt::Key_S) << u"ButtonSymmetric"_s << 4;
    QTest::newRow("Alt+A matrix") << int(Qt::Key_A) << u"ButtonMatrix"_s << 5;
    QTest::newRow("Alt+B back") << int(Qt::Key_B) << u"ButtonBack"_s << 0;
}

void TestForms::mnemonics()
{
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(int, dialogMode);
    TFormAffine& f = *FormAffine;
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    int modeSeen = 0;
    TModalAnswerer answerer({[&modeSeen](QWidget* w) {
        modeSeen = dynamic_cast<TFormInquire*>(w)->Mode;
        dynamic_cast<TFormInquire*>(w)->ButtonCancel->click();
    }});
    // A mnemonic clicks its button a little later, from the event loop; the
    // spy hears the click once the command has opened its dialog.
    auto* pressed = f.findChild<QPushButton*>(button);
    QSignalSpy clicked(pressed, &QPushButton::clicked);
    QTest::keyClick(&f, Qt::Key(key), Qt::AltModifier);
    QTRY_COMPARE(clicked.count(), 1);
    // The click has opened the dialog, which is answered later.
    answerer.WaitSettled();
    if (dialogMode == 0) {
        QCOMPARE(answerer.Seen.size(), 0);
        QCOMPARE(FormInquire->Mode, 6);
    } else {
        QCOMPARE(answerer.Seen.size(), 1);
        QCOMPARE(modeSeen, dialogMode);
    }
}

void TestForms::windowLayout()
{
    TFormAffine& f = *FormAffine;
    // Maximised on the offscreen screen: larger than designed.
    const int w = f.Client->width();
    QVERIFY(w > DesignedClientWidth);
    QCOMPARE(f.ViewMoto->width(), 400);
    QCOMPARE(f.ViewSaki->x(), 400);
    QCOMPARE(f.ViewSaki->width(), w - 400);
    QCOMPARE(f.PanelMain->height(), 143);
    QCOMPARE(f.ViewMoto->height(), f.Client->height() - 143);
    // The strip buttons keep to the right edge, the expression boxes stretch.
    QCOMPARE(f.PanelHenkan1->width() - f.ButtonHouji1->geometry().right() - 1, 488 - 392 - 82);
    QCOMPARE(f.EditHenkan1->width(), 262 + f.PanelHenkan1->width() - 488);
    QCOMPARE(f.PanelClose->geometry().right(), f.PanelMain->width() - 2);
    // The surfaces stay at their start-up sizes.
    QCOMPARE(f.State().ImageSaki.Canvas().Surface().size(), QSize(268, 283));
    QCOMPARE(f.State().ImageSaki.Width, f.ViewSaki->width());
    // The window hint's short part covers the controls, not the menu.
    QCOMPARE(f.Client->toolTip(), u"左の座標平面に描いた図を変換して右の座標に描きます"_s);
    QCOMPARE(f.MenuHenkan->title(), u"　　変換　  &"_s);
    QCOMPARE(f.MenuDraw->title(), u"　　図形 &"_s);
}

void TestForms::designedFaces_data()
{
    QTest::addColumn<QString>("designed");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("italic");
    for (const TFace* face : Faces)
        QTest::newRow(qPrintable(face->Designed)) << face->Designed << face->Family << (face == &FaceBookman);
}

void TestForms::designedFaces()
{
    QFETCH(QString, designed);
    QFETCH(QString, family);
    QFETCH(bool, italic);
    // Each designed face is shown in its stand-in, not in whatever fontconfig falls back to.
    const TFace* face =
        *std::find_if(std::begin(Faces), std::end(Faces), [&](const TFace* f) { return f->Designed == designed; });
    const QFontInfo shown(DesignFont(*face, 16, false, italic));
    QCOMPARE(shown.family().section(u" ["_s, 0, 0), family); // without a foundry where two provide it
    QCOMPARE(shown.italic(), italic);
}

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
