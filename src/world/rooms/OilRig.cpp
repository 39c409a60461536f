/*
 * Works out what an oil pump cycle pays and how long it takes, and keeps the pumps and engineers
 * on show in step with purchases and hires. OilRoomControl holds the logic for both rooms and is
 * steered by a traits table; the two derived controllers add only their table and their place as
 * scene singleton. Purchases enter through ApplyLevel and saved state through RestoreLoaded, and
 * both end in m_pumpLevels, from which ShowPumps decides. In the other direction each OilPump
 * finds its controller with Payer and asks it for the cycle time and the payment.
 */
#include "rooms/OilRig.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "platform/SceneSingleton.h"
#include "rooms/Room.h"
#include "rooms/UpgradeObject.h"
#include "ui/FillSprite.h"

namespace mh {
namespace {

using N = UPGRADE_NAME;

// The values are positional and must follow the field order of OilRoomTraits. OilRig_Pump and
// OilRig_OffshoreOilRig appear twice on purpose: first as the start of a name range, then as the
// object whose purchase shows pumps. Swapping two UPGRADE_NAME entries still compiles, since they
// share one type.
constexpr OilRoomTraits kRigTraits{ROOM_TYPE::OilRig,
                                   Employees_Type::OilRig_Engineer,
                                   TypeEarning::Income_ByOilRig,
                                   N::OilRig_Cabin,
                                   N::OilRig_Pump,
                                   N::OilRig_Camera,
                                   N::OilRig_OffshoreOilRig,
                                   N::OilRig_OffshoreFlareBoom,
                                   N::OilRig_Pump,
                                   N::OilRig_OffshoreOilRig};
// OilRoomControl has no test for one particular room, so these values are all that set the complex
// apart from the rig.
constexpr OilRoomTraits kComplexTraits{ROOM_TYPE::OilComplex,
                                       Employees_Type::OilComplex_Engineer,
                                       TypeEarning::Income_ByOilComplex,
                                       N::OilComplex_Cabin,
                                       N::OilComplex_Pump,
                                       N::OilComplex_Camera,
                                       N::OilComplex_OffshoreOilRig,
                                       N::OilComplex_OffshoreFlareBoom,
                                       N::OilComplex_Pump,
                                       N::OilComplex_OffshoreOilRig};

// Compares enum positions, so the result depends on the order in which UPGRADE_NAME declares its
// values. A name inserted between first and last joins the room's set without any change here.
bool InRange(UPGRADE_NAME n, UPGRADE_NAME first, UPGRADE_NAME last) {
    return static_cast<int>(n) >= static_cast<int>(first) &&
           static_cast<int>(n) <= static_cast<int>(last);
}

PlayerInfo* Player() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->m_PlayerInfo : nullptr;
}

}  // namespace

// ---- the shared controller -------------------------------------------------------------------

OilRoomControl::OilRoomControl(const OilRoomTraits& traits)
    : m_income(traits.kind, RESEARCH_NAME::Increase_Income_Resource_Exploitation),
      m_traits(traits) {}

// Both derived Awake methods call this before they join as controllers, so the flags already match
// the engineer list by then.
void OilRoomControl::Awake() {
    m_arrEmployeeIsActive.assign(m_listEngineer.size(), false);
}

void OilRoomControl::Start() {
    LogSceneProblems(CheckScene(), *this);
}

// Without player data the earlier base and time stay as they were. With it, m_base is overwritten,
// which drops whatever AddValue had added, so upgrades count only when they are applied after this
// call.
void OilRoomControl::GameAppear() {
    if (PlayerInfo* p = Player()) {
        // Both oil rooms read the rig's stats: the complex has none of its own.
        m_income.m_base = p->GetBaseStats(BaseStats::BaseIncome_OilRig);
        m_timeCollectMoney =
            static_cast<float>(p->GetBaseStats(BaseStats::BaseTimeOilPump).GetDoubleValue());
    }
    // The cached income came from the base that has just been replaced.
    m_income.m_cache = BigNumber();
    GameManager* gm = GameManager::Instance();
    m_room = gm ? gm->GetRoom<Room>(m_traits.kind) : nullptr;
}

