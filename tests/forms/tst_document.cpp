// The lesson as a document in the real window: the ファイル and 編集 menus
// and their keys, greyed as the history and the window's file say; the title
// and its change mark; 上書き保存 back to a lesson, a PNG and an SVG, and
// refused over a file changed behind the program; the work kept at quit and
// opened again from 最近開いた授業; bad state files; a recent file gone.
#include "figure/LessonFile.h"
#include "figure/PlanePicture.h"
#include "figure/RecentLessons.h"
#include "figure/StartUpState.h"
#include "forms/ErrorHandler.h"
#include "forms/FileAsk.h"
#include "forms/FileMenus.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/PictureCommands.h"
#include "forms/StartUp.h"
#include "forms/WorkAtQuit.h"
#include "tests/Superuser.h"
#include "tests/TmpfsMount.h"
#include "tests/figure/WorkSnapshot.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

TFormAffine& F() { return *FormAffine; }

void Key(QKeySequence key)
{
    F().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
    QTest::keySequence(&F(), key);
}

QAction* Item(const QString& name) { return F().findChild<QAction*>(name); }

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Stroke(QPoint from, QPoint to)
{
    QTest::mousePress(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(F().ViewMoto, to);
    QTest::mouseRelease(F().ViewMoto, Qt::LeftButton, Qt::NoModifier, to);
}

// Opened as Ctrl+O, a drop or 最近開いた授業 open it: as a command of the window.
void Open(const QString& path)
{
    Answered([&path] { F().Command(TFormAffine::TInStroke::Refused, [&path] { F().OpenLesson(path); }); });
}

// The items of 最近開いた授業 as the menu shows them when it opens.
QList<QAction*> RecentItems()
{
    QMenu* recent = F().findChild<QMenu*>(u"MenuRecent"_s);
    emit recent->aboutToShow();
    QList<QAction*> items;
    for (QAction* a : recent->actions())
        if (!a->isSeparator())
            items << a;
    return items;
}

// The menu titles left to right.
QStringList MenuTitles()
{
    QStringList titles;
    for (QAction* a : F().menuBar()->actions())
        titles << a->text();
    return titles;
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { RealAskSave = AskSavePath; }
    void init();
    void cleanup();

    void menuItems_data();
    void menuItems();
    void undoNamesTheChange_data();
    void undoNamesTheChange();
    void greyedDuringStrokeAndDialog();
    void titleAndMark();
    void saveBack_data();
    void saveBack();
    void saveBackRefused_data();
    void saveBackRefused();
    void workAtQuit();
    void workAtQuitFromAFileSinceRemoved();
    void quitAfterNoChangeKeepsTheLast();
    void badStateFiles_data();
    void badStateFiles();
    void recentFiles();
    void recentFileGone();

private:
    decltype(AskSavePath) RealAskSave;
    std::unique_ptr<QTemporaryDir> Dir;
    QString SaveAnswer;
    int Asked = 0;
    void Restart()
    {
        TWindowFixture::Stop();
        QVERIFY(TWindowFixture::Start());
    }
};

void TestDocument::init()
{
    // A state folder of its own for each test function.
    Dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_STATE_HOME", QFile::encodeName(Dir->filePath(u"state"_s)));
    QVERIFY(TWindowFixture::Start());
    Asked = 0;
    SaveAnswer.clear();
    AskSavePath = [this](QWidget*, const QString&, const QString&, const QString&, TPathAnswer answer) {
        ++Asked;
        return answer(SaveAnswer);
    };
}

void TestDocument::cleanup()
{
    AskSavePath = RealAskSave;
    TWindowFixture::Stop();
}

void TestDocument::menuItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("action"); // the item's action, or a submenu's object name
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys"); // as QKeySequence::listToString writes them
    QTest::newRow("開く") << u"MenuFile"_s << u"ActionOpenLesson"_s << u"開く(&O)…"_s << u"Ctrl+O"_s;
    QTest::newRow("最近開いた授業") << u"MenuFile"_s << u"MenuRecent"_s << u"最近開いた授業(&J)"_s << QString();
    QTest::newRow("上書き保存") << u"MenuFile"_s << u"ActionSavePicture"_s << u"上書き保存(&W)"_s << u"Ctrl+S"_s;
    QTest::newRow("名前を付けて保存") << u"MenuFile"_s << u"ActionSaveAs"_s << u"名前を付けて保存(&N)…"_s
                                      << u"Ctrl+Shift+S"_s;
#ifdef AFFINEP_PRINT
    QTest::newRow("印刷") << u"MenuFile"_s << u"ActionPrint"_s << u"印刷(&P)…"_s << u"Ctrl+P"_s;
#endif
    QTest::newRow("画像をコピー") << u"MenuFile"_s << u"ActionCopyPicture"_s << u"画像をコピー(&G)"_s
                                  << u"Ctrl+Shift+C"_s;
    QTest::newRow("元に戻す") << u"MenuEdit"_s << u"ActionUndo"_s << u"元に戻す(&U)"_s << u"Ctrl+Z"_s;
    QTest::newRow("やり直し") << u"MenuEdit"_s << u"ActionRedo"_s << u"やり直し(&Y)"_s << u"Ctrl+Shift+Z; Ctrl+Y"_s;
}

