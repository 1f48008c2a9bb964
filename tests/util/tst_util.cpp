// Number texts, the number reader, the run-time errors and the wait.
#include "util/NumberText.h"
#include "util/RunError.h"
#include "util/VelmMath.h"

#include <QtTest>

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <locale>
#include <numbers>
#include <sstream>
#include <string>

using namespace affine;

namespace {

// Builds the string from exactly size() bytes, so the malformed UTF-8 and control bytes in the
// rows reach ReadNumber unchanged.
std::string str(const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); }

// Sets the user's separator for one test and puts the full stop back however it ends.
class TSeparator {
public:
    // Must be built before the call under test. QCOMPARE and QVERIFY return from the test function
    // on failure, and the destructor then still restores "." for the next row.
    explicit TSeparator(const QByteArray& separator) { SetDecimalSeparator(str(separator)); }
    ~TSeparator() { SetDecimalSeparator("."); }
};

// The exception a refused text must raise. readNumberRefused matches EConvertError to ConvertError
// and EOverflow to OverflowError.
enum TReadError { ConvertError, OverflowError };

} // namespace

// Registered so that TReadError can serve as a QTest column type.
Q_DECLARE_METATYPE(TReadError)

class TestUtil : public QObject {
    Q_OBJECT

private slots:
    void floatText_data();
    void floatText();
    void fixedText_data();
    void fixedText();
    void scientificText_data();
    void scientificText();

    void readNumber_data();
    void readNumber();
    void readNumberRefused_data();
    void readNumberRefused();

    void errorTexts_data();
    void errorTexts();
    void readerThrowsConversionError();
    void waitMsWaitsAtLeastTheTimeAsked();
};

void TestUtil::floatText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("integer") << 2.0 << QByteArray(".") << QByteArray("2");
    QTest::newRow("half") << 0.5 << QByteArray(".") << QByteArray("0.5");
    QTest::newRow("negative integer") << -45.0 << QByteArray(".") << QByteArray("-45");
    QTest::newRow("zero") << 0.0 << QByteArray(".") << QByteArray("0");
    // Unlike ShortestDecimal's "-0", FloatText writes a negative zero without a sign.
    QTest::newRow("negative zero has no sign") << -0.0 << QByteArray(".") << QByteArray("0");
    // Fifteen significant digits: 1/3 gives fifteen 3s, and 2/3 rounds its fifteenth digit up to
    // 7.
    QTest::newRow("one third, fifteen digits") << 1.0 / 3 << QByteArray(".") << QByteArray("0.333333333333333");
    QTest::newRow("two thirds rounds the last digit") << 2.0 / 3 << QByteArray(".") << QByteArray("0.666666666666667");
    // 0.30000000000000004 rounded to fifteen digits is 0.300000000000000, and the trailing zeros
    // are dropped.
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << QByteArray(".") << QByteArray("0.3");

    // 0.1 × 10^E: the fixed form runs from E = -3 to E = 15.
    QTest::newRow("E=-3 fixed") << 0.0001 << QByteArray(".") << QByteArray("0.0001");
    QTest::newRow("E=-3 fixed, several digits") << 0.000123 << QByteArray(".") << QByteArray("0.000123");
    QTest::newRow("E=-4 scientific") << 0.00005 << QByteArray(".") << QByteArray("5E-5");
    QTest::newRow("E=-4 scientific, several digits") << 0.0000123 << QByteArray(".") << QByteArray("1.23E-5");
    QTest::newRow("E=15 fixed") << 1e14 << QByteArray(".") << QByteArray("100000000000000");
    QTest::newRow("E=15 fixed, all digits") << 123456789012345.0 << QByteArray(".") << QByteArray("123456789012345");
    // 1e15 is 0.1 × 10^16, the first value written in E form.
    QTest::newRow("E=16 scientific") << 1e15 << QByteArray(".") << QByteArray("1E15");
    QTest::newRow("ten to the sixteen") << 1e16 << QByteArray(".") << QByteArray("1E16");
    // Sixteen digits round to fifteen as 1.23456789012346 × 10^15, which is E = 16 and so
    // scientific.
    QTest::newRow("sixteen digits round to fifteen")
        << 1234567890123456.0 << QByteArray(".") << QByteArray("1.23456789012346E15");
    // At fifteen digits the value rounds up to 1000000000000000. The form follows the rounded
    // value, so it prints as "1E15" although the value is below 1e15.
    QTest::newRow("rounding carries into E=16") << 999999999999999.9 << QByteArray(".") << QByteArray("1E15");
    // 9.9999999999999991 rounds to 10.0000000000000 at fifteen digits, and the trailing zeros go.
    QTest::newRow("rounding carries into the integer part")
        << 9.9999999999999991 << QByteArray(".") << QByteArray("10");
    QTest::newRow("negative scientific") << -1.5e-7 << QByteArray(".") << QByteArray("-1.5E-7");
    QTest::newRow("large exponent") << 1.5e300 << QByteArray(".") << QByteArray("1.5E300");
    // Even the smallest subnormal is written with fifteen digits, not with shortest digits such as
    // "5e-324".
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << QByteArray(".")
                                        << QByteArray("4.94065645841247E-324");

    // The user's separator replaces the point. An integer prints no separator at all.
    QTest::newRow("comma: fixed") << 0.5 << QByteArray(",") << QByteArray("0,5");
    QTest::newRow("comma: integer has none") << -45.0 << QByteArray(",") << QByteArray("-45");
    QTest::newRow("comma: scientific") << -1.5e-7 << QByteArray(",") << QByteArray("-1,5E-7");
}

