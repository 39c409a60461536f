#pragma once
// The scene-file fields of the popups' components.

#include "platform/ComponentRegistry.h"

namespace mh {

/// Registers the room, unlock and research popups and their panels.
void RegisterPopupComponents(plat::ComponentRegistry& r);

}  // namespace mh
