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
    char buf[24] = {};  // at most 17 significant digits
    int count = 0;
    int exponent = 0;

    std::string_view digits() const { return {buf, static_cast<size_t>(count)}; }
    char DigitAt(int power) const {
        int i = exponent - power;
        return i >= 0 && i < count ? buf[i] : '0';
    }
};

Decimal ShortestDecimal(double magnitude) {
    // Scientific form puts every significant digit before the exponent, so
    // the digits and the exponent can be read back without locale concerns.
    char text[64];
    const auto res =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
    Decimal d;
    const char* p = text;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.' && d.count < static_cast<int>(sizeof d.buf)) d.buf[d.count++] = *p;
    if (p < res.ptr) {
        ++p;
        if (p < res.ptr && *p == '+') ++p;
        std::from_chars(p, res.ptr, d.exponent);
    }
    return d;
}

/// NaN and infinities, which no pattern can write; empty for a finite value.
std::string NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return {};
}

void AppendGrouped(std::string& out, std::string_view intDigits) {
    if (intDigits.size() <= 3) {
        out += intDigits;
        return;
    }
    for (size_t i = 0; i < intDigits.size(); ++i) {
        if (i > 0 && (intDigits.size() - i) % 3 == 0) out += ',';
        out += intDigits[i];
    }
}

/// The common case of AppendPattern without the shortest digits: a magnitude
/// below a million with at most two decimals, not near a rounding tie. There
/// the shortest text (within half a unit in the last place of the value) and
/// the scaled value (within two units of its own) round to the same whole
/// number, as no tie lies between them. False when the slow path must decide.
bool AppendPatternFast(std::string& out, double value, int decimals) {
    const double magnitude = std::fabs(value);
    if (decimals > 2 || !(magnitude < 1e6)) return false;
    static constexpr double kScale[] = {1, 10, 100};
    const double scaled = magnitude * kScale[decimals];
    const double whole = std::floor(scaled);
    if (std::fabs(scaled - whole - 0.5) < 1e-6) return false;
    const auto kept = static_cast<std::uint64_t>(scaled - whole > 0.5 ? whole + 1 : whole);
    const auto unit = static_cast<std::uint64_t>(kScale[decimals]);
    if (std::signbit(value) && kept != 0) out += '-';
    char digits[24];
    const char* intEnd = std::to_chars(digits, digits + sizeof digits, kept / unit).ptr;
    AppendGrouped(out, std::string_view(digits, static_cast<size_t>(intEnd - digits)));
    if (decimals > 0) {
        out += '.';
        const auto fraction = kept % unit;
        if (decimals == 2) out += static_cast<char>('0' + fraction / 10);
        out += static_cast<char>('0' + fraction % 10);
    }
    return true;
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
    std::string out;
    AppendPattern(out, value, decimals);
    return out;
}

void AppendPattern(std::string& out, double value, int decimals) {
    if (!std::isfinite(value)) {
        out += NonFiniteText(value);
        return;
    }
    decimals = std::clamp(decimals, 0, 17);
    if (AppendPatternFast(out, value, decimals)) return;
    const Decimal d = ShortestDecimal(std::fabs(value));

    // The kept digits from the highest integer position (at least 10^0) down
    // to 10^-decimals, rounded on the first dropped digit: on shortest text a
    // dropped 5 is a tie or more, and either way goes up. One slot in front
    // takes a carry out of the top digit.
    const int top = std::max(d.exponent, 0);
    char kept[340];
    char* first = kept + 1;
    int len = 0;
    for (int pw = top; pw >= -decimals; --pw) first[len++] = d.DigitAt(pw);
    if (d.DigitAt(-decimals - 1) >= '5') {
        int i = len;
        while (i > 0 && first[i - 1] == '9') first[--i] = '0';
        if (i == 0) {
            *--first = '1';
            ++len;
        } else {
            ++first[i - 1];
        }
    }

    bool allZero = true;
    for (int i = 0; i < len && allZero; ++i) allZero = first[i] == '0';
    if (std::signbit(value) && !allZero) out += '-';
    AppendGrouped(out, std::string_view(first, static_cast<size_t>(len - decimals)));
    if (decimals > 0) {
        out += '.';
        out.append(first + (len - decimals), static_cast<size_t>(decimals));
    }
}

std::string FormatShortest(double value) {
    if (std::string special = NonFiniteText(value); !special.empty()) return special;
    if (value == 0.0) return "0";
    const Decimal d = ShortestDecimal(std::fabs(value));
    const int x = d.exponent;
    const std::string_view digits = d.digits();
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
