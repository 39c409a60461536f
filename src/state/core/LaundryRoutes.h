#pragma once
// Which delivery route the laundry's truck drives in a world. The laundry
// works only where its truck can deliver: without a route the night shift
// would wait for the dirty money for ever, so the data check refuses a
// laundry table in such a world, and the truck reports it.

#include "core/GlobalConfig.h"

namespace mh {

/// The truck's routes: World3 also serves the event worlds.
enum class TruckRoute { None, World2, World3, World4 };

/// The route of world `world` (1 to 4, or an event world id from
/// GlobalConfig::IE_SCENE_ID on); `eventPlaying` is
/// IngameEventManager::m_Playing, which picks the event route in any world.
constexpr TruckRoute TruckRouteOf(int world, bool eventPlaying = false) {
    if (eventPlaying || world >= GlobalConfig::IE_SCENE_ID) return TruckRoute::World3;
    switch (world) {
        case 2:
            return TruckRoute::World2;
        case 3:
            return TruckRoute::World3;
        case 4:
            return TruckRoute::World4;
        default:
            return TruckRoute::None;
    }
}

}  // namespace mh
