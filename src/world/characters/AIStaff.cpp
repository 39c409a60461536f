/*
 * Moves an office employee between desk, WC point and exit with three flags that Update polls;
 * reaching a target clears its flag and starts the next step. At the desk coWorking types for a
 * while, after which a leader goes round through MoveToWC, coWC and back to the desk, while the
 * others stay seated in the coPLayAnim loop. Events from EventManager cut into this: night and
 * robbery stop the running routines, and MoveOutbank ends with the object deactivated until
 * MoveToWork activates it again.
 */
#include "characters/AIStaff.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "rooms/TransactionOffice.h"

namespace mh {
namespace {
constexpr float kDeskReach = 0.25f, kExitReach = 1.0f, kStrollSeconds = 2.0f;
}

void AIStaff::Awake() {
    m_type = TypeAI::Employee;
    m_roomType = ROOM_TYPE::Customers;
    AIControl::Awake();
}

void AIStaff::Start() {
    // Keeps a repeated call from registering the four handlers twice.
    if (m_subscribed) return;
    m_subscribed = true;
    EventManager::StartListening(GameEvents::StartEventRobbery, this,
                                 [this] { StartEventRobbery(); });
    EventManager::StartListening(GameEvents::EndEventRobbery, this, [this] { EndEventRobbery(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { OnNightTime(); });
    // MoveToWork makes no active check, unlike the other three handlers, because it has to bring
    // back staff deactivated after their walk out.
    EventManager::StartListening(GameEvents::StartMoveWorking, this, [this] { MoveToWork(); });
}

void AIStaff::OnEnable() {
    OnResetAI();
}

void AIStaff::OnStartMove(plat::Transform* startPos, plat::Transform* workingPos,
                          plat::Transform* wcPos, bool) {
    // Switched off so that the transform can be placed directly; MoveToWork enables the agent
    // again at the new position.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(false);
    m_startPos = startPos;
    if (m_startPos) transform()->SetPosition(m_startPos->position());
    m_workingPos = workingPos;
    m_WCPos = wcPos;
    m_isWorking = true;
    MoveToWork();
}

void AIStaff::MoveToWork() {
    m_isWorking = true;
    // Comes before the movement flags and the clip, since activating a hidden object runs OnEnable
    // and with it OnResetAI.
    gameObject()->SetActive(true);
    m_movingOutBank = false;
    m_movingToWork = true;
    m_movingToWc = false;
    PlayClip(HUMAN_CLIP::move);
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (m_workingPos) Navigate(m_workingPos->position());
}

void AIStaff::MoveOutbank() {
    m_isWorking = false;
    // Ends typing, stretching and strolling. A coWC left running would set m_movingToWork again
    // and send the employee back to the desk.
    StopAllCoroutines();
    m_movingToWork = m_movingToWc = false;
    m_movingOutBank = true;
    PlayClip(HUMAN_CLIP::move);
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (m_startPos) Navigate(m_startPos->position());
}

void AIStaff::MoveToWC() {
    m_movingOutBank = m_movingToWork = false;
    m_movingToWc = true;
    PlayClip(HUMAN_CLIP::move);
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    if (m_WCPos) Navigate(m_WCPos->position());
}

void AIStaff::Update() {
    const plat::Vec3 pos = transform()->position();
    // An unset point is never near, so its flag stays set and no arrival happens.
    auto near = [&](plat::Transform* p, float r) {
        return p && plat::Vec3::Distance(pos, p->position()) < r;
    };
    if (m_movingToWork && near(m_workingPos, kDeskReach)) {
        // Cleared before the routine starts, so one arrival starts coWorking once and not on every
        // frame spent near the desk.
        m_movingToWork = false;
        StartCoroutine(coWorking());
    }
    if (m_movingToWc && near(m_WCPos, kDeskReach)) {
        m_movingToWc = false;
        StartCoroutine(coWC());
    }
    if (m_movingOutBank && near(m_startPos, kExitReach)) {
        m_movingOutBank = false;
        if (m_navmeshAgent && m_navmeshAgent->isOnNavMesh()) m_navmeshAgent->SetEnabled(false);
        gameObject()->SetActive(false);
    }
}

plat::Routine AIStaff::coWorking() {
    m_isWorking = true;
    if (m_workingPos) OnSitDown(m_workingPos->position(), m_workingPos->localEulerAngles(), 0.3f);
    co_await plat::EndOfFrame();
    PlayClip(HUMAN_CLIP::idle_typing);
    co_await plat::WaitForSeconds(plat::Random::Range(20.0f, 50.0f));
    if (!m_isLeader) {
        // The loop waits this time before its first stretch, on top of the typing above, so that
        // stretch comes 40 to 100 s after sitting down.
        StartCoroutine(coPLayAnim(plat::Random::Range(20.0f, 50.0f)));
        co_return;
    }
    OnStandUp();
    MoveToWC();
}

plat::Routine AIStaff::coPLayAnim(float time) {
    // A stretch every 20 to 50 s while it sits; the animator plays the
    // trigger as a one-off state and returns to typing.
    for (;;) {
        co_await plat::WaitForSeconds(time);
        if (ICharacterAnimator* a = animator()) a->Play("Stretch");
        if (!gameObject()->activeInHierarchy()) co_return;
        time = plat::Random::Range(20.0f, 50.0f);
    }
}

plat::Routine AIStaff::coWC() {
    // The heading turns toward the target about the up axis (the rotation is
    // a yaw only, so interpolating the angle is the spherical interpolation).
    const float target = transform()->localEulerAngles().y + plat::Random::Range(-20.0f, 20.0f);
    PlayClip(HUMAN_CLIP::move);
    for (float t = 0; t < kStrollSeconds; t += plat::Engine::Get().deltaTime()) {
        float yaw = transform()->eulerAngles().y;
        // Brings the difference into -180 to 180 so the turn takes the short way: from yaw 350 to
        // target 10 the raw -340 becomes 20. A frame of 0.02 s then covers a fiftieth of it, 0.4
        // degrees.
        float delta = std::remainder(target - yaw, 360.0f);
        transform()->SetRotation(
            plat::Quat::Euler(0, yaw + delta * std::min(1.0f, plat::Engine::Get().deltaTime()), 0));
        // The destination is set anew one unit ahead each frame, so the walk follows the turning
        // heading and doesn't end before kStrollSeconds is up.
        if (m_navmeshAgent && m_navmeshAgent->isOnNavMesh())
            m_navmeshAgent->SetDestination(transform()->position() + transform()->forward());
        co_await plat::NextFrame();
    }
    m_movingToWork = true;
    if (m_workingPos) Navigate(m_workingPos->position());
}

void AIStaff::OnNightTime() {
    if (isActiveAndEnabled()) StartCoroutine(CoNightTime());
}

plat::Routine AIStaff::CoNightTime() {
    if (!m_isLeader) {
        TransactionOffice* office = TransactionOffice::Instance();
        float waited = 0;
        // Staff other than the leader finish with customers at their counter, but leave once more
        // than kNightWait seconds have passed; the leader goes at once.
        while (office->HasCustomersAtCounter(m_idStaff) && waited <= kNightWait) {
            co_await plat::NextFrame();
            waited += plat::Engine::Get().deltaTime();
        }
    }
    MoveOutbank();
}

void AIStaff::StartEventRobbery() {
    if (!isActiveAndEnabled()) return;
    // Also drops a pending CoNightTime wait, so the employee can't walk out in the middle of the
    // robbery.
    StopAllCoroutines();
    // An agent can be told to stop only while it is enabled and on the mesh, so both are tested
    // first.
    if (m_navmeshAgent && m_navmeshAgent->isActiveAndEnabled() && m_navmeshAgent->isOnNavMesh()) {
        m_navmeshAgent->isStopped = true;
        m_navmeshAgent->SetEnabled(false);
    }
    PlayClip(HUMAN_CLIP::sit_down_scare);
}

void AIStaff::EndEventRobbery() {
    if (!isActiveAndEnabled()) return;
    TransactionOffice* office = TransactionOffice::Instance();
    const auto& hired = office->m_arrEmployeeIsActive;
    // Someone no longer marked as hired when the robbery ends walks out instead of returning to
    // the desk; an m_idStaff outside the list counts as not hired.
    if (m_idStaff >= 0 && m_idStaff < static_cast<int>(hired.size()) && hired[m_idStaff])
        MoveToWork();
    else
        MoveOutbank();
}

}  // namespace mh
