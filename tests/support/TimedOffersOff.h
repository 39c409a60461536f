#pragma once
// The timed offers in the worlds tests load: off unless a test turns them on.
// The sale would otherwise open 3 s into every world and stand in front of
// what a test plays; the offers' own tests turn them on.

#include <string>

#include "platform/PlayerPrefs.h"

namespace mh::test {

inline bool& TimedOffersInTests() {
    static bool on = false;
    return on;
}

/// Marks the offers of every bank as already shown, unless they are on.
inline void HoldTimedOffersBack() {
    if (TimedOffersInTests()) return;
    for (int w = 1; w <= 4; ++w)
        for (const char* flag : {"SaleOff", "StarterPack", "ManagerPack"})
            plat::PlayerPrefs::SetInt(flag + std::to_string(w), 1);
}

}  // namespace mh::test
