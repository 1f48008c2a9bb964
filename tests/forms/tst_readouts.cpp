// The read-outs a class can read: a number whose text is too long for its
// box is fitted to the box (or shortened) and never cut, an ordinary number
// looks exactly as before, and the greyed strip keeps a contrast that reads
// in a light theme and in dark ones while the current strip is untouched.
// AFFINEP_READOUT_SHOTS names a folder that keeps the grabs, to look at.
#include "forms/Fonts.h"
#include "forms/FormAffine.h"
#include "forms/GreyedReadOut.h"
#include "forms/Panel.h"
#include "model/TransMat.h"
#include "tests/ContrastPixels.h"
#include "tests/forms/DarkPalette.h"
#include "tests/forms/WindowFixture.h"
#include "util/NumberText.h"
#include "util/RunError.h"

#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

enum TShown { AsDesigned, Condensed, Short };

QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

void Keep(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("AFFINEP_READOUT_SHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(QDir(folder).filePath(name + u".png"_s));
}

QList<QLineEdit*> MatrixBoxes()
{
    const TFormAffine& f = *FormAffine;
    return {f.EditA11, f.EditA12, f.EditA13, f.EditA21, f.EditA22, f.EditA23};
}

// All six entries value, as the window shows an entry in force.
void ShowEverywhere(double value)
{
    TTransMat m;
    for (auto& row : m.A)
        for (double& a : row)
            a = value;
    m.Slot = 1;
    try {
        FormAffine->ShowMatrix(m);
    } catch (const ERunError&) {
        // The figure cannot be drawn through so large a map; the boxes are filled first.
    }
}

// The leftmost and rightmost columns with a pixel other than ground; -1, -2 when none.
std::pair<int, int> InkColumns(const QImage& image, QRgb ground)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (ground & 0xFFFFFF)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? std::pair(-1, -2) : std::pair(left, right);
}

// How wide the text's ink is when nothing can cut it, at the device pixel ratio of the screen.
int InkWidthUncut(const QString& text, const QFont& font, QRgb ground, qreal dpr)
{
    const int width = QFontMetrics(font).horizontalAdvance(text) + 40, height = QFontMetrics(font).height() + 10;
    QImage image(QSize(width, height) * dpr, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(ground);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(TextOnDesignColor);
    p.drawText(20, 5 + QFontMetrics(font).ascent(), text);
    p.end();
    const auto [left, right] = InkColumns(image, ground);
    return right - left + 1;
}

// What a text shown in the box says as a number, read the way a person
// reads it (the user's separator, an exponent), in a range wider than double:
// the short form of the largest double rounds up past it. The digits and the
// exponent are read apart, as MinGW's from_chars reads a long double only
// within double's range.
std::optional<long double> Read(QString text, const QString& separator)
{
    const QByteArray ascii = text.trimmed().replace(separator, u"."_s).toLatin1();
    const char* const begin = ascii.data();
    const char* const end = begin + ascii.size();
    const char* const e = std::find(begin, end, 'E');
    double digits = 0;
    const auto [digitsEnd, digitsError] = std::from_chars(begin, e, digits);
    if (digitsError != std::errc() || digitsEnd != e)
        return std::nullopt;
    int exponent = 0;
    if (e != end) {
        const char* const from = e + 1 != end && e[1] == '+' ? e + 2 : e + 1;
        const auto [exponentEnd, exponentError] = std::from_chars(from, end, exponent);
        if (exponentError != std::errc() || exponentEnd != end || from == end)
            return std::nullopt;
    }
    return static_cast<long double>(digits) * std::pow(10.0L, exponent);
}

// The inside of a read-out grabbed at dpr, within its frame.
contrast::TMeasured Measure(const QImage& image, qreal dpr)
{
    const int inset = qCeil(3 * dpr);
    return contrast::Measure(image, image.rect().adjusted(inset, inset, -inset, -inset));
}

// A box of the same kind as a strip, beside it, with nothing of this
// program's own: the strip as it was drawn before.
std::unique_ptr<QLineEdit> PlainLike(const QLineEdit* strip)
{
    auto plain = std::make_unique<QLineEdit>(strip->parentWidget());
    plain->setReadOnly(true);
    plain->setGeometry(strip->geometry());
    plain->setEnabled(strip->isEnabled());
    plain->setText(strip->text());
    plain->setCursorPosition(0);
    plain->show();
    return plain;
}

} // namespace

