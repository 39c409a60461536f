/*
 * Keeps the security room's guards, their hire flags and the bonuses that make up their attack and
 * health. GameAppear clears everything, then the saved upgrades and hires come in through
 * ApplyLevel and RestoreLoaded, and CoStartGuards finally brings out the guards whose flag is set.
 * Later hires and fires act on a guard at once, and a robbery's start and end are passed on to the
 * guards that are active. A guard's id is its index in m_listSecurity, and the hire flags use the
 * same index.
 */
#include "rooms/SecurityControl.h"

#include "characters/AISecurity.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/Log.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/GameAppearSteps.h"

namespace mh {
namespace {

// Ids arrive from upgrade objects and hire calls, so an index outside the list is treated as an
// empty slot rather than as an error.
template <typename T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

// The flag list can be shorter than the guard list until GameAppear or HireSecurity has sized it;
// a slot without a flag counts as not hired.
bool Flag(const std::vector<bool>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) && list[i];
}

}  // namespace

// May create the controller, whereas Find only returns an existing one or null. Use Find where
// creating one would be unwanted, such as while a scene is being torn down.
SecurityControl* SecurityControl::Instance() {
    return plat::SceneSingleton<SecurityControl>::GetOrCreate("SecurityControl");
}

SecurityControl* SecurityControl::Find() {
    return plat::SceneSingleton<SecurityControl>::Get();
}

void SecurityControl::Awake() {
    JoinAsController(this, ControllerKind::SecurityControl, GameAppearStep::SecurityControl);
}

void SecurityControl::Start() {
    LogSceneProblems(CheckScene(), *this);
}

void SecurityControl::OnDestroy() {
    plat::SceneSingleton<SecurityControl>::Withdraw(this);
}

bool SecurityControl::RoomOpen() const {
    // A room that was not found counts as closed, so callers can go on to use m_room after a true
    // answer.
    return m_room && m_room->m_isOpen;
}

void SecurityControl::GameAppear() {
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(ROOM_TYPE::DaySecurity) : nullptr;
    if (PlayerInfo* p = gm ? gm->m_PlayerInfo : nullptr) {
        m_baseHp = p->GetBaseStats(BaseStats::DaySecurity_BaseHp).GetDoubleValue();
        m_baseAtk = p->GetBaseStats(BaseStats::DaySecurity_BaseAtk).GetDoubleValue();
    }
    // ApplyLevel adds to these sums, so they have to be back at zero before the saved levels
    // replay; otherwise a second appearance would count each bonus twice.
    m_addAtk = m_addHp = 0;
    m_isFight = false;
    m_arrSecurityIsActive.assign(m_listSecurity.size(), false);
    for (size_t i = 0; i < m_listSecurity.size(); ++i)
        if (AISecurity* g = m_listSecurity[i]) {
            g->m_id = static_cast<int>(i);
            g->gameObject()->SetActive(false);
        }
    // Started last, once the flags are cleared and the guards hidden, since it works from both.
    StartCoroutine(CoStartGuards());
}

plat::Routine SecurityControl::CoStartGuards() {
    // The saved levels and hire flags replay at the end of the appearance
    // frame; the guards start after them.
    for (int i = 0; i < 2; ++i) co_await plat::EndOfFrame();
    // With the room closed no guard comes out, but the hire flags stay as they are.
    if (!RoomOpen()) co_return;
    // A guard hired meanwhile is already on its way.
    for (int i = 0; i < static_cast<int>(m_listSecurity.size()); ++i)
        if (AISecurity* g = At(m_listSecurity, i);
            g && Flag(m_arrSecurityIsActive, i) && !g->gameObject()->activeSelf())
            ShowGuard(i, false);
}

void SecurityControl::ShowGuard(int id, bool fromEntrance) {
    AISecurity* g = At(m_listSecurity, id);
    if (!g) return;
    g->m_id = id;
    // Activated before its start method runs, so the guard is already live when it begins. New
    // hires take StartAdd, restored ones StartGame.
    g->gameObject()->SetActive(true);
    if (fromEntrance)
        g->StartAdd();
    else
        g->StartGame();
}

double SecurityControl::Card(CARD_ABILITY ability) const {
    return m_room ? m_room->GetCardStat(ability) : 0.0;
}

double SecurityControl::GetAttack() const {
    // The card raises base and upgrades together, and its value is used as a fraction: base 10,
    // upgrades 5 and card 0.2 give 15 * 1.2 = 18. GetHp follows the same form.
    return (m_baseAtk + m_addAtk) * (1 + Card(CARD_ABILITY::ATTACK_INCREASED));
}

double SecurityControl::GetHp() const {
    return (m_baseHp + m_addHp) * (1 + Card(CARD_ABILITY::DEFEND_INCREASED));
}

// Counts active objects, not hire flags, so a fired guard still counts until its object is
// switched off.
int SecurityControl::ActiveGuards() const {
    int n = 0;
    for (AISecurity* g : m_listSecurity)
        if (g && g->gameObject()->activeSelf()) ++n;
    return n;
}

