// libFuzzer target for the number reader of the parameter dialog. Every input
// is read twice: by ReadNumber and by a reference written another way (byte
// replacement for the input-method forms, a regular expression for the
// grammar, the C library's strtod/strtold in the C locale for the value). Any
// disagreement aborts. The first byte chooses the decimal separator.
#include "util/NumberText.h"
#include "util/RunError.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <regex>
#include <string>

using namespace affine;

namespace {

enum class TOutcome { Value, Overflow, Convert };

struct TResult {
    TOutcome Outcome;
    double Value;
};

locale_t cLocale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Well-formed UTF-8 by the table of byte ranges of RFC 3629.
bool validUtf8(const std::string& s)
{
    const auto in = [](unsigned char c, int lo, int hi) { return c >= lo && c <= hi; };
    size_t i = 0;
    const size_t n = s.size();
    const auto at = [&](size_t k) -> unsigned char { return k < n ? static_cast<unsigned char>(s[k]) : 0; };
    while (i < n) {
        const unsigned char a = at(i), b = at(i + 1), c = at(i + 2), d = at(i + 3);
        if (a <= 0x7F) {
            i += 1;
        } else if (in(a, 0xC2, 0xDF) && in(b, 0x80, 0xBF)) {
            i += 2;
        } else if ((a == 0xE0 && in(b, 0xA0, 0xBF) && in(c, 0x80, 0xBF)) ||
                   ((in(a, 0xE1, 0xEC) || in(a, 0xEE, 0xEF)) && in(b, 0x80, 0xBF) && in(c, 0x80, 0xBF)) ||
                   (a == 0xED && in(b, 0x80, 0x9F) && in(c, 0x80, 0xBF))) {
            i += 3;
        } else if ((a == 0xF0 && in(b, 0x90, 0xBF) && in(c, 0x80, 0xBF) && in(d, 0x80, 0xBF)) ||
                   (in(a, 0xF1, 0xF3) && in(b, 0x80, 0xBF) && in(c, 0x80, 0xBF) && in(d, 0x80, 0xBF)) ||
                   (a == 0xF4 && in(b, 0x80, 0x8F) && in(c, 0x80, 0xBF) && in(d, 0x80, 0xBF))) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

TResult reference(std::string s, char separator)
{
    if (!validUtf8(s))
        return {TOutcome::Convert, 0};
    // The grammar speaks ASCII with '#' for the separator; anything that would
    // stand for itself is kept apart first.
    if (s.find('#') != std::string::npos)
        return {TOutcome::Convert, 0};
    const char* digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    for (int d = 0; d < 10; ++d)
        replaceAll(s, digits[d], std::string(1, char('0' + d)));
    replaceAll(s, "\u3000", " ");
    replaceAll(s, "＋", "+");
    replaceAll(s, "－", "-");
    replaceAll(s, "\u2212", "-");
    replaceAll(s, "Ｅ", "E");
    replaceAll(s, "ｅ", "e");
    replaceAll(s, std::string(1, separator), "#");
    replaceAll(s, separator == '.' ? "．" : "，", "#");

    static const std::regex grammar(R"(^ *([+-]?)([0-9]*)(#?)([0-9]*)(([eE][+-]?[0-9]+)?) *$)");
    std::smatch m;
    if (!std::regex_match(s, m, grammar))
        return {TOutcome::Convert, 0};
    if (m[2].length() == 0 && m[3].length() == 0 && m[4].length() == 0)
        return {TOutcome::Convert, 0};
    const std::string c = m[1].str() + (m[2].length() ? m[2].str() : "0") + "." + m[4].str() + "0" + m[5].str();
    const long double wide = strtold_l(c.c_str(), nullptr, cLocale());
    if (std::isinf(wide))
        return {TOutcome::Convert, 0};
    // Within the extended range; beyond the double range is what rounds to infinity.
    const double narrow = strtod_l(c.c_str(), nullptr, cLocale());
    if (std::isinf(narrow))
        return {TOutcome::Overflow, 0};
    return {TOutcome::Value, narrow};
}

TResult subject(const std::string& s)
{
    try {
        return {TOutcome::Value, ReadNumber(s)};
    } catch (const EOverflow&) {
        return {TOutcome::Overflow, 0};
    } catch (const EConvertError&) {
        return {TOutcome::Convert, 0};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    SetDecimalSeparator(std::string(1, separator));
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    const TResult want = reference(text, separator);
    const TResult got = subject(text);
    const bool same = want.Outcome == got.Outcome &&
                      (want.Outcome != TOutcome::Value || std::memcmp(&want.Value, &got.Value, sizeof(double)) == 0 ||
                       (want.Value == 0 && got.Value == 0));
    if (!same) {
        std::fprintf(stderr, "disagreement on \"%s\" (separator %c): reference %d %.17g, reader %d %.17g\n",
                     text.c_str(), separator, int(want.Outcome), want.Value, int(got.Outcome), got.Value);
        std::abort();
    }
    return 0;
}
