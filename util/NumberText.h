// Numbers to text and back, independent of the C library's locale (Qt calls
// setlocale, after which printf and strtod would follow the user's settings).
// The decimal separator is the user's, handed in once at start-up.
#pragma once

#include <string>

namespace affine {

// The user's decimal separator, one character in UTF-8; "." until set.
void SetDecimalSeparator(const std::string& separator);

// The general form with 15 significant digits used in the expression terms:
// fixed notation when the decimal exponent E of 0.d1d2...×10^E lies in
// -3..15, otherwise d.dddE-n (no plus sign, no leading zeros): 2, 0.5, -45,
// 0.0001, 5E-5, 1E16, 0.333333333333333.
std::string FloatText(double value);

// "%6.3f": three decimals, right-aligned in at least six characters. A value
// that rounds to zero is written " 0.000", never "-0.000".
std::string FixedText(double value);

// The short form of a finite value whose fixed text is too long to show:
// four significant digits, d.dddEn, the exponent with no plus sign and no
// leading zeros, so that nobody reads it as a plain number: 1.000E20,
// -1.798E308, 1.235E-5.
std::string ScientificText(double value);

// Reads a decimal number as typed into the parameter dialog: spaces, an
// optional sign, digits with at most one separator (a lone separator is 0), an
// optional exponent, spaces. Full-width digits, signs, E and separator and
// ideographic spaces, as an input method types them, read like their ASCII
// forms. Throws EOverflow beyond the double range but within the 80-bit
// extended range, EConvertError for anything else that is not such a number.
double ReadNumber(const std::string& text);

} // namespace affine
