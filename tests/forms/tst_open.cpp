// Lessons in the real window: saved with Ctrl+S and opened with Ctrl+O or a
// dropped file, the window shown as it was; a file that is no lesson gets
// one message and changes nothing; the keys refused during a stroke and
// with a dialog open; files replaced behind the program's back.
#include "figure/LessonFile.h"
#include "figure/PlanePicture.h"
#include "figure/StartUpState.h"
#include "forms/ErrorHandler.h"
#include "forms/FileAsk.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/Panel.h"
#include "forms/PictureCommands.h"
#include "forms/StartUp.h"
#include "tests/Superuser.h"
#include "tests/figure/WorkSnapshot.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"

#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

TFormAffine& F() { return *FormAffine; }

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    F().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
    QTest::keyClick(&F(), key, modifiers);
}

// Everything the window shows of the work.
struct TShown {
    TWorkSnapshot Work;
    QImage Moto, Saki;
    QStringList Texts;
    bool Enabled1 = false, Enabled2 = false, Lime = false, Curve = false;
    std::uint32_t Tint = 0;

    static TShown Now()
    {
        TFormAffine& f = F();
        TShown s{TWorkSnapshot::Of(f.State()),
                 f.State().ImageMoto.Canvas().Surface().copy(),
                 f.State().ImageSaki.Canvas().Surface().copy(),
                 {}};
        for (QLineEdit* e :
             {f.EditA11, f.EditA12, f.EditA13, f.EditA21, f.EditA22, f.EditA23, f.EditHenkan1, f.EditHenkan2})
            s.Texts << e->text();
        s.Enabled1 = f.EditHenkan1->isEnabled();
        s.Enabled2 = f.EditHenkan2->isEnabled();
        s.Lime = f.MenuLime->isChecked();
        s.Curve = f.MenuCurve->isChecked();
        s.Tint = f.PanelShiki->Color();
        return s;
    }

    QString Diff(const TShown& o, bool withMoto = true) const
    {
        if (const QString d = Work.Diff(o.Work); !d.isEmpty())
            return d;
        if (withMoto && Moto != o.Moto)
            return u"the left plane differs"_s;
        if (Saki != o.Saki)
            return u"the right plane differs"_s;
        if (Texts != o.Texts)
            return Texts.join(u'|') + u" against "_s + o.Texts.join(u'|');
        if (Enabled1 != o.Enabled1 || Enabled2 != o.Enabled2 || Lime != o.Lime || Curve != o.Curve || Tint != o.Tint)
            return u"the strips, the tint or the checked items differ"_s;
        return {};
    }
};

// A lesson's work: composite 2 current with steps of every mode, composite
// 1 hidden, a dark free curve.
void BuildLesson()
{
    TFormAffine& f = F();
    Push(f.ButtonEnlarge, {u"0.75"_s});
    Push(f.ButtonRotate, {u"30"_s});
    f.ButtonHenkan2->click();
    Push(f.ButtonTranslate, {u"1"_s, u"-0.5"_s});
    Push(f.ButtonSymmetric, {u"22.5"_s});
    Push(f.ButtonMatrix, {u"1"_s, u"0.5"_s, u"0"_s, u"1"_s});
    f.MenuGreen->trigger();
    f.MenuCurve->trigger();
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    for (int i = 0; i < 30; ++i)
        QTest::mouseMove(f.ViewMoto, QPoint(50 + 5 * i, 50 + (i * i) % 90));
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
    f.FrameWait = [](int, std::function<void()> next) { next(); };
    f.ButtonHouji1->click();
}

} // namespace

class TestOpen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RealAskSave = AskSavePath;
        RealAskOpen = AskOpenPath;
    }
    void init();
    void cleanup();

    void saveAndOpen_data();
    void saveAndOpen();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void droppedFile();
    void refused();
    void fileDialogsAnswerLater();
    void droppedWhileBoxIsOpen();
    void replacedBehindTheProgram();
    void beyond32BitsIsNoBadFile();
    void openedAtStartUpIsNoChange();

private:
    decltype(AskSavePath) RealAskSave;
    decltype(AskOpenPath) RealAskOpen;
    QTemporaryDir Dir;
    QString SaveAnswer, OpenAnswer;
    int Asked = 0;
};

void TestOpen::init()
{
    QVERIFY(TWindowFixture::Start());
    Asked = 0;
    AskSavePath = [this](QWidget*, const QString&, const QString&, const QString&, TPathAnswer answer) {
        ++Asked;
        return answer(SaveAnswer);
    };
    AskOpenPath = [this](QWidget*, const QString& caption, const QString&, const QString& filter, TPathAnswer answer) {
        ++Asked;
        // In Japanese, showing the three types.
        if (caption != u"授業を開く"_s || !filter.contains(u"*.affinep *.png *.svg"_s))
            return answer(QString());
        return answer(OpenAnswer);
    };
}

