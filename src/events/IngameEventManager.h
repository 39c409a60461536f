#pragma once
// The seasonal in-game event. So far whether one is being played and the
// gift machine last tapped.

#include "platform/Object.h"

namespace mh {

class IEMachine;

struct IngameEventManager {
    /// An in-game event world is being played.
    static inline bool m_Playing = false;
    /// The gift machine the player tapped last (null before any, or once gone).
    static inline plat::Ref<IEMachine> m_IEMachine;
};

}  // namespace mh
