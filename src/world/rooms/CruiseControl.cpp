/*
 * Runs the cruise room: it spawns guests on a timer, gives them routes and places, and keeps the
 * income that its money emitters pay out. IsHeaven() picks between two modes, one with guests for
 * a pool and a roller coaster plus a small boat, the other with visitors who claim chairs and food
 * places. GameAppear loads the base stats and starts the spawn loop if the room is open; otherwise
 * OnRoomOpened starts it later. ApplyLevel adds income and opens places, while RestoreLoaded keeps
 * the upgrade objects whose current levels then decide routes and the guest cap. CruiseMoney asks
 * the controller for its cycle time and each payment.
 */
#include "rooms/CruiseControl.h"

#include <algorithm>

#include "characters/AICruiseSmall.h"
#include "characters/AIEntertainmentCustomer.h"
#include "characters/CruiseCustomer.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

using N = UPGRADE_NAME;

// Both ends count as cruise names. The test relies on enum order, so a value placed between the
// two is taken for a cruise upgrade too.
bool IsCruiseName(UPGRADE_NAME n) {
    return ToInt(n) >= ToInt(N::Cruise_Pool) && ToInt(n) <= ToInt(N::Cruise_PartyDeco);
}

/// Flags [0, min(count, size)) set; the others as they were.
void OpenFirst(std::vector<bool>& flags, int count) {
    // A negative count opens nothing and one past the end opens all: with 6 flags, a count of 8
    // gives 6.
    const int n = std::clamp(count, 0, static_cast<int>(flags.size()));
    for (int i = 0; i < n; ++i) flags[i] = true;
}

/// The first place that is opened and free: `visitor` now holds it.
int TakePlace(const std::vector<bool>& opened, std::vector<CustomerWait>& places,
              AIEntertainmentCustomer* visitor) {
    // Flags and places are separate vectors, so the shorter one limits the search; while they are
    // empty the answer is -1.
    const size_t n = std::min(opened.size(), places.size());
    for (size_t i = 0; i < n; ++i)
        if (opened[i] && places[i].m_listCustomer.empty()) {
            // A non-empty list marks the place as taken, so whoever frees the place has to empty
            // it again.
            places[i].m_listCustomer.push_back(visitor);
            return static_cast<int>(i);
        }
    return -1;
}

}  // namespace

CruiseControl* CruiseControl::Instance() {
    return plat::SceneSingleton<CruiseControl>::GetOrCreate("CruiseControl");
}

CruiseControl* CruiseControl::Find() {
    return plat::SceneSingleton<CruiseControl>::Get();
}

void CruiseControl::Awake() {
    // The arrays get their sizes before the controller joins, so calls that arrive afterwards find
    // them ready.
    m_arrEmployeeIsActive.assign(m_listSailor.size(), false);
    OnSetup();
    JoinAsController(this, ControllerKind::CruiseControl, GameAppearStep::CruiseControl);
}

void CruiseControl::Start() {
    LogSceneProblems(CheckScene(), *this);
}

void CruiseControl::OnDestroy() {
    plat::SceneSingleton<CruiseControl>::Withdraw(this);
}

// Outside Heaven the arrays stay empty, so GetPointChair and GetPointFood return null there. Each
// run closes every place and drops whoever held one; it runs from Awake and again from GameAppear,
// so levels have to be applied after it.
void CruiseControl::OnSetup() {
    if (!IsHeaven()) return;
    m_arrCustomerOnChair.assign(m_listChairPoint.size(), CustomerWait{});
    m_arrCustomerOnFood.assign(m_listFoodPoint.size(), CustomerWait{});
    m_arrChairIsActive.assign(m_listChairPoint.size(), false);
    m_arrFoodIsActive.assign(m_listFoodPoint.size(), false);
}

void CruiseControl::GameAppear() {
    OnSetup();
    // GameAppear can run more than once; without this flag a second listener would call OnDay
    // twice for one event.
    if (!m_subscribedDay) {
        m_subscribedDay = true;
        EventManager::StartListening(GameEvents::DayTime, this, [this] { OnDay(); });
    }
    GameManager* gm = GameManager::Instance();
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr) {
        // Plain assignment drops whatever AddValue added earlier, so upgrade amounts count only if
        // they are applied after this.
        m_income.m_base = p->GetBaseStats(BaseStats::BaseIncome_Cruise);
        m_timeCollectMoney = static_cast<float>(
            p->GetBaseStats(BaseStats::BaseTimeCruiseCollectMoney).GetDoubleValue());
    }
    // An amount worked out from the old base must not outlive the new one.
    m_income.m_cache = BigNumber();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::Cruise) : nullptr;
    ShowProps();
    if (m_room && m_room->m_isOpen) SpawnCustomer();
}

