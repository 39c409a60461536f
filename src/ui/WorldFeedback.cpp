/*
 * Hides a returned object by deactivating it; null is ignored.
 */
#include "ui/WorldFeedback.h"

namespace mh {

void WorldFeedback::FaceMainCamera(plat::Transform*) {}

void WorldFeedback::ReturnToPool(plat::GameObject* obj) {
    if (obj) obj->SetActive(false);
}

}  // namespace mh
