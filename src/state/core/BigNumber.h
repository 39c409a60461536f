#pragma once
// BigNumber: every amount of money in the game.
//
// A mantissa (`number`) and a power of one thousand (`units`): the value is
// number x 1000^units. Normally the mantissa lies in [1, 1000), but any value
// is allowed (0, below 1, 1000 or more, negative); operations normalise.
//
// Ownership: BigNumber is a C++ value type, so a copy is a copy. The mutating
// operations (Add, Minus, Times, FixNumber) still change the object they are
// called on and return it, so chained calls read as the rest of the game
// expects. A holder that must follow another holder's amount keeps its own
// copy refreshed by its owner, or a getter; it never aliases.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/EnumUtil.h"

namespace mh {

/// The unit letters: the member with value u - 1 names unit u (1 to 27). There
/// is no ii, uu or vv.
MH_ENUM(CharacterNumberFormat, K, M, B, T, aa, bb, cc, dd, ee, ff, gg, hh, jj, kk, ll, mm, nn, oo,
        pp, qq, rr, ss, tt, ww, xx, yy, zz)

class BigNumber {
  public:
    using CharacterNumberFormat = ::mh::CharacterNumberFormat;

    double number = 0.0;  ///< mantissa; any value allowed
    int units = 0;        ///< power of one thousand; 0 = plain units
    int numberTemp = 0;   ///< scratch: whole part of `number`, written by Get3LengthNum

    BigNumber() = default;
    /// Stored as given, not normalised.
    BigNumber(double num, int unit) : number(num), units(unit) {}

    /// Normalises up (while number >= 1000), then down once (0 < number < 1 and
    /// units >= 1). A negative mantissa is left as it is. A NaN or infinite
    /// mantissa (a corrupt amount) becomes 0 units 0. Returns the resulting
    /// mantissa.
    double FixNumber();

    /// Three-way comparison by value of the fully normalised operands: -1 when
    /// this is smaller, 0 when equal, 1 when bigger. Does not change either.
    /// Nearly every pair of amounts differs by far more than rounding can
    /// move a value, and is ordered by the plain values (see Scaled) with a
    /// margin; only pairs within the margin of each other, and values out of
    /// Scaled's reach, take the out-of-line way through Normalized(), so the
    /// result is always that of the normalised copies.
    int CompareTo(const BigNumber& other) const {
        // (number - number) is NaN for an infinite mantissa (a corrupt amount,
        // which counts as 0) and 0 otherwise; an infinite `other` makes the
        // margin infinite and both tests false.
        const double a = Scaled(*this) + (number - number), b = Scaled(other);
        const double margin = std::fabs(b) * kCloseRatio;
        // Two branches, each taken in one direction: a single combined one
        // would be mispredicted on every change of direction.
        if (a > b + margin) return 1;
        if (a < b - margin) return -1;
        return CompareSlow(other);
    }

    /// this >= other with sign rules. Both operands are compared fully
    /// normalised, so that an amount with a zero or tiny mantissa at a high unit
    /// is not mistaken for a large amount. Does not change either operand.
    bool IsBiggerThan(const BigNumber& other) const { return CompareTo(other) >= 0; }
    /// this > other, by value (the same sign rules).
    bool IsBiggerAndNotEquals(const BigNumber& other) const { return CompareTo(other) > 0; }
    /// this > other, with mantissas rounded to 2 decimals (ties to even) when
    /// the units are equal. Orders leaderboard scores. As CompareTo, by the
    /// plain values where they are far enough apart to settle it.
    bool IsBiggerAndNotEqualsRelative(const BigNumber& other) const {
        const double a = Scaled(*this) + (number - number), b = Scaled(other);
        // Smaller by value is never bigger once rounded: rounding keeps the order.
        if (a < b - std::fabs(b) * kCloseRatio) return false;
        // Bigger by more than a share of 1/64 and 1/64 more: then at equal
        // units the mantissas (1 or more, or at units 0 the values
        // themselves) are over 0.01 apart and round to different numbers.
        if (a > b + (std::fabs(b) + 1) * kRoundedApart) return true;
        return RelativeSlow(other);
    }

    /// this += other, at the larger of the two units; normalises up only, so
    /// a spend (adding a negative amount) may leave a mantissa below 1 or 0.
    /// A NaN or infinite operand leaves this unchanged.
    BigNumber& Add(const BigNumber& other);
    /// this -= other by value, both operands normalised first; the result is
    /// fully normalised and floored at 0 units 0. A subtrahend more than five
    /// units smaller counts as nothing (it is below a double's precision).
    BigNumber& Minus(const BigNumber& other);
    /// this x= factor. A factor below 1 runs FixNumber (one step down at the
    /// most), any other normalises up. A product too large for a double is
    /// carried into the units instead of overflowing; a NaN or infinite
    /// factor leaves this unchanged.
    BigNumber& Times(double factor) {
        // A product already in [1, 1000) needs no normalising either way (and
        // implies both operands were finite): the common case, kept inline.
        const double product = number * factor;
        if (product >= 1.0 && product < 1000.0) {
            number = product;
            return *this;
        }
        return TimesSlow(factor);
    }
    /// this / other as a fill fraction for a progress bar, on normalised
    /// copies: the mantissa ratio (may exceed 1) when the units are equal or
    /// other's is one higher; 0 when other's is two or more higher; 1 when
    /// this has the higher unit and is positive (0 if not). A zero divisor
    /// gives 1 for a positive value, else 0. Always finite.
    float Percent(const BigNumber& other) const;

