/*
 * Keeps track of which interns are hired, brings them into the bank and hands out work to the idle
 * ones. A hire, a fire or a replayed object changes m_arrEmployeeIsActive, whose index is both the
 * staff id and the position in m_listIntern; StartMoveWorking then shows or hides each intern by
 * its flag. OnWork offers work on the SendStuff event and after a fired intern gives up an item.
 * Speed upgrades add up in m_speedMove, and OnUpgradeSpeedMove passes the capped total to the
 * interns' navigation agents.
 */
#include "rooms/InternControl.h"

#include <algorithm>

#include "characters/AIIntern.h"
#include "characters/AIManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/NavigationAgent.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/TechnologyControl.h"
#include "rooms/TransactionOffice.h"
#include "rooms/UpgradeObject.h"
#include "ui/GameAppearSteps.h"

namespace mh {

InternControl* InternControl::Instance() {
    return plat::SceneSingleton<InternControl>::GetOrCreate("InternControl");
}

InternControl* InternControl::Find() {
    return plat::SceneSingleton<InternControl>::Get();
}

void InternControl::Awake() {
    JoinAsController(this, ControllerKind::InternControl, GameAppearStep::InternControl);
}

void InternControl::Start() {
    LogSceneProblems(CheckScene(), *this);
    // Resizing keeps flags that a replay or a hire set before Start; GameAppear, in contrast,
    // clears them all.
    m_arrEmployeeIsActive.resize(m_listIntern.size(), false);
    if (!m_room) {
        GameManager* gm = GameManager::Instance();
        m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::Intern) : nullptr;
    }
    EventManager::StartListening(GameEvents::StartMoveWorking, this,
                                 [this] { StartMoveWorking(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { NightTime(); });
    EventManager::StartListening(GameEvents::SendStuff, this, [this] { OnWork(); });
}

void InternControl::OnDestroy() {
    plat::SceneSingleton<InternControl>::Withdraw(this);
}

void InternControl::GameAppear() {
    m_arrEmployeeIsActive.assign(m_listIntern.size(), false);
    // AddSpeed only ever adds, so without this reset the points of an earlier run would be counted
    // again.
    m_speedMove = 0;
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::Intern) : nullptr;
}

// Without an office there is no work. Otherwise one of the two kinds, 0 or 1, is enough.
bool InternControl::OncheckWork() const {
    const TransactionOffice* office = TransactionOffice::Find();
    return office && (!office->CheckEmptyStuff(0) || !office->CheckEmptyStuff(1));
}

// Interns with the fewest jobs today are asked first, and ties keep list order: counts 3, 1, 1
// give second, third, first. A copy is sorted because positions in m_listIntern serve as staff
// ids.
void InternControl::OnWork() {
    std::vector<AIIntern*> order;
    for (AIIntern* i : m_listIntern)
        if (i) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [](const AIIntern* a, const AIIntern* b) {
        return a->m_numWorkOnDay < b->m_numWorkOnDay;
    });
    // The manager avatar's intern behaviour is asked last.
    if (AIIntern* avatar = ManagerIntern()) order.push_back(avatar);
    for (AIIntern* i : order) {
        if (!i->isActiveAndEnabled() || i->m_isWorking || i->m_movingToCounter || i->m_isNight ||
            i->m_movingOutBank)
            continue;
        // Asked again for each intern, since sending the previous one can change the answer.
        if (OncheckWork()) i->OnStartMoveWorking();
    }
}

AIIntern* InternControl::ManagerIntern() const {
    AIManager* avatar = m_room ? m_room->m_AIManagerAssign.get() : nullptr;
    return avatar ? avatar->m_AIIntern : nullptr;
}

void InternControl::StartMoveWorking() {
    // Opens the day for BringIn, which does nothing while this is false. Hires made earlier are
    // only recorded as flags and take effect in the loop below.
    m_isWorking = true;
    for (int i = 0; i < static_cast<int>(m_listIntern.size()); ++i) {
        AIIntern* intern = m_listIntern[i];
        if (!intern) continue;
        // An id past the end of the flags counts as not hired.
        if (i < static_cast<int>(m_arrEmployeeIsActive.size()) && m_arrEmployeeIsActive[i]) {
            intern->gameObject()->SetActive(true);
            intern->OnStartSetup(i, true);
        } else {
            intern->gameObject()->SetActive(false);
        }
    }
}

