// Ctrl+P: the page printed to a PDF file (no printer is needed), read back
// with poppler's tools as a reader of the worksheet would see it: its text
// holds the formula's six numbers, both expressions, and in the margin the
// program and the date; rendered, it shows the planes in the composites'
// colours filling the page's width, upright or across as the dialog chose,
// and below them each composite's expression in its colour. A cancelled
// dialog prints nothing.
#include "forms/ImageView.h"
#include "forms/PrintCommand.h"
#include "tests/forms/WindowFixture.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

TFormAffine& F() { return *FormAffine; }

// What a poppler tool prints, or says when it fails.
QByteArray Poppler(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return "failed: " + p.readAllStandardError();
    return p.readAllStandardOutput();
}

} // namespace

class TestPrint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // At its designed size, as the picture of a maximised window holds its larger right plane.
    void init() { QVERIFY(TWindowFixture::Start(false)); }
    void cleanup()
    {
        AskPrinter = Real;
        TWindowFixture::Stop();
    }
    void pageInPdf_data();
    void pageInPdf();
    void cancelledPrintsNothing();

private:
    decltype(AskPrinter) Real;
    QTemporaryDir Dir;
};

void TestPrint::initTestCase()
{
    Real = AskPrinter;
    for (const QString& tool : {u"pdftotext"_s, u"pdftoppm"_s})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool + u" is missing (poppler-utils)"_s));
}

void TestPrint::pageInPdf_data()
{
    QTest::addColumn<bool>("across");
    QTest::newRow("portrait") << false;
    QTest::newRow("landscape") << true;
}

void TestPrint::pageInPdf()
{
    QFETCH(bool, across);
    TFormAffine& f = F();
    Push(f.ButtonRotate, {u"30"_s});
    Push(f.ButtonTranslate, {u"1"_s, u"2"_s});
    f.ButtonHenkan2->click();
    Push(f.ButtonEnlarge, {u"1.5"_s});
    f.ButtonHenkan1->click();
    QTest::mousePress(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(120, 60));
    QTest::mouseMove(f.ViewMoto, QPoint(250, 200));
    QTest::mouseRelease(f.ViewMoto, Qt::LeftButton, Qt::NoModifier, QPoint(250, 200));

    const QString pdf = Dir.filePath(across ? u"across.pdf"_s : u"upright.pdf"_s);
    AskPrinter = [&](QWidget*, QPrinter& printer, std::function<void(bool)> answer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(across ? QPageLayout::Landscape : QPageLayout::Portrait);
        answer(true);
    };
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTest::keyClick(&f, Qt::Key_P, Qt::ControlModifier);
    QVERIFY2(QFileInfo(pdf).size() > 0, "nothing was printed");

    const QString text = QString::fromUtf8(Poppler(u"pdftotext"_s, {pdf, u"-"_s}));
    for (const QString& shown :
         {u"一次変換プラス平行移動"_s, QDate::currentDate().toString(u"yyyy-MM-dd"_s), u"0.866"_s, u"-0.500"_s,
          u"0.500"_s, u"1.000"_s, u"2.000"_s, u"合成変換１"_s, u"T(1,2)←R(30)←I"_s, u"合成変換２"_s, u"E(1.5)←I"_s})
        QVERIFY2(text.contains(shown), qPrintable(shown + u" is not on the page:\n"_s + text));

    const QString png = Dir.filePath(u"page"_s);
    QVERIFY(!Poppler(u"pdftoppm"_s, {u"-r"_s, u"60"_s, u"-png"_s, u"-singlefile"_s, pdf, png}).startsWith("failed"));
    const QImage page = QImage(png + u".png"_s).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    QCOMPARE(page.width() > page.height(), across);
    // The planes fill the width: the right plane's frame reaches near the right edge.
    int right = 0, framesEnd = 0;
    for (int x = page.width() - 1; x >= 0 && !right; --x)
        for (int y = 0; y < page.height() && !right; ++y)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                right = x;
    QVERIFY2(right > page.width() * 9 / 10, qPrintable(u"the drawing ends at %1 of %2"_s.arg(right).arg(page.width())));
    // The planes end where the right plane's frame, grey, ends on that column.
    for (int y = 0; y < page.height(); ++y)
        if (qGray(page.pixel(right, y)) < 250)
            framesEnd = y;
    const auto count = [&](int top, int bottom, auto inColour) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < page.width(); ++x)
                n += inColour(page.pixel(x, y));
        return n;
    };
    const auto reddish = [](QRgb c) { return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110; };
    const auto bluish = [](QRgb c) { return qBlue(c) > 150 && qRed(c) < 110 && qGreen(c) < 110; };
    // The figure through each composite, in its colour.
    QVERIFY2(count(0, framesEnd, reddish) > 50, "no red on the planes");
    QVERIFY2(count(0, framesEnd, bluish) > 50, "no blue on the planes");
    // Below them the expressions, composite 1's in red, 2's in blue, then the formula.
    QVERIFY2(count(framesEnd + 1, page.height(), reddish) > 100, "no red text below the planes");
    QVERIFY2(count(framesEnd + 1, page.height(), bluish) > 30, "no blue text below the planes");
    if (const QString shots = qEnvironmentVariable("AFFINEP_PRINT_SHOTS"); !shots.isEmpty())
        page.save(shots + (across ? u"/page-across.png"_s : u"/page-upright.png"_s));
}

void TestPrint::cancelledPrintsNothing()
{
    int asked = 0;
    const QString pdf = Dir.filePath(u"cancelled.pdf"_s);
    AskPrinter = [&](QWidget*, QPrinter& printer, std::function<void(bool)> answer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        answer(false);
    };
    F().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&F()));
    QTest::keyClick(&F(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
