/*
 * Runs a guard as one main routine at a time: a change of duty calls StopAllCoroutines, sets the
 * state fields and starts CoPatrol, CoEvent or CoOut afresh. CoPatrol alternates random legs with
 * DoRested, counting m_Count against m_legsToRest, while CoEvent runs to the post and swaps poses
 * as long as the room's m_isFight holds. All of them move through WalkTo, which takes its pace
 * from m_speedScale when the walk begins. A routine can be cut off at any await, so a guard
 * stopped in mid-rest is still raised on its seat until the next WalkTo calls StandUp.
 */
#include "characters/AISecurity.h"

#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Input.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "rooms/SecurityControl.h"

namespace mh {
namespace {

// Gives null for an index outside the list, the same as for an unset entry, so a guard whose m_id
// has no seat or post needs just one test.
template <typename T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

bool Tapped() {
    if (plat::Input::GetMouseButtonDown(0)) return true;
    for (int i = 0; i < plat::Input::touchCount(); ++i)
        if (plat::Input::GetTouch(i).phase == plat::TouchPhase::Began) return true;
    return false;
}

}  // namespace

void AISecurity::Init() {
    m_type = TypeAI::Employee;
    // Depends on m_id through EatsDonut; StartGame and StartAdd call it again, so an m_id changed
    // after Init still gets the right prop.
    ShowProps();
}

void AISecurity::ShowProps() {
    if (m_gun) m_gun->SetActive(!EatsDonut());
    if (m_donut) m_donut->SetActive(EatsDonut());
}

plat::Routine AISecurity::WalkTo(plat::Vec3 target) {
    StandUp();
    // Fixed for the whole walk: a later change of m_speedScale takes effect with the next one.
    // Without an agent, the default 2.5 m/s at scale 4 gives 10 m/s.
    const float speed = (m_navmeshAgent ? m_StartSpeed : m_speed) * m_speedScale;
    if (m_navmeshAgent)
        m_navmeshAgent->acceleration =
            m_StartAcceleration * (m_speedScale > 1 ? kRunAcceleration : 1.0f);
    m_walk.Begin(*this, target, speed);
    ShowClip(*this, m_speedScale > 1 ? HUMAN_CLIP::security_run : HUMAN_CLIP::move);
    while (!m_walk.Step(*this, speed, kArrive)) co_await plat::NextFrame();
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    ShowClip(*this, HUMAN_CLIP::stand_security_idle);
}

void AISecurity::StandUp() {
    // Makes a second call harmless. Both DoRested and WalkTo call this, and without the flag the
    // guard would sink by another kSeatHeight each time.
    if (!m_isSitting) return;
    m_isSitting = false;
    transform()->SetPosition(transform()->position() - plat::Vec3::up() * kSeatHeight);
}

void AISecurity::PlayFightPose() {
    if (m_isCover)
        ShowClip(*this, EatsDonut() ? HUMAN_CLIP::gun_fight_cover_eat_donut
                                    : HUMAN_CLIP::gun_fight_cover_idle);
    else
        ShowClip(*this, EatsDonut() ? HUMAN_CLIP::gun_fight_fire_shot_1_hand
                                    : HUMAN_CLIP::gun_fight_fire_shot_2_hand);
}

void AISecurity::StartGame() {
    StopAllCoroutines();
    ShowProps();
    m_speedScale = 1;
    m_movingEvent = m_isFighting = m_isSitting = false;
    SecurityControl* room = SecurityControl::Find();
    if (plat::Transform* seat = room ? At(room->m_listSeat, m_id) : nullptr)
        transform()->SetPosition(seat->position());
    m_Count = 0;
    // The integer Range leaves out its upper bound, so this gives 0, 1 or 2; with 0 CoPatrol goes
    // straight to a rest.
    m_legsToRest = plat::Random::Range(0, 3);
    StartCoroutine(CoPatrol(false));
}

void AISecurity::StartAdd() {
    StopAllCoroutines();
    ShowProps();
    m_speedScale = 1;
    m_movingEvent = m_isFighting = m_isSitting = false;
    SecurityControl* room = SecurityControl::Find();
    if (room && room->m_posEntrance) transform()->SetPosition(room->m_posEntrance->position());
    m_Count = 0;
    m_legsToRest = 0;
    // The walk in is the first rest's walk to the seat.
    StartCoroutine(CoPatrol(true));
}

void AISecurity::OnMoveOutBank() {
    StopAllCoroutines();
    // m_isSitting is left as it is, so that WalkTo in CoOut still lowers a guard who was resting.
    m_movingEvent = m_isFighting = m_movingToRoom = false;
    if (!isActiveAndEnabled()) return;
    StartCoroutine(CoOut());
}

plat::Routine AISecurity::CoOut() {
    SecurityControl* room = SecurityControl::Find();
    if (room && room->m_posEntrance) co_await WalkTo(room->m_posEntrance->position());
    gameObject()->SetActive(false);
}

plat::Routine AISecurity::DoRested() {
    SecurityControl* room = SecurityControl::Find();
    m_movingToRoom = true;
    if (plat::Transform* seat = room ? At(room->m_listSeat, m_id) : nullptr)
        co_await WalkTo(seat->position());
    m_movingToRoom = false;
    // Reset after the walk, not before it: following a lost fight, the way to the seat is itself
    // the run at kRunScale.
    m_speedScale = 1;
    // Sits down on the seat for the rest.
    if (plat::Transform* seat = room ? At(room->m_listSeat, m_id) : nullptr) {
        transform()->SetPosition(seat->position() + plat::Vec3::up() * kSeatHeight);
        transform()->SetRotation(seat->rotation());
        m_isSitting = true;
        ShowClip(*this, HUMAN_CLIP::sit_down);
    }
    GameManager* gm = GameManager::Instance();
    PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr;
    const bool tutorial = gm && gm->m_idScene == 1 && p && p->m_Day == 3;
    co_await plat::WaitForSeconds(tutorial ? kTutorialRestSeconds : kRestSeconds);
    StandUp();
    ++m_restsTaken;
    // Starts the next round of legs. Range(3, 5) yields 3 or 4; with 3, CoPatrol walks at counts
    // 0, 1 and 2 and rests when m_Count reaches 3.
    m_Count = 0;
    m_legsToRest = plat::Random::Range(3, 5);
}

plat::Routine AISecurity::CoPatrol(bool restFirst) {
    if (restFirst) co_await DoRested();
    for (;;) {
        SecurityControl* room = SecurityControl::Find();
        if (!room || room->m_listTargetTranform.empty()) co_return;  // nowhere to walk
        if (m_Count >= m_legsToRest) {
            co_await DoRested();
            continue;
        }
        const int n = static_cast<int>(room->m_listTargetTranform.size());
        if (plat::Transform* p = room->m_listTargetTranform[plat::Random::Range(0, n)])
            co_await WalkTo(p->position());
        ++m_Count;
        ++m_legsWalked;
        // Gives each leg at least one frame, so null entries or points already reached don't use
        // up several legs at once.
        co_await plat::NextFrame();
    }
}

void AISecurity::StartEventRobbery() {
    StopAllCoroutines();
    if (!isActiveAndEnabled()) return;
    // The DoRested that would have cleared this flag has just been stopped.
    m_movingToRoom = false;
    m_movingEvent = true;
    m_speedScale = kRunScale;
    StartCoroutine(CoEvent());
}

plat::Routine AISecurity::CoEvent() {
    SecurityControl* room = SecurityControl::Find();
    if (plat::Transform* post = room ? At(room->m_listEventPoint, m_id) : nullptr)
        co_await WalkTo(post->position());
    m_movingEvent = false;
    // The fight may have ended on the way (it ends through EndEventRobbery,
    // which stops this routine; a fight already over is not waited for).
    if (!room || !room->m_isFight) co_return;
    m_isFighting = true;
    while (room->m_isFight) {
        // Flipped before the pose is shown, so from its initial true the first phase of the first
        // fight is shooting. The value carries over to the next fight.
        m_isCover = !m_isCover;
        PlayFightPose();
        // A tap (mouse or touch) in a frame holds the pose for that frame.
        const float phase = plat::Random::Range(1.0f, 3.0f);
        // Taps lengthen the phase by the frames they fall in: 2 s with taps in 10 frames of 0.02 s
        // lasts 2.2 s. The fight's end cuts it short at the next frame.
        for (float t = 0; t < phase && room->m_isFight;) {
            if (!Tapped()) t += plat::Engine::Get().deltaTime();
            co_await plat::NextFrame();
        }
    }
    m_isFighting = false;
}

void AISecurity::EndEventRobbery(bool won) {
    StopAllCoroutines();
    // The fight flag goes with the fight, reached post or not.
    m_movingEvent = m_isFighting = false;
    if (!isActiveAndEnabled()) return;
    m_Count = 0;
    if (won) {
        m_speedScale = 1;
        m_legsToRest = plat::Random::Range(3, 5);
        StartCoroutine(CoPatrol(false));
    } else {
        m_speedScale = kRunScale;  // back to normal after the rest
        // m_legsToRest needs no value here, because the rest that comes first sets it.
        StartCoroutine(CoPatrol(true));
    }
}

}  // namespace mh
