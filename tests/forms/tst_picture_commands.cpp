// Ctrl+S and Ctrl+Shift+C in the real window on the offscreen platform: the
// file dialog's question, the files written, the clipboard, the refusals
// during a stroke or a dialog, and paths that cannot be written.
#include "figure/PlanePicture.h"
#include "forms/ErrorHandler.h"
#include "forms/FileAsk.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/PictureCommands.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

// What the file dialog was asked, and the answer it gives.
struct TAsked {
    // Counts the calls that reach the stubbed save question; tests compare it with 0 or 1 to tell
    // whether Ctrl+S, or a second command, got as far as asking.
    int Times = 0;
    // The last caption, proposed file and filter the question was given, kept so saveAsked can
    // check each of them exactly.
    QString Caption, File, Filter;
};

// The parts of the state the two commands must not touch.
struct TSnapshot {
    int PointCount;
    // Index 0 holds composite 1 and index 1 composite 2, as Snapshot fills them; the state's
    // composites are numbered from 1.
    int Tops[2];
    bool Shown[2];
    int Current;
    QImage Moto, Saki;
    // The planes are compared pixel by pixel through QImage's ==, so two equal snapshots also mean
    // neither surface was drawn on differently.
    bool operator==(const TSnapshot& o) const
    {
        return PointCount == o.PointCount && Tops[0] == o.Tops[0] && Tops[1] == o.Tops[1] && Shown[0] == o.Shown[0] &&
               Shown[1] == o.Shown[1] && Current == o.Current && Moto == o.Moto && Saki == o.Saki;
    }
};

// The surfaces are taken with copy(), so strokes or redraws after the snapshot cannot alter the
// stored images it is later compared against.
TSnapshot Snapshot(const TFormAffine& f)
{
    return {f.State().PointCount,
            {f.State().Composites[1].Top, f.State().Composites[2].Top},
            {f.State().Composites[1].Shown, f.State().Composites[2].Shown},
            f.State().Current,
            f.State().ImageMoto.Canvas().Surface().copy(),
            f.State().ImageSaki.Canvas().Surface().copy()};
}

// Sent straight to the window without activating it; refused checks that the actions' shortcuts
// are Ctrl+S and Ctrl+Shift+C, the keys these presses use.
void PressSave(TFormAffine& f) { QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier); }
void PressCopy(TFormAffine& f) { QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier); }

// Where the window shows the right plane's surface, left of it the left one's.
int SakiLeft(const TFormAffine& f) { return f.ViewSaki->x(); }

} // namespace

// Each test gets a fresh window from init, with the save question stubbed and a line already
// drawn; cleanup puts the real question back before stopping the window.
class TestPictureCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveAsked();
    void saveWrites_data();
    void saveWrites();
    void copyToClipboard();
    void refused_data();
    void refused();
    void commandAsTheFileDialogEnds_data();
    void commandAsTheFileDialogEnds();
    void unwritable_data();
    void unwritable();
    void fileDialogInJapanese();

private:
    // Valid only between init and cleanup; cleanup resets it to null after stopping the fixture.
    TFormAffine* Form = nullptr;
    TAsked Asked;
    QString Answer; // the path the file dialog gives
    QTemporaryDir Work;
    // Kept from before any stub, so that cleanup and fileDialogInJapanese can put Qt's real
    // question back.
    decltype(AskSavePath) RealAskSavePath;
};

// Runs once, before the first init replaces AskSavePath, so what it keeps is the program's own
// question.
void TestPictureCommands::initTestCase() { RealAskSavePath = AskSavePath; }

void TestPictureCommands::init()
{
    Form = TWindowFixture::Start();
    QVERIFY(Form);
    Asked = {};
    Answer.clear();
    // The stub never opens a dialog: it records what it was asked and answers at once with Answer,
    // which stays as cleared above unless a test sets it.
    AskSavePath = [this](QWidget*, const QString& caption, const QString& file, const QString& filter, TPathAnswer answer) {
        ++Asked.Times;
        Asked.Caption = caption;
        Asked.File = file;
        Asked.Filter = filter;
        return answer(Answer);
    };
    // A composite that changes the picture, and a line on the left plane.
    PushTransform(Form->State().Composites[1], ModeEnlarge, 2, 0, 0, 0);
    // The enlargement was pushed into the state directly, not through a button, so the window is
    // told here to show the matrix now in force.
    Form->ShowMatrix(InForce(Form->State().Composites[1]));
    // A 60-pixel horizontal stroke on the left plane at y 171; with E(2) in force its image is
    // what saveWrites later finds in red on the right plane.
    QTest::mousePress(Form->ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(134, 171));
    QTest::mouseMove(Form->ViewMoto, QPoint(194, 171));
    QTest::mouseRelease(Form->ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(194, 171));
    // The tests rely on this count as their starting point; if the stroke adds a different number
    // of points the snapshots no longer describe this setup.
    QCOMPARE(Form->State().PointCount, 5);
}

