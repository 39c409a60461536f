/*
 * Ties the assistant's stroll to the events of the day. Start subscribes four handlers, and these
 * steer one shared wander object: a working day restarts it at the door, night sends it out, a
 * robbery halts it and the robbery's end resumes it. The wander object calls back into this class
 * for its candidate points and when it finds no target; Update drives it each frame.
 */
#include "characters/AIAssistant.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/RoomBase.h"
#include "platform/NavigationAgent.h"
#include "rooms/RoomControllers.h"

namespace mh {

AIAssistant::AIAssistant() : m_wander(*this, WanderParams::Assistant()) {
    m_wander.m_candidates = [this] { return OpenPoints(); };
    // No open room to walk to: the assistant leaves the scene until it is
    // brought in again.
    m_wander.m_onNoTarget = [this] { gameObject()->SetActive(false); };
}

void AIAssistant::Awake() {
    m_type = TypeAI::Manager;
    m_roomType = ROOM_TYPE::DEFAULT;
    AIControl::Awake();
    LogSceneProblems(CheckScene(), *this);
}

void AIAssistant::Start() {
    // A second Start must not register the handlers again, or each event would run them twice.
    if (m_subscribed) return;
    m_subscribed = true;
    // The active test runs when the event fires, not at subscription. An event that comes while
    // the object is hidden is dropped, not kept for later, so a hidden assistant stays hidden
    // through StartMoveWorking.
    auto whileShown = [this](void (AIAssistant::*op)()) {
        return [this, op] {
            if (gameObject()->activeInHierarchy()) (this->*op)();
        };
    };
    EventManager::StartListening(GameEvents::StartMoveWorking, this,
                                 whileShown(&AIAssistant::StartAdd));
    EventManager::StartListening(GameEvents::NightTime, this,
                                 whileShown(&AIAssistant::OnMoveOutBank));
    EventManager::StartListening(GameEvents::StartEventRobbery, this,
                                 whileShown(&AIAssistant::StartEventRobbery));
    EventManager::StartListening(GameEvents::EndEventRobbery, this,
                                 whileShown(&AIAssistant::EndEventRobbery));
}

// Reads the rooms' open state afresh at each call. With three points in an open room and two in a
// closed one it returns three; without a game manager it returns none.
std::vector<plat::Vec3> AIAssistant::OpenPoints() const {
    std::vector<plat::Vec3> points;
    GameManager* gm = GameManager::Instance();
    if (!gm) return points;
    for (const PosInRoom& entry : m_listposInRooms) {
        const RoomBase* room = gm->GetRoom<RoomBase>(entry.m_roomType);
        if (!room || !room->m_isOpen) continue;
        for (plat::Transform* t : entry.m_listposInRoom)
            if (t) points.push_back(t->position());
    }
    return points;
}

std::vector<std::string> AIAssistant::CheckScene() const {
    std::vector<std::string> problems;
    if (!m_PointOutBank) problems.push_back("assistant: door point missing");
    size_t points = 0;
    // Each comparison adds 1 or 0, so null entries do not count; closed rooms' points do.
    for (const PosInRoom& entry : m_listposInRooms)
        for (plat::Transform* t : entry.m_listposInRoom) points += t != nullptr;
    if (points == 0) problems.push_back("assistant: no room point");
    if (!m_navmeshAgent) problems.push_back("assistant: no navigation agent");
    return problems;
}

void AIAssistant::StartAdd() {
    m_started = true;
    m_isScared = false;
    // A stroll still running from before ends here: one at a time.
    m_wander.Stop();
    // The door is handed over at each use because the field is still null when the constructor
    // sets up the wander.
    m_wander.m_PointOutBank = m_PointOutBank;
    m_wander.PlaceAt(m_PointOutBank);
    m_wander.MoveRandom();
}

void AIAssistant::OnMoveOutBank() {
    m_isScared = false;
    m_wander.m_PointOutBank = m_PointOutBank;
    m_wander.MoveOut();
}

// The stroll ends first, so that it gives no new walk to a cowering assistant. The agent is told
// to stop only while it is enabled and on the mesh, and before it is switched off; the scared pose
// plays in either case.
void AIAssistant::StartEventRobbery() {
    m_wander.Stop();
    plat::NavAgent* a = m_navmeshAgent;
    if (a && a->isActiveAndEnabled() && a->isOnNavMesh()) {
        a->isStopped = true;
        a->SetEnabled(false);
    }
    m_isScared = true;
    PlayClip(HUMAN_CLIP::sit_down_scare);
}

// Unlike StartAdd this does not go back to the door: the stroll resumes from where the assistant
// cowered.
void AIAssistant::EndEventRobbery() {
    m_isScared = false;
    m_wander.Stop();
    OnResetAI();
    m_wander.MoveRandom();
}

void AIAssistant::StartGame() {
    m_wander.Stop();
    m_wander.m_movingRandom = true;
    m_wander.MoveRandom();
}

void AIAssistant::OnNavigate() {
    AIControl::OnNavigate();
    PlayClip(HUMAN_CLIP::move);
}

void AIAssistant::Update() {
    m_wander.Update();
}

}  // namespace mh
