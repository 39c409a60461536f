/*
 * Drives a character round a loop of legs, rest walks and rests, with movement flags and one
 * coroutine working together. The flags say which destination counts, Update tests the distance to
 * it each frame, and an arrival starts the next step. MoveRandom is the hub: it draws a target and
 * starts DoMoveRandom, or hands over to MoveToRoom when m_Count has run out, and DoRested leads
 * back to it. Begin enters the loop and MoveOut leaves it; both first stop the running routine and
 * end a seated rest.
 */
#include "characters/Wander.h"

#include "characters/AIControl.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "platform/Tween.h"

namespace mh {

WanderParams WanderParams::OilEngineer() {
    return {};
}

WanderParams WanderParams::CruiseSailor() {
    return {};
}

WanderParams WanderParams::EventEmployee() {
    WanderParams p;
    p.roomReach = p.outReach = 0.25f;
    p.legsMin = 3;
    p.legsMax = 4;
    p.restMin = 5;
    p.restMax = 10;
    // A negative value makes RestSeconds return the drawn 5 to 10 s in every world and on every
    // day.
    p.tutorialRest = -1;
    p.seatedRest = true;
    p.seatHeight = 0.6f;
    return p;
}

WanderParams WanderParams::Assistant() {
    WanderParams p;
    p.outReach = 0.75f;
    // Without rests MoveRandom skips its m_Count test and DoMoveRandom leaves the count alone, so
    // the leg ranges have no effect on the loop.
    p.rests = false;
    p.legAtEndOfFrame = false;
    p.initLegsMin = p.initLegsMax = 0;
    return p;
}

Wander::Wander(AIControl& owner, WanderParams params) : m_owner(owner), m_params(params) {}

void Wander::InitCount() {
    // The integer Range leaves out its upper end, hence the + 1: the default 0 to 2 becomes
    // Range(0, 3) and can give 0, 1 or 2.
    m_Count = plat::Random::Range(m_params.initLegsMin, m_params.initLegsMax + 1);
}

void Wander::StartRoutine(plat::Routine r) {
    // The old routine stops even if the owner is inactive and the new one is refused; m_routineId
    // then stays 0.
    StopRoutine();
    if (!m_owner.isActiveAndEnabled()) return;
    m_routineId = m_owner.StartCoroutine(std::move(r)).id;
}

void Wander::StopRoutine() {
    if (m_routineId) m_owner.StopCoroutine(plat::Coroutine{m_routineId});
    m_routineId = 0;
}

void Wander::PlaceAt(const plat::Transform* point) {
    plat::NavAgent* agent = m_owner.m_navmeshAgent;
    if (agent) agent->SetEnabled(false);
    if (point) m_owner.transform()->SetPosition(point->position());
    if (agent) agent->SetEnabled(true);
}

void Wander::Begin() {
    StopRoutine();
    EndRest();
    PlaceAt(m_PointOutBank);
    m_owner.OnResetAI();
    m_movingRandom = true;
    m_movingToRoom = m_movingOutBank = false;
    // A draw of 0 is valid: with rests on, the MoveRandom below then goes straight to the room
    // point without a leg.
    m_Count = plat::Random::Range(m_params.startLegsMin, m_params.startLegsMax + 1);
    MoveRandom();
}

void Wander::MoveRandom() {
    if (m_params.rests && m_Count <= 0) {
        MoveToRoom();
        return;
    }
    std::vector<plat::Vec3> points;
    // m_candidates replaces the list completely: if it returns nothing, the round has no target,
    // even when the list has points.
    if (m_candidates) {
        points = m_candidates();
    } else {
        for (plat::Transform* t : m_listTargetTranform)
            if (t) points.push_back(t->position());
    }
    if (points.empty()) {
        StopRoutine();
        m_movingRandom = false;
        if (m_onNoTarget) m_onNoTarget();
        return;
    }
    m_CurrentTarget = points[plat::Random::Range(0, static_cast<int>(points.size()))];
    // A pick within reach of where the character stands counts as an arrival at the next Update,
    // which replaces this round before it has used up a leg.
    m_movingRandom = true;
    // A round in progress (its idle or free walk) ends here: one at a time.
    StartRoutine(DoMoveRandom());
}

void Wander::MoveToRoom() {
    StopRoutine();
    EndRest();
    // Drawn before the rest, so that MoveRandom finds a positive count afterwards and starts a leg
    // instead of another rest walk.
    m_Count = plat::Random::Range(m_params.legsMin, m_params.legsMax + 1);
    // The wander flag goes too: left set, passing the last target on the way
    // would start a leg while the rest walk is under way.
    m_movingRandom = m_movingOutBank = false;
    m_movingToRoom = true;
    if (m_roomPoint) m_owner.Navigate(m_roomPoint->position());
}

void Wander::MoveOut() {
    StopRoutine();
    EndRest();
    m_movingRandom = m_movingToRoom = false;
    m_movingOutBank = true;
    m_owner.OnResetAI();
    // The routine just stopped may have been in its idle, where the agent is off; Navigate follows
    // with it on again.
    if (m_owner.m_navmeshAgent) m_owner.m_navmeshAgent->SetEnabled(true);
    if (m_PointOutBank) m_owner.Navigate(m_PointOutBank->position());
}

void Wander::Stop() {
    StopRoutine();
    m_movingRandom = m_movingToRoom = m_movingOutBank = false;
}

void Wander::EndRest() {
    if (!m_resting) return;
    m_resting = false;
    if (m_params.seatedRest) m_owner.OnStandUp();
}

float Wander::RestSeconds() const {
    // Drawn first even when tutorialRest replaces it, so each call uses up one random number.
    const float rest = plat::Random::Range(m_params.restMin, m_params.restMax);
    if (m_params.tutorialRest < 0) return rest;
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    return gm && gm->m_idScene == 1 && p && p->m_Day == 3 ? m_params.tutorialRest : rest;
}

plat::Routine Wander::DoMoveRandom() {
    m_owner.OnResetAI();
    plat::NavAgent* agent = m_owner.m_navmeshAgent;
    if (agent) agent->SetEnabled(false);
    m_owner.PlayClip(HUMAN_CLIP::stand_security_idle);
    co_await plat::WaitForSeconds(plat::Random::Range(m_params.idleMin, m_params.idleMax));

    if (agent) agent->SetEnabled(true);
    m_owner.PlayClip(HUMAN_CLIP::move);
    plat::Transform* self = m_owner.transform();
    plat::Vec3 aim = self->localEulerAngles();
    aim.y += plat::Random::Range(-m_params.turnDegrees, m_params.turnDegrees);
    const plat::Quat target = plat::Quat::Euler(aim.x, aim.y, aim.z);
    float walk = plat::Random::Range(m_params.driftMin, m_params.driftMax);
    while (walk > 0) {
        const float dt = plat::Engine::Get().deltaTime();
        walk -= dt;
        // The factor is small, so the turn stays partial: at 0.02 s a frame it is 0.004, and 3 s
        // of walk cover about 45% of the way, some 9 of 20 degrees.
        self->SetLocalRotation(
            plat::Slerp(self->localRotation(), target, dt / m_params.turnDivisor));
        if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh())
            agent->SetDestination(self->position() +
                                  self->forward().Normalized() * m_params.driftAhead);
        co_await plat::NextFrame();
    }
    if (m_params.legAtEndOfFrame)
        co_await plat::EndOfFrame();
    else
        co_await plat::NextFrame();
    // A leg is counted only here, after the idle and free walk; a round stopped earlier costs
    // nothing.
    if (m_params.rests) --m_Count;
    ++m_legsWalked;
    m_movingRandom = true;
    m_owner.Navigate(m_CurrentTarget);
}

