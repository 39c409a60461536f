#pragma once
// The event worlds' scene components and the fields their scene files set.

#include "platform/ComponentRegistry.h"

namespace mh {

void RegisterEventSceneComponents(plat::ComponentRegistry& r);

}  // namespace mh
