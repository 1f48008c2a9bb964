// Lessons without a window: the text format, saving through the three file
// types and opening them again bit for bit, and every kind of file that is
// no lesson refused with its message.
#include "figure/Lesson.h"
#include "figure/LessonFile.h"
#include "figure/PlanePicture.h"
#include "figure/PlaneRenderer.h"
#include "figure/PngFile.h"
#include "figure/PngText.h"
#include "figure/RecentLessons.h"
#include "figure/StartUpState.h"
#include "tests/Superuser.h"
#include "tests/figure/WorkSnapshot.h"
#include "util/RunError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <memory>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

using TBuild = std::function<void(TAffineState&)>;

// Adds one step to S.Composites[n]; the tests pass n as 1 or 2, and the values a mode does not
// give default to zero.
void Push(TAffineState& S, int n, int mode, double a, double b = 0, double c = 0, double d = 0)
{
    PushTransform(S.Composites[n], mode, a, b, c, d);
}

// A stroke of count points, zig-zagging over the left plane in colour kind.
void Scribble(TAffineState& S, int count, int kind)
{
    // The stroke opens with a PenUp point, so it never starts with a segment, which the reader
    // refuses (see "a segment first"). It adds count points in all: for example, i = 1 gives (27,
    // 33), and x wraps at 380, so i = 52 gives x = 24.
    S.AddPoint(PenUp, 20, 20);
    for (int i = 1; i < count; ++i)
        S.AddPoint(static_cast<std::uint8_t>(kind), 20 + (i * 7) % 360, 20 + (i * 13) % 240);
}

// A step of every mode the model knows, with values that take all their digits.
void EveryMode(TAffineState& S, int n)
{
    // Every step gets the same four values, so a composite built here has one step per entry of
    // ElementaryModes, in that order.
    for (const TModeInfo& m : ElementaryModes)
        Push(S, n, m.Mode, 1.0 / 3, -0.1, 1e-7, 2);
}

// Name is joined with the file type to name each roundTrip row, and Build changes a fresh start-up
// state.
struct TCase {
    const char* Name;
    TBuild Build;
};

// Each case starts from StartUpState() and is saved as .affinep, .png and .svg, which makes 30
// roundTrip rows from these ten cases.
const TCase Cases[] = {
    {"start-up", [](TAffineState&) {}},
    {"line kind, dark colour",
     [](TAffineState& S) {
         S.ColorIndex = 2;
         Scribble(S, 5, 2);
     }},
    {"free curve, both colours",
     [](TAffineState& S) {
         S.FigureKind = 1;
         Scribble(S, 40, 1);
         Scribble(S, 40, 2);
     }},
    {"circle kind", [](TAffineState& S) { S.FigureKind = 2; }},
    {"every mode in both composites",
     [](TAffineState& S) {
         EveryMode(S, 1);
         EveryMode(S, 2);
         // A negative zero checks that the sign of zero survives the text.
         Push(S, 2, ModeEnlarge, -0.0);
     }},
    {"composite 1 hidden",
     [](TAffineState& S) {
         EveryMode(S, 1);
         // A hidden composite is still saved and must come back hidden, its steps kept.
         S.Composites[1].Shown = false;
     }},
    {"composite 2 current",
     [](TAffineState& S) {
         EveryMode(S, 2);
         S.Current = 2;
     }},
    {"255 steps",
     [](TAffineState& S) {
         // Modes cycle 1 to 5; for example, i = 0 gives mode 1 with 1.001, and i = 3 gives mode 4
         // with 0.1 * 3. 255 is the most a composite may hold, since the "256 steps" row of
         // badText is refused.
         for (int i = 0; i < 255; ++i)
             Push(S, 1, 1 + i % 5, i % 5 == 0 ? 1.001 : 0.1 * i, 0.25, -0.5, 1.0 / (i + 1));
     }},
    {"steps back before saving",
     [](TAffineState& S) {
         EveryMode(S, 1);
         // Two steps taken back and a reset: what is saved must be the composite as it stands
         // after these, as the snapshot compares it.
         BackOne(S.Composites[1]);
         BackOne(S.Composites[1]);
         EveryMode(S, 2);
         ResetComposite(S.Composites[2]);
     }},
    {"full store",
     [](TAffineState& S) {
         // Scribble adds exactly count points, so PointCount ends at MaxPoints.
         Scribble(S, MaxPoints - S.PointCount, 1);
         EveryMode(S, 1);
     }},
};

