#include "util/DecimalText.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace affine {

namespace {

// std::bit_cast, which Emscripten's C++ library lacks.
std::uint64_t BitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// An unsigned integer in base 10^9, least significant limb first: room for
// the exact value of any double times its power of five (767 digits at
// most) and for the extended type's limit (4933 digits).
class TBigDecimal {
public:
    explicit TBigDecimal(std::uint64_t value)
    {
        for (; value != 0; value /= Base)
            Limbs[Count++] = static_cast<std::uint32_t>(value % Base);
    }

    // factor at most 2^32, so that a limb's product and carry fit 64 bits.
    void Multiply(std::uint64_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < Count; ++i) {
            const std::uint64_t product = Limbs[i] * factor + carry;
            Limbs[i] = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        for (; carry != 0; carry /= Base)
            Limbs[Count++] = static_cast<std::uint32_t>(carry % Base);
    }

    void AddOne()
    {
        int i = 0;
        for (; i < Count && Limbs[i] == Base - 1; ++i)
            Limbs[i] = 0;
        if (i == Count)
            Limbs[Count++] = 0;
        ++Limbs[i];
    }

    void MultiplyByPowerOfTwo(int n)
    {
        for (; n >= 32; n -= 32)
            Multiply(std::uint64_t(1) << 32);
        if (n > 0)
            Multiply(std::uint64_t(1) << n);
    }

    void MultiplyByPowerOfFive(int n)
    {
        constexpr std::uint64_t FiveTo13 = 1220703125; // the largest power of five below 2^32
        for (; n >= 13; n -= 13)
            Multiply(FiveTo13);
        std::uint64_t factor = 1;
        for (; n > 0; --n)
            factor *= 5;
        Multiply(factor);
    }

    // The decimal digits, most significant first, with no leading zero.
    std::string Digits() const
    {
        std::string out;
        if (Count == 0)
            return out;
        out.reserve(9 * Count);
        char top[10];
        int n = 0;
        for (std::uint32_t v = Limbs[Count - 1]; v != 0; v /= 10)
            top[n++] = static_cast<char>('0' + v % 10);
        while (n > 0)
            out += top[--n];
        for (int i = Count - 2; i >= 0; --i) {
            char limb[9];
            std::uint32_t v = Limbs[i];
            for (int k = 8; k >= 0; --k, v /= 10)
                limb[k] = static_cast<char>('0' + v % 10);
            out.append(limb, 9);
        }
        return out;
    }

private:
    static constexpr std::uint32_t Base = 1000000000;
    std::array<std::uint32_t, 552> Limbs;
    int Count = 0;
};

// |value| = 0.Digits × 10^Point exactly, with neither a leading nor a
// trailing zero; no digits at all for zero. Every double is a whole number
// times a power of two, so its decimal expansion ends.
struct TExactDecimal {
    std::string Digits;
    int Point = 0;
};

TExactDecimal ExactDecimal(double value)
{
    const std::uint64_t bits = BitsOf(value);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = -1074; // |value| = mantissa × 2^exponent
    if (biased != 0) {
        mantissa |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    TExactDecimal x;
    if (mantissa == 0)
        return x;
    const int zeros = std::countr_zero(mantissa);
    mantissa >>= zeros;
    exponent += zeros;

    TBigDecimal big(mantissa);
    int fraction = 0; // decimals: m × 2^-k = m × 5^k / 10^k
    if (exponent >= 0) {
        big.MultiplyByPowerOfTwo(exponent);
    } else {
        big.MultiplyByPowerOfFive(-exponent);
        fraction = -exponent;
    }
    x.Digits = big.Digits();
    x.Point = static_cast<int>(x.Digits.size()) - fraction;
    while (x.Digits.back() == '0')
        x.Digits.pop_back();
    return x;
}

// Adds one unit in the last place of a string of digits.
void Increment(std::string& units)
{
    auto i = units.size();
    for (; i > 0 && units[i - 1] == '9'; --i)
        units[i - 1] = '0';
    if (i == 0)
        units.insert(units.begin(), '1');
    else
        ++units[i - 1];
}

// Whether the exact value's digits after the first count round them up:
// beyond half a unit, or an exact half on an odd last digit.
bool RoundsUp(const TExactDecimal& x, int count)
{
    const int n = static_cast<int>(x.Digits.size());
    if (count >= n)
        return false;
    const char next = x.Digits[count];
    if (next != '5')
        return next > '5';
    if (count + 1 < n)
        return true; // no trailing zeros, so something follows the 5
    return count > 0 && (x.Digits[count - 1] - '0') % 2 == 1;
}

// The value in units of 10^place, rounded half to even, as digits with no
// leading zero: none for zero.
std::string RoundAt(const TExactDecimal& x, int place)
{
    const int count = x.Point - place;
    if (count < 0 || x.Digits.empty())
        return {}; // below a tenth of a unit
    std::string units = x.Digits.substr(0, static_cast<std::size_t>(count));
    units.resize(static_cast<std::size_t>(count), '0');
    if (RoundsUp(x, count))
        Increment(units);
    return units;
}

std::string IntText(long long v)
{
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// e+05, e-324: the sign always, at least two digits.
std::string ExponentText(int exponent)
{
    std::string out = exponent < 0 ? "e-" : "e+";
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10)
        out += '0';
    return out + IntText(magnitude);
}

std::string SpecialText(double value)
{
    const char* sign = std::signbit(value) ? "-" : "";
    return std::string(sign) + (std::isnan(value) ? "nan" : "inf");
}

bool ReadsBack(const std::string& digits, int place, double magnitude)
{
    const std::string text = digits + "e" + IntText(place);
    double read = 0;
    fast_float::from_chars(text.data(), text.data() + text.size(), read);
    return BitsOf(read) == BitsOf(magnitude);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The extended type's limit as 0.LimitDigits × 10^4933: 2^16319 × (2^65 - 1),
// halfway between its largest finite value and 2^16384, where an exact half
// rounds to the even 2^16384, that is, to infinity.
const std::string& LimitDigits()
{
    static const std::string digits = [] {
        TBigDecimal limit(~std::uint64_t(0));
        limit.Multiply(2);
        limit.AddOne();
        limit.MultiplyByPowerOfTwo(16319);
        return limit.Digits();
    }();
    return digits;
}

} // namespace

std::string ShortestDecimal(double value)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const std::string sign = std::signbit(value) ? "-" : "";
    const double magnitude = std::fabs(value);
    if (magnitude == 0)
        return sign + "0";

    // The fewest digits that read back, and of the two texts of that length
    // either side of the value the nearer: at a power of two the doubles
    // below lie closer than those above, so there the nearer may miss while
    // the farther reads back. 17 digits always do.
    const TExactDecimal x = ExactDecimal(magnitude);
    const int n = static_cast<int>(x.Digits.size());
    std::string digits; // magnitude reads back from digits × 10^place
    int place = x.Point - n;
    for (int count = 1; count < n; ++count) {
        std::string down = x.Digits.substr(0, static_cast<std::size_t>(count));
        std::string up = down;
        Increment(up);
        const bool nearerUp = RoundsUp(x, count);
        const std::string& nearer = nearerUp ? up : down;
        const std::string& farther = nearerUp ? down : up;
        if (ReadsBack(nearer, x.Point - count, magnitude)) {
            digits = nearer;
        } else if (ReadsBack(farther, x.Point - count, magnitude)) {
            digits = farther;
        } else {
            continue;
        }
        place = x.Point - count;
        break;
    }
    if (digits.empty())
        digits = x.Digits; // the exact value is the shortest
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++place;
    }