// The room's m_isOpen must already be true when this is called, because ShowProps reads it through
// m_room and would otherwise keep the props hidden.
void CruiseControl::OnRoomOpened(Room& room) {
    m_room = &room;
    ShowProps();
    SpawnCustomer();
    if (!IsHeaven() && m_CruiseSmall) m_CruiseSmall->MoveInCruise();
}

// No room yet counts as closed.
void CruiseControl::ShowProps() {
    const bool open = m_room && m_room->m_isOpen;
    // Only a change: showing a shown emitter again would restart its cycle.
    for (MoneyEmitter* e : m_listCruiseMoney)
        if (e && e->gameObject()->activeSelf() != open) e->gameObject()->SetActive(open);
    for (plat::GameObject* o : m_listDecor)
        if (o && o->activeSelf() != open) o->SetActive(open);
}

void CruiseControl::OnDay() {
    if (!IsHeaven() && m_room && m_room->m_isOpen && m_CruiseSmall) m_CruiseSmall->MoveInCruise();
}

// ---- guests and visitors ------------------------------------------------------------------------

void CruiseControl::SpawnCustomer() {
    // Guests already on their way keep walking and leave by themselves.
    m_listCustomer.clear();
    // Ends the previous spawn loop; two loops side by side would bring guests at twice the rate.
    // It stops any other coroutine of this component as well.
    StopAllCoroutines();
    StartCoroutine(coSpawnCustomer());
}

// A missing upgrade or level 0 counts as level 1, so route choice always has a usable level.
int CruiseControl::LevelOf(const mh::UpgradeObject* obj) {
    return obj ? std::max(1, obj->m_CurLevel) : 1;
}

// Uses the raw level, unlike LevelOf: level 0 gives just kBaseCap, level 3 gives kBaseCap plus
// three times kCapPerLevel.
int CruiseControl::GuestCap() const {
    return m_UpgradeRoom ? kBaseCap + kCapPerLevel * m_UpgradeRoom->m_CurLevel : kBaseCap;
}

// Below coaster level 2 everyone goes to the pool. From level 2 on, rolls 0 to 30 go to the pool
// and 31 to 99 to the coaster, so 31 guests in 100 swim.
bool CruiseControl::GoesToPool(int roll) const {
    return roll <= 30 || LevelOf(m_UpgradeRuller) < 2;
}

CruiseCustomer* CruiseControl::SpawnGuest() {
    // Checked before the pool is asked, so a full ship takes no object out of it.
    if (static_cast<int>(m_listCustomer.size()) >= GuestCap()) return nullptr;
    const plat::Vec3 at = m_posSpawnCusTomer ? m_posSpawnCusTomer->position() : plat::Vec3();
    const plat::Quat rot =
        m_posSpawnCusTomer ? m_posSpawnCusTomer->rotation() : plat::Quat::identity();
    plat::GameObject* o = plat::ObjectPool::Spawn("CruiseCustomer", at, rot);
    CruiseCustomer* guest = o ? o->GetComponent<CruiseCustomer>() : nullptr;
    if (!guest) return nullptr;
    if (GoesToPool(plat::Random::Range(0, 100)))
        guest->OnMoveToPool();
    else
        guest->OnMoveToRuller();
    // From here the guest counts against GuestCap until RemoveCustomer takes it off or
    // SpawnCustomer clears the list.
    m_listCustomer.push_back(guest);
    ++m_guestsBoarded;
    return guest;
}

// Does nothing for a guest that is not listed, which is normal for those still walking when
// SpawnCustomer cleared the list.
void CruiseControl::RemoveCustomer(CruiseCustomer* guest) {
    std::erase(m_listCustomer, guest);
}