void TestDocument::menuItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(QString, keys);
    // After the designed menus, which keep their places; no mnemonic of a designed button's letter.
    QCOMPARE(MenuTitles(), QStringList({u"　　変換　  &"_s, u"　　図形 &"_s, u"ファイル(&F)"_s, u"編集(&H)"_s}));
    auto* m = F().findChild<QMenu*>(menu);
    QVERIFY(m);
    QAction* a = nullptr;
    for (QAction* candidate : m->actions())
        if (candidate->objectName() == action || (candidate->menu() && candidate->menu()->objectName() == action))
            a = candidate;
    QVERIFY2(a, "the item is in its menu");
    QCOMPARE(a->text(), text);
    QCOMPARE(QKeySequence::listToString(a->shortcuts()), keys);
    const qsizetype amp = text.indexOf(u'&');
    QVERIFY(amp >= 0);
    QVERIFY2(!u"IETRSABCX"_s.contains(text[amp + 1]), qPrintable(text));
    // Start-up: nothing to undo or redo, and no lesson yet.
    const bool history = action == u"ActionUndo"_s || action == u"ActionRedo"_s || action == u"MenuRecent"_s;
    QCOMPARE(a->isEnabled(), !history);
}

void TestDocument::undoNamesTheChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("words");
    QTest::newRow("a line") << u"line"_s << u"直線"_s;
    QTest::newRow("a free curve") << u"curve"_s << u"自由曲線"_s;
    QTest::newRow("a circle") << u"circle"_s << u"円"_s;
    QTest::newRow("消去") << u"ButtonClear"_s << u"消去"_s;
    QTest::newRow("拡大縮小") << u"ButtonEnlarge"_s << u"拡大縮小"_s;
    QTest::newRow("回転移動") << u"ButtonRotate"_s << u"回転移動"_s;
    QTest::newRow("平行移動") << u"ButtonTranslate"_s << u"平行移動"_s;
    QTest::newRow("対称移動") << u"ButtonSymmetric"_s << u"対称移動"_s;
    QTest::newRow("任意行列") << u"ButtonMatrix"_s << u"任意行列"_s;
    QTest::newRow("１つ戻す") << u"ButtonBack"_s << u"１つ戻す"_s;
    QTest::newRow("最初に戻す") << u"ButtonIdentity"_s << u"最初に戻す"_s;
    QTest::newRow("a lesson opened") << u"open"_s << u"授業を開く"_s;
}