plat::Routine Wander::DoRested() {
    ++m_restsTaken;
    const float seconds = RestSeconds();
    if (m_params.seatedRest && m_roomPoint) {
        m_owner.OnSitDown(m_roomPoint->position(), m_roomPoint->localEulerAngles(),
                          m_params.seatHeight);
        m_resting = true;
    } else {
        m_owner.PlayClip(HUMAN_CLIP::idle_stand);
    }
    co_await plat::WaitForSeconds(seconds);
    EndRest();
    // Must stay last: MoveRandom stops the current wander routine, which is this one.
    MoveRandom();
}

Wander::Arrival Wander::Update() {
    const plat::Vec3 pos = m_owner.transform()->position();
    auto near = [&](const plat::Vec3& p, float r) { return plat::Vec3::Distance(pos, p) < r; };
    if (m_movingRandom && near(m_CurrentTarget, m_params.targetReach)) {
        m_movingRandom = false;
        MoveRandom();
        return Arrival::Target;
    }
    if (m_movingToRoom && m_roomPoint && near(m_roomPoint->position(), m_params.roomReach)) {
        m_movingToRoom = false;
        if (m_onRoomReached) m_onRoomReached();
        StartRoutine(DoRested());
        return Arrival::Room;
    }
    if (m_movingOutBank && m_PointOutBank && near(m_PointOutBank->position(), m_params.outReach)) {
        // Cleared before the hook, so that a walk-out begun inside the hook keeps its flag.
        m_movingOutBank = false;
        if (m_onOutReached) m_onOutReached();
        return Arrival::Out;
    }
    return Arrival::None;
}

}  // namespace mh
