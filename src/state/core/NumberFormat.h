#pragma once
// Locale-independent number text.
//
// Every function here writes the same text on every machine: a point as the
// decimal separator, a comma between groups of three integer digits, and no
// dependence on the C or C++ locale.
//
// Decimal rounding works on the shortest decimal text that reads back as the
// same double (what std::to_chars writes), so a value written in a data table
// as 1.125 or 1.005 rounds as those decimals do on paper, not as their nearest
// binary neighbours happen to fall.

#include <string>

namespace mh::NumberFormat {

/// Rounds to `decimals` places (clamped to 0..15), exact binary ties to even:
/// the value is scaled by 10^decimals, rounded to the nearest integer (a tie
/// goes to the even one) and scaled back. A value too large to have a
/// fractional part at that scale, or NaN or infinite, is returned unchanged.
double RoundHalfEven(double value, int decimals);

/// "#,0" with `decimals` (clamped to 0..17) digits after the point: comma
/// thousands separators, at least one integer digit, the last kept digit
/// rounded half away from zero on the shortest decimal text. 1234.5 with 0
/// gives "1,235"; 1.125 with 2 gives "1.13"; -0.004 with 2 gives "0.00" (no
/// sign on a value that rounds to zero). NaN gives "NaN", infinities
/// "Infinity" and "-Infinity".
std::string FormatPattern(double value, int decimals);
/// FormatPattern's text appended to `out`, with no temporary strings.
void AppendPattern(std::string& out, double value, int decimals);

/// The shortest text that reads back as the same double: "2.5", "1000",
/// "0.1", "-3". Plain digits while the leading digit's power of ten lies in
/// -4 .. 14 (0.0001 .. 999999999999999); scientific outside it, with a mantissa, "E", a sign and at
/// least two exponent digits ("1E+15", "1.5E-07", "1E-05"). Both zeros give "0"; NaN and infinities
/// as FormatPattern.
std::string FormatShortest(double value);

/// `value` in decimal, left-padded with zeros to at least `width` digits; the
/// sign, when negative, comes before the zeros ("05", "-007", "123").
std::string PadInteger(long long value, int width);

}  // namespace mh::NumberFormat