float OilRoomControl::GetCollectMoneyTime() const {
    return RoomCycleTime(m_timeCollectMoney, m_room);
}

BigNumber OilRoomControl::GetMoneyEarn(bool isSet) {
    return m_income.Get(isSet, m_room);
}

bool OilRoomControl::IsOwnName(UPGRADE_NAME name) const {
    return InRange(name, m_traits.first, m_traits.last) ||
           InRange(name, m_traits.offshoreFirst, m_traits.offshoreLast);
}

// Adds to the base rather than setting it, so applying the same level twice would raise the income
// twice. An index outside the object's value table changes nothing.
void OilRoomControl::AddValue(mh::UpgradeObject* obj, int index) {
    if (!obj || index < 0 || index >= static_cast<int>(obj->m_BValueUpgrade.size())) return;
    m_income.m_base.Add(obj->m_BValueUpgrade[index]);
    m_income.m_base.FixNumber();
}

// Here level is an index into m_BValueUpgrade, where 1 is the first purchase.
void OilRoomControl::ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    if (!IsOwnName(name)) return;
    AddValue(obj, level);
    // Only the first purchase of a cabin opens a hire slot, and the slot's number is the cabin
    // object's own id. Later levels just raise the income.
    if (name == m_traits.cabin && level == 1 && m_room && obj)
        m_room->SetCanHireEmployees(m_traits.engineer, obj->m_id, true);
    // m_pumpLevels counts from 1 for not bought, hence the shift: the first purchase arrives as
    // level 1, is stored as 2 and passes the ">= 2" test in ShowPumps.
    if ((name == m_traits.pump || name == m_traits.offshorePump) && obj)
        SetPumpLevel(obj->m_id, level + 1);
}

void OilRoomControl::RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
    // m_room is null until GameAppear or OnRoomOpened has run, so a restore that comes earlier
    // looks the room up itself.
    if (!m_room)
        if (GameManager* gm = GameManager::Instance()) m_room = gm->GetRoom<Room>(m_traits.kind);
    if (!IsOwnName(name) || !obj) return;
    if (name == m_traits.cabin && m_room) {
        // A cabin's slot stays shut until it is bought; a bought one takes
        // its saved hire.
        const int id = obj->m_id;
        // Unlike in ApplyLevel, the level here starts at 1 for not bought. Level 1 gives n = 0 and
        // a shut slot; level 2 gives n = 1 and an open one, provided the value table has an entry
        // 1.
        const int n = level - 1;
        if (n <= 0 || n >= static_cast<int>(obj->m_BValueUpgrade.size())) {
            m_room->SetCanHireEmployees(m_traits.engineer, id, false);
        } else {
            m_room->SetCanHireEmployees(m_traits.engineer, id, true);
            const bool hired = m_room->CheckIsHire(m_traits.engineer, id);
            SetHiredFlag(id, hired);
            if (hired) SetEngineerShown(id, true);
        }
    }
    // A pump object never bought keeps its pump away.
    if ((name == m_traits.pump || name == m_traits.offshorePump) && level <= 1)
        SetPumpLevel(obj->m_id, level);
}

void OilRoomControl::SetPumpLevel(int id, int level) {
    if (id < 0 || id >= static_cast<int>(m_listPump.size())) return;
    // Ids skipped over are filled with 1, so they count as not bought. Storing level 2 for id 2 in
    // an empty list gives {1, 1, 2}, and ShowPumps then shows pump 3 besides pump 0.
    if (static_cast<int>(m_pumpLevels.size()) <= id) m_pumpLevels.resize(id + 1, 1);
    m_pumpLevels[id] = level;
    ShowPumps();
}

