// The decimal conversions against what libstdc++'s std::to_chars and
// std::from_chars give. The tables hold the expected texts and values
// written out, so that a build whose C++ library lacks the floating
// overloads (Emscripten's) still checks them; where the library has them,
// they are the reference for the tables and for many thousand random doubles
// and texts from fixed seeds.
#include "util/DecimalText.h"

#include <QtTest>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
// Defined only where the library's std::to_chars feature macro is at least 201611. Every call to
// Standard and ReadingDiffers sits behind it. Without it, the writing and reading tables check the
// conversions alone, and the two library comparison tests skip.
#define AFFINEP_STANDARD_CONVERSIONS 1
#endif
#if defined(__GLIBC__) && LDBL_MANT_DIG == 64
#include <clocale>
#include <locale.h>
// Defined only for glibc with a 64-bit long double mantissa, the x87 extended type. Under it,
// strtold_l becomes the reference for BeyondExtendedRange.
#define AFFINEP_C_EXTENDED_READER 1
#endif

using namespace affine;
using L = std::numeric_limits<double>;

// Registers TDecimalRange so that reading_data can put it in a QTest column and reading can QFETCH
// it.
Q_DECLARE_METATYPE(TDecimalRange)

namespace {

// The enumerator values also index FormatNames and the want array in writing. The enumeration,
// Formats and FormatNames must therefore list the four forms in the same order.
enum TFormat { Shortest, Fixed3, Scientific14, Scientific3 };
constexpr TFormat Formats[] = {Shortest, Fixed3, Scientific14, Scientific3};
const char* const FormatNames[] = {"shortest", "fixed 3", "scientific 14", "scientific 3"};

// Sends each format to the writer under test with its precision. The empty return after the switch
// is reached only for a value outside the enumeration.
std::string Written(double value, TFormat format)
{
    switch (format) {
    case Shortest: return ShortestDecimal(value);
    case Fixed3: return FixedDecimal(value, 3);
    case Scientific14: return ScientificDecimal(value, 14);
    case Scientific3: return ScientificDecimal(value, 3);
    }
    return {};
}

// std::bit_cast, which Emscripten's C++ library lacks.
std::uint64_t Bits(double v)
{
    // memcpy copies the object representation, so the result is the IEEE 754 bit pattern; for
    // example 1.0 gives 0x3ff0000000000000.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits)
{
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// 0.0 and -0.0 differ here, unlike with ==. NaNs compare only by being NaN and by sign, so two
// NaNs with different payloads still count as the same.
bool SameBits(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return Bits(a) == Bits(b);
}

// Hexadecimal bit pattern for failure messages; 1.0 prints as 3ff0000000000000.
QString Hex(double v) { return QString::number(Bits(v), 16); }

// A whole number in decimal digits times 2^n or 5^n, for the exact texts of
// halves and limits that no double holds.
std::string TimesPower(std::string digits, int base, int n)
{
    // Each pass multiplies the digit string by base, schoolbook fashion from the last digit. With
    // base 2 or 5 the final carry is one digit, which is put in front. For example,
    // TimesPower("1", 5, 2) goes "1" → "5" → "25".
    for (; n > 0; --n) {
        int carry = 0;
        // i-- > 0 walks the unsigned index from size - 1 down to 0 and stops without wrapping.
        for (auto i = digits.size(); i-- > 0;) {
            const int d = (digits[i] - '0') * base + carry;
            digits[i] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        if (carry)
            digits.insert(digits.begin(), static_cast<char>('0' + carry));
    }
    return digits;
}

// One unit less in the last place of a positive whole number in digits.
void Decrement(std::string& digits)
{
    // Nines replace the trailing zeros, and the first nonzero digit from the right drops by one.
    // Leading zeros are kept, so "1000" becomes "0999". The readers accept that, as the "leading
    // zeros" rows show. The string must hold a nonzero number.
    auto i = digits.size();
    for (; digits[i - 1] == '0'; --i)
        digits[i - 1] = '9';
    --digits[i - 1];
}

// Doubles from a fixed seed: random bit patterns (no NaN), numbers as people
// type them (up to six digits, a power of ten), and every power of two with
// its neighbours, where the rounding interval is lopsided.
std::vector<double> Samples()
{
    // 20000 random bit patterns, then 20000 typed-looking numbers, then 3 × 2098 powers of two
    // with their neighbours. That makes 46294 values.
    std::vector<double> out;
    std::mt19937_64 random(20240611);
    while (out.size() < 20000) {
        const double v = FromBits(random());
        // Infinities, subnormals and both zeros can still come from random bits; only NaN patterns
        // are passed over.
        if (!std::isnan(v))
            out.push_back(v);
    }
    for (int i = 0; i < 20000; ++i) {
        // digits lies in [-1000000, 1000000] and power in [-6, 6], so the exponent written runs
        // from -9 to 3. For example, digits 1732 and power 0 give "1732e-3", which is 1.732. These
        // values go through ReadDecimal, so they already rest on the reader under test.
        const long long digits = static_cast<long long>(random() % 2000001) - 1000000;
        const int power = static_cast<int>(random() % 13) - 6;
        const std::string text = std::to_string(digits) + "e" + std::to_string(power - 3);
        out.push_back(ReadDecimal(text).Value);
    }
    // k runs from -1074, the smallest subnormal, to 1023, the largest power of two. nextafter
    // toward 0 of 2^-1074 is 0, and nextafter toward infinity of 2^1023 is still finite.
    for (int k = -1074; k <= 1023; ++k) {
        const double p = std::ldexp(1.0, k);
        out.insert(out.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, L::infinity())});
    }
    return out;
}

#ifdef AFFINEP_STANDARD_CONVERSIONS
std::string Standard(double value, TFormat format)
{
    // 400 bytes holds the longest text written. Fixed 3 of -L::max() is a sign, 309 whole digits
    // and ".000", which is 314 characters.
    char buffer[400];
    std::to_chars_result r{};
    switch (format) {
    case Shortest: r = std::to_chars(buffer, buffer + sizeof buffer, value); break;
    case Fixed3: r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3); break;
    case Scientific14:
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
        break;
    case Scientific3: r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 3); break;
    }
    return std::string(buffer, r.ptr);
}

