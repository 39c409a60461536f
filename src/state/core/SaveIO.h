#pragma once
// Typed reads and writes of save values that span more than one key, on the
// preferences store.

#include <string_view>

#include "core/BigNumber.h"

namespace mh::SaveIO {

/// The float under `key`; when it reads as zero (missing, or an old save that
/// kept the value as an integer), the integer under the same key (default 0).
float ReadFloatOrInt(std::string_view key);

/// Largest unit a stored amount may have: 1000^1000 is far beyond anything a
/// game reaches, and keeps unit arithmetic clear of int overflow.
inline constexpr int kMaxMoneyUnits = 1000;
/// Days a stored day may count: a world played for millions of game days is
/// a corrupt value, and the cap keeps day arithmetic clear of int overflow.
inline constexpr int kMaxDay = 1000000;

/// `value` limited to [lo, hi]; a value outside is logged as a corrupt
/// stored `what` and replaced by the nearer limit.
int ClampStored(std::string_view what, int value, int lo, int hi);
/// The integer under `key` (default `def`), limited to [lo, hi] by ClampStored.
int ReadIntInRange(std::string_view key, int def, int lo, int hi);

/// A money value from its mantissa key (32-bit float) and unit key (int), as
/// stored: not normalised. With `intFallback` the mantissa uses ReadFloatOrInt.
/// A missing or unreadable mantissa (a NaN or a value past a float's range is
/// never kept by the store) gives the whole default, unit included; a unit
/// outside [0, kMaxMoneyUnits] reads as the nearer limit, with a warning in
/// the log. Amounts that may be negative (a day's wages) keep their sign.
BigNumber ReadMoney(std::string_view mantissaKey, std::string_view unitKey,
                    const BigNumber& def = {}, bool intFallback = false);
/// ReadMoney for an amount that cannot be negative (cash, lifetime income):
/// a negative mantissa reads as 0, with a warning in the log.
BigNumber ReadCash(std::string_view mantissaKey, std::string_view unitKey,
                   const BigNumber& def = {});

/// Writes a mantissa (rounded to a 32-bit float) and a unit.
void WriteMoney(std::string_view mantissaKey, std::string_view unitKey, double mantissa, int unit);

}  // namespace mh::SaveIO