void TestUtil::floatText()
{
    QFETCH(double, value);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, expected);
    const TSeparator sep(separator);
    QCOMPARE(QByteArray::fromStdString(FloatText(value)), expected);
}

void TestUtil::fixedText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("expected");

    // Three decimals, padded with leading blanks to a width of six. A longer text is kept whole.
    QTest::newRow("one, padded to six") << 1.0 << QByteArray(".") << QByteArray(" 1.000");
    QTest::newRow("zero") << 0.0 << QByteArray(".") << QByteArray(" 0.000");
    QTest::newRow("negative half") << -0.5 << QByteArray(".") << QByteArray("-0.500");
    QTest::newRow("rounds to three decimals") << 12.3456 << QByteArray(".") << QByteArray("12.346");
    QTest::newRow("wider than six, nothing cut") << 1234.5 << QByteArray(".") << QByteArray("1234.500");
    // A result that rounds to 0.000 loses its minus sign. -0.0004 prints " 0.000", while -0.0006
    // rounds to -0.001 and keeps it.
    QTest::newRow("negative zero") << -0.0 << QByteArray(".") << QByteArray(" 0.000");
    QTest::newRow("small negative rounds to plain zero") << -0.0004 << QByteArray(".") << QByteArray(" 0.000");
    // The cosine of 270 degrees comes out as a tiny nonzero number and must still print as plain
    // zero.
    QTest::newRow("cos 270 degrees") << std::cos(270 * std::numbers::pi / 180) << QByteArray(".")
                                     << QByteArray(" 0.000");
    QTest::newRow("small negative that stays negative") << -0.0006 << QByteArray(".") << QByteArray("-0.001");
    QTest::newRow("comma") << -0.5 << QByteArray(",") << QByteArray("-0,500");
    QTest::newRow("comma, negative zero") << -0.0 << QByteArray(",") << QByteArray(" 0,000");
    // The width counts characters, so a two-byte separator does not eat a blank.
    QTest::newRow("two-byte separator") << 1.0 << QByteArray("\u066B") << QByteArray(" 1\u066B000");
}

void TestUtil::fixedText()
{
    QFETCH(double, value);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, expected);
    const TSeparator sep(separator);
    QCOMPARE(QByteArray::fromStdString(FixedText(value)), expected);
}