// Empty when ReadDecimal tells the same as std::from_chars, else what differs.
QString ReadingDiffers(const std::string& text)
{
    // from_chars leaves the value untouched when it fails. The start value -7 therefore shows up
    // in the message as a recognisable bit pattern.
    double expected = -7;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), expected);
    const TDecimalReading r = ReadDecimal(text);
    const auto length = static_cast<std::size_t>(end - text.data());
    bool same = false;
    // No number means ReadDecimal must report length 0. Out of range needs the same length and any
    // range but Inside, with no value compared, because from_chars does not set one. Otherwise
    // length, Inside and the exact bits must all agree.
    if (ec == std::errc::invalid_argument)
        same = r.Length == 0;
    else if (ec == std::errc::result_out_of_range)
        same = r.Length == length && r.Range != TDecimalRange::Inside;
    else
        same = r.Length == length && r.Range == TDecimalRange::Inside && SameBits(r.Value, expected);
    if (same)
        return {};
    // Texts are cut to 80 characters plus "..." because some test texts run to hundreds of digits.
    return QStringLiteral("\"%1\": from_chars %2, length %3, %4; ReadDecimal length %5, range %6, %7")
        .arg(QString::fromStdString(text.size() > 80 ? text.substr(0, 80) + "..." : text))
        .arg(int(ec))
        .arg(length)
        .arg(Hex(expected))
        .arg(r.Length)
        .arg(int(r.Range))
        .arg(Hex(r.Value));
}
#endif

} // namespace

class TestDecimalText : public QObject {
    Q_OBJECT

private slots:
    void writing_data();
    void writing();
    void writingMatchesStandardLibrary();
    void shortestReadsBackAndStopsEarly();

    void reading_data();
    void reading();
    void readingMatchesStandardLibrary();

    void extendedRange_data();
    void extendedRange();
    void extendedRangeMatchesCLibrary();
};