// SavePicture chooses the file type from the name's ending and, given no lesson, embeds the lesson
// of S.
QString Saved(const TAffineState& S, const QString& folder, const QString& name)
{
    const QString path = folder + u'/' + name;
    SavePicture(S, TPictureLayout{}, path);
    return path;
}

// The lesson in the file put into S; a failure fails the test with its message.
bool Open(const QString& path, TAffineState& S)
{
    // ReadLessonFile fills built and returns the lesson; only if it returns does PutLesson change
    // S, so a refused file leaves S as it was.
    auto built = std::make_unique<TComposites>();
    try {
        PutLesson(S, ReadLessonFile(path, *built), *built);
        return true;
    } catch (const ERunError& e) {
        // The text goes through "%s" so that it is never taken as a format string; the caller's
        // QVERIFY then fails.
        qWarning("%s", e.Text());
        return false;
    }
}

// A redraw may stop at a point mapped beyond 32 bits; what came before stays.
void Redraw(TAffineState& S)
{
    try {
        RedrawSaki(S);
    } catch (const ERunError&) {
    }
}

} // namespace

class TestLesson : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void numbersReadBackBitForBit();
    void cutAtEveryByte();
    void badText_data();
    void badText();
    void badFiles_data();
    void badFiles();
    void pngTextChunks_data();
    void pngTextChunks();
    void pathsAsUsersNameThem_data();
    void pathsAsUsersNameThem();
    void recentListText_data();
    void recentListText();

private:
    // One folder for the whole run: each roundTrip row writes lesson.<type> into it, replacing the
    // file of the row before.
    QTemporaryDir Dir;
};

void TestLesson::roundTrip_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("type");
    for (int i = 0; i < int(std::size(Cases)); ++i)
        for (const char* type : {"affinep", "png", "svg"})
            QTest::newRow(qPrintable(u"%1, .%2"_s.arg(QString::fromLatin1(Cases[i].Name), QString::fromLatin1(type))))
                << i << QString::fromLatin1(type);
}

void TestLesson::roundTrip()
{
    QFETCH(int, index);
    QFETCH(QString, type);
    // The original is redrawn before saving, so its right plane is the surface later compared with
    // the reopened state's.
    auto S = StartUpState();
    Cases[index].Build(*S);
    Redraw(*S);
    const TWorkSnapshot before = TWorkSnapshot::Of(*S);
    const QString path = Saved(*S, Dir.path(), u"lesson."_s + type);

    auto opened = StartUpState();
    QVERIFY(Open(path, *opened));
    // Diff gives an empty string when the snapshots agree, otherwise a description that QCOMPARE
    // prints.
    QCOMPARE(TWorkSnapshot::Of(*opened).Diff(before), QString());
    Redraw(*opened);
    // The reopened lesson must draw the right plane pixel for pixel as the original did, including
    // where a redraw stopped early.
    QCOMPARE(opened->ImageSaki.Canvas().Surface(), S->ImageSaki.Canvas().Surface());
    // The left planes are redrawn on both sides before comparing, so figures and basis are drawn
    // the same way in each.
    RedrawMoto(*opened);
    RedrawMoto(*S);
    QCOMPARE(opened->ImageMoto.Canvas().Surface(), S->ImageMoto.Canvas().Surface());
}

