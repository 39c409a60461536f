#pragma once
// How the print room's forklifts and guards and the day guards move: on the
// navigation mesh through their agent, like every other character, or, when
// a character has no agent, stands off the mesh or no complete path leads to
// its target, in a straight line at its own speed (small test scenes and
// rooms without a floor still work).

#include "characters/AIControl.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Object.h"
#include "platform/View.h"

namespace mh {

/// Plays `clip` on the character's animator and shows it as its body's
/// pose (walk, sit, work or idle), for the bodies drawn without an animator.
inline void ShowClip(AIControl& c, HUMAN_CLIP clip) {
    c.PlayClip(clip);
    auto* view = c.GetComponent<plat::View>();
    if (!view) return;
    switch (clip) {
        case HUMAN_CLIP::move:
        case HUMAN_CLIP::run:
        case HUMAN_CLIP::security_run:
            view->pose = "Walk";
            break;
        case HUMAN_CLIP::sit_down:
        case HUMAN_CLIP::idle_sit_watching:
        case HUMAN_CLIP::idle_driving:
            view->pose = "Sit";
            break;
        case HUMAN_CLIP::gun_fight_fire_shot_1_hand:
        case HUMAN_CLIP::gun_fight_fire_shot_2_hand:
        case HUMAN_CLIP::gun_fight_cover_eat_donut:
            view->pose = "Work";
            break;
        default:
            view->pose = "Idle";
            break;
    }
}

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

/// One walk of a character, started by Begin and advanced by Step each frame.
struct MeshWalk {
    plat::Vec3 target;
    bool onMesh = false;  ///< the agent walks; otherwise the straight line

    /// Starts the walk to `target`: through `c`'s agent at `speed` when it
    /// stands on the mesh and a complete path leads there.
    void Begin(AIControl& c, const plat::Vec3& to, float speed) {
        target = to;
        onMesh = false;
        plat::NavAgent* agent = c.m_navmeshAgent;
        if (!agent) return;
        agent->speed = speed;
        // Navigate keeps an old path when the new target has none: clear it first.
        if (agent->isActiveAndEnabled() && agent->isOnNavMesh()) agent->ResetPath();
        c.Navigate(to);
        onMesh = agent->isActiveAndEnabled() && agent->isOnNavMesh() && agent->hasPath();
        if (!onMesh && agent->isActiveAndEnabled()) agent->SetEnabled(false);
    }
    /// One frame: holds while `hold`, else moves (the straight line at
    /// `speed`). True once within `arrive` of the target.
    bool Step(AIControl& c, float speed, float arrive, bool hold = false) {
        plat::Transform* t = c.transform();
        if (onMesh) {
            plat::NavAgent* agent = c.m_navmeshAgent;
            if (!agent || !agent->isActiveAndEnabled()) return false;
            agent->speed = speed;
            agent->isStopped = hold;
            return plat::Vec3::Distance(t->position(), target) < arrive;
        }
        if (hold) return plat::Vec3::Distance(t->position(), target) <= arrive;
        return StepToward(t, target, speed, arrive);
    }
};

}  // namespace mh
