#pragma once
// Shared waits for routines. In C++ a wait is a small value, so there is
// nothing to cache: Get returns a fresh wait of that length.

#include "platform/Routine.h"

namespace mh {

struct Yielders {
    /// Waits `seconds` of scaled game time.
    static plat::WaitForSeconds Get(float seconds) { return plat::WaitForSeconds(seconds); }
    static plat::EndOfFrame EndOfFrame() { return {}; }
    static plat::PhysicsStep FixedUpdate() { return {}; }
};

}  // namespace mh
