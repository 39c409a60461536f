#pragma once
// The research tree. So far the bonus query every formula asks.

#include "rooms/RoomEnums.h"

namespace mh {

struct TechnologyControl {
    /// The research bonus of `name` as a fraction (0.1 = +10 %); 0 until researched.
    static double GetValueTech(RESEARCH_NAME name) { return 0.0; }
};

}  // namespace mh