void TestDecimalText::writing_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("shortest");
    QTest::addColumn<QByteArray>("fixed3");
    QTest::addColumn<QByteArray>("scientific14");
    QTest::addColumn<QByteArray>("scientific3");
    // The long forms come in as QByteArray so that the prebuilt whole-number texts and "-" +
    // largest can be passed. The scientific forms are short literals.
    const auto row = [](const char* name, double value, const QByteArray& shortest, const QByteArray& fixed3,
                        const char* scientific14, const char* scientific3) {
        QTest::newRow(name) << value << shortest << fixed3 << QByteArray(scientific14) << QByteArray(scientific3);
    };
    // The exact whole values of the largest double and of 1e300, with ".000".
    const QByteArray largest = "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895"
                               "5863276687817154045895351438246423432132688946418276846754670353751698604991057655128207"
                               "6245490090389328944075868508455133942304583236903222948165808559332123348274797826204144"
                               "723168738177180919299881250404026184124858368.000";
    const QByteArray tenTo300 = "100000000000000005250476025520442024870446858110815915491585411551180245798890819578637"
                                "137508044786404370444383288387817694252323536043057564479218478670698284838720092657580"
                                "373783023379478809005936895323497079994508111903896764088007465274278014249457925878882"
                                "0056842838115669472196386865459400540160.000";

    // Each row gives one value and its text in all four formats, in Formats order.
    row("zero", 0.0, "0", "0.000", "0.00000000000000e+00", "0.000e+00");
    row("negative zero", -0.0, "-0", "-0.000", "-0.00000000000000e+00", "-0.000e+00");
    row("smallest subnormal", L::denorm_min(), "5e-324", "0.000", "4.94065645841247e-324", "4.941e-324");
    row("largest subnormal", std::nextafter(L::min(), 0.0), "2.225073858507201e-308", "0.000", "2.22507385850720e-308", "2.225e-308");
    row("smallest normal", L::min(), "2.2250738585072014e-308", "0.000", "2.22507385850720e-308", "2.225e-308");
    row("largest double", L::max(), "1.7976931348623157e+308", largest, "1.79769313486232e+308", "1.798e+308");
    row("negative largest double", -L::max(), "-1.7976931348623157e+308", "-" + largest, "-1.79769313486232e+308", "-1.798e+308");
    row("one tenth", 0.1, "0.1", "0.100", "1.00000000000000e-01", "1.000e-01");
    row("binary noise of 0.1 + 0.2", 0.1 + 0.2, "0.30000000000000004", "0.300", "3.00000000000000e-01", "3.000e-01");
    row("one third", 1.0 / 3, "0.3333333333333333", "0.333", "3.33333333333333e-01", "3.333e-01");
    row("1e22, exact", 1e22, "1e+22", "10000000000000000000000.000", "1.00000000000000e+22", "1.000e+22");
    row("1e23, inexact", 1e23, "1e+23", "99999999999999991611392.000", "1.00000000000000e+23", "1.000e+23");
    // Neither 0.0005 nor 1.0005 is held exactly. The double nearest 0.0005 lies above the decimal
    // tie, so fixed 3 rounds up; the double nearest 1.0005 lies below it, so fixed 3 rounds down.
    row("0.0005 lies above the tie", 0.0005, "5e-04", "0.001", "5.00000000000000e-04", "5.000e-04");
    row("1.0005 lies below the tie", 1.0005, "1.0005", "1.000", "1.00050000000000e+00", "1.000e+00");
    row("2.5e-4 rounds to zero", 2.5e-4, "0.00025", "0.000", "2.50000000000000e-04", "2.500e-04");
    // 0.0625, 0.1875, 2.0625 and 1.0625 are dyadic and held exactly. Fixed 3 and scientific 3
    // therefore meet true ties: 0.0625 keeps the even 2 and gives 0.062, while 0.1875 goes to the
    // even 8 and gives 0.188.
    row("exact tie 0.0625 rounds to even, down", 0.0625, "0.0625", "0.062", "6.25000000000000e-02", "6.250e-02");
    row("exact tie 0.1875 rounds to even, up", 0.1875, "0.1875", "0.188", "1.87500000000000e-01", "1.875e-01");
    row("exact tie -2.0625", -2.0625, "-2.0625", "-2.062", "-2.06250000000000e+00", "-2.062e+00");
    row("exact tie 1.0625e0 with scientific 3", 1.0625, "1.0625", "1.062", "1.06250000000000e+00", "1.062e+00");
    row("9.9995 just below the tie", 9.9995, "9.9995", "9.999", "9.99950000000000e+00", "9.999e+00");
    row("9.9996 carries into the next power", 9.9996, "9.9996", "10.000", "9.99960000000000e+00", "1.000e+01");
    row("9.9996e20 carries into the next power", 9.9996e20, "9.9996e+20", "999960000000000000000.000", "9.99960000000000e+20", "1.000e+21");
    row("1e15", 1e15, "1e+15", "1000000000000000.000", "1.00000000000000e+15", "1.000e+15");
    row("1e16", 1e16, "1e+16", "10000000000000000.000", "1.00000000000000e+16", "1.000e+16");
    row("just below a thousand", std::nextafter(1000.0, 0.0), "999.9999999999999", "1000.000", "1.00000000000000e+03", "1.000e+03");
    row("just above a thousand", std::nextafter(1000.0, 2000.0), "1000.0000000000001", "1000.000", "1.00000000000000e+03", "1.000e+03");
    row("the program's 1.000E9", 1e9, "1e+09", "1000000000.000", "1.00000000000000e+09", "1.000e+09");
    row("999999999.9 rounds to 1.000E9", 999999999.9, "999999999.9", "999999999.900", "9.99999999900000e+08", "1.000e+09");
    // Shortest picks the shorter of plain and exponent form, and plain on a tie. "100000" has 6
    // characters against 5 for "1e+05"; "10000" ties with "1e+04". Likewise "0.0001" (6) loses to
    // "1e-04" (5), while "0.000123" ties with "1.23e-04".
    row("1e5 takes the exponent form", 1e5, "1e+05", "100000.000", "1.00000000000000e+05", "1.000e+05");
    row("1e4 stays plain", 1e4, "10000", "10000.000", "1.00000000000000e+04", "1.000e+04");
    row("123456 stays plain", 123456.0, "123456", "123456.000", "1.23456000000000e+05", "1.235e+05");
    row("0.001 stays plain", 0.001, "0.001", "0.001", "1.00000000000000e-03", "1.000e-03");
    row("0.0001 takes the exponent form", 0.0001, "1e-04", "0.000", "1.00000000000000e-04", "1.000e-04");
    row("0.000123 stays plain", 0.000123, "0.000123", "0.000", "1.23000000000000e-04", "1.230e-04");
    row("-1.5e-7 keeps its sign", -1.5e-7, "-1.5e-07", "-0.000", "-1.50000000000000e-07", "-1.500e-07");
    // 12345678901234567890 is not a double; the nearest is 12345678901234567168. Its 20-character
    // plain form beats the 22 characters of "1.2345678901234568e+19", so shortest prints every
    // digit of it.
    row("a large whole number printed exactly", 12345678901234567890.0, "12345678901234567168", "12345678901234567168.000", "1.23456789012346e+19", "1.235e+19");
    row("2^53 + 2", 9007199254740994.0, "9007199254740994", "9007199254740994.000", "9.00719925474099e+15", "9.007e+15");
    row("2^70, exactly, plain", 1180591620717411303424.0, "1180591620717411303424", "1180591620717411303424.000", "1.18059162071741e+21", "1.181e+21");
    row("1.2345678901234567e21 plain, exactly", 1.2345678901234567e21, "1234567890123456774144", "1234567890123456774144.000", "1.23456789012346e+21", "1.235e+21");
    row("a human number", 1.732, "1.732", "1.732", "1.73200000000000e+00", "1.732e+00");
    row("a negative human number", -155.885, "-155.885", "-155.885", "-1.55885000000000e+02", "-1.559e+02");
    row("cos 90 degrees", std::cos(std::acos(-1.0) / 2), "6.123233995736766e-17", "0.000", "6.12323399573677e-17", "6.123e-17");
    row("pi", std::acos(-1.0), "3.141592653589793", "3.142", "3.14159265358979e+00", "3.142e+00");
    row("machine epsilon", L::epsilon(), "2.220446049250313e-16", "0.000", "2.22044604925031e-16", "2.220e-16");
    row("1e-5", 1e-5, "1e-05", "0.000", "1.00000000000000e-05", "1.000e-05");
    row("2^-1022 * 3", 3 * L::min(), "6.675221575521604e-308", "0.000", "6.67522157552160e-308", "6.675e-308");
    row("1e300", 1e300, "1e+300", tenTo300, "1.00000000000000e+300", "1.000e+300");
    row("-1e-300", -1e-300, "-1e-300", "-0.000", "-1.00000000000000e-300", "-1.000e-300");
    // Infinities and NaNs read the same in all four formats. The NaN's sign bit is written as
    // "-nan".
    row("infinity", L::infinity(), "inf", "inf", "inf", "inf");
    row("negative infinity", -L::infinity(), "-inf", "-inf", "-inf", "-inf");
    row("not a number", L::quiet_NaN(), "nan", "nan", "nan", "nan");
    row("negative not a number", -L::quiet_NaN(), "-nan", "-nan", "-nan", "-nan");
}