void SecurityControl::StartEventRobbery() {
    // Set before the guards are told, so a guard that looks at it while reacting sees the new
    // state. EndEventRobbery keeps the same order.
    m_isFight = true;
    for (AISecurity* g : m_listSecurity)
        if (g && g->gameObject()->activeSelf()) g->StartEventRobbery();
}

void SecurityControl::EndEventRobbery(bool won) {
    m_isFight = false;
    for (AISecurity* g : m_listSecurity)
        if (g && g->gameObject()->activeSelf()) g->EndEventRobbery(won);
}

// ---- staff --------------------------------------------------------------------------------------

void SecurityControl::OnHireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Security_Security) HireSecurity(id);
}

void SecurityControl::OnFireStaff(Employees_Type type, int id) {
    if (type == Employees_Type::Security_Security) FireEmployee(id);
}

void SecurityControl::HireSecurity(int id) {
    if (id < 0 || id >= static_cast<int>(m_listSecurity.size())) return;
    // A hire can arrive before GameAppear has sized the flags, and the write below would then be
    // out of bounds. Growing the list keeps the flags already set.
    if (m_arrSecurityIsActive.size() < m_listSecurity.size())
        m_arrSecurityIsActive.resize(m_listSecurity.size(), false);
    // Recorded even when the room is closed; in that case the guard is not shown here.
    m_arrSecurityIsActive[id] = true;
    // Day or night, a hired guard comes in at once.
    if (RoomOpen()) ShowGuard(id, true);
}

void SecurityControl::FireEmployee(int id) {
    if (id < 0 || id >= static_cast<int>(m_arrSecurityIsActive.size())) return;
    // Cleared before the guard is sent out, so a CoStartGuards still waiting will not bring it
    // back.
    m_arrSecurityIsActive[id] = false;
    if (AISecurity* g = At(m_listSecurity, id)) g->OnMoveOutBank();
    if (m_room) m_room->SetHireEmployees(Employees_Type::Security_Security, id, false);
}

std::vector<std::string> SecurityControl::StatusValues(ROOM_TYPE) {
    // The status line relies on this order: attack first, then health.
    return {StatusText::Rounded2(GetAttack()), StatusText::Rounded2(GetHp())};
}

// ---- upgrades -----------------------------------------------------------------------------------

void SecurityControl::AddValue(mh::UpgradeObject* obj, int index, double& to) {
    // The level is the index into the object's values, and an index past the end adds nothing.
    // Values are increments, not totals: with 0, 2, 5, applying levels 1 and 2 in turn adds 2 + 5
    // = 7, so a level must be applied just once.
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    to += obj->m_BValueUpgrade[index].GetDoubleValue();
}

void SecurityControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    // Without an object the id falls back to slot 0, while AddValue then adds nothing.
    const int id = obj ? obj->m_id : 0;
    switch (name) {
        case UPGRADE_NAME::DaySecurity_Guns:
            AddValue(obj, level, m_addAtk);
            break;
        case UPGRADE_NAME::DaySecurity_Cabin:
            // Level 1 of a cabin only opens its hire slot. Attack is added from level 2 on, so the
            // object's value at index 1 is not counted.
            if (level == 1 && m_room)
                m_room->SetCanHireEmployees(Employees_Type::Security_Security, id, true);
            if (level >= 2) AddValue(obj, level, m_addAtk);
            break;
        case UPGRADE_NAME::DaySecurity_DonutBox:
        case UPGRADE_NAME::DaySecurity_Monitor:
        case UPGRADE_NAME::DaySecurity_Decor:
        case UPGRADE_NAME::DaySecurity_Camera:
            AddValue(obj, level, m_addHp);
            break;
        default:
            break;
    }
}

void SecurityControl::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    // A cabin's slot stays shut until it is bought; a bought one takes its
    // saved hire.
    if (name != UPGRADE_NAME::DaySecurity_Cabin || !m_room) return;
    const int id = obj ? obj->m_id : 0;
    // Level 1 restores as not bought and shuts the slot; level 2 and above open it.
    const bool bought = level >= 2;
    m_room->SetCanHireEmployees(Employees_Type::Security_Security, id, bought);
    // Copies the saved hire from the room into the flag that CoStartGuards reads, so this has to
    // happen before that coroutine wakes. An unbought cabin leaves its flag alone.
    if (bought && id >= 0 && id < static_cast<int>(m_arrSecurityIsActive.size()))
        m_arrSecurityIsActive[id] = m_room->CheckIsHire(Employees_Type::Security_Security, id);
}

// ---- scene check --------------------------------------------------------------------------------

std::vector<std::string> SecurityControl::CheckScene() const {
    std::vector<std::string> problems;
    const size_t guards = m_listSecurity.size();
    // One patrol point is enough for any number of guards, whereas posts and seats are needed one
    // per guard: three guards with two seats are reported. A room without guards reports nothing.
    if (guards && m_listTargetTranform.empty())
        problems.push_back("security room: no patrol point");
    if (m_listEventPoint.size() < guards || m_listSeat.size() < guards)
        problems.push_back("security room: " + std::to_string(guards) +
                           " guards but fewer posts or seats");
    if (guards && !m_posEntrance) problems.push_back("security room: entrance missing");
    return problems;
}

}  // namespace mh