    /// number x 1000^units (units below 0 divide). May be infinite for a very
    /// large amount. Used where a table cell holds a plain number.
    double GetDoubleValue() const;
    /// Short display text: Get3LengthNum + GetDanWei ("1.50K", "250T", "-105").
    /// Shows the stored form; does not normalise.
    std::string To3LengthString();
    /// The unit letters of `units` ("" for unit 0 or below, "K" for 1, "zz"
    /// for 27); above 27, the decimal number units - 1 ("27" for unit 28).
    std::string GetDanWei() const;
    /// The mantissa part of the short text, with |number| n and w its whole
    /// part: n < 10 as "#,0.00", 10 <= n < 100 as "#,0.0", both as "#,0" when
    /// n - w < 0.05; n >= 100 as "#,0". A negative mantissa is written as its
    /// magnitude with a "-" in front. Writes the whole part of `number`
    /// (toward zero) to numberTemp.
    std::string Get3LengthNum();

    /// Fully normalised copy: zero (and a NaN or infinite mantissa) becomes
    /// 0 units 0; units below 0 are folded into the mantissa; a mantissa of
    /// magnitude below 1 steps down while units > 0; a mantissa of magnitude
    /// 1000 or more steps up. Afterwards the value is 0 units 0, or |number|
    /// lies in [1, 1000), or in (0, 1) at units 0.
    BigNumber Normalized() const;

    /// Whether Normalized() would return this unchanged: |number| in [1, 1000)
    /// at units above 0, or below 1000 at units 0. False for NaN and infinities.
    bool IsNormal() const {
        // Non-short-circuit on purpose: amounts come in every shape, so
        // branches here would be mispredicted.
        const double m = number < 0 ? -number : number;
        return (m < 1000.0) & ((units == 0) | ((units > 0) & (m >= 1)));
    }

  private:
    static constexpr double kStep = 1000.0;
    /// The highest units Scaled reaches: 1000^100 times a mantissa below
    /// 1000 stays below the largest double.
    static constexpr int kScaledUnits = 100;
    /// Two plain values closer than this share of the second one are
    /// ordered the long way. Scaled is within 2^-46 of the exact value
    /// (the powers below carry at most 100 roundings, the product one) and
    /// so is the normalised copy (at most about 100 steps, one rounding
    /// each), so values further apart than 2^-40 order as their normalised
    /// copies do.
    static constexpr double kCloseRatio = 0x1p-40;
    /// See IsBiggerAndNotEqualsRelative: well over the 0.01 of rounding to 2
    /// decimals, and over the rounding of the plain values.
    static constexpr double kRoundedApart = 1.0 / 64;
    /// 1000^units for units 0 to kScaledUnits, then NaN for every other.
    static constexpr std::array<double, kScaledUnits + 2> kScale = [] {
        std::array<double, kScaledUnits + 2> powers{};
        double power = 1.0;
        for (int u = 0; u <= kScaledUnits; ++u, power *= kStep) powers[u] = power;
        powers[kScaledUnits + 1] = std::numeric_limits<double>::quiet_NaN();
        return powers;
    }();
    /// number x 1000^units in one double, for units 0 to kScaledUnits; NaN
    /// for other units or a NaN mantissa, and infinite for an infinite one
    /// (or a product past the largest double). A zero stays zero and the
    /// sign is the mantissa's, whatever the rounding.
    static double Scaled(const BigNumber& b) {
        // Negative units wrap to large unsigned ones and get the NaN.
        return b.number *
               kScale[std::min(static_cast<unsigned>(b.units), unsigned{kScaledUnits + 1})];
    }
    /// Orders two values in normal form: then a higher unit always means a
    /// larger magnitude, so the sign and the units decide before the
    /// mantissas do. Written without branches on the operands.
    static int CompareNormal(const BigNumber& a, const BigNumber& b) {
        const int sa = (a.number > 0) - (a.number < 0), sb = (b.number > 0) - (b.number < 0);
        const int bySign = (sa > sb) - (sa < sb);
        const int byUnits = ((a.units > b.units) - (a.units < b.units)) * sa;  // 0 for two zeros
        const int byMantissa = (a.number > b.number) - (a.number < b.number);
        // Lexicographic without selects: each term outweighs all later ones.
        const int r = 4 * bySign + 2 * byUnits + byMantissa;
        return (r > 0) - (r < 0);
    }
    /// CompareTo of the normalised copies, for the pairs Scaled cannot order.
    int CompareSlow(const BigNumber& other) const;
    /// IsBiggerAndNotEqualsRelative on the normalised copies.
    bool RelativeSlow(const BigNumber& other) const;
    /// Times for a product outside [1, 1000): overflow carry and normalising.
    BigNumber& TimesSlow(double factor);
};

}  // namespace mh