// Passengers are not put in m_listCustomer, so they don't count against GuestCap. Moving into the
// cruise means leaving the small boat, hence the opposite words in the flag and the call.
CruiseCustomer* CruiseControl::SpawnCustomerOnSmallCruise(bool movingInCruise) {
    if (IsHeaven()) return nullptr;
    const plat::Vec3 at = m_posSpawnCusTomer ? m_posSpawnCusTomer->position() : plat::Vec3();
    const plat::Quat rot =
        m_posSpawnCusTomer ? m_posSpawnCusTomer->rotation() : plat::Quat::identity();
    plat::GameObject* o = plat::ObjectPool::Spawn("CruiseCustomer", at, rot);
    CruiseCustomer* passenger = o ? o->GetComponent<CruiseCustomer>() : nullptr;
    if (!passenger) return nullptr;
    if (movingInCruise)
        passenger->OnMoveOutSmallCruise();
    else
        passenger->OnMoveInSmallCruise();
    ++m_passengers;
    return passenger;
}

// Loops until StopAllCoroutines. Each turn waits first, so nobody appears at the moment of
// opening, and a turn at the cap simply spawns no one and tries again after the next wait.
plat::Routine CruiseControl::coSpawnCustomer() {
    while (true) {
        if (!IsHeaven()) {
            co_await plat::WaitForSeconds(plat::Random::Range(1.0f, 3.0f));
            SpawnGuest();
            continue;
        }
        // Visitors have no cap here; one who finds every chair or food place taken gets null from
        // the place lookup.
        co_await plat::WaitForSeconds(plat::Random::Range(2.0f, 5.0f));
        const plat::Vec3 at = m_OutPoint ? m_OutPoint->position() : plat::Vec3();
        plat::GameObject* o = plat::ObjectPool::Spawn("EntertainmentCustomer", at);
        if (auto* visitor = o ? o->GetComponent<AIEntertainmentCustomer>() : nullptr) {
            visitor->MoveIn();
            ++m_visitors;
        }
    }
}

// ---- Heaven places -----------------------------------------------------------------------------

plat::Transform* CruiseControl::GetPointChair(AIEntertainmentCustomer* visitor) {
    const int i = TakePlace(m_arrChairIsActive, m_arrCustomerOnChair, visitor);
    if (i < 0 || i >= static_cast<int>(m_listChairPoint.size())) return nullptr;
    // The visitor carries the index because it gets only a transform back, which doesn't tell
    // which entry it holds.
    if (visitor) visitor->m_idChair = i;
    return m_listChairPoint[i];
}

plat::Transform* CruiseControl::GetPointFood(AIEntertainmentCustomer* visitor) {
    const int i = TakePlace(m_arrFoodIsActive, m_arrCustomerOnFood, visitor);
    if (i < 0 || i >= static_cast<int>(m_listFoodPoint.size())) return nullptr;
    if (visitor) visitor->m_idFood = i;
    return m_listFoodPoint[i];
}

// Places open from the front of the list, n times per of them. A lower n later closes none, since
// OpenFirst only sets flags.
void CruiseControl::SetChairActive(int n, int per) {
    OpenFirst(m_arrChairIsActive, n * per);
}

void CruiseControl::SetFoodActive(int n, int per) {
    OpenFirst(m_arrFoodIsActive, n * per);
}

// ---- routes ------------------------------------------------------------------------------------

plat::Transform* CruiseControl::ByLevel(const std::vector<plat::Transform*>& list, int level) {
    // An empty list has to leave early, since clamp needs its upper bound to be no less than 0.
    // Otherwise level 1 takes the first entry and levels past the end take the last: with 3
    // routes, level 5 gives index 2.
    if (list.empty()) return nullptr;
    return list[std::clamp(level - 1, 0, static_cast<int>(list.size()) - 1)];
}

namespace {
plat::Transform* AnyOf(const std::vector<plat::Transform*>& list) {
    if (list.empty()) return nullptr;
    // The upper bound of Range is left out, so the index stays inside the list.
    return list[plat::Random::Range(0, static_cast<int>(list.size()))];
}
}  // namespace

plat::Transform* CruiseControl::GetListPointMovePool() const {
    return AnyOf(m_listPointMovePool);
}

plat::Transform* CruiseControl::GetListPointMoveRuller() const {
    return AnyOf(m_listPointMoveRoller);
}

plat::Transform* CruiseControl::GetListPointOnRuller() const {
    return ByLevel(m_listPointOnRoller, LevelOf(m_UpgradeRuller));
}

plat::Transform* CruiseControl::GetListPointOnPool() const {
    return ByLevel(m_listPointOnPool, LevelOf(m_UpgradePool));
}

// The pool's level picks the route here, not the coaster's.
plat::Transform* CruiseControl::GetListPointOnPoolNotUseRoller() const {
    return ByLevel(m_listPointOnPoolNotUseRoller, LevelOf(m_UpgradePool));
}

