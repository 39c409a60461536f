/*
 * Takes a robber from his spawn point to his post, through the shooting and back out. OnMoveIn
 * starts the run, Update watches the distance to the current goal, and on arrival it starts
 * CoAttack. CoAttack shoots, then awaits CoMoveOut, and Update calls Leave once the way out is
 * reached. The flags m_movingIn and m_movingOut tell Update which goal to test, so m_PointIn has
 * to be set before OnMoveIn.
 */
#include "characters/AIThief.h"

#include "characters/GunEvent.h"
#include "core/GameManager.h"
#include "events/RobberyEvent.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Pool.h"
#include "platform/Random.h"

namespace mh {

void AIThief::OnEnable() {
    // The pool places him before enabling him: this is his spawn point.
    m_PointOut = transform()->position();
    m_movingIn = m_movingOut = m_shooting = false;
    if (m_Gun) m_Gun->SetActive(true);
}

GunEvent* AIThief::Gun() {
    return GetComponentInChildren<GunEvent>();
}

void AIThief::OnMoveIn() {
    OnResetAI();
    m_movingIn = true;
    m_movingOut = false;
    GameManager* gm = GameManager::Instance();
    const bool tutorial = gm && gm->m_onTutorial;
    // The draw gives 0 or 1, so about half the robbers run in with the warning; in the tutorial
    // all of them do.
    const bool warning = plat::Random::Range(0, 2) != 1 || tutorial;
    PlayClip(warning ? HUMAN_CLIP::robber_run_warning_fire : HUMAN_CLIP::robber_run);
    // The warning run's shout and shot.
    if (GunEvent* gun = warning ? Gun() : nullptr) {
        gun->ShowTalk();
        gun->Shoot();
    }
    Navigate(m_PointIn);
}

void AIThief::OnAttack() {
    StopAllCoroutines();
    StartCoroutine(CoAttack());
}

void AIThief::OnMoveOut() {
    StopAllCoroutines();
    StartCoroutine(CoMoveOut());
}

void AIThief::Leave() {
    m_movingIn = m_movingOut = m_shooting = false;
    StopAllCoroutines();
    // Taken off the list first, so the robbery no longer holds him once he is in the pool.
    if (m_event) m_event->RemoveThief(this);
    plat::ObjectPool::Despawn(gameObject());
}

plat::Routine AIThief::CoAttack() {
    // With the agent disabled Update returns early, so no arrival is tested while he shoots.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    if (m_event) {
        if (plat::Transform* post = m_event->Post(m_id)) transform()->SetRotation(post->rotation());
    }
    co_await plat::NextFrame();
    m_shooting = true;
    PlayClip(HUMAN_CLIP::robber_gun_fight_fire_shot);
    // The shooting clip fires a shot every kShotSeconds.
    float shot = 0;
    // Shoots for at least kFirstVolley, then for as long as the event runs. Shots fall due at 0,
    // 0.6, 1.2, 1.8 and 2.4 s, five within the first 2.5 s.
    for (float t = 0; t < kFirstVolley || (m_event && m_event->m_isEvent);
         t += plat::Time::deltaTime()) {
        if (t >= shot) {
            if (GunEvent* gun = Gun()) gun->Shoot();
            shot += kShotSeconds;
        }
        co_await plat::NextFrame();
    }
    co_await plat::NextFrame();
    m_shooting = false;
    OnResetAI();
    co_await CoMoveOut();
}

plat::Routine AIThief::CoMoveOut() {
    m_movingIn = false;
    m_movingOut = true;
    plat::NavAgent* agent = m_navmeshAgent;
    if (m_event && m_event->m_successfullyDefend) {
        if (agent) {
            agent->speed *= 2;
            agent->acceleration *= 1.5f;
        }
        PlayClip(HUMAN_CLIP::run);
        // Stays hidden until OnEnable shows it at his next spawn.
        if (m_Gun) m_Gun->SetActive(false);
    } else {
        co_await plat::WaitForSeconds(kLostDelay);
        PlayClip(HUMAN_CLIP::move);
    }
    co_await plat::NextFrame();
    Navigate(m_PointOut);
}

void AIThief::Update() {
    plat::NavAgent* agent = m_navmeshAgent;
    if (!agent || !agent->isActiveAndEnabled() || !agent->isOnNavMesh()) return;
    if (agent->isStopped && (m_movingIn || m_movingOut)) {
        agent->isStopped = false;
        PlayClip(HUMAN_CLIP::move);
    }
    const plat::Vec3 pos = transform()->position();
    if (m_movingIn && plat::Vec3::Distance(pos, m_PointIn) < kArriveIn) {
        // Cleared before the coroutine starts, so one arrival starts one attack.
        m_movingIn = false;
        StartCoroutine(CoAttack());
    } else if (m_movingOut && plat::Vec3::Distance(pos, m_PointOut) < kArriveOut) {
        Leave();
    }
}

}  // namespace mh