void TestDocument::undoNamesTheChange()
{
    QFETCH(QString, change);
    QFETCH(QString, words);
    TFormAffine& f = F();
    // Something for the step back and the reset to take.
    Push(f.ButtonRotate, {u"30"_s});
    Push(f.ButtonRotate, {u"30"_s});
    if (change == u"line"_s || change == u"curve"_s || change == u"circle"_s) {
        (change == u"line"_s ? f.MenuLine : change == u"curve"_s ? f.MenuCurve : f.MenuEn)->trigger();
        Stroke(QPoint(60, 60), QPoint(120, 90));
    } else if (change == u"open"_s) {
        const QString path = Dir->filePath(u"l.affinep"_s);
        SavePicture(*StartUpState(), {}, path);
        Open(path);
    } else {
        auto* b = f.findChild<QPushButton*>(change);
        Answered([b] { b->click(); }, {Enter({u"2"_s, u"1"_s, u"0"_s, u"1"_s})});
    }
    QAction* undo = Item(u"ActionUndo"_s);
    QAction* redo = Item(u"ActionRedo"_s);
    QCOMPARE(undo->text(), u"元に戻す（"_s + words + u"）(&U)"_s);
    QVERIFY(undo->isEnabled());
    QCOMPARE(redo->text(), u"やり直し(&Y)"_s);
    QVERIFY(!redo->isEnabled());
    // The key is the item: Ctrl+Z takes that change and the names move over.
    Key(QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(redo->text(), u"やり直し（"_s + words + u"）(&Y)"_s);
    QVERIFY(redo->isEnabled());
    QCOMPARE(undo->text(), u"元に戻す（回転移動）(&U)"_s);
    Key(QKeySequence(u"Ctrl+Y"_s));
    QCOMPARE(undo->text(), u"元に戻す（"_s + words + u"）(&U)"_s);
    QVERIFY(!redo->isEnabled());
}

// Greyed exactly when their keys are refused: while the left button is held
// on the plane, and while any dialog is open.
void TestDocument::greyedDuringStrokeAndDialog()
{
    TFormAffine& f = F();
    Push(f.ButtonEnlarge, {u"2"_s});
    QStringList names = {u"ActionOpenLesson"_s, u"ActionSavePicture"_s, u"ActionSaveAs"_s, u"ActionCopyPicture"_s,
                         u"ActionUndo"_s};
#ifdef AFFINEP_PRINT
    names << u"ActionPrint"_s;
#endif
    const auto enabled = [&names] {
        QStringList on;
        for (const QString& n : names)
            if (Item(n)->isEnabled())
                on << n;
        return on;
    };
    QCOMPARE(enabled(), names);

    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    QVERIFY(f.State().Drawing);
    QCOMPARE(enabled(), QStringList());
    Key(QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(f.State().Composites[1].Top, 1);
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(80, 40));
    QCOMPARE(enabled(), names);

    QStringList duringDialog = {u"not seen"_s};
    Answered([&f] { f.ButtonRotate->click(); }, {[&](QWidget* w) {
                 duringDialog = enabled();
                 static_cast<QDialog*>(w)->reject();
             }});
    QCOMPARE(duringDialog, QStringList());
    QTRY_COMPARE(enabled(), names);
}

void TestDocument::titleAndMark()
{
    TFormAffine& f = F();
    QCOMPARE(f.windowTitle(), u"一次変換プラス平行移動"_s);
    QVERIFY(!f.isWindowModified());
    // Changes with no file: no mark, the designed title.
    Push(f.ButtonEnlarge, {u"2"_s});
    QCOMPARE(f.windowTitle(), u"一次変換プラス平行移動"_s);
    QVERIFY(!f.isWindowModified());

    const QString path = Dir->filePath(u"授業1.affinep"_s);
    SaveAnswer = path;
    Key(QKeySequence(u"Ctrl+S"_s)); // no file yet: asks, as before
    QCOMPARE(Asked, 1);
    QCOMPARE(f.windowTitle(), u"授業1[*] — 一次変換プラス平行移動"_s);
    QVERIFY(!f.isWindowModified());

    Push(f.ButtonRotate, {u"45"_s});
    QVERIFY(f.isWindowModified());
    Key(QKeySequence(u"Ctrl+Z"_s)); // back to the work as saved
    QVERIFY(!f.isWindowModified());
    Key(QKeySequence(u"Ctrl+Y"_s));
    QVERIFY(f.isWindowModified());
    Key(QKeySequence(u"Ctrl+S"_s)); // back to the file: not asked
    QCOMPARE(Asked, 1);
    QVERIFY(!f.isWindowModified());
    QCOMPARE(Bytes(path), LessonText(f.State()));
    // A setting the file keeps marks it too, and setting it back unmarks it.
    f.MenuGreen->trigger();
    QVERIFY(f.isWindowModified());
    f.MenuLime->trigger();
    QVERIFY(!f.isWindowModified());

    // Save As: the new file is the window's.
    Push(f.ButtonTranslate, {u"1"_s, u"1"_s});
    SaveAnswer = Dir->filePath(u"図2.svg"_s);
    Key(QKeySequence(u"Ctrl+Shift+S"_s));
    QCOMPARE(Asked, 2);
    QCOMPARE(f.windowTitle(), u"図2[*] — 一次変換プラス平行移動"_s);
    QVERIFY(!f.isWindowModified());

    // Opened: that file's name, unmarked. Undoing the open gives back the
    // work from before it and its file, none here: 上書き保存 then asks, and
    // the opened file keeps its lesson. Redone, the file is the window's again.
    Restart();
    const QByteArray lesson = Bytes(path);
    Open(path);
    QCOMPARE(F().windowTitle(), u"授業1[*] — 一次変換プラス平行移動"_s);
    QVERIFY(!F().isWindowModified());
    Key(QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(F().windowTitle(), u"一次変換プラス平行移動"_s);
    QVERIFY(!F().isWindowModified());
    SaveAnswer.clear(); // the dialog cancelled
    Key(QKeySequence(u"Ctrl+S"_s));
    QCOMPARE(Asked, 3);
    QCOMPARE(Bytes(path), lesson);
    Key(QKeySequence(u"Ctrl+Y"_s));
    QCOMPARE(F().windowTitle(), u"授業1[*] — 一次変換プラス平行移動"_s);
    QVERIFY(!F().isWindowModified());
    // An open over a lesson: undone, that lesson is the file again, as it was.
    Open(Dir->filePath(u"図2.svg"_s));
    QCOMPARE(F().windowTitle(), u"図2[*] — 一次変換プラス平行移動"_s);
    Key(QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(F().windowTitle(), u"授業1[*] — 一次変換プラス平行移動"_s);
    QVERIFY(!F().isWindowModified());
    // At start-up: no change, no mark.
    Restart();
    OpenAtStartUp(F(), path);
    QCOMPARE(F().windowTitle(), u"授業1[*] — 一次変換プラス平行移動"_s);
    QVERIFY(!F().isWindowModified());
}

void TestDocument::saveBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("lesson") << u"授業 1.affinep"_s;
    QTest::newRow("PNG") << u"図 1.png"_s;
    QTest::newRow("SVG") << u"図 1.svg"_s;
}

// Ctrl+S writes the opened file again in its own format, with the work as
// it is now: the same bytes as that work saved there anew, and opened again
// it is the same work.
void TestDocument::saveBack()
{
    QFETCH(QString, name);
    const QString path = Dir->filePath(name);
    SavePicture(*StartUpState(), PictureLayout(F()), path);
    Open(path);
    Push(F().ButtonRotate, {u"30"_s});
    F().ButtonHenkan2->click();
    Push(F().ButtonTranslate, {u"1"_s, u"-0.5"_s});
    Stroke(QPoint(50, 50), QPoint(150, 120));
    QVERIFY(F().isWindowModified());
    const TWorkSnapshot work = TWorkSnapshot::Of(F().State());
    const QString fresh = Dir->filePath(u"fresh."_s + QFileInfo(name).suffix());
    SavePicture(F().State(), PictureLayout(F()), fresh);

    const int errors = ErrorsShown();
    Key(QKeySequence(u"Ctrl+S"_s));
    QCOMPARE(Asked, 0);
    QCOMPARE(ErrorsShown(), errors);
    QVERIFY(!F().isWindowModified());
    QCOMPARE(Bytes(path), Bytes(fresh));

    Restart();
    Open(path);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(work), QString());
}

void TestDocument::saveBackRefused_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("written by another program") << u"written"_s << u"ほかのプログラムがファイルを書き換えました"_s;
    QTest::newRow("replaced by a new file") << u"replaced"_s << u"ほかのプログラムがファイルを書き換えました"_s;
    QTest::newRow("removed") << u"removed"_s << u"ファイルが消されました"_s;
#ifndef _WIN32
    QTest::newRow("made read-only") << u"read-only"_s << u"保存先に書き込む権限がありません"_s;
#endif
}