// Counts from 0 and does not clamp, unlike ByLevel: an index outside the list gives null.
plat::Transform* CruiseControl::GetListPointMoveOut(int lv) const {
    if (lv < 0 || lv >= static_cast<int>(m_listPointMoveOut.size())) return nullptr;
    return m_listPointMoveOut[lv];
}

// The route itself comes first, even when inactive. An inactive child is skipped with everything
// below it. For a route R with children A and B, where A has a child A1, the result is R, A, A1,
// B.
std::vector<plat::Transform*> CruiseControl::GetPoint(plat::Transform* route) {
    std::vector<plat::Transform*> out;
    if (!route) return out;
    out.push_back(route);
    // Depth first, parents before their children: the hierarchy's order.
    std::vector<plat::Transform*> stack(route->children().rbegin(), route->children().rend());
    while (!stack.empty()) {
        plat::Transform* t = stack.back();
        stack.pop_back();
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        out.push_back(t);
        // Children go on in reverse so that the first one is popped first.
        stack.insert(stack.end(), t->children().rbegin(), t->children().rend());
    }
    return out;
}

// ---- income ------------------------------------------------------------------------------------

float CruiseControl::GetCollectMoneyTime() const {
    return RoomCycleTime(m_timeCollectMoney, m_room);
}

BigNumber CruiseControl::GetMoneyEarn(bool isSet) {
    return m_income.Get(isSet, m_room);
}

std::vector<std::string> CruiseControl::StatusValues(ROOM_TYPE) {
    return {GetMoneyEarn(true).To3LengthString()};
}

// The index is the level reached, and one outside the table adds nothing. The amount is added to
// the running base, so applying the same level twice counts it twice.
void CruiseControl::AddValue(mh::UpgradeObject* obj, int index) {
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    m_income.m_base.Add(obj->m_BValueUpgrade[index]);
    m_income.m_base.FixNumber();
}

// ---- upgrades ----------------------------------------------------------------------------------

void CruiseControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!IsCruiseName(name)) return;
    if (level >= 1) AddValue(obj, level);
    if (name == N::Cruise_Cabin && level == 1 && m_room && obj)
        m_room->SetCanHireEmployees(Employees_Type::Cruise_Sailor, obj->m_id, true);
    // Two chairs per bench level: level 3 opens the first 6. Food tables open one place per level.
    if (name == N::Cruise_Bench) SetChairActive(level, 2);
    if (name == N::Cruise_FoodTable) SetFoodActive(level, 1);
}

void CruiseControl::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    // This can run before GameAppear has found the room, and the cabin case needs it.
    if (!m_room)
        if (GameManager* gm = GameManager::Instance())
            m_room = gm->GetRoom<Room>(ROOM_TYPE::Cruise);
    if (!IsCruiseName(name)) return;
    switch (name) {
        case N::Cruise_Pool:
            // Only the pointer is kept; LevelOf reads the level at each use, so a later upgrade
            // changes routes without another call here.
            m_UpgradePool = obj;
            break;
        case N::Cruise_RollerCoaster:
            m_UpgradeRuller = obj;
            break;
        case N::Cruise_Rooms:
            m_UpgradeRoom = obj;
            break;
        case N::Cruise_Cabin: {
            if (!obj || !m_room) break;
            const int id = obj->m_id;
            // Level 1 gives 0 and leaves the slot shut; level 2 is the first to open it. The upper
            // bound is the size of the cabin's value table.
            const int n = level - 1;
            // A cabin's sailor slot stays shut until it is bought; a bought
            // one takes its saved hire. The captain comes with the first cabin.
            if (n > 0 && n < static_cast<int>(obj->m_BValueUpgrade.size())) {
                m_room->SetCanHireEmployees(Employees_Type::Cruise_Sailor, id, true);
                const bool hired = m_room->CheckIsHire(Employees_Type::Cruise_Sailor, id);
                SetSailorFlag(id, hired);
                if (hired && id >= 0 && id < static_cast<int>(m_listSailor.size()) &&
                    m_listSailor[id])
                    m_listSailor[id]->SetActive(true);
            } else {
                m_room->SetCanHireEmployees(Employees_Type::Cruise_Sailor, id, false);
            }
            if (id == 0) {
                m_room->SetCanHireEmployees(Employees_Type::Cruise_Captain, 0, true);
                m_captainIsActive = m_room->CheckIsHire(Employees_Type::Cruise_Captain, 0);
            }
            break;
        }
        default:
            break;
    }
}