Q_DECLARE_METATYPE(TShown)

class TestReadOuts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valueFitsItsBox_data();
    void valueFitsItsBox();
    void ordinaryValueAsBefore_data();
    void ordinaryValueAsBefore();
    void enlargedTenMillionTimes();
    void greyedStripReads_data();
    void greyedStripReads();
    void greyedColour_data();
    void greyedColour();
};

void TestReadOuts::init() { QVERIFY(TWindowFixture::Start(false)); }

void TestReadOuts::cleanup()
{
    TWindowFixture::Stop();
    SetDecimalSeparator(QString(QLocale::system().decimalPoint()).toStdString());
}

void TestReadOuts::valueFitsItsBox_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<TShown>("shown");
    const double largest = std::numeric_limits<double>::max();
    // The design's face has 8-pixel characters at 16 pixels; 58 pixels of
    // the box take seven as designed, fourteen at the floor.
    QTest::newRow("one") << 1.0 << u"."_s << AsDesigned;
    QTest::newRow("negative half") << -0.5 << u"."_s << AsDesigned;
    QTest::newRow("rounded to three decimals") << 12.3456 << u"."_s << AsDesigned;
    QTest::newRow("seven characters, the most as designed") << 999.999 << u"."_s << AsDesigned;
    QTest::newRow("seven characters with a sign") << -99.999 << u"."_s << AsDesigned;
    QTest::newRow("eight characters, condensed") << 1234.5 << u"."_s << Condensed;
    QTest::newRow("eight characters with a sign") << -100.0 << u"."_s << Condensed;
    QTest::newRow("ten million") << 1e7 << u"."_s << Condensed;
    QTest::newRow("minus ten million, decimal comma") << -1e7 << u","_s << Condensed;
    QTest::newRow("fourteen characters, the most at the floor") << 9999999999.0 << u"."_s << Condensed;
    QTest::newRow("fourteen characters with a sign") << -999999999.0 << u"."_s << Condensed;
    QTest::newRow("fifteen characters, short") << 1e10 << u"."_s << Short;
    QTest::newRow("fifteen characters with a sign") << -1e9 << u"."_s << Short;
    QTest::newRow("1e15") << 1e15 << u"."_s << Short;
    QTest::newRow("1e300") << 1e300 << u"."_s << Short;
    QTest::newRow("-1e300, decimal comma") << -1e300 << u","_s << Short;
    QTest::newRow("largest double, negative") << -largest << u"."_s << Short;
}