void TestLesson::numbersReadBackBitForBit()
{
    // Shortest round-trip forms: the awkward doubles come back with every bit.
    auto S = StartUpState();
    // Negative zero, the smallest subnormal, the smallest normal and a value with more digits than
    // a double holds all test the shortest forms.
    const double awkward[] = {
        0.1,    1.0 / 3, -0.0, 5e-324, 1.7976931348623157e308 / 1e10, 2.2250738585072014e-308, 123456789.123456789,
        -1e-300};
    // Eight matrix steps in composite 1, each giving v and -v so the sign is written too.
    for (double v : awkward)
        Push(*S, 1, ModeMatrix, v, -v, 1, 1);
    const std::string text = WriteLesson(LessonOf(*S));
    QVERIFY(QByteArray::fromStdString(text).startsWith("affinep-lesson 1\ncurrent 1\n"));
    auto built = std::make_unique<TComposites>();
    TLesson back;
    try {
        back = ReadLesson(text, *built);
    } catch (const ERunError& e) {
        QFAIL(e.Text());
    }
    // The state's composite 1 is the lesson's Composites[0]: the lesson counts from zero.
    QCOMPARE(int(back.Composites[0].Steps.size()), int(std::size(awkward)));
    for (std::size_t i = 0; i < std::size(awkward); ++i)
        QCOMPARE(std::memcmp(&back.Composites[0].Steps[i].Values[0], &awkward[i], sizeof(double)), 0);
    // Writing the lesson read back gives the text written byte for byte.
    QCOMPARE(WriteLesson(back), text);
}

void TestLesson::cutAtEveryByte()
{
    auto S = StartUpState();
    EveryMode(*S, 1);
    Push(*S, 2, ModeTranslate, 1, 2);
    Scribble(*S, 4, 2);
    const std::string text = WriteLesson(LessonOf(*S));
    auto built = std::make_unique<TComposites>();
    // Without its last newline the lesson is whole; any shorter is not.
    try {
        // The text ends in a newline; without it the last line must still read.
        ReadLesson(std::string_view(text).substr(0, text.size() - 1), *built);
    } catch (const ERunError& e) {
        QFAIL(e.Text());
    }
    // Every shorter prefix must throw ELessonError. Since the text ends with "end" and its
    // newline, a prefix of size - 2 bytes ends in "en", and none has the closing line whole.
    for (std::size_t n = 0; n + 1 < text.size(); ++n) {
        try {
            ReadLesson(std::string_view(text).substr(0, n), *built);
            // QFAIL returns from the test, so the first prefix accepted ends it.
            QFAIL(qPrintable(u"a lesson cut after %1 of %2 bytes was read"_s.arg(n).arg(text.size())));
        } catch (const ELessonError&) {
        }
    }
}