// The file as the other program left it, the work as the window has it,
// and one message with the reason and the file.
void TestDocument::saveBackRefused()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    TMount mount;
    QString folder = Dir->path();
    if (fault == u"read-only"_s && RunAsSuperuser()) {
        // The superuser writes into any folder: a read-only file system of its own.
        folder = Dir->filePath(u"ro"_s);
        QVERIFY(QDir().mkpath(folder));
        if (!mount.Mount(folder, u"size=256k"_s))
            QSKIP("running as root and no file system can be mounted read-only here");
    }
    const QString path = folder + u"/授業.affinep"_s;
    SavePicture(*StartUpState(), {}, path);
    Open(path);
    Push(F().ButtonEnlarge, {u"3"_s});
    QByteArray other = "affinep-lesson 1\nwritten by another program\n";
    if (fault == u"written"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(other);
    } else if (fault == u"replaced"_s) {
        QVERIFY(QFile::remove(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(other);
    } else if (fault == u"removed"_s) {
        QVERIFY(QFile::remove(path));
        other.clear();
    } else {
        other = Bytes(path);
        if (mount.Mounted)
            QVERIFY(Run({u"mount"_s, u"-o"_s, u"remount,ro"_s, folder}));
        else
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    }
    const TWorkSnapshot work = TWorkSnapshot::Of(F().State());
    const auto seen = Answered([] { Key(QKeySequence(u"Ctrl+S"_s)); });
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].Text.contains(reason), qPrintable(seen[0].Text));
    QVERIFY2(seen[0].Text.endsWith(path), qPrintable(seen[0].Text));
    QCOMPARE(Asked, 0);
    QCOMPARE(QFile::exists(path), fault != u"removed"_s);
    QCOMPARE(Bytes(path), other);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(work), QString());
    QVERIFY(F().isWindowModified());
    // 名前を付けて保存 is the way out.
    if (mount.Mounted)
        QVERIFY(Run({u"mount"_s, u"-o"_s, u"remount,rw"_s, folder}));
    SaveAnswer = Dir->filePath(u"elsewhere.affinep"_s);
    Key(QKeySequence(u"Ctrl+Shift+S"_s));
    QCOMPARE(Bytes(SaveAnswer), LessonText(F().State()));
}

