#include "core/SaveIO.h"

#include <cmath>
#include <limits>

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

BigNumber ReadMoney(std::string_view mantissaKey, std::string_view unitKey, const BigNumber& def,
                    bool intFallback) {
    double m = def.number;  // a missing key keeps the default's full precision
    if (plat::PlayerPrefs::HasKey(mantissaKey))
        m = intFallback ? ReadFloatOrInt(mantissaKey)
                        : plat::PlayerPrefs::GetFloat(mantissaKey, static_cast<float>(def.number));
    return BigNumber(m, plat::PlayerPrefs::GetInt(unitKey, def.units));
}

void WriteMoney(std::string_view mantissaKey, std::string_view unitKey, double mantissa, int unit) {
    plat::PlayerPrefs::SetFloat(mantissaKey, static_cast<float>(mantissa));
    plat::PlayerPrefs::SetInt(unitKey, unit);
}

}  // namespace mh::SaveIO
