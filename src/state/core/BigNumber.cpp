#include "core/BigNumber.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <iterator>

#include "core/NumberFormat.h"

namespace mh {
namespace {

constexpr double kStep = 1000.0;
/// Units with letters; above this GetDanWei writes the number.
constexpr int kLetteredUnits = 27;
/// A subtrahend this many units smaller or more is below a double's precision.
constexpr int kMinusReach = 5;

/// 1000^steps for steps >= 0: exact up to 7 steps, infinite far beyond any
/// real amount. Nearly every call is a small step, so those come from a table.
double StepScale(long long steps) {
    static constexpr double kSmall[] = {1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21};
    if (steps < static_cast<long long>(std::size(kSmall))) return kSmall[steps];
    return std::pow(kStep, static_cast<double>(steps));
}

/// Steps up while number >= 1000. A corrupt (NaN or infinite) mantissa would
/// never leave the loop, so it becomes 0 units 0 first.
void NormaliseUp(BigNumber& b) {
    if (!std::isfinite(b.number)) {
        b.number = 0.0;
        b.units = 0;
        return;
    }
    // The unit stops at INT_MAX (only a corrupt amount gets there): a step
    // past it would overflow the int.
    while (b.number >= kStep && b.units < INT_MAX) {
        b.number /= kStep;
        ++b.units;
    }
}

}  // namespace

double BigNumber::FixNumber() {
    NormaliseUp(*this);
    if (number > 0 && number < 1 && units >= 1) {
        number *= kStep;
        --units;
    }
    return number;
}

BigNumber BigNumber::Normalized() const {
    BigNumber r(number, units);
    if (!std::isfinite(r.number)) return {};
    // Units below zero only come from corrupt input; the loop ends at the
    // latest when the mantissa underflows to zero.
    while (r.units < 0 && r.number != 0) {
        r.number /= kStep;
        ++r.units;
    }
    if (r.number == 0) return {};
    while (std::fabs(r.number) < 1 && r.units > 0) {
        r.number *= kStep;
        --r.units;
    }
    while (std::fabs(r.number) >= kStep && r.units < INT_MAX) {
        r.number /= kStep;
        ++r.units;
    }
    return r;
}

int BigNumber::CompareSlow(const BigNumber& other) const {
    return CompareNormal(Normalized(), other.Normalized());
}

bool BigNumber::RelativeSlow(const BigNumber& other) const {
    const bool normal = IsNormal() && other.IsNormal();
    const BigNumber a = normal ? *this : Normalized(), b = normal ? other : other.Normalized();
    if (a.units != b.units) return CompareNormal(a, b) > 0;
    return NumberFormat::RoundHalfEven(a.number, 2) > NumberFormat::RoundHalfEven(b.number, 2);
}

BigNumber& BigNumber::Add(const BigNumber& other) {
    // A corrupt operand says nothing about the amount: keep it rather than
    // letting NormaliseUp turn the sum into 0.
    if (!std::isfinite(other.number)) return *this;
    const long long d = std::llabs(static_cast<long long>(units) - other.units);
    if (units > other.units) {
        number += other.number / StepScale(d);
    } else {
        number = other.number + number / StepScale(d);
        units = other.units;
    }
    NormaliseUp(*this);
    return *this;
}

BigNumber& BigNumber::Minus(const BigNumber& other) {
    const BigNumber a = Normalized(), b = other.Normalized();
    if (static_cast<long long>(a.units) - b.units > kMinusReach) {
        number = a.number;
        units = a.units;
    } else {
        const int top = std::max(a.units, b.units);
        number = a.number / StepScale(top - a.units) - b.number / StepScale(top - b.units);
        units = top;
    }
    // `!(number > 0)` also catches a NaN from corrupt operands.
    if (!(number > 0)) {
        number = 0.0;
        units = 0;
        return *this;
    }
    const BigNumber r = Normalized();
    number = r.number;
    units = r.units;
    return *this;
}

BigNumber& BigNumber::TimesSlow(double factor) {
    if (!std::isfinite(factor)) return *this;
    double product = number * factor;
    if (!std::isfinite(product) && std::isfinite(number)) {
        // Both finite but the product overflows: bring each below 1000 first and
        // carry the steps into the units.
        double m = number, f = factor;
        int steps = 0;
        for (double* x : {&m, &f}) {
            while (std::fabs(*x) >= kStep) {
                *x /= kStep;
                ++steps;
            }
        }
        product = m * f;
        units =
            static_cast<int>(std::min<long long>(static_cast<long long>(units) + steps, INT_MAX));
    }
    number = product;
    if (factor < 1)
        FixNumber();
    else
        NormaliseUp(*this);
    return *this;
}

float BigNumber::Percent(const BigNumber& other) const {
    const BigNumber a = Normalized(), b = other.Normalized();
    const long long d = static_cast<long long>(b.units) - a.units;
    // A zero divisor is 0 units 0, so it falls here as well as a smaller one.
    if (b.number == 0 || d < 0) return a.number > 0 ? 1.0f : 0.0f;
    if (d >= 2) return 0.0f;
    // A divisor below 1 at units 0 can make the ratio overflow a float.
    const double ratio = a.number / (d == 0 ? b.number : b.number * kStep);
    return static_cast<float>(
        std::clamp(ratio, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

double BigNumber::GetDoubleValue() const {
    double v = number;
    // Stops once the value is infinite or zero, so corrupt units cannot spin.
    for (int i = 0; i < units && std::isfinite(v) && v != 0; ++i) v *= kStep;
    for (int i = units; i < 0 && v != 0; ++i) v /= kStep;
    return v;
}

namespace {

/// Appends the unit letters of `units` (see GetDanWei).
void AppendUnit(std::string& out, int units) {
    if (units < 1) return;
    if (units > kLetteredUnits) {
        out += std::to_string(units - 1);
        return;
    }
    // The letters once, from the enumeration's own names.
    static const auto letters = [] {
        std::array<std::string_view, kLetteredUnits> names;
        for (int u = 0; u < kLetteredUnits; ++u)
            names[u] = EnumUtil::ToString(static_cast<CharacterNumberFormat>(u));
        return names;
    }();
    out += letters[units - 1];
}

/// Appends the mantissa text (see Get3LengthNum) and writes b.numberTemp.
void AppendMantissa(std::string& out, BigNumber& b) {
    const double whole = std::trunc(b.number);
    b.numberTemp = std::isnan(whole)
                       ? 0
                       : static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN),
                                                     static_cast<double>(INT_MAX)));
    const double n = std::fabs(b.number);
    const double fraction = n - std::trunc(n);
    int decimals = 0;
    if (n < 10)
        decimals = fraction < 0.05 ? 0 : 2;
    else if (n < 100)
        decimals = fraction < 0.05 ? 0 : 1;
    const size_t start = out.size();
    if (b.number < 0) out += '-';
    const size_t digits = out.size();
    NumberFormat::AppendPattern(out, n, decimals);
    // No sign before a bare "0".
    if (digits != start && out.size() == digits + 1 && out[digits] == '0') out.erase(start, 1);
}

}  // namespace

std::string BigNumber::GetDanWei() const {
    std::string text;
    AppendUnit(text, units);
    return text;
}

std::string BigNumber::Get3LengthNum() {
    std::string text;
    AppendMantissa(text, *this);
    return text;
}

std::string BigNumber::To3LengthString() {
    std::string text;
    AppendMantissa(text, *this);
    AppendUnit(text, units);
    return text;
}

}  // namespace mh
