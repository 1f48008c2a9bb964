// How the main window looks beyond its geometry: the designed fonts, the
// formula's ink between the two strips, the colours of text on the design's
// fixed tints under a light and a dark theme, and the window icon. Runs at
// scale 1 and, as a second test, at 2.
#include "forms/AppSetup.h"
#include "forms/Fonts.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/FormulaLabel.h"
#include "forms/Panel.h"
#include "tests/forms/DarkPalette.h"
#include "tests/forms/WindowFixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

// Glyphs drawn at another place of a larger image may round a step apart.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

QImage Grab(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// What a reader of the widget's pixels sees as its text: every pixel is its
// ground or darker, and some are nearly black.
void VerifyDarkTextOn(QWidget* w, QRgb ground)
{
    const QImage image = Grab(w);
    int darkest = 255, lightest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int g = qGray(image.pixel(x, y));
            darkest = std::min(darkest, g);
            lightest = std::max(lightest, g);
        }
    const QString what = w->objectName();
    QVERIFY2(lightest <= qGray(ground), qPrintable(what + u": a pixel lighter than its ground"_s));
    QVERIFY2(darkest < 64, qPrintable(what + u": no dark ink"_s));
}

} // namespace

class TestPresentation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void designedFonts_data();
    void designedFonts();
    void usualFontOutsideTheWindow();
    void bracketsFitAlike();
    void formulaInkBetweenStrips();
    void textColours_data();
    void textColours();
    void japaneseFontFound();
    void programIcon_data();
    void programIcon();
    void windowFitWarning();

private:
    QList<TFormulaLabel*> Labels() const;
    QFont Usual; // the application's font before any window was made
};

QList<TFormulaLabel*> TestPresentation::Labels() const
{
    const TFormAffine& f = *FormAffine;
    return {f.Label1, f.LabelPDash, f.Label2, f.Label3, f.LabelP, f.Label4, f.Label5};
}

void TestPresentation::initTestCase() { Usual = QApplication::font(); }

void TestPresentation::init()
{
    // At its designed size, which at scale 2 is larger than the offscreen screen.
    QVERIFY(TWindowFixture::Start(false));
}

void TestPresentation::cleanup() { TWindowFixture::Stop(); }

void TestPresentation::designedFonts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    const QString gothic = FaceGothic.Family, pGothic = FacePGothic.Family;
    QTest::newRow("window") << u"FormAffine"_s << pGothic << 15 << false << false;
    QTest::newRow("menu bar") << u"MainMenu"_s << pGothic << 15 << false << false;
    QTest::newRow("button") << u"ButtonIdentity"_s << gothic << 13 << true << false;
    QTest::newRow("strip button") << u"ButtonHyouji2"_s << gothic << 13 << true << false;
    QTest::newRow("strip 1 expression") << u"EditHenkan1"_s << pGothic << 16 << false << false;
    QTest::newRow("strip 2 expression") << u"EditHenkan2"_s << pGothic << 16 << false << false;
    QTest::newRow("matrix box") << u"EditA11"_s << gothic << 16 << true << false;
    QTest::newRow("vector box") << u"EditA23"_s << gothic << 16 << true << false;
    QTest::newRow("bracket") << u"Label1"_s << FacePMincho.Family << 53 << false << false;
    QTest::newRow("x'") << u"LabelPDash"_s << FaceBookman.Family << 24 << false << true;
}

// Each control shows its designed face, as asked for and as found.
void TestPresentation::designedFonts()
{
    QFETCH(QString, control);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QWidget* w = control == FormAffine->objectName() ? FormAffine : FormAffine->findChild<QWidget*>(control);
    QVERIFY(w);
    const QFontInfo shown(w->font());
    // With two foundries of a family, fontconfig names the one found: "URW Bookman [urw]".
    QCOMPARE(shown.family().section(u" ["_s, 0, 0), family);
    QCOMPARE(shown.pixelSize(), pixels);
    QCOMPARE(shown.bold(), bold);
    QCOMPARE(shown.italic(), italic);
}

// The window is built with its own font as the application's; once built,
// what lies outside it (the drop-down menus, hints, message boxes, new
// windows) has the application's usual font again.
void TestPresentation::usualFontOutsideTheWindow()
{
    QCOMPARE(QApplication::font(), Usual);
    QCOMPARE(FormAffine->MenuHenkan->font(), Usual);
    QWidget fresh;
    QCOMPARE(fresh.font(), Usual);
    QCOMPARE(FormInquire->font(), DesignFont(FacePGothic, 12));
}

