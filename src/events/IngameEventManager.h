#pragma once
// The seasonal in-game event. So far whether one is being played.

namespace mh {

struct IngameEventManager {
    /// An in-game event world is being played.
    static inline bool m_Playing = false;
};

}  // namespace mh