void TestOpen::cleanup()
{
    AskSavePath = RealAskSave;
    AskOpenPath = RealAskOpen;
    TWindowFixture::Stop();
}

void TestOpen::saveAndOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("lesson") << u"授業 1.affinep"_s;
    QTest::newRow("PNG") << u"図 1.png"_s;
    QTest::newRow("SVG") << u"図 1.svg"_s;
}

void TestOpen::saveAndOpen()
{
    QFETCH(QString, name);
    BuildLesson();
    const TShown built = TShown::Now();
    SaveAnswer = Dir.filePath(name);
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Asked, 1);
    QVERIFY(QFile::exists(SaveAnswer));

    // A new window, as the program starts again: the same work, shown the same.
    TWindowFixture::Stop();
    QVERIFY(TWindowFixture::Start());
    OpenAnswer = SaveAnswer;
    Key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(Asked, 2);
    // The left plane is drawn from the figure, not stroke by stroke: compared apart.
    QCOMPARE(TShown::Now().Diff(built, false), QString());
}

void TestOpen::badFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray head = "affinep-lesson 1\ncurrent 1\ncolor 1\nkind 0\n";
    QTest::newRow("random bytes") << QByteArray::fromHex("8f00ff12aa") << u"授業のファイルではありません"_s;
    QTest::newRow("empty") << QByteArray() << u"授業のファイルではありません"_s;
    QTest::newRow("folder") << QByteArray("folder") << u"フォルダです"_s;
    QTest::newRow("newer version") << QByteArray("affinep-lesson 7\n") << u"新しい版"_s;
    QTest::newRow("cut short") << head + "composite 1 shown 1 steps 2\nR 30\n" << u"途中で切れています（7 行目）"_s;
    QTest::newRow("composition overflows")
        << head + "composite 1 shown 1 steps 2\nE 1e300\nE 1e300\ncomposite 2 shown 1 steps 0\npoints 0\nend\n"
        << u"浮動小数点数のオーバーフロー"_s;
    QTest::newRow("a bad kind") << head + "composite 1 shown 1 steps 0\ncomposite 2 shown 1 steps 0\n"
                                          "points 2\n255 0 0\n0 1 1\nend\n"
                                << u"点の種類は 1, 2, 255 のどれかです（9 行目）"_s;
#ifdef Q_OS_UNIX
    QTest::newRow("a pipe") << QByteArray("pipe") << u"通常のファイルではありません"_s;
#endif
    QTest::newRow("an entity flood") << "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY e \"" +
                                            QByteArray(4000, 'A') +
                                            "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata><lesson "
                                            "xmlns=\"http://example.org/affinep/lesson\">affinep-lesson 1\n" +
                                            QByteArray("&e;").repeated(300000) + "</lesson></metadata></svg>\n"
                                     << u"このプログラムが保存した SVG にはない書き方があります（DOCTYPE の宣言）"_s;
    QTest::newRow("a version of a million digits") << "affinep-lesson " + QByteArray(1000000, '0') + "2\n"
                                                   << u"保存した版の形式："_s + QString(40, u'0') + u"…\n"_s;
}

void TestOpen::badFileChangesNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    BuildLesson();
    const TShown before = TShown::Now();
    const std::size_t history = F().History.Count();
    if (bytes == "folder") {
        OpenAnswer = Dir.path();
#ifdef Q_OS_UNIX
    } else if (bytes == "pipe") {
        OpenAnswer = Dir.filePath(u"pipe.affinep"_s);
        QVERIFY(::mkfifo(QFile::encodeName(OpenAnswer).constData(), 0600) == 0);
#endif
    } else {
        OpenAnswer = Dir.filePath(u"bad.affinep"_s);
        QFile f(OpenAnswer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const int errors = ErrorsShown();
    const auto seen = Answered([] { Key(Qt::Key_O, Qt::ControlModifier); });
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].Kind, u"message"_s);
    QVERIFY2(seen[0].Text.startsWith(u"授業を開けません："_s), qPrintable(seen[0].Text));
    QVERIFY2(seen[0].Text.contains(message), qPrintable(seen[0].Text));
    QVERIFY2(seen[0].Text.endsWith(OpenAnswer), qPrintable(seen[0].Text));
    QCOMPARE(ErrorsShown(), errors + 1);
    QCOMPARE(TShown::Now().Diff(before), QString());
    QCOMPARE(F().History.Count(), history);
}

