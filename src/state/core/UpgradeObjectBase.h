#pragma once
// What the game's state knows of a room's purchasable object: that it is one.
// The quests hold the object an upgrade quest names through this, and the
// table queries hand it over as this; the object itself (rooms/UpgradeObject)
// is the one implementation, in the world layer.

#include "platform/Object.h"

namespace mh {

class UpgradeObjectBase : public plat::Component {};

}  // namespace mh
