#pragma once
// Shared steps of the pooled world-space feedback (the coin, the fill bar).

#include "platform/Object.h"

namespace mh {

struct WorldFeedback {
    /// Turns `t` to the main camera's rotation, so a label faces the player.
    /// Without a camera the rotation is left as it is.
    static void FaceMainCamera(plat::Transform* t);
    /// Returns a pooled object to its pool (an object the pool did not make is destroyed).
    static void ReturnToPool(plat::GameObject* obj);
};

}  // namespace mh