void TestDecimalText::writing()
{
    QFETCH(double, value);
    QFETCH(QByteArray, shortest);
    QFETCH(QByteArray, fixed3);
    QFETCH(QByteArray, scientific14);
    QFETCH(QByteArray, scientific3);
    // want is indexed by the enumerator, so its order must follow TFormat.
    const QByteArray want[] = {shortest, fixed3, scientific14, scientific3};
    for (const TFormat format : Formats) {
        const QByteArray got = QByteArray::fromStdString(Written(value, format));
        QVERIFY2(got == want[format],
                 qPrintable(QStringLiteral("%1: %2, expected %3").arg(FormatNames[format], got, want[format])));
#ifdef AFFINEP_STANDARD_CONVERSIONS
        // The table itself is what libstdc++ writes.
        QCOMPARE(QByteArray::fromStdString(Standard(value, format)), want[format]);
#endif
    }
}

void TestDecimalText::writingMatchesStandardLibrary()
{
#ifdef AFFINEP_STANDARD_CONVERSIONS
    int compared = 0;
    for (const double value : Samples()) {
        for (const TFormat format : Formats) {
            const std::string got = Written(value, format);
            const std::string expected = Standard(value, format);
            if (got != expected)
                QFAIL(qPrintable(QStringLiteral("%1 of %2 (bits %3): %4, std::to_chars %5")
                                     .arg(FormatNames[format])
                                     .arg(value, 0, 'g', 17)
                                     .arg(Hex(value), QString::fromStdString(got), QString::fromStdString(expected))));
            ++compared;
        }
    }
    // 46294 samples times 4 formats is 185176 comparisons. The bound fails if Samples ever yields
    // 40000 values or fewer.
    QVERIFY(compared > 4 * 40000);
#else
    QSKIP("this C++ library has no floating std::to_chars; the writing table stands in for it");
#endif
}