void TestUtil::scientificText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("expected");

    // Four significant digits, then "E" and the exponent with no plus sign and no padding.
    QTest::newRow("ten million") << 1e7 << QByteArray(".") << QByteArray("1.000E7");
    QTest::newRow("large") << 1e300 << QByteArray(".") << QByteArray("1.000E300");
    QTest::newRow("negative, largest double")
        << -std::numeric_limits<double>::max() << QByteArray(".") << QByteArray("-1.798E308");
    // 9.9996 rounds to 10.000, and the carry turns it into 1.000 with the next exponent.
    QTest::newRow("rounds up into the next power") << 9.9996e20 << QByteArray(".") << QByteArray("1.000E21");
    QTest::newRow("rounds to four digits") << 123456789.0 << QByteArray(".") << QByteArray("1.235E8");
    QTest::newRow("small, negative exponent") << 1.2345e-5 << QByteArray(".") << QByteArray("1.234E-5");
    QTest::newRow("comma") << -2.5e15 << QByteArray(",") << QByteArray("-2,500E15");
}

void TestUtil::scientificText()
{
    QFETCH(double, value);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, expected);
    const TSeparator sep(separator);
    const std::string text = ScientificText(value);
    QCOMPARE(QByteArray::fromStdString(text), expected);
    // It reads as the value to within its four digits. The largest double's
    // text is just beyond the double range, and not every C++ library reads
    // long double beyond it (MinGW's does not): mantissa and power apart.
    const std::string plain = QByteArray::fromStdString(text).replace(separator, ".").toStdString();
    const size_t e = plain.find('E');
    QVERIFY(e != std::string::npos);
    double mantissa = 0;
    int exponent = 0;
    // Not std::from_chars: Emscripten's C++ library reads no floating text with it.
    std::istringstream mantissaText(plain.substr(0, e));
    mantissaText.imbue(std::locale::classic());
    QVERIFY(bool(mantissaText >> mantissa));
    // The exponent is an integer, and std::from_chars for integers works everywhere.
    QVERIFY(std::from_chars(plain.data() + e + 1, plain.data() + plain.size(), exponent).ec == std::errc());
    // Half a unit in the fourth digit is 5e-4 against a mantissa of at least 1. For -L::max(), the
    // scaled value is -1.7976931348623157 and the mantissa is -1.798. They differ by about 3.1e-4,
    // which is within 5e-4 × 1.7977.
    const double scaled = value / std::pow(10.0, exponent);
    QVERIFY(std::abs(mantissa - scaled) <= 5e-4 * std::abs(scaled));
}

void TestUtil::readNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<double>("expected");

    const QByteArray dot(".");
    QTest::newRow("integer") << QByteArray("2") << dot << 2.0;
    // Blanks around the number and a leading plus are accepted here, unlike with ReadDecimal.
    QTest::newRow("spaces and minus") << QByteArray(" -30 ") << dot << -30.0;
    QTest::newRow("plus") << QByteArray("+4") << dot << 4.0;
    QTest::newRow("trailing separator") << QByteArray("1.") << dot << 1.0;
    QTest::newRow("leading separator") << QByteArray(".5") << dot << 0.5;
    // A lone separator, signed or not, reads as zero. ReadDecimal finds no number in ".".
    QTest::newRow("lone separator is zero") << QByteArray(".") << dot << 0.0;
    QTest::newRow("signed lone separator is zero") << QByteArray("-.") << dot << 0.0;
    QTest::newRow("exponent") << QByteArray("1e3") << dot << 1000.0;
    QTest::newRow("capital exponent, negative") << QByteArray("1E-3") << dot << 0.001;
    QTest::newRow("exponent with plus") << QByteArray("2.5e+2") << dot << 250.0;
    QTest::newRow("separator then exponent") << QByteArray("1.e2") << dot << 100.0;
    QTest::newRow("leading zeros") << QByteArray("007") << dot << 7.0;
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << dot
                                    << std::numeric_limits<double>::max();
    // Values below the range read as zero with no error; only overflow is refused.
    QTest::newRow("below the double range reads 0") << QByteArray("1e-400") << dot << 0.0;
    QTest::newRow("far below reads 0") << QByteArray("-1e-99999999999999999999") << dot << 0.0;
    QTest::newRow("smallest subnormal") << QByteArray("4.9e-324") << dot << std::numeric_limits<double>::denorm_min();
    QTest::newRow("an underflow rounds to the nearest subnormal")
        << QByteArray("3e-324") << dot << std::numeric_limits<double>::denorm_min();
    // == treats -0.0 and 0.0 as equal, so this row holds for either sign.
    QTest::newRow("a negative underflow reads zero") << QByteArray("-2e-324") << dot << -0.0;

    // What a Japanese input method types.
    QTest::newRow("full-width digits and stop") << QByteArray("２．５") << dot << 2.5;
    // U+FF0D full-width minus, U+FF0B full-width plus and U+2212 minus sign each count as a sign.
    QTest::newRow("full-width minus") << QByteArray("－３") << dot << -3.0;
    QTest::newRow("full-width plus") << QByteArray("＋３") << dot << 3.0;
    QTest::newRow("minus sign U+2212") << QByteArray("\u22123") << dot << -3.0;
    // U+3000 ideographic spaces count as blanks around the number.
    QTest::newRow("ideographic spaces") << QByteArray("\u3000７\u3000\u3000") << dot << 7.0;
    QTest::newRow("full-width exponent") << QByteArray("１ｅ２") << dot << 100.0;
    QTest::newRow("full-width capital exponent") << QByteArray("１Ｅ－２") << dot << 0.01;

    const QByteArray comma(",");
    QTest::newRow("comma separator") << QByteArray("1,5") << comma << 1.5;
    // With a comma set, the full-width comma U+FF0C also counts as the separator.
    QTest::newRow("comma: full-width comma") << QByteArray("１，５") << comma << 1.5;
    QTest::newRow("comma: lone comma") << QByteArray(" , ") << comma << 0.0;
}

