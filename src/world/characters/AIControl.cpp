/*
 * Gives characters their shared speed, walking, animation and seating. Awake records the agent's
 * own speed and acceleration; OnResetAI later derives the current speed from those records, so it
 * can run any number of times. Navigate gives the agent a path only when it is complete, then
 * calls OnNavigate, where a character kind picks its clip. Seating sets the transform directly, so
 * the agent has to be off while a character sits and on again before it walks.
 */
#include "characters/AIControl.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationSystem.h"
#include "rooms/InternControl.h"
#include "rooms/Room.h"
#include "rooms/TechnologyControl.h"

namespace mh {

double RoomCardStat(const Room* room, CARD_ABILITY ability) {
    return room ? room->GetCardStat(ability) : 0.0;
}

std::optional<float> InternSpeedValue() {
    InternControl* room = InternControl::Find();
    if (!room) return std::nullopt;
    return static_cast<float>(room->GetSpeedValue());
}

// ---- creation and bonuses ---------------------------------------------------------

void AIControl::Awake() {
    // An animator set beforehand wins over the search. The interface itself is not a component, so
    // the one found is cast back to plat::Component before the reference can hold it.
    if (!animator())
        if (auto* found = GetComponentInChildren<ICharacterAnimator>())
            m_Animator = dynamic_cast<plat::Component*>(found);
    m_navmeshAgent = GetComponent<plat::NavAgent>();
    if (m_navmeshAgent) {
        m_StartSpeed = m_navmeshAgent->speed;
        m_StartAcceleration = m_navmeshAgent->acceleration;
    }
    m_CurSpeed = m_StartSpeed;
    // Runs last, so an Init override can already use the agent, the animator and the start values.
    Init();
}

double AIControl::GetResearchValue(RESEARCH_NAME name) const {
    return TechnologyControl::GetValueTech(name);
}

double AIControl::GetCardStat(const Room* room, CARD_ABILITY ability) const {
    return RoomCardStat(room, ability);
}

std::optional<float> AIControl::GetInternSpeedValue() const {
    return InternSpeedValue();
}

Room* AIControl::GetRoom() {
    // An empty result is not remembered: a call made before the game manager exists returns null,
    // and a later one tries again.
    if (!m_room)
        if (GameManager* gm = GameManager::Instance()) m_room = gm->GetRoom<Room>(m_roomType);
    return m_room.get();
}

void AIControl::OnResetAI() {
    if (!m_navmeshAgent) return;
    m_navmeshAgent->SetEnabled(true);
    double research = 0, card = 0;
    switch (m_type) {
        case TypeAI::Customer:
            research = GetResearchValue(RESEARCH_NAME::Increase_CustommerSpeed);
            break;
        case TypeAI::Employee:
            research = GetResearchValue(RESEARCH_NAME::Increase_EmployeesSpeed);
            if (Room* room = GetRoom())
                card = GetCardStat(room, CARD_ABILITY::MOVE_SPEED_INCREASED);
            break;
        case TypeAI::Forklift:
            research = GetResearchValue(RESEARCH_NAME::Increase_Truck_Speed);
            if (Room* room = GetRoom())
                card = GetCardStat(room, CARD_ABILITY::MOVE_SPEED_INCREASED);
            break;
        case TypeAI::Intern:
            // The room's value replaces the start speed instead of adding a bonus, capped at 4: a
            // value of 5 gives 4. With no value the previous start speed stays.
            if (auto value = GetInternSpeedValue()) m_StartSpeed = std::min(4.0f, *value);
            break;
        case TypeAI::Car:
        case TypeAI::Manager:
            break;
    }
    // Research and card bonuses add up before multiplying: research 0.2, card 0.1 and start speed
    // 2 give (0.2 + 1.1) x 2 = 2.6, not 2.64.
    m_navmeshAgent->speed = static_cast<float>((research + (card + 1)) * m_StartSpeed);
    m_navmeshAgent->acceleration = m_StartAcceleration;
}

// ---- navigation -------------------------------------------------------------------------

void AIControl::Navigate(const plat::Vec3& target) {
    plat::NavAgent* agent = m_navmeshAgent;
    if (!agent) return;
    // Must come before the mesh test, since an agent that is off is not on the mesh.
    if (!agent->isActiveAndEnabled()) agent->SetEnabled(true);
    if (!agent->isOnNavMesh()) return;
    plat::NavPath path;
    // A partial path is refused too, and the agent then keeps whatever path it was following.
    if (!agent->CalculatePath(target, path) || path.status != plat::NavPathStatus::Complete) return;
    agent->isStopped = false;
    agent->SetPath(path);
    OnNavigate();
}

float AIControl::CalculatePathDistance(const plat::NavPath& path) {
    float total = 0;
    // Starts at the second corner, so a path with no corner or a single one measures 0.
    for (size_t i = 1; i < path.corners.size(); ++i)
        total += plat::Vec3::Distance(path.corners[i - 1], path.corners[i]);
    return total;
}

void AIControl::StopNavmesh() {
    // Leaves isStopped as it is, so a later path needs no extra release.
    if (m_navmeshAgent && m_navmeshAgent->isActiveAndEnabled() && m_navmeshAgent->isOnNavMesh())
        m_navmeshAgent->SetDestination(transform()->position());
}

bool AIControl::GetForwardPoint(const plat::Vec3& center, float range, plat::Vec3& result) const {
    result = plat::Vec3::zero();
    plat::Vec3 probe = center + transform()->forward() * range;
    // The search uses the agent's own type, so the point found lies on a mesh this character can
    // walk.
    int type = m_navmeshAgent ? m_navmeshAgent->agentTypeID : 0;
    plat::NavHit hit;
    if (!plat::NavigationSystem::Get().SamplePosition(probe, kForwardReach, plat::kNavAllAreas, hit,
                                                      type))
        return false;
    result = hit.position;
    return true;
}

// ---- animation -------------------------------------------------------------------------

ICharacterAnimator* AIControl::animator() const {
    return dynamic_cast<ICharacterAnimator*>(m_Animator.get());
}

std::string_view AIControl::currentClip() const {
    ICharacterAnimator* a = animator();
    return a ? a->currentState() : std::string_view{};
}

void AIControl::PlayClip(HUMAN_CLIP clip) {
    if (ICharacterAnimator* a = animator()) a->Play(EnumUtil::ToString(clip));
}

float AIControl::AnimatorSpeedFor(float s) {
    return s / 1.5f + (s - 1.5f) * -0.2f;
}

void AIControl::OnUpdateSpeedAnim(bool isReset) {
    ICharacterAnimator* a = animator();
    if (isReset) {
        if (a) a->SetSpeed(1);
        return;
    }
    if (!m_navmeshAgent || !m_navmeshAgent->isActiveAndEnabled() || !a) return;
    a->SetSpeed(AnimatorSpeedFor(m_navmeshAgent->speed));
}

// ---- seats -------------------------------------------------------------------------------

void AIControl::OnSitDown(const plat::Vec3& pos, const plat::Vec3& rot, float hight) {
    // Taken before the move, as OnStandUp has no other record of the floor position. Sitting down
    // twice without standing up would store the seat instead.
    m_tempPosSitDown = transform()->position();
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    transform()->SetLocalEulerAngles(rot);
    transform()->SetPosition(pos + plat::Vec3::up() * hight);
    PlayClip(HUMAN_CLIP::sit_down);
    OnUpdateSpeedAnim(true);
}

void AIControl::OnStandUp() {
    // Moved back to the floor first, so the agent is enabled where it can find the mesh and not up
    // on the seat.
    transform()->SetPosition(m_tempPosSitDown);
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    PlayClip(HUMAN_CLIP::idle_stand);
    OnUpdateSpeedAnim(true);
}

// Unlike OnSitDown it does not store the standing position or reset the animator speed, so
// OnStandUp would afterwards return to an older position.
plat::Routine AIControl::CoSitDown(plat::Vec3 pos, plat::Vec3 rot) {
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    transform()->SetLocalEulerAngles(rot);
    co_await plat::EndOfFrame();
    transform()->SetPosition(pos + plat::Vec3::up() * 0.3f);
    PlayClip(HUMAN_CLIP::sit_down);
}

plat::Routine AIControl::CoStandUp() {
    co_await plat::NextFrame();
}

}  // namespace mh