void TestDecimalText::shortestReadsBackAndStopsEarly()
{
    // Everywhere, reference or not: the shortest text reads back to the same
    // bits, and neither text of one significant digit fewer next to the value
    // does. A plain whole number is written exactly, so it shows no count.
    for (const double value : Samples()) {
        const std::string text = ShortestDecimal(value);
        const TDecimalReading r = ReadDecimal(text);
        QVERIFY2(r.Length == text.size() && r.Range == TDecimalRange::Inside && SameBits(r.Value, value),
                 qPrintable(QStringLiteral("%1 (bits %2) read back as bits %3")
                                .arg(QString::fromStdString(text), Hex(value), Hex(r.Value))));
        // Plain whole numbers have no '.' or 'e', and neither do "inf" and "-inf". All of these
        // skip the shorter-text check.
        if (text.find_first_of(".e") == std::string::npos)
            continue;
        std::string digits;
        // Takes the digits before any exponent and drops the leading zeros. For example, "0.00025"
        // gives "000025", then "25", so count is 2. A one-digit text has no shorter neighbour and
        // is skipped.
        for (const char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9')
                digits += c;
        digits.erase(0, digits.find_first_not_of('0'));
        const int count = static_cast<int>(digits.size());
        if (count < 2)
            continue;
        // The first count - 1 digits of the exact value, and one unit more.
        const std::string exact = ScientificDecimal(std::fabs(value), 40);
        // place is the power of ten of the last kept digit. For 0.00025 the exact text ends "e-04"
        // and count is 2, so place is -4, down is "2" and up is "3". Neither "2e-4" nor "3e-4" may
        // read back as 0.00025.
        const int place = std::stoi(exact.substr(exact.find('e') + 1)) - (count - 2);
        std::string down = exact.substr(0, 1) + exact.substr(2, std::size_t(count - 2));
        std::string up = down;
        auto i = up.size();
        // Adds one unit to the last digit of up. Trailing 9s become 0, and a carry past the front
        // puts a leading 1 there; for example, "99" becomes "100", still at the same place.
        for (; i > 0 && up[i - 1] == '9'; --i)
            up[i - 1] = '0';
        if (i == 0)
            up.insert(up.begin(), '1');
        else
            ++up[i - 1];
        for (const std::string& fewer : {down, up}) {
            const std::string shorter = fewer + "e" + std::to_string(place);
            // The value is compared with fabs(value) because down and up carry no sign.
            QVERIFY2(!SameBits(ReadDecimal(shorter).Value, std::fabs(value)),
                     qPrintable(QStringLiteral("%1 also reads back from %2")
                                    .arg(QString::fromStdString(text), QString::fromStdString(shorter))));
        }
    }
}

void TestDecimalText::reading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("length");
    QTest::addColumn<TDecimalRange>("range");
    // row takes the expected consumed length explicitly, for texts where the number stops early.
    // whole uses the full text length.
    const auto row = [](const char* name, const QByteArray& text, double value, int length,
                        TDecimalRange range = TDecimalRange::Inside) {
        QTest::newRow(name) << text << value << length << range;
    };
    const auto whole = [&row](const char* name, const std::string& text, double value,
                              TDecimalRange range = TDecimalRange::Inside) {
        row(name, QByteArray::fromStdString(text), value, int(text.size()), range);
    };
    const TDecimalRange over = TDecimalRange::Overflow;
    const TDecimalRange under = TDecimalRange::Underflow;

    row("plain", "0.1", 0.1, 3);
    row("negative zero", "-0", -0.0, 2);
    row("point last", "1.", 1.0, 2);
    row("point first", ".5", 0.5, 2);
    row("point then exponent", "1.e5", 1e5, 4);
    row("all of it", "-.5e-3", -0.0005, 6);
    row("capital exponent", "2E+3", 2000.0, 4);
    row("leading zeros", "007", 7.0, 3);

    // Where the number ends before the text does.
    row("exponent without digits", "1e", 1.0, 1);
    row("exponent sign without digits", "1e+", 1.0, 1);
    // Reading stops after "0" at the x, so the consumed length is 1 and the value is 0.
    row("no hexadecimal", "0x10", 0.0, 1);
    row("no Fortran exponent", "1d5", 1.0, 1);
    row("a second point", "1.5.2", 1.5, 3);
    row("a space after", "2 ", 2.0, 1);

    // No number at the start at all.
    row("empty", "", 0.0, 0);
    row("sign alone", "-", 0.0, 0);
    row("point alone", ".", 0.0, 0);
    // A leading plus or blank is no part of the number here, as with std::from_chars. ReadNumber
    // in tst_util accepts both.
    row("no plus sign", "+1", 0.0, 0);
    row("no leading space", " 1", 0.0, 0);
    row("exponent alone", "e5", 0.0, 0);
    // U+FF11 is a three-byte UTF-8 character, not an ASCII digit, so nothing is read.
    row("no full-width digit", "\uFF11", 0.0, 0);

    // Words, in any case.
    row("inf", "inf", L::infinity(), 3);
    row("-Infinity", "-Infinity", -L::infinity(), 9);
    // "infinite" matches neither "inf" followed by an end nor the full "infinity". Only the first
    // three letters are consumed.
    row("infinite reads inf", "infinite", L::infinity(), 3);
    row("nan", "NaN", L::quiet_NaN(), 3);
    // A complete "nan(...)" with letters, digits and underscores is consumed whole. An unclosed
    // parenthesis leaves just "nan".
    row("nan with its characters", "nan(x_1)", L::quiet_NaN(), 8);
    row("nan with an open parenthesis", "nan(", L::quiet_NaN(), 3);

    // The ends of the range.
    row("smallest subnormal", "5e-324", L::denorm_min(), 6);
    // Half the smallest subnormal is about 2.47e-324. 3e-324 lies above it, so it rounds to
    // denorm_min with range Inside. 2e-324 lies below it, so it rounds to zero and reports
    // Underflow.
    row("3e-324 rounds to the smallest subnormal", "3e-324", L::denorm_min(), 6);
    row("2e-324 rounds to zero", "2e-324", 0.0, 6, under);
    row("far below", "1e-400", 0.0, 6, under);
    row("far below, negative", "-1e-400", -0.0, 7, under);
    // A zero mantissa is exactly zero whatever the exponent, so it is neither underflow nor
    // overflow.
    row("a zero is no underflow", "0e-400", 0.0, 6);
    row("nor a zero with a huge exponent", "0.000e99999", 0.0, 11);
    row("largest double", "1.7976931348623157e308", L::max(), 22);
    // The halfway point between L::max() and 2^1024 is about 1.79769313486231580793e308.
    // "…158e308" lies below it and rounds to L::max(). "…159e308" lies above it and overflows.
    row("within half a unit of the largest", "1.7976931348623158e308", L::max(), 22);
    row("beyond half a unit", "1.7976931348623159e308", L::infinity(), 22, over);
    row("1e309", "1e309", L::infinity(), 5, over);
    row("negative overflow", "-1.8e308", -L::infinity(), 8, over);
    // Twenty exponent digits exceed any 64-bit integer. The reader must still consume them all and
    // report the right range.
    row("an exponent beyond any integer, negative", "1e-99999999999999999999", 0.0, 23, under);
    row("an exponent beyond any integer", "1e99999999999999999999", L::infinity(), 22, over);

    // Exact halves between two doubles go to the even one.
    row("1 + 2^-53 ties to 1", "1.00000000000000011102230246251565404236316680908203125", 1.0, 55);
    row("a hair above 1 + 2^-53", "1.000000000000000111022302462515654042363166809082031251", 1.0 + L::epsilon(), 56);
    // 1 + 3 × 2^-53 lies halfway between 1 + 2^-52, whose mantissa is odd, and 1 + 2^-51, whose
    // mantissa is even, so it goes up.
    row("1 + 3 * 2^-53 ties to 1 + 2^-51", "1.00000000000000033306690738754696212708950042724609375",
        1.0 + 2 * L::epsilon(), 55);
    const std::string halfSubnormal = TimesPower("1", 5, 1075); // 2^-1075 = 5^1075 × 10^-1075
    // With "1e-1076" appended, the text reads 5^1075 × 10^-1075 + 10^-1076, a hair above the tie.
    whole("half the smallest subnormal ties to zero", halfSubnormal + "e-1075", 0.0, under);
    whole("a hair above half the smallest subnormal", halfSubnormal + "1e-1076", L::denorm_min());
    // L::max() is 2^1024 - 2^971, so 2^1024 - 2^970 is halfway to 2^1024. The tie goes to the even
    // side, which is infinity. One unit less in the last decimal digit falls below the half and
    // reads as L::max().
    std::string pastLargest = TimesPower("18014398509481983", 2, 970); // 2^1024 - 2^970
    whole("halfway past the largest double ties to infinity", pastLargest, L::infinity(), over);
    Decrement(pastLargest);
    whole("a hair below that halfway", pastLargest, L::max());

    // Far more digits than a double holds.
    whole("800 digits", "1" + std::string(799, '0') + "e-799", 1.0);
    // The tail puts the text just above decimal 0.1, yet the nearest double is still the one for
    // 0.1.
    whole("a tenth and a tail", "0.1" + std::string(780, '0') + "1", 0.1);
}