void TestUtil::readNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, separator);
    QFETCH(double, expected);
    const TSeparator sep(separator);
    // The value starts at -1 so that an unset read cannot match a table value of zero. A thrown
    // ERunError fails the row and shows its text.
    double value = -1;
    try {
        value = ReadNumber(str(text));
    } catch (const ERunError& e) {
        QFAIL(e.Text());
    }
    // Exactly the nearest double, not merely close to it.
    QVERIFY2(value == expected, qPrintable(QStringLiteral("read %1").arg(value, 0, 'g', 17)));
}

void TestUtil::readNumberRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<TReadError>("error");

    const QByteArray dot(".");
    QTest::newRow("empty") << QByteArray("") << dot << ConvertError;
    QTest::newRow("only spaces") << QByteArray("   ") << dot << ConvertError;
    QTest::newRow("letters") << QByteArray("abc") << dot << ConvertError;
    QTest::newRow("two separators") << QByteArray("1..2") << dot << ConvertError;
    QTest::newRow("exponent without digits") << QByteArray("1e") << dot << ConvertError;
    QTest::newRow("exponent sign without digits") << QByteArray("1e+") << dot << ConvertError;
    QTest::newRow("fractional exponent") << QByteArray("1e3.5") << dot << ConvertError;
    QTest::newRow("double sign") << QByteArray("--1") << dot << ConvertError;
    QTest::newRow("plus minus") << QByteArray("+-1") << dot << ConvertError;
    QTest::newRow("space after the sign") << QByteArray("- 1") << dot << ConvertError;
    QTest::newRow("space inside") << QByteArray("1 2") << dot << ConvertError;
    QTest::newRow("ideographic space inside") << QByteArray("１\u3000２") << dot << ConvertError;
    QTest::newRow("separators apart") << QByteArray(". .") << dot << ConvertError;
    QTest::newRow("exponent alone") << QByteArray("e5") << dot << ConvertError;
    QTest::newRow("sign alone") << QByteArray("-") << dot << ConvertError;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << dot << ConvertError;
    QTest::newRow("infinity") << QByteArray("inf") << dot << ConvertError;
    QTest::newRow("not a number") << QByteArray("nan") << dot << ConvertError;
    // Only the chosen separator is accepted. A stop is refused when a comma is set, and a comma
    // when a stop is set, in either width.
    QTest::newRow("comma when the separator is a stop") << QByteArray("1,5") << dot << ConvertError;
    QTest::newRow("full-width comma when the separator is a stop") << QByteArray("１，５") << dot << ConvertError;
    QTest::newRow("stop when the separator is a comma") << QByteArray("1.5") << QByteArray(",") << ConvertError;
    QTest::newRow("full-width stop when the separator is a comma")
        << QByteArray("１．５") << QByteArray(",") << ConvertError;
    // Invalid and cut-off UTF-8 sequences are refused, not skipped or replaced.
    QTest::newRow("malformed UTF-8") << QByteArray("1\xff") << dot << ConvertError;
    QTest::newRow("truncated UTF-8") << QByteArray("1\xef\xbc") << dot << ConvertError;
    // No typed character may stand in for the separator.
    QTest::newRow("control character between digits") << QByteArray("1\x01"
                                                                    "5")
                                                      << dot << ConvertError;
    // 0xC0 0xAE is an overlong two-byte form of '.', and it must not decode into the separator.
    QTest::newRow("overlong full stop") << QByteArray("1\xc0\xae"
                                                      "5")
                                        << dot << ConvertError;
    // A four-byte sequence above U+10FFFF and an encoded UTF-16 surrogate are both invalid and
    // refused.
    QTest::newRow("beyond U+10FFFF") << QByteArray("1\xf4\x90\x80\x80"
                                                   "5")
                                     << dot << ConvertError;
    QTest::newRow("surrogate") << QByteArray("1\xed\xa0\x80") << dot << ConvertError;

    // Beyond the double range: the overflow error while the 80-bit type holds it,
    // the conversion error beyond that.
    QTest::newRow("just beyond the double range") << QByteArray("1.8e308") << dot << OverflowError;
    QTest::newRow("1e309") << QByteArray("1e309") << dot << OverflowError;
    QTest::newRow("-1e400") << QByteArray("-1e400") << dot << OverflowError;
    // 1e4932 still fits the 80-bit type, so it counts as an overflow, not a conversion error.
    QTest::newRow("1e4932") << QByteArray("1e4932") << dot << OverflowError;
    QTest::newRow("full-width overflow") << QByteArray("１ｅ３０９") << dot << OverflowError;
    QTest::newRow("the largest extended value") << QByteArray("1.18973149535723176502e4932") << dot << OverflowError;
    QTest::newRow("just below where the extended type rounds to infinity")
        << QByteArray("1.189731495357231765053511589829488667966e4932") << dot << OverflowError;
    // These texts and their verdicts match the extendedRange table in tst_decimal_text: those
    // beyond BeyondExtendedRange's limit become the conversion error.
    QTest::newRow("just beyond where the extended type rounds to infinity")
        << QByteArray("1.189731495357231765053511589829488667967e4932") << dot << ConvertError;
    QTest::newRow("beyond the extended range") << QByteArray("1.2e4932") << dot << ConvertError;
    QTest::newRow("1e5000") << QByteArray("1e5000") << dot << ConvertError;
    QTest::newRow("-1e5000") << QByteArray("-1e5000") << dot << ConvertError;
}

