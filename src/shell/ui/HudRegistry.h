#pragma once
// Scene-file types of the HUD widgets, the coin and fill bar, sound, and the
// platform's audio source and world-space display components.

#include "platform/ComponentRegistry.h"

namespace mh {

void RegisterHudComponents(plat::ComponentRegistry& r);

}  // namespace mh
