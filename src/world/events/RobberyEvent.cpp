#include "events/RobberyEvent.h"

#include <algorithm>

#include "characters/AICarRobbery.h"
#include "characters/AIManager.h"
#include "characters/AIThief.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "rooms/Room.h"
#include "rooms/RoomControllers.h"
#include "rooms/SecurityControl.h"

namespace mh {
namespace {
constexpr double kRobberAtk = 20, kRobberHp = 100;  // one robber, when the tables have none

double BaseStat(BaseStats stat, double fallback) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !gm->m_PlayerInfo) return fallback;
    const double v = gm->m_PlayerInfo->GetBaseStats(stat).GetDoubleValue();
    return v > 0 ? v : fallback;
}
}  // namespace

void RobberyEvent::Start() {
    m_startEvent = true;
    if (m_CarRobbery || m_RobberyStartPoint) LogSceneProblems(CheckScene(), *this);
}

std::vector<std::string> RobberyEvent::CheckScene() const {
    std::vector<std::string> problems;
    if (!m_CarRobbery) problems.push_back("robbery: car missing");
    if (!m_RobberyStartPoint) problems.push_back("robbery: robbers' start point missing");
    if (m_listPosThief.empty()) problems.push_back("robbery: no robbers' post");
    return problems;
}

plat::Transform* RobberyEvent::Post(int id) const {
    return id >= 0 && id < static_cast<int>(m_listPosThief.size()) ? m_listPosThief[id] : nullptr;
}

void RobberyEvent::RemoveThief(AIThief* thief) {
    m_listThief.erase(std::remove(m_listThief.begin(), m_listThief.end(), thief),
                      m_listThief.end());
}

AIManager* RobberyEvent::SecurityManager() {
    GameManager* gm = GameManager::Instance();
    Room* room = gm ? gm->GetRoom<Room>(ROOM_TYPE::DaySecurity) : nullptr;
    AIManager* avatar = room ? room->m_AIManagerAssign.get() : nullptr;
    return avatar && avatar->m_card && avatar->m_card->m_Room == CARD_ROOM::DAY_SECURITY ? avatar
                                                                                         : nullptr;
}

int RobberyEvent::RobberCount() const {
    const SecurityControl* s = SecurityControl::Find();
    return std::max(kMinRobbers, s ? s->ActiveGuards() : 0);
}

void RobberyEvent::StartEvent() {
    ++m_started;
    if (!m_startEvent || !isActiveAndEnabled()) return;
    m_startEvent = false;
    StartCoroutine(CoEventRobbery());
}

AIThief* RobberyEvent::SpawnThief(int i) {
    plat::Vec3 at = m_RobberyStartPoint ? m_RobberyStartPoint->position() : transform()->position();
    if (IngameEventManager::m_Playing) at.z += 0.8f * i;
    plat::GameObject* obj = plat::ObjectPool::Spawn("Thief", at);
    AIThief* thief = obj ? obj->GetComponent<AIThief>() : nullptr;
    if (!thief) {
        if (obj) plat::ObjectPool::Despawn(obj);
        return nullptr;
    }
    thief->m_event = this;
    m_listThief.push_back(thief);
    if (i < static_cast<int>(m_listPosThief.size()) && m_listPosThief[i]) {
        thief->m_PointIn = m_listPosThief[i]->position();
        thief->m_id = i;
    } else {
        // More robbers than posts: around the first post.
        const plat::Vec3 first = Post(0) ? Post(0)->position() : at;
        thief->m_PointIn = first + plat::Vec3{2 * plat::Random::Range(-1.0f, 1.0f), 0,
                                              2 * plat::Random::Range(-1.0f, 1.0f)};
        thief->m_id = 0;
    }
    thief->OnMoveIn();
    return thief;
}

plat::Routine RobberyEvent::CoEventRobbery() {
    m_listThief.clear();
    m_successfullyDefend = false;
    if (m_CarRobbery) {
        m_CarRobbery->MoveInBank();
        const double until = plat::Time::time() + kArriveLimit;
        while (m_CarRobbery->m_movingInBank && plat::Time::time() < until)
            co_await plat::NextFrame();
        if (m_CarRobbery->m_movingInBank) {
            m_CarRobbery->StopHere();
            ++m_forced;
        }
    }
    const int robbers = RobberCount();
    for (int i = 0; i < robbers; ++i) {
        SpawnThief(i);
        co_await plat::EndOfFrame();
    }
    co_await plat::WaitForSeconds(1);
    RobberyStandIn::Start();
    if (AIManager* avatar = SecurityManager()) avatar->OnSecurityMoveEvent();
    co_await plat::WaitForSeconds(2);

    m_isEvent = true;
    co_await plat::WaitForSeconds(kFightSeconds);
    const bool won =
        RobberyStandIn::Settle(BaseStat(BaseStats::Robber_BaseAtk, kRobberAtk) * robbers,
                               BaseStat(BaseStats::Robber_BaseHp, kRobberHp) * robbers);
    m_successfullyDefend = won;
    m_isEvent = false;
    ++(won ? m_won : m_lost);
    if (GameManager* gm = GameManager::Instance())
        plat::PlayerPrefs::SetInt("CheckRobbery" + std::to_string(gm->m_idScene),
                                  gm->m_PlayerInfo ? gm->m_PlayerInfo->m_Day : 1);
    co_await plat::EndOfFrame();
    co_await plat::WaitForSeconds(1);
    if (AIManager* avatar = SecurityManager()) avatar->OnSecurityEndEvent(won);
    RobberyStandIn::End(won);

    const double until = plat::Time::time() + kLeaveLimit;
    while (!m_listThief.empty() && plat::Time::time() < until) co_await plat::NextFrame();
    // Robbers that never found their way out go back to the pool.
    for (AIThief* thief : std::vector<AIThief*>(m_listThief)) {
        thief->Leave();
        ++m_forced;
    }
    m_listThief.clear();
    if (m_CarRobbery) m_CarRobbery->MoveOutBank();
    m_startEvent = true;
    ++m_acted;
}

}  // namespace mh