// ---- staff -------------------------------------------------------------------------------------

void CruiseControl::SetSailorFlag(int id, bool hired) {
    // The sailor list may be longer than the flags; growing keeps the flags already set. An id
    // outside the list is ignored.
    if (m_arrEmployeeIsActive.size() < m_listSailor.size())
        m_arrEmployeeIsActive.resize(m_listSailor.size(), false);
    if (id >= 0 && id < static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive[id] = hired;
}

void CruiseControl::OnHireEmployee(int id) {
    SetSailorFlag(id, true);
    if (id >= 0 && id < static_cast<int>(m_listSailor.size()) && m_listSailor[id])
        m_listSailor[id]->SetActive(true);
}

void CruiseControl::OnFireEmployee(int id) {
    SetSailorFlag(id, false);
    if (id >= 0 && id < static_cast<int>(m_listSailor.size()) && m_listSailor[id])
        m_listSailor[id]->SetActive(false);
    // RestoreLoaded asks the room who is hired, so the hire is cleared there too, not just in the
    // local flag.
    if (m_room) m_room->SetHireEmployees(Employees_Type::Cruise_Sailor, id, false);
}

void CruiseControl::OnHireCaptain() {
    m_captainIsActive = true;
    if (m_Captain) m_Captain->SetActive(true);
}

void CruiseControl::OnFireCaptain() {
    m_captainIsActive = false;
    if (m_Captain) m_Captain->SetActive(false);
    if (m_room) m_room->SetHireEmployees(Employees_Type::Cruise_Captain, 0, false);
}

// The id matters only for sailors, as there is a single captain. Other staff types are ignored.
void CruiseControl::OnHireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Cruise_Sailor) OnHireEmployee(id);
    if (type == Employees_Type::Cruise_Captain) OnHireCaptain();
}

void CruiseControl::OnFireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Cruise_Sailor) OnFireEmployee(id);
    if (type == Employees_Type::Cruise_Captain) OnFireCaptain();
}

// ---- scene check -------------------------------------------------------------------------------

std::vector<std::string> CruiseControl::CheckScene() const {
    // Problems are gathered, not stopped at the first, so Start can log them together.
    std::vector<std::string> problems;
    auto need = [&](bool ok, const char* what) {
        if (!ok) problems.push_back(std::string("cruise: ") + what);
    };
    need(!m_listCruiseMoney.empty(), "no money emitters");
    for (const MoneyEmitter* e : m_listCruiseMoney)
        need(e && e->m_room, "an emitter without its room");
    // Heaven uses none of the guest routes or the small boat, so it returns before those checks.
    if (IsHeaven()) {
        need(m_InPoint && m_OutPoint && m_djPoint, "the party's in, out or DJ point missing");
        for (const plat::Transform* t : m_listChairPoint) need(t, "a chair place missing");
        for (const plat::Transform* t : m_listFoodPoint) need(t, "a food place missing");
        return problems;
    }
    need(m_posSpawnCusTomer, "no guest spawn point");
    need(!m_listPointMovePool.empty() && !m_listPointMoveRoller.empty(),
         "no walk to the pool or to the roller coaster");
    need(!m_listPointOnRoller.empty() && !m_listPointOnPool.empty() &&
             !m_listPointOnPoolNotUseRoller.empty(),
         "no ride or swim routes");
    need(!m_listPointMoveOut.empty(), "no walk off the ship");
    need(m_PointMoveInSmallCruise && m_PointMoveOutSmallCruise, "no tender-boat walks");
    need(m_CruiseSmall, "no tender boat");
    for (const plat::GameObject* s : m_listSailor) need(s, "a sailor missing");
    return problems;
}

// ---- money emitter -----------------------------------------------------------------------------

float CruiseMoney::CycleTime() const {
    return CruiseControl::Instance()->GetCollectMoneyTime();
}

plat::Vec3 CruiseMoney::BarPosition() const {
    // The offset is added along world axes, so turning the emitter does not turn it.
    return transform()->position() + m_offsetFillSprite;
}

MoneyEmitter::Payment CruiseMoney::TakePayment() {
    CruiseControl* c = CruiseControl::Instance();
    // Counts payments over all emitters. Nothing here divides the amount among them, so each
    // emitter is paid the full sum per cycle.
    ++c->m_cyclesPaid;
    return {c->GetMoneyEarn(false), TypeEarning::Income_ByCruise};
}

}  // namespace mh