void TestOpen::droppedFile()
{
    auto lesson = StartUpState();
    PushTransform(lesson->Composites[1], ModeRotate, 90, 0, 0, 0);
    const QString path = Dir.filePath(u"dropped lesson.affinep"_s);
    SavePicture(*lesson, {}, path);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const auto drop = [&data] {
        QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&F(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&F(), &dropped);
        QVERIFY(dropped.isAccepted());
    };
    // During a stroke the drop is refused.
    QTest::mousePress(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    drop();
    QTest::qWait(0);
    QCOMPARE(F().State().Composites[1].Top, 0);
    QTest::mouseRelease(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    drop();
    QTRY_COMPARE(F().State().Composites[1].Top, 1);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(TWorkSnapshot::Of(*lesson)), QString());
    QCOMPARE(F().EditHenkan1->text(), u"R(90)←I"_s);
}

void TestOpen::refused()
{
    OpenAnswer = Dir.filePath(u"never.affinep"_s);
    const int errors = ErrorsShown();
    // During a stroke: not even asked.
    QTest::mousePress(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    Key(Qt::Key_O, Qt::ControlModifier);
    Key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(Asked, 0);
    QVERIFY(F().State().Drawing);
    QTest::mouseRelease(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // With the dialog open: the actions refused, whatever triggers them.
    QAction* open = F().findChild<QAction*>(u"ActionOpenLesson"_s);
    QVERIFY(open);
    Answered([] { F().ButtonRotate->click(); }, {[open](QWidget* w) {
                 open->trigger();
                 static_cast<QDialog*>(w)->reject();
             }});
    QCOMPARE(Asked, 0);
    QCOMPARE(ErrorsShown(), errors);
}

// The real file dialogs: they open and the command returns; while one is
// open every command, key and drop is refused, so that what is saved when
// the answer comes is the work as it was when Ctrl+S was pressed.
void TestOpen::fileDialogsAnswerLater()
{
#ifdef _WIN32
    QSKIP("Qt's own file dialog only: on Windows the dialog is Windows', in its language, and Qt cannot answer it");
#endif
    AskSavePath = RealAskSave;
    AskOpenPath = RealAskOpen;
    Push(F().ButtonEnlarge, {u"2"_s});
    QTest::mousePress(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseRelease(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(120, 80));
    const TShown before = TShown::Now();
    const QString path = Dir.filePath(u"answered later.affinep"_s);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Every way in to the window, tried while a file dialog is open.
    const auto tryEverything = [&data] {
        F().ButtonClear->click();
        F().findChild<QAction*>(u"ActionUndo"_s)->trigger();
        F().ButtonRotate->click();
        // Through the window system's path, where a modal window stops it.
        QTest::mouseClick(F().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          F().ViewMoto->mapTo(&F(), QPoint(200, 200)));
        QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&F(), &enter);
        QVERIFY(!enter.isAccepted());
    };
    QString kind;
    const auto answer = [&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        QVERIFY2(d, "no file dialog came up");
        kind = d->acceptMode() == QFileDialog::AcceptSave ? u"save"_s : u"open"_s;
        tryEverything();
        // Typed, as a user would: the dialog reads its folder in the background.
        auto* name = d->findChild<QLineEdit*>(u"fileNameEdit"_s);
        QVERIFY2(name, "the file dialog has no name field");
        name->setText(path);
        QMetaObject::invokeMethod(d, &QDialog::accept);
    };
    const int errors = ErrorsShown();
    Answered([] { Key(Qt::Key_S, Qt::ControlModifier); }, {answer});
    QCOMPARE(kind, u"save"_s);
    QCOMPARE(ErrorsShown(), errors);
    QCOMPARE(TShown::Now().Diff(before), QString());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), LessonText(F().State()));
    QCOMPARE(F().Document.Path(), path);

    // Opened through its dialog: the same work again, one change further.
    F().ButtonClear->click();
    const std::uint64_t added = F().History.Added();
    Answered([] { Key(Qt::Key_O, Qt::ControlModifier); }, {answer});
    QCOMPARE(kind, u"open"_s);
    QCOMPARE(ErrorsShown(), errors);
    QCOMPARE(F().History.Added(), added + 1);
    QCOMPARE(TShown::Now().Diff(before, false), QString()); // the left plane drawn again from the file

    // Cancelled: nothing saved, nothing changed.
    QVERIFY(QFile::remove(path));
    F().Document.Drop();
    Answered([] { Key(Qt::Key_S, Qt::ControlModifier); }, {[](QWidget* w) { static_cast<QDialog*>(w)->reject(); }});
    QVERIFY(!QFile::exists(path));
    QCOMPARE(TShown::Now().Diff(before, false), QString());
}

// A file dropped while a message box is open is refused at the border, and
// one that falls all the same is not opened, then or after the box.
void TestOpen::droppedWhileBoxIsOpen()
{
    auto lesson = StartUpState();
    PushTransform(lesson->Composites[1], ModeRotate, 90, 0, 0, 0);
    const QString path = Dir.filePath(u"dropped on a box.affinep"_s);
    SavePicture(*lesson, {}, path);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    bool entered = true;
    const auto seen = Answered([] { ShowErrorText(u"範囲チェックエラー"_s); },
                               {[&](QWidget* w) {
                                   QDragEnterEvent enter(QPoint(300, 100), Qt::CopyAction, &data, Qt::LeftButton,
                                                         Qt::NoModifier);
                                   QApplication::sendEvent(&F(), &enter);
                                   entered = enter.isAccepted();
                                   QDropEvent dropped(QPointF(300, 100), Qt::CopyAction, &data, Qt::LeftButton,
                                                      Qt::NoModifier);
                                   QApplication::sendEvent(&F(), &dropped);
                                   // The drop's open is queued: it comes while the box is still up.
                                   QTest::qWait(0);
                                   QVERIFY(QApplication::activeModalWidget() == w);
                                   qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
                               }});
    QCOMPARE(seen.size(), 1);
    QVERIFY(!entered);
    QCOMPARE(F().State().Composites[1].Top, 0);
    QCOMPARE(F().Document.Path(), QString());
}

void TestOpen::replacedBehindTheProgram()
{
#ifdef _WIN32
    // A QSaveFile over a file just written and closed by a QFile commits under Wine, in a program of its own.
    QSKIP("Windows: saving here brings up an \"Access denied\" box under Wine; what holds the file is not yet found");
#endif
    // Saving over a file another program writes while the dialog is open:
    // the lesson replaces it whole.
    Push(F().ButtonEnlarge, {u"2"_s});
    const QString path = Dir.filePath(u"replaced.affinep"_s);
    AskSavePath = [&path](QWidget*, const QString&, const QString&, const QString&, TPathAnswer answer) {
        QFile other(path);
        other.open(QIODevice::WriteOnly);
        other.write("written by another program meanwhile\n");
        return answer(path);
    };
    Key(Qt::Key_S, Qt::ControlModifier);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), LessonText(F().State()));

    // Opening a file replaced while its dialog was open: what is there then is read.
    auto other = StartUpState();
    PushTransform(other->Composites[2], ModeTranslate, 1, 1, 0, 0);
    AskOpenPath = [&path, &other](QWidget*, const QString&, const QString&, const QString&, TPathAnswer answer) {
        SavePicture(*other, {}, path);
        return answer(path);
    };
    Key(Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(TWorkSnapshot::Of(*other)), QString());

    // Into a folder that cannot be written: the message, and the old file stays.
