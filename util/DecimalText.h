// Doubles to decimal text and back, character for character and bit for bit
// what libstdc++'s std::to_chars and std::from_chars give, on every platform
// alike. Some C++ libraries (Emscripten's) have neither for floating types,
// and the C library's printf and strtod follow the locale Qt sets; one
// implementation of our own gives every build the same texts and the same
// lesson files. Always '.', never the user's separator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace affine {

// std::to_chars(first, last, value): the fewest significant digits that read
// back to the same double (the nearest such when two do), written plain or
// with an exponent, whichever is shorter, plain on a tie; a plain whole
// number is the double's exact value. 0.1, 123456, 1e+22, 5e-324, -0, inf.
std::string ShortestDecimal(double value);

// std::to_chars(..., std::chars_format::fixed, decimals): the double's exact
// binary value rounded to that many decimals, an exact half to even (0.0625
// gives 0.062); a negative value keeps its sign even when it rounds to zero.
std::string FixedDecimal(double value, int decimals);

// std::to_chars(..., std::chars_format::scientific, decimals): one digit,
// the decimals, and an exponent of at least two digits with its sign, rounded
// as FixedDecimal rounds: 1.235e+08, -1.798e+308, 4.941e-324, 0.000e+00.
std::string ScientificDecimal(double value, int decimals);

enum class TDecimalRange {
    Inside,
    Overflow, // beyond the largest double: Value is an infinity
    Underflow, // digits not all zero rounded to zero: Value is a zero
};

// std::from_chars(first, last, value) for a double, which libstdc++ fails
// with result_out_of_range where Range is not Inside: an optional '-' (no
// '+', no spaces), digits with an optional '.', an optional exponent; or
// inf, infinity, nan, nan(chars) in any case. The nearest double, an exact
// half to even, however many digits.
struct TDecimalReading {
    double Value = 0;
    std::size_t Length = 0; // the characters read; 0 when the text does not begin with a number
    TDecimalRange Range = TDecimalRange::Inside;
};
TDecimalReading ReadDecimal(std::string_view text);

// Whether a number that ReadDecimal reads whole, not an infinity nor a NaN,
// is too large in magnitude for the x87 80-bit extended type, that is,
// whether it would round to infinity there: from 2^16384 - 2^16319 on
// (1.18973149535723176502e4932). Decided on the decimal digits exactly.
bool BeyondExtendedRange(std::string_view number);

} // namespace affine