void TestPictureCommands::cleanup()
{
    AskSavePath = RealAskSavePath;
    TWindowFixture::Stop();
    Form = nullptr;
}

void TestPictureCommands::saveAsked()
{
    // Cancelled: asked once, nothing written, nothing shown.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const int errors = ErrorsShown();
    PressSave(*Form);
    const QDateTime after = QDateTime::currentDateTime();
    QCOMPARE(Asked.Times, 1);
    QCOMPARE(Asked.Caption, u"図を保存"_s);
    QCOMPARE(Asked.Filter, u"PNG 画像 (*.png);;SVG 画像 (*.svg);;授業 (*.affinep)"_s);
    // The proposed folder is the user's Pictures folder, or the home folder when that does not
    // exist.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!QDir(folder).exists())
        folder = QDir::homePath();
    // Captures the folder and a stamp of eight date digits and six time digits; anything else in
    // the name makes the match fail.
    const QRegularExpressionMatch name =
        QRegularExpression(u"^(.*)/affinep-(\\d{8}-\\d{6})\\.png$"_s).match(Asked.File);
    QVERIFY2(name.hasMatch(), qPrintable(Asked.File));
    QCOMPARE(name.captured(1), folder);
    const QDateTime stamp = QDateTime::fromString(name.captured(2), u"yyyyMMdd-HHmmss"_s);
    QVERIFY2(stamp >= before && stamp <= after, qPrintable(name.captured(2)));
    QCOMPARE(ErrorsShown(), errors);
}

void TestPictureCommands::saveWrites_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << u"planes.png"_s;
    QTest::newRow("svg") << u"planes.svg"_s;
    QTest::newRow("extension in capitals") << u"PLANES.PNG"_s;
}

void TestPictureCommands::saveWrites()
{
    QFETCH(QString, name);
    TFormAffine& f = *Form;
    Answer = Work.filePath(name);
    // The temporary folder is shared by every test and row, so a file left by an earlier run or
    // row must not be read as this one's output.
    QFile::remove(Answer);
    const TSnapshot before = Snapshot(f);
    const int errors = ErrorsShown();
    PressSave(f);
    QCOMPARE(Asked.Times, 1);
    QCOMPARE(ErrorsShown(), errors);
    QVERIFY(Snapshot(f) == before);
    QFile file(Answer);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    // The gap between the left plane's 400-pixel surface and the right plane; with ViewSaki at x
    // 410 the gap is 10 and the PNG is 2×678 by 2×283, that is 1356 by 566.
    const int gap = SakiLeft(f) - 400;
    if (name.endsWith(u"png"_s, Qt::CaseInsensitive)) {
        const QImage png = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(png.size(), QSize(2 * (400 + gap + 268), 2 * 283));
        // The pixels are the surfaces': the basis on the left, the line
        // through E(2) on the right.
        const auto at = [&png](int x, int y) { return png.pixel(2 * x, 2 * y) & 0xFFFFFF; };
        QCOMPARE(at(164, 141), 0x00FF00u);
        QCOMPARE(at(164, 171), 0x00FF00u);
        QCOMPARE(at(400 + gap + 194, 141), 0xFF0000u);
        QCOMPARE(at(400 + gap + 194, 201), 0xFF0000u);
        // Thirty pixels beside the red line must still be white, so a thicker or shifted line
        // fails here.
        QCOMPARE(at(400 + gap + 224, 171), 0xFFFFFFu);
    } else {
        // Collects the stroke colour of each polyline in document order; the nine expected colours
        // fix both the order the planes are written in and their colours.
        QXmlStreamReader r(bytes);
        QStringList colours;
        while (!r.atEnd())
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"polyline"_s)
                colours << r.attributes().value(u"stroke"_s).toString();
        // Checked after the loop, since a parse error also ends it through atEnd and would
        // otherwise pass with a short list.
        QVERIFY2(!r.hasError(), qPrintable(r.errorString()));
        QCOMPARE(colours, (QStringList{u"#00ff00"_s, u"#008000"_s, u"#00ff00"_s, u"#0000ff"_s, u"#000080"_s,
                                       u"#0000ff"_s, u"#ff0000"_s, u"#800000"_s, u"#ff0000"_s}));
    }
}