// Every box shows a text that fits it and says the value: its whole fixed
// text as designed, or condensed in the same face, or the short form; and
// whenever it is not shown as designed the tooltip has the whole text.
void TestReadOuts::valueFitsItsBox()
{
    QFETCH(double, value);
    QFETCH(QString, separator);
    QFETCH(TShown, shown);
    SetDecimalSeparator(separator.toStdString());
    const QString whole = QString::fromStdString(FixedText(value));
    const QFont designed = DesignFont(FaceGothic, 16, true);
    ShowEverywhere(value);

    for (QLineEdit* box : MatrixBoxes()) {
        const QString name = box->objectName();
        const QString text = box->text();
        const QFont font = box->font();
        // The line QLineEdit lays out: the box less its text margins and 2 pixels a side.
        QVERIFY(!box->hasFrame());
        const QMargins margins = box->textMargins();
        const int room = box->width() - margins.left() - margins.right() - 4;
        QVERIFY2(QFontMetrics(font).horizontalAdvance(text) <= room,
                 qPrintable(u"%1: \"%2\" is wider than %3 pixels"_s.arg(name, text).arg(room)));
        // What the screen shows of it is all of its ink.
        const QImage image = Grab(box);
        const QRgb ground = box->palette().color(QPalette::Base).rgb();
        const auto [left, right] = InkColumns(image, ground);
        QVERIFY2(std::abs((right - left + 1) - InkWidthUncut(text, font, ground, box->devicePixelRatioF())) <= 1,
                 qPrintable(u"%1: \"%2\" is cut"_s.arg(name, text)));
        Keep(image, u"%1-%2"_s.arg(QString::fromLatin1(QTest::currentDataTag()), name));
        if (box == FormAffine->EditA11)
            qInfo("\"%s\" in %d px at stretch %d", qPrintable(text), font.pixelSize(), font.stretch());

        if (shown == AsDesigned) {
            QCOMPARE(text, whole);
            QCOMPARE(font, designed);
            QCOMPARE(box->toolTip(), QString());
            continue;
        }
        // Same face, bold, no smaller nor narrower than the floor.
        QCOMPARE(QFontInfo(font).family(), designed.family());
        QVERIFY(font.bold());
        QVERIFY2(font.pixelSize() >= 11 && font.pixelSize() <= 16, qPrintable(name));
        const int stretch = font.stretch() == 0 ? 100 : font.stretch();
        QVERIFY2(stretch >= 75 && stretch <= 100, qPrintable(name));
        QVERIFY2(font.pixelSize() < 16 || stretch < 100, qPrintable(name + u": the designed font"_s));
        QCOMPARE(box->toolTip().remove(u'\n'), whole);
        // On the screen however long: lines of at most 60 characters, none much shorter.
        const QStringList lines = box->toolTip().split(u'\n');
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 60 && line.size() >= lines.first().size() - 1, qPrintable(line));
        if (shown == Condensed) {
            QCOMPARE(text, whole);
        } else {
            // Not a plain number, but the value to the four digits it gives.
            QVERIFY2(text.contains(u'E'), qPrintable(text));
            QVERIFY2(whole.contains(separator) == text.contains(separator), qPrintable(text));
            const std::optional<long double> read = Read(text, separator);
            QVERIFY2(read, qPrintable(text));
            QVERIFY2(std::abs(*read - value) <= 5e-4L * std::abs(value), qPrintable(text));
        }
    }
}

void TestReadOuts::ordinaryValueAsBefore_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("before"); // the value the boxes showed first
    QTest::newRow("one") << 1.0 << 0.0;
    QTest::newRow("negative half") << -0.5 << 0.0;
    QTest::newRow("rounded to three decimals") << 12.3456 << 0.0;
    QTest::newRow("seven characters") << -99.999 << 0.0;
    QTest::newRow("after ten million") << -12.3456 << 1e7;
    QTest::newRow("after a short form") << 1.0 << -1e300;
}

// A value that fits is drawn pixel for pixel as the box drew it before any
// fitting: the designed face, the text from its start, no tooltip of its own.
void TestReadOuts::ordinaryValueAsBefore()
{
    QFETCH(double, value);
    QFETCH(double, before);
    ShowEverywhere(before);
    ShowEverywhere(value);
    for (QLineEdit* box : MatrixBoxes()) {
        QLineEdit plain(box->parentWidget());
        plain.setReadOnly(true);
        plain.setFrame(false);
        plain.setFont(DesignFont(FaceGothic, 16, true));
        plain.setTextMargins(0, 0, 0, 0);
        plain.setPalette(box->palette());
        plain.setGeometry(box->geometry());
        plain.setText(QString::fromStdString(FixedText(value)));
        plain.setCursorPosition(0);
        plain.show();
        QCOMPARE(box->text(), plain.text());
        QCOMPARE(box->toolTip(), QString());
        const QImage shown = Grab(box);
        QVERIFY2(shown == Grab(&plain), qPrintable(box->objectName()));
        Keep(shown, u"%1-%2"_s.arg(QString::fromLatin1(QTest::currentDataTag()), box->objectName()));
    }
}

