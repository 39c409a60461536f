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

#include <string>

namespace mh {

class BigNumber {
  public:
    double number = 0.0;  ///< mantissa; any value allowed
    int units = 0;        ///< power of one thousand; 0 = plain units
    int numberTemp = 0;   ///< scratch: whole part of `number`, written by Get3LengthNum

    BigNumber() = default;
    /// Stored as given, not normalised.
    BigNumber(double num, int unit) : number(num), units(unit) {}

    /// Normalises up (while number >= 1000), then down once (0 < number < 1 and
    /// units >= 1). Returns the resulting mantissa.
    double FixNumber();

    /// this >= other with sign rules. Both operands are compared fully
    /// normalised, so that an amount with a zero or tiny mantissa at a high unit
    /// is not mistaken for a large amount. Does not change either operand.
    bool IsBiggerThan(const BigNumber& other) const;
    /// this > other.
    bool IsBiggerAndNotEquals(const BigNumber& other) const;
    /// this > other, with mantissas rounded to 2 decimals (ties to even) when
    /// the units are equal. Orders leaderboard scores.
    bool IsBiggerAndNotEqualsRelative(const BigNumber& other) const;

    /// this += other; normalises up.
    BigNumber& Add(const BigNumber& other);
    /// this -= other, floored at 0 units 0; an amount more than five units
    /// smaller counts as nothing.
    BigNumber& Minus(const BigNumber& other);
    /// this x= factor.
    BigNumber& Times(double factor);
    /// this / other as a fill fraction; always finite.
    float Percent(const BigNumber& other) const;

    /// number x 1000^units.
    double GetDoubleValue() const;
    /// Short display text: Get3LengthNum + GetDanWei ("1.50K", "250T", "-105").
    std::string To3LengthString();
    /// The unit letters of `units` ("" for unit 0, "K" for 1, "zz" for 27).
    std::string GetDanWei() const;
    /// The mantissa part of the short text.
    std::string Get3LengthNum();

    /// Fully normalised copy: zero becomes 0 units 0; a mantissa of magnitude
    /// below 1 steps down while units > 0; a mantissa of 1000 or more steps up.
    BigNumber Normalized() const;
};

}  // namespace mh
