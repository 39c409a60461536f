/*
 * Plays whichever muzzle effects the model has and spawns the speech bubble kTalkHeight above it;
 * AIThief also calls Shoot and ShowTalk directly from its own code.
 */
#include "characters/GunEvent.h"

#include "platform/Particles.h"
#include "platform/Pool.h"

namespace mh {

void GunEvent::Shoot() {
    if (m_effect) m_effect->Play();
}

void GunEvent::MoveShoot() {
    if (m_effect2) m_effect2->Play();
}

plat::GameObject* GunEvent::ShowTalk() {
    return plat::ObjectPool::Spawn("DialogAnim",
                                   transform()->position() + plat::Vec3{0, kTalkHeight, 0},
                                   plat::Quat::Euler(45, -55, 0));
}

}  // namespace mh
