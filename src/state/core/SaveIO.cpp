#include "core/SaveIO.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"

namespace mh::SaveIO {

float ReadFloatOrInt(std::string_view key) {
    float f = plat::PlayerPrefs::GetFloat(key, 0.0f);
    // The engine's approximate equality with 0: within eight of the smallest
    // positive float.
    if (std::fabs(f) < 8 * std::numeric_limits<float>::denorm_min())
        return static_cast<float>(plat::PlayerPrefs::GetInt(key, 0));
    return f;
}

int ClampStored(std::string_view what, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    const int limited = value < lo ? lo : hi;
    plat::Log::Warning("saved " + std::string(what) + " " + std::to_string(value) +
                       " is out of its range " + std::to_string(lo) + " to " + std::to_string(hi) +
                       "; it reads as " + std::to_string(limited));
    return limited;
}

int ReadIntInRange(std::string_view key, int def, int lo, int hi) {
    return ClampStored(key, plat::PlayerPrefs::GetInt(key, def), lo, hi);
}

BigNumber ReadMoney(std::string_view mantissaKey, std::string_view unitKey, const BigNumber& def,
                    bool intFallback) {
    // A missing key keeps the default's full precision. An unreadable one is
    // not there either: pairing the default mantissa with the stored unit would
    // turn a lost amount into an arbitrary one.
    if (!plat::PlayerPrefs::HasKey(mantissaKey)) return def;
    double m = intFallback
                   ? ReadFloatOrInt(mantissaKey)
                   : plat::PlayerPrefs::GetFloat(mantissaKey, static_cast<float>(def.number));
    const int unit =
        ClampStored(unitKey, plat::PlayerPrefs::GetInt(unitKey, def.units), 0, kMaxMoneyUnits);
    return BigNumber(m, unit);
}

BigNumber ReadCash(std::string_view mantissaKey, std::string_view unitKey, const BigNumber& def) {
    BigNumber b = ReadMoney(mantissaKey, unitKey, def);
    if (b.number < 0) {
        plat::Log::Warning("saved " + std::string(mantissaKey) + " " + std::to_string(b.number) +
                           " is below 0; it reads as 0");
        b.number = 0;
    }
    return b;
}

void WriteMoney(std::string_view mantissaKey, std::string_view unitKey, double mantissa, int unit) {
    plat::PlayerPrefs::SetFloat(mantissaKey, static_cast<float>(mantissa));
    plat::PlayerPrefs::SetInt(unitKey, unit);
}

}  // namespace mh::SaveIO