void TestPictureCommands::copyToClipboard()
{
    TFormAffine& f = *Form;
    const TSnapshot before = Snapshot(f);
    QGuiApplication::clipboard()->setText(u"before"_s);
    PressCopy(f);
    // Not the menu's Ctrl+C: the figure is still there.
    QVERIFY(Snapshot(f) == before);
    // The clipboard gets the picture at screen scale, not doubled: the left 400 columns must equal
    // the left surface and the part after the gap the right one.
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const int gap = SakiLeft(f) - 400;
    QCOMPARE(copied.size(), QSize(400 + gap + 268, 283));
    QCOMPARE(copied.copy(0, 0, 400, 283), before.Moto);
    QCOMPARE(copied.copy(400 + gap, 0, 268, 283), before.Saki);
}

void TestPictureCommands::refused_data()
{
    QTest::addColumn<bool>("duringStroke"); // otherwise while the parameter dialog is open
    QTest::addColumn<bool>("save");         // otherwise copy
    QTest::newRow("save during a stroke") << true << true;
    QTest::newRow("copy during a stroke") << true << false;
    QTest::newRow("save with the dialog open") << false << true;
    QTest::newRow("copy with the dialog open") << false << false;
}

void TestPictureCommands::refused()
{
    QFETCH(bool, duringStroke);
    QFETCH(bool, save);
    TFormAffine& f = *Form;
    Answer = Work.filePath(u"refused.png"_s);
    QFile::remove(Answer);
    QGuiApplication::clipboard()->setText(u"before"_s);
    // The actions are found by object name; checking their shortcuts ties the key presses below to
    // these very actions.
    QAction* action = f.findChild<QAction*>(save ? u"ActionSavePicture"_s : u"ActionCopyPicture"_s);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), save ? QKeySequence(u"Ctrl+S"_s) : QKeySequence(u"Ctrl+Shift+C"_s));

    if (duringStroke) {
        QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QVERIFY(f.State().Drawing);
        save ? PressSave(f) : PressCopy(f);
        QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    } else {
        // Keys do not reach a window behind a modal dialog; the command
        // itself, triggered while the dialog is up, refuses too.
        bool triggered = false;
        // Clicking the enlarge button brings up the modal parameter dialog; the handler triggers
        // the action from inside it, then cancels the dialog.
        const auto seen = Answered([&f] { f.ButtonEnlarge->click(); }, {[&](QWidget* w) {
                                       action->trigger();
                                       triggered = true;
                                       dynamic_cast<TFormInquire*>(w)->ButtonCancel->click();
                                   }});
        QCOMPARE(seen.size(), 1);
        QVERIFY(triggered);
    }
    // Neither command may have asked, written or touched the clipboard, and the text placed there
    // beforehand must still be there.
    QCOMPARE(Asked.Times, 0);
    QVERIFY(!QFile::exists(Answer));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
}

