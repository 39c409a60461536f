/*
 * Runs a show employee's day by handing each leg to the shared wander loop. Start hooks two game
 * events: the morning one places the employee at the entrance and sends it to its room point, the
 * night one sends it back out. In between, Update lets the wander loop do the moving, and that
 * loop's two callbacks switch the smoke on and the agent off.
 */
#include "characters/AIEmployeeVip.h"

#include "core/EventManager.h"
#include "platform/NavigationAgent.h"
#include "rooms/RoomControllers.h"
#include "rooms/TransactionOffice.h"

namespace mh {

AIEmployeeVip::AIEmployeeVip() : m_wander(*this, WanderParams::EventEmployee()) {
    m_wander.m_onRoomReached = [this] {
        if (m_effectSmoke && !m_effectSmoke->activeSelf()) m_effectSmoke->SetActive(true);
    };
    // At the entrance it stays, in view, until the morning.
    m_wander.m_onOutReached = [this] {
        if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    };
}

void AIEmployeeVip::Awake() {
    m_type = TypeAI::Employee;
    AIControl::Awake();
    m_wander.InitCount();
    LogSceneProblems(CheckScene(), *this);
}

std::vector<std::string> AIEmployeeVip::CheckScene() const {
    std::vector<std::string> problems;
    if (!m_roomPoint) problems.push_back("event employee: room point missing");
    if (m_listTargetTranform.empty()) problems.push_back("event employee: no wander target");
    if (!m_navmeshAgent) problems.push_back("event employee: no navigation agent");
    return problems;
}

void AIEmployeeVip::Start() {
    // Guards against a second subscription, which would run each morning and night handler twice.
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::StartMoveWorking, this, [this] {
        // The subscription does not depend on the object being active, so the handler tests that
        // itself.
        if (gameObject()->activeInHierarchy()) MoveInBank();
    });
    EventManager::StartListening(GameEvents::NightTime, this, [this] {
        if (gameObject()->activeInHierarchy()) MoveOutBank();
    });
}

void AIEmployeeVip::MoveInBank() {
    // The scene points are copied again each morning, before PlaceAt needs the entrance; without
    // an office the last entrance stays.
    m_wander.m_listTargetTranform = m_listTargetTranform;
    m_wander.m_roomPoint = m_roomPoint;
    TransactionOffice* office = TransactionOffice::Find();
    if (office && office->m_posStaffStartPoint)
        m_wander.m_PointOutBank = office->m_posStaffStartPoint;
    OnResetAI();
    m_wander.Stop();
    m_wander.PlaceAt(m_wander.m_PointOutBank);
    m_wander.m_movingToRoom = true;
    if (m_roomPoint) Navigate(m_roomPoint->position());
    PlayClip(HUMAN_CLIP::move);
}

void AIEmployeeVip::MoveOutBank() {
    if (m_effectSmoke) m_effectSmoke->SetActive(false);
    m_wander.MoveOut();
}

void AIEmployeeVip::OnNavigate() {
    AIControl::OnNavigate();
    PlayClip(HUMAN_CLIP::move);
}

void AIEmployeeVip::Update() {
    m_wander.Update();
}

}  // namespace mh