#ifdef _WIN32
    QSKIP("Linux only: Windows ignores a folder's read-only mark");
#endif
    if (RunAsSuperuser())
        QSKIP("the superuser writes into read-only folders (the picture tests mount one)");
    const QString locked = Dir.filePath(u"locked"_s);
    QVERIFY(QDir().mkdir(locked));
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    AskSavePath = [&locked](QWidget*, const QString&, const QString&, const QString&, TPathAnswer answer) {
        return answer(locked + u"/授業.affinep"_s);
    };
    const auto seen = Answered([] { Key(Qt::Key_S, Qt::ControlModifier); });
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].Text.contains(u"保存先に書き込む権限がありません"_s), qPrintable(seen[0].Text));
}

void TestOpen::beyond32BitsIsNoBadFile()
{
    // Opened as it is; the redraw stops at the first point it cannot map, as on screen.
    auto far = StartUpState();
    PushTransform(far->Composites[1], ModeEnlarge, 1e10, 0, 0, 0);
    OpenAnswer = Dir.filePath(u"far.affinep"_s);
    SavePicture(*far, {}, OpenAnswer);
    const auto seen = Answered([] { Key(Qt::Key_O, Qt::ControlModifier); });
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].Text, u"範囲チェックエラー"_s);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(TWorkSnapshot::Of(*far)), QString());
    QCOMPARE(F().EditHenkan1->text(), u"E(10000000000)←I"_s);
}

// affinep FILE, or a double click: the lesson is where the work starts. A
// first Ctrl+Z used to take it away and leave the empty figure.
void TestOpen::openedAtStartUpIsNoChange()
{
    BuildLesson();
    const TShown built = TShown::Now();
    const QString path = Dir.filePath(u"授業.affinep"_s);
    SaveAnswer = path;
    Key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(QFile::exists(path));

    TWindowFixture::Stop();
    QVERIFY(TWindowFixture::Start());
    OpenAtStartUp(F(), path);
    QCOMPARE(TShown::Now().Diff(built, false), QString());
    QVERIFY(!F().History.CanUndo());
    Key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TShown::Now().Diff(built, false), QString());
    // Later opens stay changes that can be undone.
    OpenAnswer = path;
    Key(Qt::Key_O, Qt::ControlModifier);
    QVERIFY(F().History.CanUndo());
}

QTEST_MAIN(TestOpen)
#include "tst_open.moc"
