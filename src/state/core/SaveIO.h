#pragma once
// Typed reads and writes of save values that span more than one key, on the
// preferences store.

#include <string_view>

#include "core/BigNumber.h"

namespace mh::SaveIO {

/// The float under `key`; when it reads as zero (missing, or an old save that
/// kept the value as an integer), the integer under the same key (default 0).
float ReadFloatOrInt(std::string_view key);

/// A money value from its mantissa key (32-bit float) and unit key (int), as
/// stored: not normalised. With `intFallback` the mantissa uses ReadFloatOrInt.
BigNumber ReadMoney(std::string_view mantissaKey, std::string_view unitKey,
                    const BigNumber& def = {}, bool intFallback = false);

/// Writes a mantissa (rounded to a 32-bit float) and a unit.
void WriteMoney(std::string_view mantissaKey, std::string_view unitKey, double mantissa, int unit);

}  // namespace mh::SaveIO