void InternControl::HireEmployee(int id) {
    if (id < 0) return;
    // Covers at least every listed intern: id 4 with three interns gives five flags, id 0 gives
    // three.
    if (id >= static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive.resize(std::max<size_t>(id + 1, m_listIntern.size()), false);
    m_arrEmployeeIsActive[id] = true;
    // Set up again even when in the bank: one fired a moment ago still walks out.
    BringIn(id, true);
}

// With `again` false an intern already active is left alone, so its current walk or job is not
// restarted.
void InternControl::BringIn(int id, bool again) {
    if (!m_isWorking || id < 0 || id >= static_cast<int>(m_listIntern.size())) return;
    AIIntern* intern = m_listIntern[id];
    if (!intern || (intern->gameObject()->activeSelf() && !again)) return;
    intern->gameObject()->SetActive(true);
    intern->OnStartSetup(id, true);
}

// The flag and the room's record are cleared even when the intern is not in the bank; the steps
// after that need an active one.
void InternControl::FireEmployee(int id) {
    if (id >= 0 && id < static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive[id] = false;
    if (m_room) m_room->SetHireEmployees(Employees_Type::Intern_Intern, id, false);
    AIIntern* intern =
        id >= 0 && id < static_cast<int>(m_listIntern.size()) ? m_listIntern[id] : nullptr;
    if (!intern || !intern->gameObject()->activeSelf()) return;
    // Both conditions are read before the calls that can change them: the held item before
    // ReleaseItem, the walk to the counter before MoveOutBank.
    const bool released = intern->m_curObjStuff != nullptr;
    intern->ReleaseItem();
    const bool toCounter = intern->m_movingToCounter;
    intern->MoveOutBank();
    // On its way to the counters MoveOutBank ran the new pass itself.
    if (released && !toCounter) OnWork();
}

// Upgrade points are hundredths: 150 points add 1.5 to the base speed. Card and research bonuses
// are added, not multiplied, and the cap is left to the callers.
double InternControl::GetSpeedValue() const {
    const float points = m_baseSpeedMove + m_speedMove / 100.0f;
    return static_cast<double>(points) + RoomCardStat(m_room, CARD_ABILITY::MOVE_SPEED_INCREASED) +
           RoomCardStat(m_room, CARD_ABILITY::INCOME_INCREASED) +
           TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_EmployeesSpeed);
}

// Reaches only listed interns that are active and have an agent; the manager avatar is not in the
// list and keeps its speed.
void InternControl::OnUpgradeSpeedMove() {
    const float speed = static_cast<float>(std::min<double>(kMaxSpeed, GetSpeedValue()));
    for (AIIntern* i : m_listIntern)
        if (i && i->isActiveAndEnabled() && i->m_navmeshAgent) i->m_navmeshAgent->speed = speed;
}

void InternControl::AddSpeed(mh::UpgradeObject* obj, int index) {
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    m_speedMove += static_cast<float>(obj->m_BValueUpgrade[index].GetDoubleValue());
}

// Level 1 of a cabin opens its hiring place and adds no speed. In other cases the level is the
// index into the upgrade values, and level 0 or one past the end changes nothing.
void InternControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!obj) return;
    if (name == UPGRADE_NAME::Intern_Cabin && level == 1) {
        if (m_room) m_room->SetCanHireEmployees(Employees_Type::Intern_Intern, obj->m_id, true);
        return;
    }
    if (level > 0 && level < static_cast<int>(obj->m_BValueUpgrade.size())) {
        AddSpeed(obj, level);
        OnUpgradeSpeedMove();
    }
}

void InternControl::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!obj) return;
    // Only passes on the current total; adding points here would count them a second time on top
    // of ApplyLevel.
    if (name != UPGRADE_NAME::Intern_Cabin) {
        OnUpgradeSpeedMove();
        return;
    }
    if (!m_room) {
        GameManager* gm = GameManager::Instance();
        m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::Intern) : nullptr;
    }
    if (!m_room) return;
    const int id = obj->m_id;
    // The level here is one higher than in ApplyLevel: 1 means nothing bought, so n is 0 and the
    // place stays closed, while 2 gives n = 1 and opens it.
    const int n = level - 1;
    const bool open = n > 0 && n < static_cast<int>(obj->m_BValueUpgrade.size());
    m_room->SetCanHireEmployees(Employees_Type::Intern_Intern, id, open);
    if (!open || id < 0) return;
    if (id >= static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive.resize(id + 1, false);
    // The room's record decides who is hired; the flag is only a copy of it, set before BringIn so
    // that a later StartMoveWorking agrees.
    m_arrEmployeeIsActive[id] = m_room->CheckIsHire(Employees_Type::Intern_Intern, id);
    // At a world start by day the room's day starts before its objects
    // replay: a hired intern comes in now, as a hire would, not on the next
    // day.
    if (m_arrEmployeeIsActive[id]) BringIn(id, false);
}

void InternControl::OnHireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Intern_Intern) HireEmployee(id);
}

void InternControl::OnFireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Intern_Intern) FireEmployee(id);
}

// Uses the same cap as the agents, so the figure shown does not exceed the speed they are given.
std::vector<std::string> InternControl::StatusValues(ROOM_TYPE) {
    return {StatusText::Rounded2(std::min<double>(kMaxSpeed, GetSpeedValue()))};
}

std::vector<std::string> InternControl::CheckScene() const {
    std::vector<std::string> problems;
    // Spare resting places are fine; only too few are reported.
    if (m_listPosOnRoom.size() < m_listIntern.size())
        problems.push_back("intern room: " + std::to_string(m_listIntern.size()) + " interns but " +
                           std::to_string(m_listPosOnRoom.size()) + " resting places");
    if (!m_posOnCouter || !m_posAppraisal_File || !m_posAppraisal_Object || !m_posSpawnIntern)
        problems.push_back("intern room: counter, hand-over or entry point missing");
    return problems;
}

}  // namespace mh