void TestDecimalText::reading()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    QFETCH(int, length);
    QFETCH(TDecimalRange, range);
    const std::string s = text.toStdString();
    const TDecimalReading r = ReadDecimal(s);
    QCOMPARE(int(r.Length), length);
    QCOMPARE(int(r.Range), int(range));
    // Rows with length 0 carry 0.0 only to fill the column; their value is not checked.
    if (length > 0)
        QVERIFY2(SameBits(r.Value, value), qPrintable(QStringLiteral("bits %1, expected %2").arg(Hex(r.Value), Hex(value))));
#ifdef AFFINEP_STANDARD_CONVERSIONS
    const QString differs = ReadingDiffers(s);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
#endif
}

void TestDecimalText::readingMatchesStandardLibrary()
{
#ifdef AFFINEP_STANDARD_CONVERSIONS
    std::vector<std::string> texts;
    // Every text of up to four characters from the characters that matter.
    const std::string alphabet = "0159.eE-+naifty() x";
    for (std::size_t length = 1; length <= 4; ++length) {
        std::size_t combinations = 1;
        for (std::size_t k = 0; k < length; ++k)
            combinations *= alphabet.size();
        for (std::size_t c = 0; c < combinations; ++c) {
            std::string t;
            // c is written in base 19 with its lowest digit first. For example, length 2 and c =
            // 20 give indices 1, 1, which is "11".
            for (std::size_t k = 0, rest = c; k < length; ++k, rest /= alphabet.size())
                t += alphabet[rest % alphabet.size()];
            texts.push_back(t);
        }
    }
    // What the dialog's reader hands on: [-]digits[.digits][e[+-]digits],
    // now and then hundreds of digits, or an exponent near the range's ends.
    std::mt19937_64 random(7);
    const auto digitsOf = [&random](std::size_t n) {
        std::string s;
        for (std::size_t k = 0; k < n; ++k)
            s += static_cast<char>('0' + (random() % 4 == 0 ? 0 : random() % 10));
        return s;
    };
    for (int i = 0; i < 30000; ++i) {
        std::string t = random() % 2 ? "-" : "";
        // The whole part has 1 to 20 digits, or, one time in eight, 0 to 899 digits. It can be
        // empty, which gives texts such as "-" or ".5".
        t += digitsOf(random() % 8 == 0 ? random() % 900 : 1 + random() % 20);
        if (random() % 2)
            t += "." + digitsOf(random() % 8 == 0 ? random() % 900 : random() % 20);
        if (random() % 2) {
            t += random() % 2 ? "e" : "E";
            const char* const signs[] = {"", "-", "+"};
            t += signs[random() % 3];
            // Exponents go up to 399, or one time in three up to 5099, past both ends of the
            // double range.
            t += std::to_string(random() % 3 == 0 ? random() % 5100 : random() % 400);
        }
        texts.push_back(t);
    }
    // The writer's own texts, and the exact halfway points between neighbouring
    // doubles with the texts one unit in the last digit either side.
    int halves = 0;
    for (const double value : Samples()) {
        texts.push_back(ShortestDecimal(value));
        texts.push_back(ScientificDecimal(value, 16));
        // Only positive finite values below L::max() are used, and only about one in forty of
        // those. The half used lies above the value, and for L::max() that would be the overflow
        // tie that reading_data covers. These draws share the generator with the random texts
        // above.
        if (!std::isfinite(value) || value <= 0 || value == L::max() || random() % 40 != 0)
            continue;
        const std::uint64_t bits = Bits(value);
        const int biased = int(bits >> 52);
        // For a normal value, the 52 stored bits plus the implicit bit give m, and the value is m
        // × 2^(biased - 1075). A subnormal (biased 0) has no implicit bit and a scale of 2^-1074.
        // The sign bit is zero, since the value is positive.
        const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (biased ? std::uint64_t(1) << 52 : 0);
        // Worked for 1.0: biased is 1023 and m is 2^52, so exponent is -53. The half (2^53 + 1) ×
        // 2^-53 = 1 + 2^-53 matches the tie row in reading_data.
        const int exponent = (biased ? biased - 1075 : -1074) - 1; // the half: (2m + 1) × 2^exponent
        const std::string odd = std::to_string(2 * mantissa + 1);
        // For a negative exponent, (2m + 1) × 2^e equals (2m + 1) × 5^-e × 10^e. The digits are
        // therefore multiplied by 5^-e and scaled with "e" and the exponent. For exponent 0 or
        // more, the half is a whole number multiplied out by 2.
        std::string half = exponent >= 0 ? TimesPower(odd, 2, exponent) : TimesPower(odd, 5, -exponent);
        const std::string scale = exponent >= 0 ? "" : "e" + std::to_string(exponent);
        texts.push_back(half + scale);
        // A hair above the half: one more digit "1" with the exponent one lower. A whole number
        // uses "e-1".
        texts.push_back(half + "1" + (exponent >= 0 ? "e-1" : "e" + std::to_string(exponent - 1)));
        // One unit below the half in its last digit. With the two texts above, this brackets the
        // tie on both sides.
        Decrement(half);
        texts.push_back(half + scale);
        ++halves;
    }
    // About one in forty of the roughly 46000 samples qualifies, so fewer than 500 halves would
    // mean the selection stopped working.
    QVERIFY(halves > 500);
    for (const std::string& t : texts) {
        const QString differs = ReadingDiffers(t);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }
#else
    QSKIP("this C++ library has no floating std::from_chars; the reading table stands in for it");
#endif
}

