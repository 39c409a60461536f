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

#include <bit>
#include <cmath>
#include <cstdint>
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
    /// Two values already in normal form (see IsNormal) at units up to
    /// kKeyedUnits compare by their order keys, without normalising copies.
    int CompareTo(const BigNumber& other) const {
        std::int64_t a, b;
        return OrderKey(a) & other.OrderKey(b) ? (a > b) - (a < b) : CompareSlow(other);
    }

    /// this >= other with sign rules. Both operands are compared fully
    /// normalised, so that an amount with a zero or tiny mantissa at a high unit
    /// is not mistaken for a large amount. Does not change either operand.
    bool IsBiggerThan(const BigNumber& other) const { return CompareTo(other) >= 0; }
    /// this > other, by value (the same sign rules).
    bool IsBiggerAndNotEquals(const BigNumber& other) const { return CompareTo(other) > 0; }
    /// this > other, with mantissas rounded to 2 decimals (ties to even) when
    /// the units are equal. Orders leaderboard scores.
    bool IsBiggerAndNotEqualsRelative(const BigNumber& other) const;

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
    /// The highest units whose order key fits in 63 bits.
    static constexpr int kKeyedUnits = 100;
    /// For a value in normal form at units 0 to kKeyedUnits: writes a key whose
    /// integer order is the order of the values, and returns true; false for
    /// any other value (key then meaningless). The bits of a non-negative double
    /// grow with its value, and in normal form |number| lies in [1, 1000) at
    /// units above 0 and in [0, 1000) at units 0, so adding units times the
    /// width of [1, 1000) in bits lays the units end to end; the sign then
    /// negates the key (-0 and 0 both give 0). Integer work only, no branches.
    bool OrderKey(std::int64_t& key) const {
        constexpr std::uint64_t kOne = std::bit_cast<std::uint64_t>(1.0);
        constexpr std::uint64_t kThousand = std::bit_cast<std::uint64_t>(1000.0);
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(number);
        const std::uint64_t magnitude = bits & ~(std::uint64_t{1} << 63), negative = bits >> 63;
        const auto u = static_cast<std::uint64_t>(static_cast<std::uint32_t>(units));
        const std::uint64_t k = magnitude + u * (kThousand - kOne);
        key = static_cast<std::int64_t>((k ^ (0 - negative)) + negative);
        // |number| in [low, 1000): low is 1 above units 0; NaN and infinities
        // have larger bits than 1000. Negative units wrap to large ones.
        const std::uint64_t low = kOne & (0 - static_cast<std::uint64_t>(units != 0));
        return (u <= kKeyedUnits) & (magnitude - low < kThousand - low);
    }
    /// Orders two values in normal form: then a higher unit always means a
    /// larger magnitude, so the sign and the units decide before the
    /// mantissas do. Written without branches on the operands: amounts come
    /// in every order, so a branch would be mispredicted half the time.
    static int CompareNormal(const BigNumber& a, const BigNumber& b) {
        const int sa = (a.number > 0) - (a.number < 0), sb = (b.number > 0) - (b.number < 0);
        const int bySign = (sa > sb) - (sa < sb);
        const int byUnits = ((a.units > b.units) - (a.units < b.units)) * sa;  // 0 for two zeros
        const int byMantissa = (a.number > b.number) - (a.number < b.number);
        // Lexicographic without selects: each term outweighs all later ones.
        const int r = 4 * bySign + 2 * byUnits + byMantissa;
        return (r > 0) - (r < 0);
    }
    /// CompareTo of the normalised copies.
    int CompareSlow(const BigNumber& other) const {
        BigNumber a(number, units), b(other.number, other.units);
        // One well-predicted branch for the usual stored forms; the rest
        // (several steps away, negative units, NaN) take the full way.
        if (!(a.StepToNormal() & b.StepToNormal())) {
            a = Normalized();
            b = other.Normalized();
        }
        return CompareNormal(a, b);
    }
    /// What Normalized() does for the stored forms at most two steps from
    /// normal form (a zero, a mantissa below 1 at a high unit, one of 1000 or
    /// more), by the same operations in the same order, and true; false, with
    /// this changed part-way, for any other value.
    bool StepToNormal() {
        const bool zero = number == 0;
        for (int i = 0; i < 2; ++i) {
            const bool down = ((number < 0 ? -number : number) < 1) & (units > 0) & !zero;
            number = down ? number * kStep : number;
            units -= down;
        }
        for (int i = 0; i < 2; ++i) {
            const bool up = (number < 0 ? -number : number) >= kStep;
            number = up ? number / kStep : number;
            units += up;
        }
        units = zero ? 0 : units;
        return (units >= 0) & (zero | IsNormal());
    }
    static constexpr double kStep = 1000.0;
    /// Times for a product outside [1, 1000): overflow carry and normalising.
    BigNumber& TimesSlow(double factor);
};

}  // namespace mh
