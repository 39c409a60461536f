/*
 * Reads money, numbers and names from the preferences store and turns missing, unreadable or
 * out-of-range values into a caller's default, so that a damaged save cannot yield arbitrary
 * amounts. Integers pass through one range check, RefuseStored; amounts pass through ReadMoney,
 * which judges mantissa and unit as a pair, and ReadCash adds a floor of 0 on top. Nothing is
 * repaired in the store: a refused value stays under its key until something writes there again.
 */
#include "core/SaveIO.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

namespace mh::SaveIO {

float ReadFloatOrInt(std::string_view key) {
    // The stored type is asked first, so a number kept as an integer is converted instead of being
    // read as a float.
    if (plat::PlayerPrefs::HoldsInt(key)) return static_cast<float>(plat::PlayerPrefs::GetInt(key));
    return plat::PlayerPrefs::GetFloat(key, 0.0f);
}

int RefuseStored(std::string_view what, int value, int def, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    plat::Log::Warning("saved " + std::string(what) + " " + std::to_string(value) +
                       " is out of its range " + std::to_string(lo) + " to " + std::to_string(hi) +
                       "; it is refused and reads as " + std::to_string(def));
    return def;
}

int ReadIntInRange(std::string_view key, int def, int lo, int hi) {
    return RefuseStored(key, plat::PlayerPrefs::GetInt(key, def), def, lo, hi);
}

namespace {

// Formats a copy, so the caller's default is returned exactly as it was given.
std::string AmountText(const BigNumber& b) {
    BigNumber shown = b;
    return shown.To3LengthString();
}

}  // namespace

BigNumber ReadMoney(std::string_view mantissaKey, std::string_view unitKey, const BigNumber& def,
                    bool intFallback) {
    // A missing key keeps the default's full precision. An unreadable one is
    // not there either: pairing the default mantissa with the stored unit (or
    // the stored mantissa with the default unit) would turn a lost amount
    // into an arbitrary one.
    if (!plat::PlayerPrefs::HasKey(mantissaKey)) return def;
    // Remembered because an integer mantissa skips the size limit further down: old whole amounts
    // may exceed 1e6.
    const bool legacyInt = intFallback && plat::PlayerPrefs::HoldsInt(mantissaKey);
    std::optional<double> m;
    if (legacyInt)
        m = plat::PlayerPrefs::GetInt(mantissaKey);
    else if (auto f = plat::PlayerPrefs::TryGetFloat(mantissaKey))
        m = *f;
    // A missing unit key takes the default's unit, while a key that is present but unreadable
    // leaves this empty and refuses the whole amount.
    std::optional<int> unit = plat::PlayerPrefs::HasKey(unitKey)
                                  ? plat::PlayerPrefs::TryGetInt(unitKey)
                                  : std::optional<int>(def.units);
    // The store has logged a value it could not read, with its key.
    if (!m || !unit) return def;
    if (*unit < 0 || *unit > kMaxMoneyUnits) {
        plat::Log::Warning("saved " + std::string(unitKey) + " " + std::to_string(*unit) +
                           " is out of its range 0 to " + std::to_string(kMaxMoneyUnits) +
                           "; the amount is refused and reads as " + AmountText(def));
        return def;
    }
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
    // 999999 passes; 1000000 and -1000000 do not.
    if (!legacyInt && !(std::fabs(*m) < kMaxStoredMantissa)) {
        plat::Log::Warning("saved " + std::string(mantissaKey) + " " + std::to_string(*m) +
                           " is beyond any stored mantissa; the amount is refused and reads as " +
                           AmountText(def));
        return def;
    }
    return BigNumber(*m, *unit);
}

BigNumber ReadCash(std::string_view mantissaKey, std::string_view unitKey, const BigNumber& def) {
    BigNumber b = ReadMoney(mantissaKey, unitKey, def);
    if (b.number < 0) {
        plat::Log::Warning("saved " + std::string(mantissaKey) + " " + std::to_string(b.number) +
                           " is below 0; it reads as 0");
        // Only the mantissa is cleared; the unit stays as read.
        b.number = 0;
    }
    return b;
}

size_t CharCount(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the top bits 10, so counting the others counts characters: "é"
    // is the two bytes C3 A9 and adds 1.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

std::string BoundedName(std::string_view name) {
    size_t chars = 0, end = 0;
    for (; end < name.size(); ++end) {
        const bool starts = (static_cast<unsigned char>(name[end]) & 0xC0) != 0x80;
        // Stops at the first byte of character 31, not after byte 30, so the continuation bytes of
        // character 30 are kept and no character is split.
        if (starts && chars++ == kMaxNameChars) break;
    }
    return std::string(name.substr(0, end));
}

std::string ReadName(std::string_view key, std::string_view def) {
    std::string name = plat::PlayerPrefs::GetString(key, def);
    // Unlike BoundedName this does not shorten: 30 characters are returned whole, 31 give the
    // default.
    if (CharCount(name) <= kMaxNameChars) return name;
    plat::Log::Warning("saved " + std::string(key) + " is " + std::to_string(CharCount(name)) +
                       " characters long, more than a name's " + std::to_string(kMaxNameChars) +
                       "; it is refused and reads as \"" + std::string(def) + "\"");
    return std::string(def);
}

void WriteMoney(std::string_view mantissaKey, std::string_view unitKey, double mantissa, int unit) {
    plat::PlayerPrefs::SetFloat(mantissaKey, static_cast<float>(mantissa));
    plat::PlayerPrefs::SetInt(unitKey, unit);
}

}  // namespace mh::SaveIO