void OilRoomControl::ShowPumps() {
    // With no room known, or a closed one, all pumps are hidden whatever has been bought.
    const bool open = m_room && m_room->m_isOpen;
    for (size_t k = 0; k < m_listPump.size(); ++k) {
        OilPump* pump = m_listPump[k];
        if (!pump) continue;
        // For k = 0 this wraps round to the largest size_t, but the k == 0 test on the next line
        // ends the expression before the value is used as an index.
        const size_t object = k - 1;
        const bool bought = k == 0 || (object < m_pumpLevels.size() && m_pumpLevels[object] >= 2);
        // Only a change: showing a shown pump again would restart its cycle.
        if (pump->gameObject()->activeSelf() != (open && bought))
            pump->gameObject()->SetActive(open && bought);
    }
}

// ShowPumps reads m_isOpen from the room, so the room has to be marked open before it makes this
// call.
void OilRoomControl::OnRoomOpened(Room& room) {
    m_room = &room;
    ShowPumps();
}

void OilRoomControl::SetEngineerShown(int id, bool shown) {
    if (id < 0 || id >= static_cast<int>(m_listEngineer.size())) return;
    if (plat::GameObject* e = m_listEngineer[id]) e->SetActive(shown);
}

void OilRoomControl::SetHiredFlag(int id, bool hired) {
    // One flag per engineer, even for engineers listed after creation.
    if (m_arrEmployeeIsActive.size() < m_listEngineer.size())
        m_arrEmployeeIsActive.resize(m_listEngineer.size(), false);
    if (id >= 0 && id < static_cast<int>(m_arrEmployeeIsActive.size()))
        m_arrEmployeeIsActive[id] = hired;
}

void OilRoomControl::OnHireEmployee(int id) {
    SetHiredFlag(id, true);
    SetEngineerShown(id, true);
}

void OilRoomControl::OnFireEmployee(int id) {
    SetHiredFlag(id, false);
    SetEngineerShown(id, false);
    // Firing also reports to the room, which hiring does not do here; RestoreLoaded asks the room,
    // not the flags, whether somebody is hired.
    if (m_room) m_room->SetHireEmployees(m_traits.engineer, id, false);
}

// Hires are passed in with their staff type, and those for other kinds of staff are ignored.
void OilRoomControl::OnHireStaff(Employees_Type type, int id) {
    if (type == m_traits.engineer) OnHireEmployee(id);
}

void OilRoomControl::OnFireStaff(Employees_Type type, int id) {
    if (type == m_traits.engineer) OnFireEmployee(id);
}

std::vector<std::string> OilRoomControl::StatusValues(ROOM_TYPE) {
    return {GetMoneyEarn(true).To3LengthString()};
}

std::vector<std::string> OilRoomControl::CheckScene() const {
    std::vector<std::string> problems;
    const std::string what = EnumUtil::ToString(m_traits.kind);
    if (m_listPump.empty()) problems.push_back(what + ": no pumps");
    for (size_t k = 0; k < m_listPump.size(); ++k) {
        const OilPump* p = m_listPump[k];
        if (!p)
            problems.push_back(what + ": pump " + std::to_string(k) + " missing");
        else if (!p->m_room || p->m_room->m_type != m_traits.kind)
            problems.push_back(what + ": pump " + std::to_string(k) + " has no room of this kind");
    }
    for (size_t i = 0; i < m_listEngineer.size(); ++i)
        if (!m_listEngineer[i])
            problems.push_back(what + ": engineer " + std::to_string(i) + " missing");
    return problems;
}

// ---- the two controllers -----------------------------------------------------------------------

OilRig::OilRig() : OilRoomControl(kRigTraits) {}

OilRig* OilRig::Instance() {
    return plat::SceneSingleton<OilRig>::GetOrCreate("OilRig");
}

OilRig* OilRig::Find() {
    return plat::SceneSingleton<OilRig>::Get();
}

void OilRig::Awake() {
    OilRoomControl::Awake();
    JoinAsController(this, ControllerKind::OilRig, GameAppearStep::OilRig);
}

void OilRig::OnDestroy() {
    plat::SceneSingleton<OilRig>::Withdraw(this);
}

OilRigComplex::OilRigComplex() : OilRoomControl(kComplexTraits) {}

