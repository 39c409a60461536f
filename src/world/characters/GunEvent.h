#pragma once
// The receiver of a gun-carrying model's animation events: the shot frames
// play the muzzle effects (Shoot the first, MoveShoot the second, which a
// model may lack) and the talk frame puts a pooled speech bubble
// ("DialogAnim") over the character, turned to the camera.

#include "platform/Object.h"

namespace plat {
class ParticleSystem;
}

namespace mh {

class GunEvent : public plat::Component {
  public:
    static constexpr float kTalkHeight = 3;
    plat::ParticleSystem* m_effect = nullptr;
    plat::ParticleSystem* m_effect2 = nullptr;  ///< may be absent

    void Shoot();
    void MoveShoot();
    /// The bubble, or null without the template.
    plat::GameObject* ShowTalk();
};

}  // namespace mh