// E(1e7) entered as a user does: the two diagonal boxes show all of
// 10000000.000 and say it in their tooltip; the others are as designed and
// show the window's hint.
void TestReadOuts::enlargedTenMillionTimes()
{
    TFormAffine& f = *FormAffine;
    Push(f.ButtonEnlarge, {u"10000000"_s});
    QCOMPARE(f.EditHenkan1->text(), u"E(10000000)←I"_s);
    const auto tipOf = [](QLineEdit* box) {
        QToolTip::hideText();
        const QPoint at = box->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &help);
        return QToolTip::text();
    };
    for (QLineEdit* box : {f.EditA11, f.EditA22}) {
        QCOMPARE(box->text(), u"10000000.000"_s);
        QVERIFY(box->font() != DesignFont(FaceGothic, 16, true));
        QCOMPARE(tipOf(box), u"10000000.000"_s);
    }
    for (QLineEdit* box : {f.EditA12, f.EditA13, f.EditA21, f.EditA23}) {
        QCOMPARE(box->text(), u" 0.000"_s);
        QCOMPARE(box->font(), DesignFont(FaceGothic, 16, true));
        QCOMPARE(tipOf(box), f.Client->toolTip());
    }
    QToolTip::hideText();
    Keep(Grab(f.PanelShiki), u"formula-E(1e7)"_s);
}

void TestReadOuts::greyedStripReads_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << u"light"_s;
    QTest::newRow("dark") << u"dark"_s;
    QTest::newRow("dark, greyed on the window's colour") << u"dark on window"_s;
    QTest::newRow("dark while open") << u"switched"_s;
}

// With composite 2 current, composite 1's strip is greyed: fainter than the
// current one's text, yet at least 4.5:1 with a margin against the ground
// it is drawn on, as measured from the pixels. The current strip is drawn
// pixel for pixel as a plain edit box draws it.
void TestReadOuts::greyedStripReads()
{
    QFETCH(QString, theme);
#ifdef _WIN32
    // Measured under Wine: the current strip's light text came out on white at 1.16:1, every edit box alike.
    if (theme != u"light"_s)
        QSKIP("Windows: its style paints edit boxes' grounds from the system theme, not from a dark palette "
              "(Qt 6.4 gives Windows programs none unless asked with -platform windows:darkmode=2)");
#endif
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    if (theme != u"light"_s && theme != u"switched"_s) {
        QApplication::setPalette(DarkPalette(theme == u"dark on window"_s));
        cleanup();
        init();
    }
    TFormAffine& f = *FormAffine;
    Push(f.ButtonRotate, {u"30"_s});
    f.ButtonHenkan2->click();
    Push(f.ButtonTranslate, {u"1"_s, u"2"_s});
    if (theme == u"switched"_s) {
        QApplication::setPalette(DarkPalette(false));
        // The widgets learn of a new palette through posted events.
        QTRY_COMPARE(f.EditHenkan1->palette().color(QPalette::Disabled, QPalette::Base),
                     QApplication::palette().color(QPalette::Disabled, QPalette::Base));
    }
    QCOMPARE(f.EditHenkan1->text(), u"R(30)←I"_s);
    QCOMPARE(f.EditHenkan2->text(), u"T(1,2)←I"_s);
    QVERIFY(!f.EditHenkan1->isEnabled());
    QVERIFY(f.EditHenkan2->isEnabled());

    const qreal dpr = f.EditHenkan1->devicePixelRatioF();
    const QImage greyedImage = Grab(f.EditHenkan1), currentImage = Grab(f.EditHenkan2);
    Keep(Grab(f.PanelShiki), u"strips-%1"_s.arg(theme)); // before the plain boxes cover the strips
    const contrast::TMeasured greyed = Measure(greyedImage, dpr), current = Measure(currentImage, dpr);
    const auto plainGreyed = PlainLike(f.EditHenkan1);
    const auto plainCurrent = PlainLike(f.EditHenkan2);
    const contrast::TMeasured was = Measure(Grab(plainGreyed.get()), dpr);
    qInfo("greyed text #%06x on #%06x: %.2f:1 (%d pixels reach 4.5:1); the theme's grey gave #%06x, %.2f:1; "
          "current text #%06x on #%06x: %.2f:1",
          greyed.Text & 0xFFFFFF, greyed.Ground & 0xFFFFFF, greyed.Ratio, greyed.Readable, was.Text & 0xFFFFFF,
          was.Ratio, current.Text & 0xFFFFFF, current.Ground & 0xFFFFFF, current.Ratio);
    Keep(greyedImage, u"greyed-%1"_s.arg(theme));
    Keep(currentImage, u"current-%1"_s.arg(theme));

    // Measured on the ground it is drawn on, which is the theme's for a greyed box.
    QCOMPARE(greyed.Ground, f.EditHenkan1->palette().color(QPalette::Disabled, QPalette::Base).rgb());
    QVERIFY2(greyed.Ratio >= 4.8, qPrintable(u"the greyed strip reads at %1:1"_s.arg(greyed.Ratio)));
    QVERIFY2(greyed.Readable >= 20, "only a few pixels of the greyed text can be read");
    // Clearly fainter than the current strip's text.
    QVERIFY2(greyed.Ratio <= 0.6 * current.Ratio,
             qPrintable(u"greyed %1:1 against current %2:1"_s.arg(greyed.Ratio).arg(current.Ratio)));
    if (theme == u"light"_s)
        QVERIFY(contrast::Luminance(greyed.Text) > contrast::Luminance(current.Text));
    // The current strip is as it always was.
    QVERIFY(currentImage == Grab(plainCurrent.get()));
}