void TestDecimalText::extendedRange_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("beyond");
    // The limit is 2^16384 - 2^16319 = 1.18973149535723176505351158982948866796625...e4932.
    QTest::newRow("1e4932") << QByteArray("1e4932") << false;
    QTest::newRow("the largest extended value, rounded") << QByteArray("1.18973149535723176502e4932") << false;
    QTest::newRow("just below the limit") << QByteArray("1.189731495357231765053511589829488667966e4932") << false;
    QTest::newRow("just above the limit") << QByteArray("1.189731495357231765053511589829488667967e4932") << true;
    QTest::newRow("1.2e4932") << QByteArray("1.2e4932") << true;
    QTest::newRow("negative") << QByteArray("-1.2e4932") << true;
    // The leading zeros shift the point four places, so this text is the same as the "just above
    // the limit" row.
    QTest::newRow("leading zeros move the point")
        << QByteArray("0.0001189731495357231765053511589829488667967e4936") << true;
    // Forty whole digits times 10^4893 is 1.189…966e4932, just below the limit.
    QTest::newRow("digits before the point") << QByteArray("1189731495357231765053511589829488667966e4893") << false;
    // 1.18973149535723176506 is already above the limit 1.18973149535723176505351…; the trailing
    // zeros change nothing.
    QTest::newRow("trailing zeros change nothing") << QByteArray("1.18973149535723176506000e4932") << true;
    QTest::newRow("1e5000") << QByteArray("1e5000") << true;
    // Tiny values and zeros are never beyond the range, however large or small their exponent.
    QTest::newRow("1e-5000") << QByteArray("1e-5000") << false;
    QTest::newRow("a zero with a huge exponent") << QByteArray("0e99999") << false;
    QTest::newRow("an exponent beyond any integer") << QByteArray("1e99999999999999999999") << true;
    // 36893488147419103231 is 2^65 - 1, so the product is the limit 2^16384 - 2^16319. That is
    // halfway between the largest extended value and 2^16384, and the tie goes to infinity.
    // Decrement then steps just below it.
    std::string limit = TimesPower("36893488147419103231", 2, 16319); // (2^65 - 1) × 2^16319
    QTest::newRow("the limit itself ties to infinity") << QByteArray::fromStdString(limit) << true;
    Decrement(limit);
    QTest::newRow("one below the limit") << QByteArray::fromStdString(limit) << false;
}

