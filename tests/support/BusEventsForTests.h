#pragma once
// Events that are not the game's, for tests of the bus itself: nested
// triggers, listeners added mid-trigger and the like need names no game code
// listens to. Game code takes its events from GameEvents alone; this is the
// one other maker BusEvent admits, and it lives with the tests.
//
//   constexpr BusEvent kOuter = BusEventsForTests::Make("Outer");

#include <string_view>

#include "core/GameEvents.h"

namespace mh {

struct BusEventsForTests {
    /// An event named `name`; the name must be a literal (evaluated at compile time).
    static consteval BusEvent Make(std::string_view name) { return BusEvent(name); }
};

}  // namespace mh
