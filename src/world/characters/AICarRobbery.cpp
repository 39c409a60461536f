/*
 * Drives the robbers' car from its parking point to its stop point at the bank and back.
 * MoveInBank and MoveOutBank each start one leg and set its flag while clearing the other, and
 * Update ends the leg once the car is within that leg's arrival radius.
 */
#include "characters/AICarRobbery.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/NavigationAgent.h"
#include "platform/Random.h"
#include "rooms/RoomControllers.h"

namespace mh {

// World numbers start at 1 and are clamped to the list: with three models, world 2 gives 1, and
// world 5 gives 2. An empty list gives -1, which matches no index.
int AICarRobbery::LookIndex(int world, int count) {
    if (count <= 0) return -1;
    return std::clamp(world - 1, 0, count - 1);
}

void AICarRobbery::Awake() {
    m_type = TypeAI::Car;
    AIControl::Awake();
    LogSceneProblems(CheckScene(), *this);
}

std::vector<std::string> AICarRobbery::CheckScene() const {
    std::vector<std::string> problems;
    if (!m_posInBank) problems.push_back("robbers' car: stop point missing");
    if (!m_posOutBank) problems.push_back("robbers' car: parking point missing");
    if (!m_navmeshAgent) problems.push_back("robbers' car: no navigation agent");
    return problems;
}

void AICarRobbery::MoveInBank() {
    GameManager* gm = GameManager::Instance();
    const int look = LookIndex(gm ? gm->m_idScene : 1, static_cast<int>(m_objShow.size()));
    for (size_t i = 0; i < m_objShow.size(); ++i)
        if (m_objShow[i]) m_objShow[i]->SetActive(static_cast<int>(i) == look);
    plat::NavAgent* agent = m_navmeshAgent;
    if (agent) {
        // The upper bound is exclusive, so the priority lies between 1 and 99.
        agent->avoidancePriority = plat::Random::Range(1, 100);
        agent->SetEnabled(false);
    }
    // The car is placed while its agent is off, so the agent does not work against the jump; it is
    // on again before Navigate needs it.
    if (m_posOutBank) {
        transform()->SetPosition(m_posOutBank->position());
        transform()->SetLocalRotation(m_posOutBank->localRotation());
    }
    if (agent) agent->SetEnabled(true);
    m_movingOutBank = false;
    m_movingInBank = true;
    if (m_posInBank) Navigate(m_posInBank->position());
}

void AICarRobbery::MoveOutBank() {
    // Arrival at the bank switched the agent off in StopHere, so it must be enabled before the way
    // back is set.
    if (m_navmeshAgent) m_navmeshAgent->SetEnabled(true);
    m_movingInBank = false;
    m_movingOutBank = true;
    if (m_posOutBank) Navigate(m_posOutBank->position());
}

void AICarRobbery::StopHere() {
    m_movingInBank = m_movingOutBank = false;
    if (plat::NavAgent* a = m_navmeshAgent) {
        if (a->isActiveAndEnabled() && a->isOnNavMesh()) a->isStopped = true;
        a->SetEnabled(false);
    }
}

void AICarRobbery::Update() {
    const plat::Vec3 pos = transform()->position();
    if (m_movingInBank && m_posInBank &&
        plat::Vec3::Distance(pos, m_posInBank->position()) < kArriveIn) {
        StopHere();
    }
    // The outward leg only clears its flag: the agent stays enabled, and MoveInBank cycles it
    // before the next drive.
    if (m_movingOutBank && m_posOutBank &&
        plat::Vec3::Distance(pos, m_posOutBank->position()) < kArriveOut) {
        m_movingOutBank = false;
    }
}

}  // namespace mh