void TestLesson::badText_data()
{
    // fault holds a TLessonFault as int, and line is where the reader stopped, 0 for the text as a
    // whole; an empty message is not compared.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QByteArray head = "affinep-lesson 1\ncurrent 1\ncolor 1\nkind 0\n";
    const QByteArray noSteps = "composite 1 shown 1 steps 0\ncomposite 2 shown 1 steps 0\n";
    // A pen-up point (255) and then kinds 1 and 2: three points, so "end" falls four lines after
    // "points".
    const QByteArray basis = "points 3\n255 60 0\n1 0 0\n2 0 60\nend\n";
    const auto row = [](const char* name, const QByteArray& text, TLessonFault fault, int line,
                        const QString& message) { QTest::newRow(name) << text << int(fault) << line << message; };
    row("empty", "", TLessonFault::NotALesson, 0, u"授業を開けません：授業のファイルではありません"_s);
    row("random bytes", QByteArray::fromHex("00ff13a7c4e2"), TLessonFault::NotALesson, 0, {});
    row("another text", "Hello\nworld\n", TLessonFault::NotALesson, 0, {});
    row("the name alone", "affinep-lessons 1\n", TLessonFault::NotALesson, 1, {});
    const QByteArray newer = QByteArray::number(LessonVersion + 1);
    row("newer version", "affinep-lesson " + newer + "\ncurrent 1\n", TLessonFault::Newer, 1,
        u"授業を開けません：この版より新しい版で保存された授業です。新しい版で開いてください（1 行目）\n"
        "保存した版の形式："_s +
            QString::fromLatin1(newer));
    // A newer program's lesson with a step of a mode this one does not know:
    // refused by its version, not as a wrong letter.
    char unknown = 'B';
    while (ModeOfLetter(unknown) || unknown == 'I')
        ++unknown;
    row("a newer program's mode",
        "affinep-lesson " + newer + "\ncurrent 1\ncolor 1\nkind 0\ncomposite 1 shown 1 steps 1\n" + unknown +
            " 2\ncomposite 2 shown 1 steps 0\n" + basis,
        TLessonFault::Newer, 1, {});
    // Version 0 is refused as a bad number, not as another version.
    row("version 0", "affinep-lesson 0\n", TLessonFault::BadNumber, 1, {});
    row("current 3", "affinep-lesson 1\ncurrent 3\ncolor 1\nkind 0\n" + noSteps + basis, TLessonFault::BadSetting, 2,
        u"授業を開けません：設定の値が範囲の外です（2 行目）"_s);
    row("colour 0", "affinep-lesson 1\ncurrent 1\ncolor 0\n", TLessonFault::BadSetting, 3, {});
    row("kind 3", "affinep-lesson 1\ncurrent 1\ncolor 1\nkind 3\n", TLessonFault::BadSetting, 4, {});
    row("a line missing", "affinep-lesson 1\ncolor 1\n", TLessonFault::BadLine, 2,
        u"授業を開けません：行の書き方が正しくありません（2 行目）\nここに来る行：current 1|2"_s);
    row("shown 2", head + "composite 1 shown 2 steps 0\n", TLessonFault::BadSetting, 5, {});
    row("composites swapped", head + "composite 2 shown 1 steps 0\n", TLessonFault::BadLine, 5, {});
    // steps 256 is refused on the line that declares it, before any step is read.
    row("256 steps", head + "composite 1 shown 1 steps 256\n", TLessonFault::TooManySteps, 5,
        u"授業を開けません：変換が多すぎます（合成変換ひとつに 255 個まで）（5 行目）"_s);
    row("unknown mode", head + "composite 1 shown 1 steps 1\nX 2\n", TLessonFault::BadMode, 6,
        u"授業を開けません：変換の種類は E, R, T, S, A のどれかです（6 行目）"_s);
    row("mode by number", head + "composite 1 shown 1 steps 1\n1 2\n", TLessonFault::BadMode, 6, {});
    // T given one value only: its line is short of values.
    row("values missing", head + "composite 1 shown 1 steps 1\nT 2\n", TLessonFault::BadLine, 6, {});
    row("not a number", head + "composite 1 shown 1 steps 1\nR thirty\n", TLessonFault::BadNumber, 6,
        u"授業を開けません：数が正しくありません（6 行目）"_s);
    row("infinite", head + "composite 1 shown 1 steps 1\nE inf\n", TLessonFault::BadNumber, 6, {});
    row("not a number at all", head + "composite 1 shown 1 steps 1\nE nan\n", TLessonFault::BadNumber, 6, {});
    // 1e400 lies beyond the largest double.
    row("beyond the doubles", head + "composite 1 shown 1 steps 1\nE 1e400\n", TLessonFault::BadNumber, 6, {});
    row("composition overflows", head + "composite 1 shown 1 steps 2\nE 1e200\nE 1e200\n", TLessonFault::StepRefused, 7,
        u"授業を開けません：合成できない変換があります（7 行目）\n浮動小数点数のオーバーフロー"_s);
    row("kind 3 point", head + noSteps + "points 2\n255 0 0\n3 1 1\nend\n", TLessonFault::BadKind, 9,
        u"授業を開けません：点の種類は 1, 2, 255 のどれかです（9 行目）"_s);
    row("a segment first", head + noSteps + "points 1\n1 0 0\nend\n", TLessonFault::BadKind, 8, {});
    // 2147483648 is 2^31, one more than the largest 32-bit int.
    row("beyond 32 bits", head + noSteps + "points 1\n255 2147483648 0\nend\n", TLessonFault::BadNumber, 8, {});
    row("65536 points", head + noSteps + "points 65536\n", TLessonFault::TooManyPoints, 7,
        u"授業を開けません：点が多すぎます（65535 個まで）（7 行目）"_s);
    row("fewer points than said", head + noSteps + "points 4\n255 60 0\n1 0 0\n2 0 60\nend\n", TLessonFault::BadLine,
        11, {});
    row("no end", head + noSteps + "points 3\n255 60 0\n1 0 0\n2 0 60\n", TLessonFault::CutShort, 11,
        u"授業を開けません：ファイルが途中で切れています（11 行目）"_s);
    row("something after the end", head + noSteps + basis + "points 1\n", TLessonFault::BadLine, 12, {});
}

