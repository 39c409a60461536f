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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    /// Both operands are brought to normal form in registers, a step or two
    /// without branches, and compared by order keys; only values out of that
    /// reach (see OrderKeys) take the out-of-line way through Normalized().
    int CompareTo(const BigNumber& other) const {
        std::int64_t a, b;
        if (OrderKeys(*this, other, a, b)) [[likely]]
            return (a > b) - (a < b);
        return CompareSlow(other);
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
    static constexpr double kStep = 1000.0;

    /// Order keys of `a` and `b` as Normalized() would leave them, the two
    /// operands worked as the lanes of one vector, without branches (amounts
    /// come in every shape, so any branch on them would be mispredicted).
    /// In normal form |number| lies in [1, 1000) at units above 0 and in
    /// [0, 1000) at units 0, and the bits of a non-negative double grow with
    /// its value, so the magnitude's bits plus the units times the width of
    /// [1, 1000) in bits lay the units end to end; the sign then negates the
    /// key, and integer order is the order of the values.
    /// The stored forms reached are those at most two steps down or one step
    /// up from normal form (a zero at any unit, a mantissa below 1 at a high
    /// unit, one of 1000 or more), by the same products and quotient in the
    /// same order as Normalized(), so the keys are those of the normalised
    /// copies bit for bit. False when either is out of that reach (negative
    /// units, further steps, past kKeyedUnits, NaN, infinite), and on targets
    /// without SSE2; the keys are then meaningless.
    static bool OrderKeys(const BigNumber& a, const BigNumber& b, std::int64_t& keyA,
                          std::int64_t& keyB) {
#if defined(__SSE2__)
        // The width is 0x9F4 << 44, and the units times 0x9F4 fit in 32 bits
        // within reach: one 32-bit multiply and a shift.
        static_assert(std::bit_cast<std::int64_t>(kStep) - std::bit_cast<std::int64_t>(1.0) ==
                      std::int64_t{0x9F4} << 44);
        const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd(1.0), step = _mm_set1_pd(kStep);
        const __m128d sign = _mm_set1_pd(-0.0);
        const auto pick = [](__m128d when, __m128d x, __m128d y) {
            return _mm_or_pd(_mm_and_pd(when, x), _mm_andnot_pd(when, y));
        };
        const __m128d m = _mm_set_pd(b.number, a.number);
        const __m128d units = _mm_cvtepi32_pd(_mm_set_epi32(0, 0, b.units, a.units));
        const __m128d once = _mm_mul_pd(m, step), twice = _mm_mul_pd(once, step);
        const __m128d above = _mm_div_pd(m, step);
        const __m128d magnitude = _mm_andnot_pd(sign, m);
        const __m128d isZero = _mm_cmpeq_pd(magnitude, zero);
        // A mantissa below 1 at a unit above 0 steps down, a second time if
        // still below 1 with a unit left; it never started at 1000 or more,
        // so no step up follows. NaN "steps up" and is refused with it.
        const __m128d down = _mm_andnot_pd(
            isZero, _mm_and_pd(_mm_cmplt_pd(magnitude, one), _mm_cmplt_pd(zero, units)));
        const __m128d again = _mm_and_pd(
            down,
            _mm_and_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, once), one), _mm_cmplt_pd(one, units)));
        const __m128d up = _mm_cmpnlt_pd(magnitude, step);
        const __m128d mantissa = pick(down, pick(again, twice, once), pick(up, above, m));
        const __m128d outMagnitude = _mm_andnot_pd(sign, mantissa);
        const __m128d outUnits =
            _mm_sub_pd(_mm_add_pd(units, _mm_and_pd(up, one)),
                       _mm_add_pd(_mm_and_pd(down, one), _mm_and_pd(again, one)));
        const __m128d inRange =
            _mm_and_pd(_mm_cmplt_pd(outMagnitude, step),
                       _mm_or_pd(_mm_cmple_pd(one, outMagnitude), _mm_cmpeq_pd(outUnits, zero)));
        const __m128d unitsInReach = _mm_and_pd(_mm_cmple_pd(zero, outUnits),
                                                _mm_cmple_pd(outUnits, _mm_set1_pd(kKeyedUnits)));
        const __m128d reached = _mm_or_pd(isZero, _mm_and_pd(inRange, unitsInReach));
        // A zero is 0 units 0 at any unit. The units are whole numbers, so
        // the conversion is exact within reach.
        const __m128i wholeUnits = _mm_unpacklo_epi32(
            _mm_cvttpd_epi32(_mm_andnot_pd(isZero, outUnits)), _mm_setzero_si128());
        const __m128i k =
            _mm_add_epi64(_mm_castpd_si128(outMagnitude),
                          _mm_slli_epi64(_mm_mul_epu32(wholeUnits, _mm_set1_epi32(0x9F4)), 44));
        const __m128i negative = _mm_castpd_si128(_mm_cmplt_pd(m, zero));
        const __m128i key = _mm_sub_epi64(_mm_xor_si128(k, negative), negative);
        keyA = _mm_cvtsi128_si64(key);
        keyB = _mm_cvtsi128_si64(_mm_unpackhi_epi64(key, key));
        return _mm_movemask_pd(reached) == 3;
#else
        (void)a, (void)b, (void)keyA, (void)keyB;
        return false;
#endif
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
    /// CompareTo of the normalised copies, for the values OrderKeys refuses.
    int CompareSlow(const BigNumber& other) const;
    /// Times for a product outside [1, 1000): overflow carry and normalising.
    BigNumber& TimesSlow(double factor);
};

}  // namespace mh