void TestDecimalText::extendedRange()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, beyond);
    // Applies the same decision to every row: true exactly where the text's value reaches the
    // extended-range limit or beyond.
    QCOMPARE(BeyondExtendedRange(text.toStdString()), beyond);
}

void TestDecimalText::extendedRangeMatchesCLibrary()
{
#ifdef AFFINEP_C_EXTENDED_READER
    // glibc's strtold in the C locale, the reader this decision once came from.
    const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        // Every text keeps the limit's first 18 digits and then adds 0 to 29 random ones. Some
        // land above the limit and some below; with none added, the text is below it.
        std::string t = "1.18973149535723176";
        for (auto n = random() % 30; n > 0; --n)
            t += static_cast<char>('0' + random() % 10);
        t += "e4932";
        // strtold_l gives infinity exactly when the text rounds past the largest extended value.
        // That result is what BeyondExtendedRange must agree with.
        const bool expected = std::isinf(strtold_l(t.c_str(), nullptr, c));
        QVERIFY2(BeyondExtendedRange(t) == expected, t.c_str());
    }
    freelocale(c);
#else
    QSKIP("no glibc with the x87 extended type here; the extended-range table stands in for it");
#endif
}

QTEST_GUILESS_MAIN(TestDecimalText)

#include "tst_decimal_text.moc"
