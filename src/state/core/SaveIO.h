#pragma once
// Typed reads and writes of save values that span more than one key, on the
// preferences store.

#include <string>
#include <string_view>

#include "core/BigNumber.h"

namespace mh::SaveIO {

/// The float under `key`, or the integer an old save kept there instead;
/// 0 when the key is missing or holds neither.
float ReadFloatOrInt(std::string_view key);

/// Largest unit a stored amount may have: the last unit with letters (zz,
/// 1000^27), far beyond the dearest price in any table and anything a game
/// reaches by play. A larger one is a corrupt value, never a richer player.
inline constexpr int kMaxMoneyUnits = 27;
/// Largest mantissa a stored amount may have. Amounts are written
/// normalised (below 1000); the margin covers a float's rounding and sums
/// saved before normalising. Integer amounts of old saves may be larger.
inline constexpr double kMaxStoredMantissa = 1e6;
/// Days a stored day may count: a world played for millions of game days is
/// a corrupt value, and the cap keeps day arithmetic clear of int overflow.
inline constexpr int kMaxDay = 1000000;

/// `value` when it lies in [lo, hi]; a value outside is a corrupt stored
/// `what`, not one play reaches: it is refused, logged, and `def` returned
/// (the edge of the range would be as arbitrary, and the top edge a gift).
int RefuseStored(std::string_view what, int value, int def, int lo, int hi);
/// The integer under `key` (default `def`), refused to `def` by RefuseStored
/// when outside [lo, hi].
int ReadIntInRange(std::string_view key, int def, int lo, int hi);

/// A money value from its mantissa key (32-bit float) and unit key (int), as
/// stored: not normalised. With `intFallback` the mantissa uses ReadFloatOrInt.
/// The amount is taken whole or not at all: a missing mantissa, or one that
/// does not read as a number, or a unit that does not read as a whole number,
/// gives the whole default, unit included; so do (with a warning naming the
/// key) a unit outside [0, kMaxMoneyUnits] and a mantissa of magnitude
/// kMaxStoredMantissa or more. Amounts that may be negative (a day's wages)
/// keep their sign.
BigNumber ReadMoney(std::string_view mantissaKey, std::string_view unitKey,
                    const BigNumber& def = {}, bool intFallback = false);
/// ReadMoney for an amount that cannot be negative (cash, lifetime income):
/// a negative mantissa reads as 0, with a warning in the log.
BigNumber ReadCash(std::string_view mantissaKey, std::string_view unitKey,
                   const BigNumber& def = {});

/// Longest player name, in characters (UTF-8 code points): the name editor
/// lets no more through, and names travel in every cloud copy and league entry.
inline constexpr size_t kMaxNameChars = 30;
/// Number of UTF-8 code points of `text` (a stray byte counts as one).
size_t CharCount(std::string_view text);
/// `name` cut to its first kMaxNameChars characters.
std::string BoundedName(std::string_view name);
/// The name under `key`, or `def` when missing, not text, or longer than
/// kMaxNameChars (a corrupt value: refused with a warning naming the key).
std::string ReadName(std::string_view key, std::string_view def);

/// Writes a mantissa (rounded to a 32-bit float) and a unit.
void WriteMoney(std::string_view mantissaKey, std::string_view unitKey, double mantissa, int unit);

}  // namespace mh::SaveIO