// Brackets too wide for their designed width are condensed, all of them by
// the same stretch; the others keep the face's own width.
void TestPresentation::bracketsFitAlike()
{
    TFormAffine& f = *FormAffine;
    QSet<int> stretches;
    for (TFormulaLabel* l : {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5}) {
        const int advance = QFontMetrics(l->font()).horizontalAdvance(l->text());
        QVERIFY2(advance <= l->width(), qPrintable(l->objectName() + u" is cut"_s));
        const int stretch = l->font().stretch();
        if (stretch != 0 && stretch != 100)
            stretches.insert(stretch);
    }
    // With the IPA Mincho face only "(" fits as it is.
    QCOMPARE(stretches.size(), 1);
    QCOMPARE(f.Label1->font().stretch(), 0);
}

void TestPresentation::formulaInkBetweenStrips()
{
    TFormAffine& f = *FormAffine;
    // The labels keep their designed widths, height and texts.
    const int widths[] = {20, 30, 59, 32, 20, 59, 16};
    const QStringList texts = {u"("_s, u"x'\ny'"_s, u")=("_s, u")("_s, u"x\ny"_s, u")+("_s, u")"_s};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(Labels()[i]->size(), QSize(widths[i], 63));
        QCOMPARE(Labels()[i]->text(), texts[i]);
    }
    QCOMPARE(f.PanelShiki1->y(), 41);
    QCOMPARE(f.PanelShiki1->size(), QSize(459, 63));

    // In device pixels of the formula panel as the screen shows it, strips included.
    const QImage panel = Grab(f.PanelShiki);
    const qreal dpr = f.PanelShiki->devicePixelRatioF();
    const int bandTop = qRound((f.PanelHenkan1->geometry().bottom() + 1) * dpr);
    const int bandBottom = qRound(f.PanelHenkan2->y() * dpr) - 1;
    const QRgb ground = 0xFF000000 | f.PanelShiki1->Color();
    int inkTop = panel.height(), inkBottom = -1;
    for (TFormulaLabel* label : Labels()) {
        // Every pixel the label draws shows in the panel: nothing covers its ink.
        const QImage own = Grab(label);
        const QPoint at = label->mapTo(f.PanelShiki, QPoint(0, 0)) * dpr;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x) {
                if (own.pixel(x, y) == ground)
                    continue;
                QVERIFY2(Near(panel.pixel(at.x() + x, at.y() + y), own.pixel(x, y)),
                         qPrintable(u"%1's ink is covered at row %2"_s.arg(label->objectName()).arg(y)));
                inkTop = std::min(inkTop, at.y() + y);
                inkBottom = std::max(inkBottom, at.y() + y);
            }
    }
    QVERIFY(inkBottom >= 0);
    const int above = inkTop - bandTop, below = bandBottom - inkBottom;
    qInfo("ink rows %d..%d between the strips' %d..%d: %d free above, %d below", inkTop, inkBottom, bandTop, bandBottom,
          above, below);
    QVERIFY(above >= 2 * dpr);
    QVERIFY(below >= 2 * dpr);
    QVERIFY2(std::abs(above - below) <= 1 + dpr, "the formula is not centred between the strips");
}

void TestPresentation::textColours_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("composite");
    for (int n : {1, 2}) {
        QTest::addRow("light, composite %d", n) << u"light"_s << n;
        QTest::addRow("dark from the start, composite %d", n) << u"dark"_s << n;
        QTest::addRow("dark while open, composite %d", n) << u"switched"_s << n;
    }
}

void TestPresentation::textColours()
{
    QFETCH(QString, theme);
    QFETCH(int, composite);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    if (theme != u"light"_s)
        QApplication::setPalette(DarkPalette());
    if (theme == u"dark"_s) {
        cleanup();
        init();
    }
    TFormAffine& f = *FormAffine;
    const QPalette system = QApplication::palette();
    // The widgets learn of a new palette through posted events.
    QTRY_COMPARE(f.Client->palette().color(QPalette::Window), system.color(QPalette::Window));
    f.SelectComposite(composite);

    // On the tints the design fixes, text is dark.
    const QRgb tint = 0xFF000000 | f.PanelShiki1->Color();
    for (TFormulaLabel* label : Labels())
        VerifyDarkTextOn(label, tint);
    for (QLineEdit* box : {f.EditA11, f.EditA12, f.EditA13, f.EditA21, f.EditA22, f.EditA23})
        VerifyDarkTextOn(box, tint);

    // What the design leaves to the system follows the theme, on the tints too.
    const auto sameAsSystem = [&](QWidget* w, QPalette::ColorRole role,
                                  std::initializer_list<QPalette::ColorGroup> groups = {
                                      QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorGroup g : groups)
            if (w->palette().color(g, role) != system.color(g, role))
                return false;
        return true;
    };
    QVERIFY(sameAsSystem(f.PanelHenkan, QPalette::Window));
    QVERIFY(sameAsSystem(f.PanelClose, QPalette::Window));
    for (QPushButton* b : {f.ButtonIdentity, f.ButtonHenkan1, f.ButtonHyouji2, f.ButtonClose}) {
        QVERIFY2(sameAsSystem(b, QPalette::Button), qPrintable(b->objectName()));
        QVERIFY2(sameAsSystem(b, QPalette::ButtonText), qPrintable(b->objectName()));
    }
    for (QLineEdit* e : {f.EditHenkan1, f.EditHenkan2}) {
        QVERIFY2(sameAsSystem(e, QPalette::Base), qPrintable(e->objectName()));
        // Greyed, the text takes a grey that can be read on the theme's ground (tst_readouts).
        QVERIFY2(sameAsSystem(e, QPalette::Text, {QPalette::Active, QPalette::Inactive}), qPrintable(e->objectName()));
    }
}