void TestLesson::badText()
{
    QFETCH(QByteArray, text);
    QFETCH(int, fault);
    QFETCH(int, line);
    QFETCH(QString, message);
    auto built = std::make_unique<TComposites>();
    try {
        // The view takes the byte count, so embedded zero bytes such as those in "random bytes"
        // reach the reader.
        ReadLesson(std::string_view(text.constData(), std::size_t(text.size())), *built);
        QFAIL("read as a lesson");
    } catch (const ELessonError& e) {
        QCOMPARE(int(e.Fault), fault);
        QCOMPARE(e.Line, line);
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(e.Text()), message);
    }
}

void TestLesson::badFiles_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("fault");
    QTest::newRow("a folder") << u"folder"_s << int(TLessonFault::Folder);
    QTest::newRow("no such file") << u"missing"_s << int(TLessonFault::Unreadable);
    QTest::newRow("unreadable") << u"unreadable"_s << int(TLessonFault::Unreadable);
    QTest::newRow("far too large") << u"large"_s << int(TLessonFault::TooLarge);
    QTest::newRow("a PNG of another program") << u"png"_s << int(TLessonFault::PictureWithout);
    QTest::newRow("a PNG cut short") << u"png cut"_s << int(TLessonFault::PictureWithout);
    QTest::newRow("an SVG of another program") << u"svg"_s << int(TLessonFault::PictureWithout);
    QTest::newRow("XML that is no SVG") << u"xml"_s << int(TLessonFault::NotALesson);
    // A lesson inside a PNG goes through the same reader: the point of kind 7 gives BadKind, not a
    // picture without a lesson.
    QTest::newRow("a lesson PNG with its lesson broken") << u"png broken lesson"_s << int(TLessonFault::BadKind);
}

