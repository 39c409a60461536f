#include "core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace mh::NumberFormat {
namespace {

/// A non-negative finite double as its shortest round-trip decimal digits:
/// the first digit stands at 10^exponent. Zero is the single digit "0".
struct Decimal {
    std::string digits;
    int exponent = 0;

    char DigitAt(int power) const {
        int i = exponent - power;
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
    }
};

Decimal ShortestDecimal(double magnitude) {
    // Scientific form puts every significant digit before the exponent, so
    // the digits and the exponent can be read back without locale concerns.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
    std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
    Decimal d;
    size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    std::string_view exp = text.substr(e + 1);
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), d.exponent);
    return d;
}

/// NaN and infinities, which no pattern can write; empty for a finite value.
std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return {};
}

void AppendGrouped(std::string& out, std::string_view intDigits) {
    for (size_t i = 0; i < intDigits.size(); ++i) {
        if (i > 0 && (intDigits.size() - i) % 3 == 0) out += ',';
        out += intDigits[i];
    }
}

}  // namespace

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    decimals = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // At 2^52 and above every double is already a whole number.
    if (std::fabs(scaled) >= 4503599627370496.0) return value;
    double whole = std::floor(scaled);
    const double diff = scaled - whole;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    return whole / scale;
}

std::string FormatPattern(double value, int decimals) {
    if (std::string special = NonFiniteText(value); !special.empty()) return special;
    decimals = std::clamp(decimals, 0, 17);
    const Decimal d = ShortestDecimal(std::fabs(value));

    // The kept digits, from the highest integer position (at least 10^0)
    // down to 10^-decimals, then rounded on the first dropped digit: on
    // shortest text a dropped 5 is a tie or more, and either way goes up.
    const int top = std::max(d.exponent, 0);
    std::string kept;
    kept.reserve(static_cast<size_t>(top + decimals + 2));
    for (int p = top; p >= -decimals; --p) kept += d.DigitAt(p);
    if (d.DigitAt(-decimals - 1) >= '5') {
        size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }

    std::string out;
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    if (std::signbit(value) && !allZero) out += '-';
    const std::string_view all(kept);
    AppendGrouped(out, all.substr(0, all.size() - static_cast<size_t>(decimals)));
    if (decimals > 0) {
        out += '.';
        out += all.substr(all.size() - static_cast<size_t>(decimals));
    }
    return out;
}

std::string FormatShortest(double value) {
    if (std::string special = NonFiniteText(value); !special.empty()) return special;
    if (value == 0.0) return "0";
    const Decimal d = ShortestDecimal(std::fabs(value));
    const int x = d.exponent;
    const std::string& digits = d.digits;
    std::string out = value < 0 ? "-" : "";

    if (x >= 15 || x < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += x < 0 ? "E-" : "E+";
        out += PadInteger(std::abs(x), 2);
    } else if (x >= 0) {
        const size_t intLen = static_cast<size_t>(x) + 1;
        out += digits.substr(0, intLen);
        if (digits.size() < intLen) out.append(intLen - digits.size(), '0');
        if (digits.size() > intLen) {
            out += '.';
            out += digits.substr(intLen);
        }
    } else {
        out += "0.";
        out.append(static_cast<size_t>(-x - 1), '0');
        out += digits;
    }
    return out;
}

std::string PadInteger(long long value, int width) {
    // Through the unsigned magnitude, so the most negative value has one too.
    const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    width = std::clamp(width, 0, 64);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace mh::NumberFormat