OilRigComplex* OilRigComplex::Instance() {
    return plat::SceneSingleton<OilRigComplex>::GetOrCreate("OilRigComplex");
}

OilRigComplex* OilRigComplex::Find() {
    return plat::SceneSingleton<OilRigComplex>::Get();
}

void OilRigComplex::Awake() {
    OilRoomControl::Awake();
    JoinAsController(this, ControllerKind::OilRigComplex, GameAppearStep::OilRigComplex);
}

void OilRigComplex::OnDestroy() {
    plat::SceneSingleton<OilRigComplex>::Withdraw(this);
}

// ---- the pump
// -------------------------------------------------------------------------------------

void OilPump::Subscribe() {
    // The event carries no object, so the handler compares levels itself to find out whether its
    // own offshore rig was the one upgraded.
    EventManager::StartListening(GameEvents::UpgradeDone, this, [this] { CheckPosFillSprite(); });
}

// Callers use the result without a null check. They rely on Instance creating a controller when
// the scene has none, which Find would not do.
OilRoomControl* OilPump::Payer() const {
    if (m_room && m_room->m_type == ROOM_TYPE::OilComplex) return OilRigComplex::Instance();
    return OilRig::Instance();
}

plat::Vec3 OilPump::GetPosFillSprite() const {
    const plat::Vec3 at = transform()->position();
    if (!m_objectUpgradeOffShore || m_arrPosFillSprite.empty()) return at + m_offsetFillSprite;
    const int last = std::min<int>(4, static_cast<int>(m_arrPosFillSprite.size()) - 1);
    // Level 4 gives index 3, an offset of 19.5 with the default list; level 7 gives 6, cut to 4;
    // level 0 gives -1, raised to 0. The empty list was dealt with above, so last is never below 0
    // here.
    const int i = std::clamp(m_objectUpgradeOffShore->m_CurLevel - 1, 0, last);
    return at + m_arrPosFillSprite[i];
}

void OilPump::CheckPosFillSprite() {
    if (!m_objectUpgradeOffShore || m_objectUpgradeOffShore->m_CurLevel == curLv) return;
    // The level is noted even when no bar is showing, because a bar started later takes its place
    // from BarPosition anyway.
    curLv = m_objectUpgradeOffShore->m_CurLevel;
    if (FillSprite* bar = _fillsprite.get(); bar && bar->gameObject()->activeSelf())
        bar->transform()->SetPosition(GetPosFillSprite());
}

float OilPump::CycleTime() const {
    return Payer()->GetCollectMoneyTime();
}

float OilPump::CoinRise() const {
    return m_objectUpgradeOffShore ? kRiseOffshore : kRiseOnshore;
}

// The payment is counted on the controller, not the pump, so m_cyclesPaid sums over the room's
// pumps. The earning type comes from the same controller, which keeps amount and category in
// agreement.
MoneyEmitter::Payment OilPump::TakePayment() {
    OilRoomControl* payer = Payer();
    ++payer->m_cyclesPaid;
    return {payer->GetMoneyEarn(false), payer->Traits().earning};
}

// ---- the pump's looks -------------------------------------------------------------------------

int OilPumpEvent::GetLevel() const {
    // Runs from the top down, so when several level models are shown at once the highest decides.
    for (int i = static_cast<int>(m_listLv.size()) - 1; i >= 0; --i)
        if (m_listLv[i] && m_listLv[i]->activeSelf()) return i + 1;
    return 0;
}

void OilPumpEvent::PlayEffect() {
    const int level = GetLevel();
    if (level <= 0) return;
    // A list with a single effect therefore stays silent at levels 1 and 2 and plays from level 3
    // on.
    const size_t fx = level <= 2 ? 1 : 0;
    if (fx < m_listFx.size() && m_listFx[fx]) m_listFx[fx]->Play();
}

// Stops the whole list, since the level may have changed after the effect was started.
void OilPumpEvent::StopEffect() {
    for (plat::ParticleSystem* fx : m_listFx)
        if (fx) fx->Stop();
}

}  // namespace mh
