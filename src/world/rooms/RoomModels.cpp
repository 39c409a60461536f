#include "rooms/RoomModels.h"

#include "platform/Pool.h"

namespace mh {

void DespawnAfter::OnEnable() {
    StartCoroutine(Run());
}

plat::Routine DespawnAfter::Run() {
    co_await plat::WaitForSeconds(m_seconds);
    plat::ObjectPool::Despawn(gameObject());
}

}  // namespace mh
