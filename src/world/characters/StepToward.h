#pragma once
// One frame of a straight walk or drive at a fixed speed, for the characters
// that move without the navigation mesh (forklifts, guards).

#include "platform/Engine.h"
#include "platform/Object.h"

namespace mh {

/// Moves `t` towards `target` by `speed` x the frame time, never past it;
/// true once it stands within `arrive` of the target.
inline bool StepToward(plat::Transform* t, const plat::Vec3& target, float speed,
                       float arrive = 0.05f) {
    const plat::Vec3 here = t->position();
    const plat::Vec3 d = target - here;
    const float left = d.Length();
    if (left <= arrive) return true;
    const float step = speed * plat::Engine::Get().deltaTime();
    t->SetPosition(step >= left ? target : here + d * (step / left));
    return false;
}

}  // namespace mh