void TestReadOuts::greyedColour_data()
{
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("towards"); // where the grey lies from the ground
    QTest::newRow("light") << QColor(0xEF, 0xEF, 0xEF) << QColor(Qt::black) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x1E, 0x1E, 0x1E) << QColor(0xEE, 0xEE, 0xEE) << QColor(0xEE, 0xEE, 0xEE);
    QTest::newRow("tinted text") << QColor(0xFF, 0xFF, 0xFF) << QColor(0x10, 0x20, 0x60) << QColor(0x10, 0x20, 0x60);
    // A theme whose own text is too faint for the margin: towards black, or white.
    QTest::newRow("faint text on light") << QColor(0xEF, 0xEF, 0xEF) << QColor(0x90, 0x90, 0x90) << QColor(Qt::black);
    QTest::newRow("faint text on dark") << QColor(0x30, 0x30, 0x30) << QColor(0x60, 0x60, 0x60) << QColor(Qt::white);
}

// The grey keeps 5:1 with its ground, and no more than it needs: it is
// fainter than the colour it is taken towards, and on that colour's side of
// the ground.
void TestReadOuts::greyedColour()
{
    QFETCH(QColor, ground);
    QFETCH(QColor, text);
    QFETCH(QColor, towards);
    const QColor grey = GreyedTextColor(ground, text);
    const double ratio = contrast::Ratio(grey.rgb(), ground.rgb());
    QVERIFY2(ratio >= 5.0 && ratio < 5.25, qPrintable(u"%1 at %2:1"_s.arg(grey.name()).arg(ratio)));
    QVERIFY(ratio < contrast::Ratio(towards.rgb(), ground.rgb()));
    const double g = contrast::Luminance(ground.rgb());
    QVERIFY((contrast::Luminance(grey.rgb()) - g) * (contrast::Luminance(towards.rgb()) - g) > 0);
}

QTEST_MAIN(TestReadOuts)
#include "tst_readouts.moc"