void TestUtil::readNumberRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, separator);
    QFETCH(TReadError, error);
    const TSeparator sep(separator);
    // Any normal return fails the row. An ERunError of another kind is not caught here and escapes
    // the test function.
    try {
        const double value = ReadNumber(str(text));
        QFAIL(qPrintable(QStringLiteral("read as %1").arg(value)));
    } catch (const EConvertError&) {
        QCOMPARE(error, ConvertError);
    } catch (const EOverflow&) {
        QCOMPARE(error, OverflowError);
    }
}

void TestUtil::errorTexts_data()
{
    // What each text must read, written out here from the design rather than
    // taken from the code, so that a changed text in util/ fails this test.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("designed");
    // Turns the UTF-8 text of any ERunError into a QString for comparison.
    const auto text = [](const ERunError& e) { return QString::fromUtf8(e.Text()); };
    // Every save error uses the same path. The expected texts show the message, a newline, then
    // the path, with a given detail added in full-width parentheses after the message.
    const auto write = [&text](TWriteFault fault, const std::string& detail = {}) {
        return text(EWriteError(fault, "/home/student/図/planes.png", detail));
    };
    // The four arithmetic errors take no arguments and give fixed texts.
    QTest::newRow("range check") << text(ERangeError()) << QStringLiteral("範囲チェックエラー");
    QTest::newRow("integer overflow") << text(EIntOverflow()) << QStringLiteral("整数のオーバーフロー");
    QTest::newRow("floating-point overflow") << text(EOverflow()) << QStringLiteral("浮動小数点数のオーバーフロー");
    QTest::newRow("invalid floating-point operation")
        << text(EInvalidOp()) << QStringLiteral("不正な浮動小数点数演算命令");
    // The conversion error quotes the typed text inside its message.
    QTest::newRow("conversion, naming what was typed")
        << text(EConvertError("ａｂｃ")) << QStringLiteral("'ａｂｃ' は浮動小数点数として正しくありません");
    QTest::newRow("no number in the dialog")
        << QString::fromUtf8(TextEnterNumber) << QStringLiteral("数値を入れてください");
    QTest::newRow("out of memory") << QString::fromUtf8(TextOutOfMemory) << QStringLiteral("メモリが足りません");
    QTest::newRow("an error of no known kind")
        << QString::fromUtf8(TextUnexpected) << QStringLiteral("予期しないエラーが起きました");
    QTest::newRow("save caption") << QString::fromUtf8(TextSaveCaption) << QStringLiteral("図を保存");
    // A Qt file dialog filter, its entries separated by ";;".
    QTest::newRow("save filter") << QString::fromUtf8(TextSaveFilter)
                                 << QStringLiteral("PNG 画像 (*.png);;SVG 画像 (*.svg);;授業 (*.affinep)");
    QTest::newRow("save, no folder") << write(TWriteFault::NoFolder)
                                     << QStringLiteral("図を保存できません：保存先のフォルダがありません\n"
                                                       "/home/student/図/planes.png");
    QTest::newRow("save, no permission") << write(TWriteFault::NoPermission)
                                         << QStringLiteral("図を保存できません：保存先に書き込む権限がありません\n"
                                                           "/home/student/図/planes.png");
    QTest::newRow("save, disk full") << write(TWriteFault::DiskFull)
                                     << QStringLiteral("図を保存できません：ディスクの空きが足りません\n"
                                                       "/home/student/図/planes.png");
    QTest::newRow("save, neither .png nor .svg")
        << write(TWriteFault::UnknownFormat)
        << QStringLiteral("図を保存できません：ファイル名の拡張子を .affinep か .png か .svg にしてください\n"
                          "/home/student/図/planes.png");
    QTest::newRow("save back, written by another program")
        << write(TWriteFault::Replaced)
        << QStringLiteral("図を保存できません：開いた後でほかのプログラムがファイルを書き換えました。"
                          "名前を付けて保存してください\n/home/student/図/planes.png");
    QTest::newRow("save back, removed")
        << write(TWriteFault::Removed)
        << QStringLiteral("図を保存できません：開いた後でファイルが消されました。名前を付けて保存してください\n"
                          "/home/student/図/planes.png");
    QTest::newRow("save, another fault") << write(TWriteFault::Other)
                                         << QStringLiteral("図を保存できません：ファイルに書き込めません\n"
                                                           "/home/student/図/planes.png");
    QTest::newRow("save, another fault with the system's reason")
        << write(TWriteFault::Other, "Input/output error")
        << QStringLiteral("図を保存できません：ファイルに書き込めません（Input/output error）\n"
                          "/home/student/図/planes.png");
}

void TestUtil::errorTexts()
{
    QFETCH(QString, actual);
    QFETCH(QString, designed);
    // Texts are built in errorTexts_data, so a changed constant in the error code fails here by
    // its row name.
    QCOMPARE(actual, designed);
}

void TestUtil::readerThrowsConversionError()
{
    // The reader's own refusal is the conversion error, naming what was typed.
    try {
        ReadNumber("ａｂｃ");
        QFAIL("no error");
    } catch (const ERunError& e) {
        // The error is caught as the base ERunError, so dynamic_cast checks that its dynamic type
        // is EConvertError or derives from it.
        QVERIFY(dynamic_cast<const EConvertError*>(&e));
        QCOMPARE(QString::fromUtf8(e.Text()), QStringLiteral("'ａｂｃ' は浮動小数点数として正しくありません"));
    }
}

void TestUtil::waitMsWaitsAtLeastTheTimeAsked()
{
    // steady_clock is monotonic, so a clock change during the wait cannot shorten the measured
    // time. Only the lower bound is checked.
    const auto start = std::chrono::steady_clock::now();
    WaitMs(30);
    QVERIFY(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(30));
}

QTEST_GUILESS_MAIN(TestUtil)

#include "tst_util.moc"
