#pragma once
// Number text read with the en-US rules on every machine.
//
// The data tables are written with a point as the decimal separator and
// commas between digit groups; the machine's locale never changes how they
// read (no strtod, no streams). The accepted form is the permissive one:
//
//   [space] [$] [sign or "("] [$] digits[,digits...][.digits] [e|E [sign] digits]
//   [$] [sign or ")"] [space]
//
// at least one digit; commas may stand anywhere among the whole-number digits
// after the first one ("1,000", "1,2,3"); a number in parentheses is negative.
// Infinity, NaN and values beyond the double range are refused.

#include <optional>
#include <string_view>

namespace plat {

struct NumberParse {
    /// The value of `text`, or nothing when it is not a number of that form.
    static std::optional<double> Double(std::string_view text);
    /// As Double, narrowed to float; nothing beyond the float range.
    static std::optional<float> Float(std::string_view text);
    /// As Double, when the value is a whole number within the int range
    /// ("12", "1,000", "3.0", "2e3"); nothing for "1.5".
    static std::optional<int> Int(std::string_view text);
};

}  // namespace plat