void TestLesson::badFiles()
{
    QFETCH(QString, what);
    QFETCH(int, fault);
    QTemporaryDir dir;
    QString path = dir.filePath(u"file"_s);
    const auto write = [&path](const QByteArray& bytes) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    };
    if (what == u"folder"_s) {
        path = dir.path();
    } else if (what == u"missing"_s) {
        path = dir.filePath(u"gone.affinep"_s);
    } else if (what == u"unreadable"_s) {
#ifdef _WIN32
        QSKIP("Linux only: on Windows QFile makes a file read-only at most, never unreadable");
#endif
        if (RunAsSuperuser())
            QSKIP("the superuser reads every file");
        write("affinep-lesson 1\n");
        // Write-only for the owner, so the file exists but cannot be opened to read.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    } else if (what == u"large"_s) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(MaxLessonFileBytes + 1)); // sparse: nothing to read is refused unread
    } else if (what == u"png"_s || what == u"png cut"_s) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(path, "PNG"));
        if (what == u"png cut"_s) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // 20 bytes keep the 8-byte PNG signature and part of the header chunk, so no text
            // chunk can be found.
            QVERIFY(f.resize(20));
        }
    } else if (what == u"svg"_s) {
        write("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"><metadata/><rect/></svg>\n");
    } else if (what == u"xml"_s) {
        // A lesson element in the lesson namespace, but under a root that is no svg: refused as no
        // lesson, not as a picture without one.
        write("<?xml version=\"1.0\"?>\n<html><lesson xmlns=\"http://example.org/affinep/lesson\">"
              "affinep-lesson 1</lesson></html>\n");
    } else if (what == u"png broken lesson"_s) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        // QImage writes this text into a PNG text chunk under LessonChunkKey.
        image.setText(QString::fromLatin1(LessonChunkKey),
                      u"affinep-lesson 1\ncurrent 1\ncolor 1\nkind 0\ncomposite 1 shown 1 steps 0\n"
                      "composite 2 shown 1 steps 0\npoints 1\n7 0 0\nend\n"_s);
        QVERIFY(image.save(path, "PNG"));
    }
    auto built = std::make_unique<TComposites>();
    try {
        ReadLessonFile(path, *built);
        QFAIL("opened as a lesson");
    } catch (const ELessonError& e) {
        // Each kind of file gives its own fault, and the last line of the message is the path.
        QCOMPARE(int(e.Fault), fault);
        // The message names the file.
        QVERIFY2(QString::fromUtf8(e.Text()).endsWith(u'\n' + path), e.Text());
    }
}

void TestLesson::pngTextChunks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ours");
    // Qt's writer: tEXt below 40 characters, zTXt above, iTXt with a tab or carriage return.
    QTest::newRow("Qt, short: tEXt") << QByteArray("affinep-lesson 1\nshort") << false;
    QTest::newRow("Qt, long: zTXt") << QByteArray("affinep-lesson 1\n").repeated(20) << false;
    QTest::newRow("Qt, a tab: iTXt") << QByteArray("affinep-lesson 1\n\t").repeated(20) << false;
    // The same text as the zTXt row of Qt, written by PngBytes instead.
    QTest::newRow("ours: zTXt at zlib's fastest") << QByteArray("affinep-lesson 1\n").repeated(20) << true;
}

void TestLesson::pngTextChunks()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, ours);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    if (ours) {
        png = PngBytes(image, LessonChunkKey, text);
    } else {
        image.setText(QString::fromLatin1(LessonChunkKey), QString::fromLatin1(text));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
    }
    QByteArray read;
    // A bound of 1 << 20, that is 1,048,576 bytes, leaves every row's text well within it.
    QCOMPARE(PngText(png, LessonChunkKey, 1 << 20, read), TPngText::Found);
    QCOMPARE(read, text);
    // Never inflated beyond the bound: a small chunk that would grow large is refused.
    QCOMPARE(PngText(png, LessonChunkKey, text.size() - 1, read), TPngText::TooLarge);
    QCOMPARE(read, QByteArray());
    // Cut anywhere before its end, the chunk is not found; the pixels are never needed.
    const qsizetype chunk = png.indexOf(LessonChunkKey);
    // Prefixes every third byte up to a little past the keyword; for the 22-byte short text that
    // is chunk + 2, and for the 340-byte repeated text chunk + 42.
    for (qsizetype n = 0; n < chunk + text.size() / 8; n += 3)
        QCOMPARE(PngText(png.left(n), LessonChunkKey, 1 << 20, read), TPngText::None);
    // Text written either way leaves the pixels readable: still white.
    QCOMPARE(QImage::fromData(png).pixel(0, 0), qRgb(255, 255, 255));
}

