#include "util/NumberText.h"

#include "util/DecimalText.h"
#include "util/RunError.h"

#include <cmath>
#include <cstdlib>

namespace affine {

namespace {

std::string separatorSetting = ".";

// One code point of UTF-8 text; returns false on a malformed sequence
// (overlong forms, surrogates and values beyond U+10FFFF included).
bool NextCodePoint(const std::string& s, size_t& i, char32_t& cp)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t least = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        extra = 1;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        extra = 2;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07;
        extra = 3;
        least = 0x10000;
    } else {
        return false;
    }
    if (extra > 0 && i + extra >= s.size())
        return false;
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += 1 + extra;
    return true;
}

char32_t FirstCodePoint(const std::string& s)
{
    size_t i = 0;
    char32_t cp = '.';
    if (s.empty() || !NextCodePoint(s, i, cp))
        return '.';
    return cp;
}

// Stands for the user's separator after folding: outside Unicode, so no
// character typed can be mistaken for it, and a '.' that is not the user's
// separator stays foreign.
constexpr char32_t Separator = 0x110000;

// What an input method types, folded to the ASCII the grammar speaks.
char32_t Fold(char32_t cp, char32_t separator)
{
    if (cp == separator)
        return Separator;
    if (cp >= 0xFF10 && cp <= 0xFF19)
        return U'0' + (cp - 0xFF10);
    switch (cp) {
    case 0x3000: return U' ';
    case 0xFF0B: return U'+';
    case 0xFF0D:
    case 0x2212: return U'-';
    case 0xFF25: return U'E';
    case 0xFF45: return U'e';
    default: break;
    }
    // A full-width full stop or comma counts where its narrow form is the separator.
    if ((cp == 0xFF0E && separator == U'.') || (cp == 0xFF0C && separator == U','))
        return Separator;
    return cp;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

} // namespace

void SetDecimalSeparator(const std::string& separator)
{
    separatorSetting = separator.empty() ? std::string(".") : separator;
}

std::string FloatText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? "0" : (std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"));

    // d.dddddddddddddde±x: 15 significant digits, correctly rounded.
    const std::string sci = ScientificDecimal(value, 14);

    const bool negative = sci[0] == '-';
    const size_t start = negative ? 1 : 0;
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t k = start; k < ePos; ++k)
        if (sci[k] != '.')
            digits += sci[k];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int E = std::atoi(sci.c_str() + ePos + 1) + 1; // value = 0.d1d2... × 10^E
    const int n = static_cast<int>(digits.size());
    const std::string& sep = separatorSetting;

    std::string out = negative ? "-" : "";
    if (E >= -3 && E <= 15) {
        if (E <= 0) {
            out += "0" + sep + std::string(-E, '0') + digits;
        } else if (n <= E) {
            out += digits + std::string(E - n, '0');
        } else {
            out += digits.substr(0, E) + sep + digits.substr(E);
        }
    } else {
        out += digits.substr(0, 1);
        if (n > 1)
            out += sep + digits.substr(1);
        out += "E";
        out += std::to_string(E - 1);
    }
    return out;
}

std::string FixedText(double value)
{
    std::string s = FixedDecimal(value, 3);
    if (s == "-0.000")
        s = "0.000";
    const size_t dot = s.find('.');
    if (dot != std::string::npos)
        s.replace(dot, 1, separatorSetting);
    // Width counts characters: the separator is one whatever its UTF-8 length.
    const size_t chars = s.size() - (dot != std::string::npos ? separatorSetting.size() - 1 : 0);
    if (chars < 6)
        s.insert(0, 6 - chars, ' ');
    return s;
}

std::string ScientificText(double value)
{
    std::string s = ScientificDecimal(value, 3);
    const size_t e = s.find('e');
    if (e == std::string::npos)
        return s; // inf and nan, which have no exponent
    const int exponent = std::atoi(s.c_str() + e + 1);
    s = s.substr(0, e) + "E" + std::to_string(exponent);
    if (const size_t dot = s.find('.'); dot != std::string::npos)
        s.replace(dot, 1, separatorSetting);
    return s;
}

double ReadNumber(const std::string& text)
{
    const char32_t separator = FirstCodePoint(separatorSetting);

    std::u32string in;
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        if (!NextCodePoint(text, i, cp))
            throw EConvertError(text);
        in += Fold(cp, separator);
    }

    // Build a plain C-locale number while checking the grammar.
    std::string ascii;
    size_t i = 0;
    const size_t n = in.size();
    while (i < n && in[i] == U' ')
        ++i;
    if (i < n && (in[i] == U'+' || in[i] == U'-')) {
        if (in[i] == U'-')
            ascii += '-';
        ++i;
    }
    bool mantissa = false;
    bool seenSeparator = false;
    std::string intPart, fracPart;
    while (i < n) {
        if (IsDigit(in[i])) {
            (seenSeparator ? fracPart : intPart) += static_cast<char>(in[i]);
            mantissa = true;
        } else if (in[i] == Separator && !seenSeparator) {
            seenSeparator = true;
            mantissa = true;
        } else {
            break;
        }
        ++i;
    }
    if (!mantissa)
        throw EConvertError(text);
    ascii += (intPart.empty() ? "0" : intPart);
    if (!fracPart.empty())
        ascii += "." + fracPart;
    if (i < n && (in[i] == U'E' || in[i] == U'e')) {
        ++i;
        std::string expo = "e";
        if (i < n && (in[i] == U'+' || in[i] == U'-')) {
            expo += static_cast<char>(in[i]);
            ++i;
        }
        bool expDigits = false;
        while (i < n && IsDigit(in[i])) {
            expo += static_cast<char>(in[i]);
            expDigits = true;
            ++i;
        }
        if (!expDigits)
            throw EConvertError(text);
        ascii += expo;
    }
    while (i < n && in[i] == U' ')
        ++i;
    if (i != n)
        throw EConvertError(text);

    // The nearest double, an underflow included: zero or a subnormal,
    // correctly rounded. Beyond the double range, whether the 80-bit extended
    // type still holds the number tells the overflow from a conversion error.
    const TDecimalReading reading = ReadDecimal(ascii);
    if (reading.Range != TDecimalRange::Overflow)
        return reading.Value;
    if (BeyondExtendedRange(ascii))
        throw EConvertError(text);
    throw EOverflow();
}

} // namespace affine
