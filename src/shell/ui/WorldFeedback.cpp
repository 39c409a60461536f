/*
 * Hands pooled feedback objects back to the platform's object pool.
 */
#include "ui/WorldFeedback.h"

#include "platform/Pool.h"

namespace mh {

void WorldFeedback::FaceMainCamera(plat::Transform*) {}

void WorldFeedback::ReturnToPool(plat::GameObject* obj) {
    plat::ObjectPool::Despawn(obj);
}

}  // namespace mh