// The work at quit comes back from 最近開いた授業, with the file it came
// from as the window's file, marked as it was.
void TestDocument::workAtQuit()
{
    const QString path = Dir->filePath(u"授業1.affinep"_s);
    SavePicture(*StartUpState(), {}, path);
    Open(path);
    Push(F().ButtonSymmetric, {u"22.5"_s});
    Stroke(QPoint(30, 200), QPoint(200, 30));
    const TWorkSnapshot work = TWorkSnapshot::Of(F().State());
    const QByteArray lesson = LessonText(F().State());
    WriteWorkAtQuit(F());
    QCOMPARE(Bytes(LastWorkPath()), lesson);

    Restart();
    // Nothing is read until it is chosen.
    QCOMPARE(F().State().Composites[1].Top, 0);
    const QList<QAction*> items = RecentItems();
    QVERIFY(items.size() >= 2);
    QCOMPARE(items[0]->text(), u"&0 前回終了時の作業（授業1.affinep）"_s);
    QVERIFY(items[1]->text().startsWith(u"&1 授業1.affinep — "_s));
    const int errors = ErrorsShown();
    Answered([&items] { items[0]->trigger(); });
    QCOMPARE(ErrorsShown(), errors);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(work), QString());
    QCOMPARE(F().windowTitle(), u"授業1[*] — 一次変換プラス平行移動"_s);
    QVERIFY(F().isWindowModified());
    // Undoable as an opened lesson; Ctrl+S writes back to the file it came from.
    QCOMPARE(Item(u"ActionUndo"_s)->text(), u"元に戻す（授業を開く）(&U)"_s);
    Key(QKeySequence(u"Ctrl+S"_s));
    QCOMPARE(Asked, 0);
    QCOMPARE(Bytes(path), lesson);
    QVERIFY(!F().isWindowModified());
}