// Here the IPA faces are installed: no warning. Without them the program
// warns, which the command-line test shows with a fontconfig of its own.
void TestPresentation::japaneseFontFound() { QCOMPARE(MissingJapaneseFontWarning(), QString()); }

void TestPresentation::programIcon_data()
{
    QTest::addColumn<QStringList>("home");   // sizes installed in the user's data folder
    QTest::addColumn<QStringList>("system"); // and in the system's
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QRgb>("colour"); // of the 48-px icon; 0: the built-in one
    QTest::newRow("installed") << QStringList{} << QStringList{u"48"_s, u"256"_s} << QList<int>{48, 256}
                               << QRgb(0xFF00FF00);
    QTest::newRow("the user's own first")
        << QStringList{u"48"_s} << QStringList{u"48"_s, u"256"_s} << QList<int>{48} << QRgb(0xFFFF00FF);
    QTest::newRow("not installed") << QStringList{} << QStringList{} << QList<int>{16, 32, 48, 64, 128} << QRgb(0);
}

void TestPresentation::programIcon()
{
    QFETCH(QStringList, home);
    QFETCH(QStringList, system);
    QFETCH(QList<int>, sizes);
    QFETCH(QRgb, colour);
#ifdef _WIN32
    if (!system.isEmpty())
        QSKIP("Linux only: the icon theme's folders under XDG_DATA_HOME and XDG_DATA_DIRS");
#endif
    QTemporaryDir dir;
    const auto install = [&dir](const QString& data, const QStringList& sizes, QRgb colour) {
        for (const QString& size : sizes) {
            const QString folder = dir.filePath(u"%1/icons/hicolor/%2x%2/apps"_s.arg(data, size));
            QVERIFY(QDir().mkpath(folder));
            QImage png(size.toInt(), size.toInt(), QImage::Format_ARGB32);
            png.fill(colour);
            QVERIFY(png.save(folder + u"/org.example.affinep.png"_s));
        }
    };
    install(u"home"_s, home, 0xFFFF00FF);
    install(u"system"_s, system, 0xFF00FF00);
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME"), oldDirs = qgetenv("XDG_DATA_DIRS");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", oldHome);
        qputenv("XDG_DATA_DIRS", oldDirs);
    });
    qputenv("XDG_DATA_HOME", dir.filePath(u"home"_s).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", dir.filePath(u"system"_s).toLocal8Bit());

    const QIcon icon = ProgramIcon();
    QList<int> found;
    for (QSize s : icon.availableSizes())
        found << s.width();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, sizes);
    const QImage at48 = icon.pixmap(48).toImage();
    if (colour)
        QCOMPARE(at48.pixel(24, 24), colour);
    else
        QVERIFY(at48.pixel(24, 24) != 0xFFFF00FF && at48.pixel(24, 24) != 0xFF00FF00);
}

// The offscreen screen is 800 x 800 pixels: the window fits it at scale 1,
// and at scale 2 is told the scale that does.
void TestPresentation::windowFitWarning()
{
#ifdef _WIN32
    QSKIP("the offscreen platform's 800×800 screen only: under Wine the screen is the virtual desktop");
#endif
    const bool doubled = FormAffine->devicePixelRatioF() == 2;
    const QString shown = WindowFitWarning(*FormAffine);
    if (doubled) {
        QVERIFY2(shown.contains(u"the screen has 800×800: --scale 1 fits"_s), qPrintable(shown));
        QVERIFY2(shown.startsWith(u"窓 (1568×"_s), qPrintable(shown));
    } else {
        QCOMPARE(shown, QString());
    }
    // Too large at either scale, and no scale fits: none below 1 is offered,
    // since the window is never drawn smaller than designed.
    QWidget large;
    large.resize(1000, 700);
    const QString told = WindowFitWarning(large);
    QVERIFY2(told.contains(u"the screen has 800×800"_s) && !told.contains(u"--scale"_s), qPrintable(told));
}

QTEST_MAIN(TestPresentation)
#include "tst_presentation.moc"
