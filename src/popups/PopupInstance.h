#pragma once
// The scene's instance of a popup component: the one that published itself,
// else the first in the scene (inactive ones included), remembered until it
// is destroyed.

#include "platform/Engine.h"

namespace mh {

template <typename T>
T* FindSceneInstance(plat::Ref<T>& slot) {
    if (T* t = slot.get()) return t;
    slot = plat::Engine::Get().FindObjectOfType<T>(true);
    return slot.get();
}

}  // namespace mh