    // libstdc++'s choice between the plain and the exponent form: the plain
    // one while it is no longer.
    const int length = static_cast<int>(digits.size());
    int lower = -(length + 3);
    int upper = 5;
    if (length == 1) {
        ++lower; // the exponent form has no '.' then
        --upper;
    }
    if (place < lower || place > upper) {
        std::string out = sign + digits[0];
        if (length > 1)
            out.append(".").append(digits, 1);
        return out + ExponentText(place + length - 1);
    }
    if (place >= 0)
        return sign + FixedDecimal(magnitude, 0); // a whole number, written as it is exactly
    if (length <= -place)
        return sign + "0." + std::string(static_cast<std::size_t>(-place - length), '0') + digits;
    const auto whole = static_cast<std::size_t>(length + place);
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string FixedDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const auto fraction = static_cast<std::size_t>(std::max(decimals, 0));
    std::string units = RoundAt(ExactDecimal(value), -static_cast<int>(fraction));
    if (units.size() < fraction + 1)
        units.insert(0, fraction + 1 - units.size(), '0');
    std::string out = std::signbit(value) ? "-" : "";
    out.append(units, 0, units.size() - fraction);
    if (fraction > 0)
        out.append(".").append(units, units.size() - fraction, fraction);
    return out;
}

std::string ScientificDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return SpecialText(value);
    const auto count = static_cast<std::size_t>(std::max(decimals, 0)) + 1;
    const TExactDecimal x = ExactDecimal(value);
    std::string units(count, '0');
    int exponent = 0;
    if (!x.Digits.empty()) {
        units = RoundAt(x, x.Point - static_cast<int>(count));
        exponent = x.Point - 1;
        if (units.size() > count) { // 9.9995 rounded up to 10.000
            units.pop_back();
            ++exponent;
        }
    }
    std::string out = std::signbit(value) ? "-" : "";
    out += units[0];
    if (count > 1)
        out.append(".").append(units, 1, count - 1);
    return out + ExponentText(exponent);
}

TDecimalReading ReadDecimal(std::string_view text)
{
    TDecimalReading r;
    const char* first = text.data();
    const auto [end, ec] = fast_float::from_chars(first, first + text.size(), r.Value);
    if (ec != std::errc()) {
        r.Value = 0;
        return r;
    }
    r.Length = static_cast<std::size_t>(end - first);

    // fast_float rounds beyond the range to an infinity or a zero and says
    // nothing; libstdc++ refuses the numbers that round so, not the words.
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (!IsDigit(text[i]) && text[i] != '.')
        return r; // inf, infinity, nan
    if (std::isinf(r.Value)) {
        r.Range = TDecimalRange::Overflow;
    } else if (r.Value == 0) {
        for (; i < r.Length && text[i] != 'e' && text[i] != 'E'; ++i)
            if (text[i] >= '1' && text[i] <= '9')
                r.Range = TDecimalRange::Underflow;
    }
    return r;
}

bool BeyondExtendedRange(std::string_view number)
{
    // number = 0.digits × 10^point, digits with no leading or trailing zero.
    std::string digits;
    long long point = 0;
    bool fraction = false;
    std::size_t i = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (!IsDigit(c)) {
            break;
        } else if (digits.empty() && c == '0') {
            point -= fraction ? 1 : 0;
        } else {
            digits += c;
            point += fraction ? 0 : 1;
        }
    }
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        const bool negative = i < number.size() && number[i] == '-';
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            ++i;
        long long exponent = 0;
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), 1000000000LL); // far beyond either way
        point += negative ? -exponent : exponent;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return false;

    const std::string& limit = LimitDigits();
    const auto limitPoint = static_cast<long long>(limit.size());
    if (point != limitPoint)
        return point > limitPoint;
    return digits >= limit; // neither has a trailing zero, so the text order is the numeric one
}

} // namespace affine