void TestPictureCommands::commandAsTheFileDialogEnds_data()
{
    QTest::addColumn<QString>("second"); // a button, or the save key's action
    // Each name is looked up both as a button and as an action, so the last row checks a second
    // save arriving while the first save's question ends.
    for (const char* name : {"ButtonClear", "ButtonIdentity", "ButtonBack", "ButtonHouji1", "ButtonHenkan2",
                             "ButtonEnlarge", "ActionSavePicture"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// A modal loop that is ending has already hidden its window and may still
// dispatch a click: that command is refused, so the picture saved is the one
// the user asked for and nothing changes behind it.
void TestPictureCommands::commandAsTheFileDialogEnds()
{
    QFETCH(QString, second);
    TFormAffine& f = *Form;
    Answer = Work.filePath(u"ending.png"_s);
    QFile::remove(Answer);
    const TSnapshot before = Snapshot(f);
    const int errors = ErrorsShown();
    auto* button = f.findChild<QPushButton*>(second);
    auto* action = f.findChild<QAction*>(second);
    QVERIFY(button || action);
    // The second command fires from inside the question, as a click dispatched by a modal loop
    // that is ending would.
    AskSavePath = [this, button, action](QWidget*, const QString&, const QString&, const QString&, TPathAnswer answer) {
        // Once: a second save that got through would otherwise ask again, and so on.
        if (++Asked.Times == 1)
            button ? button->click() : action->trigger();
        return answer(Answer);
    };
    // Answers a dialog should one open, failing the test rather than hanging it.
    const auto seen = Answered([&f] { PressSave(f); }, {});
    // No dialog at all may appear: neither the parameter dialog from enlarge nor an error box.
    QCOMPARE(seen.size(), 0);
    QCOMPARE(Asked.Times, 1);
    QCOMPARE(ErrorsShown(), errors);
    QVERIFY(Snapshot(f) == before);
    // Composite 1 still on top, shown and current, so clear, identity, back and the other buttons
    // did nothing.
    QCOMPARE(f.State().Composites[1].Top, 1);
    QVERIFY(f.State().Composites[1].Shown);
    QCOMPARE(f.State().Current, 1);
    QVERIFY(!FormInquire->isVisible());
    const QImage png(Answer);
    // Twice the left surface plus gap plus the right surface, the same size saveWrites computes as
    // 2 × (400 + gap + 268).
    QCOMPARE(png.size(), QSize(2 * SakiLeft(f) + 2 * 268, 2 * 283));
    // The line through E(2) is in the picture.
    QCOMPARE(png.pixel(2 * (SakiLeft(f) + 194), 2 * 201) & 0xFFFFFF, 0xFF0000u);
}

void TestPictureCommands::unwritable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The full message is the fixed prefix, this reason, a newline and the path, as unwritable
    // compares it.
    QTest::newRow("folder gone") << u"gone/planes.png"_s << u"保存先のフォルダがありません"_s;
    QTest::newRow("neither .png nor .svg")
        << u"planes.bmp"_s << u"ファイル名の拡張子を .affinep か .png か .svg にしてください"_s;
}

void TestPictureCommands::unwritable()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    TFormAffine& f = *Form;
    Answer = Work.filePath(name);
    const TSnapshot before = Snapshot(f);
    const int errors = ErrorsShown();
    // No handler is given, so whatever dialog opens is only recorded and answered; exactly one
    // message is expected.
    const auto seen = Answered([&f] { PressSave(f); });
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].Kind, u"message"_s);
    QCOMPARE(seen[0].Text, u"図を保存できません："_s + reason + u"\n"_s + Answer);
    QCOMPARE(ErrorsShown(), errors + 1);
    // A failed save must leave no file behind, not even a partly written one.
    QVERIFY(!QFile::exists(Answer));
    QVERIFY(Snapshot(f) == before);
}

void TestPictureCommands::fileDialogInJapanese()
{
#ifdef _WIN32
    QSKIP("Qt's own file dialog only: on Windows the dialog is Windows', in its language, and Qt cannot answer it");
#endif
    // The real question is restored so Qt's own dialog opens; the handler reads its title,
    // proposed file and Cancel text, then rejects it.
    AskSavePath = RealAskSavePath;
    QString title, file, cancel;
    const auto seen = Answered([this] { PressSave(*Form); }, {[&](QWidget* w) {
                                   auto* d = qobject_cast<QFileDialog*>(w);
                                   if (!d)
                                       return;
                                   title = d->windowTitle();
                                   file = d->selectedFiles().value(0);
                                   if (auto* box = d->findChild<QDialogButtonBox*>())
                                       cancel = box->button(QDialogButtonBox::Cancel)->text();
                                   d->reject();
                               }});
    QCOMPARE(seen.size(), 1);
    QCOMPARE(title, u"図を保存"_s);
    QVERIFY2(QFileInfo(file).fileName().startsWith(u"affinep-"_s), qPrintable(file));
    QCOMPARE(cancel, u"キャンセル"_s);
    // The dialog was rejected, so the proposed file must not have been created.
    QVERIFY(!QFile::exists(file));
}

QTEST_MAIN(TestPictureCommands)
#include "tst_picture_commands.moc"