// The file the work came from removed before the work is chosen again (in a
// browser, every file opened or saved lives only as long as the page): the
// work comes back whole, with no file of its own, and Ctrl+S asks where.
void TestDocument::workAtQuitFromAFileSinceRemoved()
{
    const QString path = Dir->filePath(u"授業2.affinep"_s);
    SavePicture(*StartUpState(), {}, path);
    Open(path);
    Push(F().ButtonEnlarge, {u"2"_s});
    const TWorkSnapshot work = TWorkSnapshot::Of(F().State());
    WriteWorkAtQuit(F());
    Restart();
    QVERIFY(QFile::remove(path));
    const QList<QAction*> items = RecentItems();
    QVERIFY(!items.isEmpty());
    const int errors = ErrorsShown();
    Answered([&items] { items[0]->trigger(); });
    QCOMPARE(ErrorsShown(), errors);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(work), QString());
    QCOMPARE(F().windowTitle(), u"一次変換プラス平行移動"_s);
    SaveAnswer = Dir->filePath(u"again.affinep"_s);
    const int asked = Asked;
    Key(QKeySequence(u"Ctrl+S"_s));
    QCOMPARE(Asked, asked + 1);
    QCOMPARE(Bytes(SaveAnswer), LessonText(F().State()));
    QVERIFY(!QFile::exists(path));
}

// A run that changed nothing leaves the work of the run before in place.
void TestDocument::quitAfterNoChangeKeepsTheLast()
{
    Push(F().ButtonEnlarge, {u"2"_s});
    WriteWorkAtQuit(F());
    const QByteArray kept = Bytes(LastWorkPath());
    QVERIFY(!kept.isEmpty());
    Restart();
    F().MenuGreen->trigger(); // a setting, not work
    WriteWorkAtQuit(F());
    QCOMPARE(Bytes(LastWorkPath()), kept);
}

void TestDocument::badStateFiles_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // when chosen; empty: not offered at all
    QTest::newRow("cut short") << u"cut"_s << u"ファイルが途中で切れています"_s;
    QTest::newRow("newer version") << u"newer"_s << u"この版より新しい版で保存された授業です"_s;
    QTest::newRow("no lesson") << u"garbage"_s << u"授業のファイルではありません"_s;
    QTest::newRow("a folder in its place") << u"folder"_s << u"フォルダです"_s;
    QTest::newRow("a list that is no list") << u"list"_s << u"授業のファイルではありません"_s;
#ifndef _WIN32
    QTest::newRow("a pipe as the list") << u"pipe"_s << u"授業のファイルではありません"_s;
    QTest::newRow("unreadable") << u"unreadable"_s << u"ファイルを読めません"_s;
    QTest::newRow("a folder that cannot be written") << u"locked"_s << QString();
#endif
}