void TestLesson::pathsAsUsersNameThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Japanese with a space") << u"授業 1.affinep"_s;
    QTest::newRow("spaces everywhere") << u"  a  b .affinep"_s;
    QTest::newRow("upper-case ending") << u"LESSON.AFFINEP"_s;
    QTest::newRow("picture in a Japanese folder") << u"図の フォルダ/三角形.png"_s;
}

void TestLesson::pathsAsUsersNameThem()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Creates the subfolder that the last row names; for the other rows it is the temporary folder
    // itself.
    QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(name)).path()));
    auto S = StartUpState();
    EveryMode(*S, 2);
    // An upper-case ending must still choose a file type to save and read as.
    const QString path = Saved(*S, dir.path(), name);
    auto opened = StartUpState();
    QVERIFY(Open(path, *opened));
    QCOMPARE(TWorkSnapshot::Of(*opened).Diff(TWorkSnapshot::Of(*S)), QString());
}

void TestLesson::recentListText_data()
{
    // The list written, then bytes changed as another program or a cut might.
    QTest::addColumn<QByteArray>("edit"); // "" keeps the text as written
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("withWork");
    const QStringList all = {u"/home/先生/授業 1.affinep"_s, QFile::decodeName("/tmp/\xff\x01name\n.png"),
                             u"/tmp/%41%.svg"_s};
    QTest::newRow("as written") << QByteArray() << all << true;
    QTest::newRow("cut in its last line") << QByteArray("cut -3") << all.mid(0, 2) << true;
    QTest::newRow("cut in its first line") << QByteArray("cut 10") << QStringList() << false;
    QTest::newRow("a newer version") << QByteArray("head affinep-recent 2") << QStringList() << false;
    QTest::newRow("another program's") << QByteArray("head [Recent]") << QStringList() << false;
}

// Any name a file can have comes back as it was, a list changed behind the
// program reads as far as it can be trusted, and nothing is ever thrown.
void TestLesson::recentListText()
{
    QFETCH(QByteArray, edit);
    QFETCH(QStringList, files);
    QFETCH(bool, withWork);
    TRecentLessons r;
    for (const QString& f :
         {u"/tmp/%41%.svg"_s, QFile::decodeName("/tmp/\xff\x01name\n.png"), u"/home/先生/授業 1.affinep"_s})
        r.Note(f);
    r.WorkFrom = u"/home/先生/授業 1.affinep"_s;
    // Arbitrary values in every field, so comparing the stamp read back checks each of them.
    r.WorkFromStamp = TFileStamp{true, 123, 4567890123456789, 2049, 77};
    r.WorkDiffered = true;
    QByteArray text = r.Text();
    // "cut N": the first N bytes kept, or all but the last -N.
    if (edit.startsWith("cut ")) {
        const int n = edit.mid(4).toInt();
        // For example, "cut 10" keeps bytes 0 to 9, and "cut -3" keeps size - 3 bytes, ending
        // inside the last line.
        text.truncate(n >= 0 ? n : text.size() + n);
    }
    if (edit.startsWith("head "))
        text = edit.mid(5) + text.mid(text.indexOf('\n'));
    const TRecentLessons back = TRecentLessons::FromText(text);
    QCOMPARE(back.Files, files);
    QCOMPARE(back.WorkFrom, withWork ? r.WorkFrom : QString());
    QCOMPARE(back.WorkFromStamp == r.WorkFromStamp, withWork);
    QCOMPARE(back.WorkDiffered, withWork);

    // Each once, newest first, eight at most.
    for (int i = 0; i < 20; ++i)
        r.Note(u"/l/%1.affinep"_s.arg(i % 11));
    QCOMPARE(r.Files.size(), TRecentLessons::MaxFiles);
    QCOMPARE(r.Files.front(), u"/l/8.affinep"_s);
    QCOMPARE(r.Files.count(u"/l/8.affinep"_s), 1);
}

QTEST_MAIN(TestLesson)
#include "tst_lesson.moc"