// The program starts as designed and says nothing; the kept work, when
// chosen, gets the lesson file's usual message; quitting says nothing either.
void TestDocument::badStateFiles()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    if (fault == u"unreadable"_s && RunAsSuperuser())
        QSKIP("the superuser reads whatever the permissions say");
    // The superuser writes into any folder: for a folder that cannot be
    // written, the state folder is a read-only file system of its own.
    TMount mount;
    if (fault == u"locked"_s && RunAsSuperuser()) {
        QVERIFY(QDir().mkpath(StateFolder()));
        if (!mount.Mount(StateFolder(), u"size=256k"_s))
            QSKIP("running as root and no file system can be mounted read-only here");
    }
    TFormAffine& before = F();
    Push(before.ButtonEnlarge, {u"2"_s});
    WriteWorkAtQuit(before);
    const QString work = LastWorkPath();
    QByteArray lesson = Bytes(work);
    QVERIFY(!lesson.isEmpty());
    const auto write = [&work](const QByteArray& bytes) {
        QFile f(work);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    if (fault == u"cut"_s) {
        write(lesson.left(lesson.lastIndexOf('\n', lesson.size() / 2) + 1)); // at a line's end
    } else if (fault == u"newer"_s) {
        write("affinep-lesson 9\nsomething this version cannot know\n");
    } else if (fault == u"garbage"_s) {
        write(QByteArray::fromHex("00ff00ff8f"));
    } else if (fault == u"folder"_s) {
        QVERIFY(QFile::remove(work));
        QVERIFY(QDir().mkdir(work));
    } else if (fault == u"list"_s) {
        write(QByteArray::fromHex("00ff00ff8f"));
        QFile list(RecentPath());
        QVERIFY(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
        list.write("affinep-recent 5\nfile /nowhere\n");
#ifndef _WIN32
    } else if (fault == u"pipe"_s) {
        // Read at start-up, it would make the start wait for a writer.
        write(QByteArray::fromHex("00ff00ff8f"));
        QVERIFY(QFile::remove(RecentPath()));
        QVERIFY(::mkfifo(QFile::encodeName(RecentPath()).constData(), 0600) == 0);
#endif
    } else if (fault == u"unreadable"_s) {
        QVERIFY(QFile::setPermissions(work, {}));
    } else if (fault == u"locked"_s) {
        QVERIFY(QFile::remove(work));
        if (mount.Mounted)
            QVERIFY(Run({u"mount"_s, u"-o"_s, u"remount,ro"_s, StateFolder()}));
        else
            QVERIFY(QFile::setPermissions(StateFolder(), QFile::ReadOwner | QFile::ExeOwner));
    }
    const int errors = ErrorsShown();
    Restart();
    QCOMPARE(ErrorsShown(), errors);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(TWorkSnapshot::Of(*StartUpState())), QString());
    QCOMPARE(F().windowTitle(), u"一次変換プラス平行移動"_s);

    const QList<QAction*> items = RecentItems();
    const bool offered = !items.isEmpty() && items[0]->objectName() == u"RecentLastWork"_s;
    QCOMPARE(offered, !message.isEmpty());
    if (offered) {
        const auto seen = Answered([&items] { items[0]->trigger(); });
        QCOMPARE(seen.size(), 1);
        QVERIFY2(seen[0].Text.startsWith(u"授業を開けません："_s + message), qPrintable(seen[0].Text));
        QVERIFY2(seen[0].Text.endsWith(work), qPrintable(seen[0].Text));
        QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(TWorkSnapshot::Of(*StartUpState())), QString());
    }
    // Quitting with work to keep: nothing shown, whatever the folder allows.
    Push(F().ButtonRotate, {u"10"_s});
    const int beforeQuit = ErrorsShown();
    WriteWorkAtQuit(F());
    QCOMPARE(ErrorsShown(), beforeQuit);
    // Kept, but where the folder allows no file.
    QCOMPARE(QFileInfo(work).isFile(), fault != u"locked"_s && fault != u"folder"_s);
    QFile::setPermissions(StateFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
}

// Newest first, each once, eight at most, kept from one run to the next.
void TestDocument::recentFiles()
{
    QStringList paths;
    for (int i = 1; i <= 10; ++i) {
        paths.prepend(Dir->filePath(u"授業%1.affinep"_s.arg(i)));
        SavePicture(*StartUpState(), {}, paths.front());
        Open(paths.front());
    }
    // Opened again: to the front, not twice.
    Open(paths[5]);
    paths.move(5, 0);
    Restart();
    const QList<QAction*> items = RecentItems();
    QCOMPARE(items.size(), TRecentLessons::MaxFiles);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->data().toString(), paths[i]);
        QVERIFY(items[i]->text().startsWith(u"&%1 %2 — "_s.arg(i + 1).arg(QFileInfo(paths[i]).fileName())));
    }
    // Chosen: opened, and undoable as any opened lesson.
    Push(F().ButtonEnlarge, {u"2"_s});
    Answered([&items] { items[2]->trigger(); });
    QCOMPARE(F().Document.Path(), paths[2]);
    QCOMPARE(F().State().Composites[1].Top, 0);
    Key(QKeySequence(u"Ctrl+Z"_s));
    QCOMPARE(F().State().Composites[1].Top, 1);
}

void TestDocument::recentFileGone()
{
    const QString kept = Dir->filePath(u"残る.affinep"_s), gone = Dir->filePath(u"消える.affinep"_s);
    for (const QString& p : {kept, gone}) {
        SavePicture(*StartUpState(), {}, p);
        Open(p);
    }
    QVERIFY(QFile::remove(gone));
    Push(F().ButtonEnlarge, {u"2"_s});
    const TWorkSnapshot work = TWorkSnapshot::Of(F().State());
    QList<QAction*> items = RecentItems();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->data().toString(), gone);
    const auto seen = Answered([&items] { items[0]->trigger(); });
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].Text, u"授業が見つかりません。一覧から外しました\n"_s + gone);
    QCOMPARE(TWorkSnapshot::Of(F().State()).Diff(work), QString());
    items = RecentItems();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->data().toString(), kept);
    QCOMPARE(ReadRecentLessons().Files, QStringList{kept});
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
