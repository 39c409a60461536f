/*
 * Runs one bank room from load to play: it fills the upgrade objects and staff slots from tables
 * and saved records, opens or locks the room, and passes upgrades and hires on to the controller
 * looked up for the room or staff kind. Game events drive most of it: GameAppear loads in a fixed
 * order, and the clock and print events pay wages or move the manager avatar. Opening through
 * SetCanSelect replays the objects' levels into the controller once. Changes to upgrades or the
 * card also drop the cached income, and changes to staff recheck the closed sign.
 */
#include "rooms/Room.h"

#include <algorithm>

#include "characters/AIManager.h"
#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/FileManagers.h"
#include "core/GameManager.h"
#include "core/LocalizeManager.h"
#include "core/NumberFormat.h"
#include "core/TimeCountEvent.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NavigationSystem.h"
#include "platform/Pool.h"
#include "rooms/EffecUpgrade.h"
#include "rooms/LockRoom.h"
#include "rooms/RoomControllers.h"
#include "rooms/RoomPopups.h"
#include "rooms/RoomRecords.h"
#include "rooms/UpgradeObject.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// Stores `value` at `level` of a per-level list, or appends it (after the
/// placeholder when the list is empty) when that index does not exist yet.
template <typename T>
void SetLevelEntry(std::vector<T>& list, int level, const T& value, const T& placeholder) {
    // Index equals level only when rows arrive in ascending order without gaps. On an empty list,
    // level 1 pushes the placeholder to index 0 and the value to index 1; level 2 then lands at
    // index 2. Loading the same table again takes this branch and overwrites instead of growing
    // the list.
    if (level < static_cast<int>(list.size())) {
        list[level] = value;
        return;
    }
    if (list.empty()) list.push_back(placeholder);
    list.push_back(value);
}

// The two queries are shared by all rooms, so the first room to wake installs them and later calls
// return at once. They let code that knows just the base types reach the objects of a room.
void InstallObjectQuery() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    FileManagers::Queries().upgradeObject = [](RoomBase* room, UPGRADE_NAME name,
                                               int index) -> UpgradeObject* {
        // `index` counts from 0 among the objects of that name alone, in the room's list order.
        // With objects A, B, A, asking for A at index 1 returns the third one.
        int n = 0;
        for (UpgradeObject* obj : static_cast<Room*>(room)->m_ArrObjUpgrade)
            if (obj && obj->m_UpgradeName == name && n++ == index) return obj;
        return nullptr;
    };
    FileManagers::Queries().objectLevel = [](const UpgradeObjectBase* obj) {
        return static_cast<const UpgradeObject*>(obj)->m_CurLevel;
    };
}

// Gives null for a popup that exists but is hidden, so callers can refresh on a non-null result
// without a second check.
IRoomPopup* ShowingPopup() {
    IRoomPopup* popup = IRoomPopup::Find();
    return popup && popup->IsShowing() ? popup : nullptr;
}

}  // namespace

// ---- load -------------------------------------------------------------------------------------

void Room::Awake() {
    InstallObjectQuery();
    Init();
    Subscribe();
}

void Room::Start() {
    LogSceneProblems(CheckManagerPoints(), *this);
}

// Gathers every problem instead of stopping at the first, so one run shows all that needs fixing
// in the scene. A missing event point is not reported by itself, but a set one counts as a way
// point and is tested against the mesh.
std::vector<std::string> Room::CheckManagerPoints() const {
    const GroupManagerTrasform& p = m_ManagerTransform;
    std::vector<std::string> problems;
    const bool any = p.m_posStartAssign || p.m_posOutBank || p.m_posEvent ||
                     !p.m_listPosMoveInRoom.empty() || !p.m_listPosOnRoom.empty();
    if (!any) return problems;
    if (!p.m_posStartAssign) problems.push_back("manager: no start point");
    if (!p.m_posOutBank) problems.push_back("manager: no door point");
    if (p.m_listPosOnRoom.empty()) problems.push_back("manager: no stroll point");
    if (p.m_listPosMoveInRoom.size() % 2 != 0)
        problems.push_back("manager: the way-in points are not in pairs");
    // An agent placed at a point off the mesh stands nowhere: its walks
    // from there never start.
    const auto* nav = plat::NavigationSystem::Find();
    // Without a mesh the positions cannot be judged, so the problems found so far are returned as
    // they are.
    if (!nav || !nav->MeshFor()) return problems;
    std::vector<const plat::Transform*> points = {p.m_posStartAssign, p.m_posOutBank, p.m_posEvent};
    points.insert(points.end(), p.m_listPosMoveInRoom.begin(), p.m_listPosMoveInRoom.end());
    points.insert(points.end(), p.m_listPosOnRoom.begin(), p.m_listPosOnRoom.end());
    for (const plat::Transform* t : points) {
        plat::NavHit hit;
        // Unset points are skipped here, since the checks above have dealt with those that are
        // required.
        if (t && !nav->SamplePosition(t->position(), kManagerPointReach, plat::kNavAllAreas, hit))
            problems.push_back("manager: way point '" + t->gameObject()->name() +
                               "' is off the navigation mesh");
    }
    return problems;
}

// Runs more than once, so it replaces both lists instead of adding to them. Inactive children are
// included, and an object that already has a room keeps it.
void Room::Init() {
    m_ArrObjUpgrade = gameObject()->GetComponentsInChildren<UpgradeObject>(true);
    for (UpgradeObject* obj : m_ArrObjUpgrade)
        if (!obj->m_Room) obj->m_Room = this;
    m_box = gameObject()->GetComponents<plat::BoxCollider>();
}

void Room::Subscribe() {
    EventManager::StartListening(GameEvents::EndMoneyPrint, this, [this] { DailyWageCost(); });
    EventManager::StartListening(GameEvents::GameAppear, this, [this] { GameAppear(); });
    EventManager::StartListening(GameEvents::NightTime, this, [this] { OnNight(); });
    EventManager::StartListening(GameEvents::DayTime, this, [this] { OnDay(); });
    EventManager::StartListening(GameEvents::StartMoveWorking, this, [this] { StartWorking(); });
    EventManager::StartListening(GameEvents::StartWorking, this,
                                 [this] { StartMoneyPrintWorking(); });
    EventManager::StartListening(GameEvents::CardAbilityChanged, this,
                                 [this] { OnCardAbilityChanged(); });
}

// The order matters: Init must fill the object list before LoadDataRoom matches rows against it,
// and the slots and the card come after the tables. The sign is switched off first, because
// CheckClosed may turn it on again at the end of StartGetEmployees.
void Room::GameAppear() {
    Init();
    if (plat::GameObject* sign = m_objClosed.get()) sign->SetActive(false);
    LoadDataRoom();
    StartGetEmployees();
    GetAssign();
    StartCoroutine(coAppear());
}

// Looks at the sign a second time, so that staff hired in the first half second, such as those of
// the first activation, are counted.
plat::Routine Room::coAppear() {
    co_await plat::WaitForSeconds(0.5f);
    CheckClosed();
}

// The title is set even when the room kind has no table name; in that case the objects keep the
// lists they have.
void Room::LoadDataRoom() {
    m_title = LocalizeManager::Text(FileManagers::RoomTitleId(m_type, FileManagers::WorldFolder()));
    const std::string& table = EnumUtil::ToString(m_type);
    if (table.empty()) return;
    LoadTableRows(FileManagers::GetInfoFromCsv(table, m_type));
}

void Room::LoadTableRows(std::vector<InfoRoom> rows) {
    _listInfo = std::move(rows);
    for (const InfoRoom& row : _listInfo) {
        // Levels start at 1; a row below would overwrite the placeholder.
        if (row.Level < 1) {
            plat::Log::Warning("upgrade table " + EnumUtil::ToString(m_type) + ": row of " +
                               EnumUtil::ToString(row.Item) + " " + std::to_string(row.ID) +
                               " has level " + std::to_string(row.Level) + "; skipped");
            continue;
        }
        // A row goes to every object with the same upgrade name and id, so twins share their
        // prices and values. A row that matches none is kept in _listInfo but changes nothing
        // else.
        for (UpgradeObject* obj : m_ArrObjUpgrade) {
            if (!obj || obj->m_UpgradeName != row.Item || obj->m_id != row.ID) continue;
            SetLevelEntry(obj->m_BPrice, row.Level, row.Cost, BigNumber(0, 0));
            SetLevelEntry(obj->m_BValueUpgrade, row.Level, row.Value, BigNumber(0, 0));
            if (!row.Title.empty()) {
                SetLevelEntry(obj->m_ListTitle, row.Level, row.Title, std::string());
                // Each later row with a title replaces this one, so after loading m_Title holds
                // the last non-empty title in row order; the description works the same way.
                obj->m_Title = row.Title;
            }
            if (!row.Description.empty()) {
                SetLevelEntry(obj->m_ListDescription, row.Level, row.Description, std::string());
                obj->m_Description = row.Description;
            }
        }
    }
}

// The slots are shared pointers to the staff table's own rows, so a flag changed here is changed
// in that table too. m_idOnlist is the slot's position in this room's list: the third matching row
// gets 2. A saved value other than 1 counts as not hired.
void Room::StartGetEmployees() {
    m_listInfoEmployee.clear();
    if (FileManagers* fm = FileManagers::Instance()) {
        const int world = RoomRecords::World();
        for (const auto& row : fm->m_listEmployees) {
            if (!row || row->m_Room != this) continue;
            row->m_isHire = RoomRecords::Get().GetEmployeeData(row->m_Type, row->m_Id, world) == 1;
            row->m_idOnlist = static_cast<int>(m_listInfoEmployee.size());
            m_listInfoEmployee.push_back(row);
        }
    }
    CheckClosed();
}

// ---- unlocking --------------------------------------------------------------------------------

void Room::SetCanSelect(bool canSelect) {
    LockRoom* lock = m_lock.get();
    // A room without a lock cannot be closed: a request to lock it is turned into opening it, and
    // that is what gets saved.
    if (!lock) canSelect = true;
    m_isOpen = canSelect;
    // Covers a call that comes before Init has collected the colliders.
    if (m_box.empty()) m_box = gameObject()->GetComponents<plat::BoxCollider>();
    for (plat::BoxCollider* box : m_box)
        if (box) box->SetEnabled(canSelect);
    if (!m_listProps.empty()) {
        for (const auto& p : m_listProps)
            if (plat::GameObject* prop = p.get()) prop->SetActive(canSelect);
        for (const auto& h : m_listObjHidden)
            if (plat::GameObject* hidden = h.get()) hidden->SetActive(!canSelect);
    }
    if (lock) {
        // The coroutine waits for the end of the frame before it looks at the lock, so it is fine
        // to start it before the lock is shown a few lines below.
        if (!canSelect) StartCoroutine(LockAnim());
        if (plat::TextMesh* label = lock->m_txtPrice.get())
            label->gameObject()->SetActive(!canSelect);
        lock->gameObject()->SetActive(!canSelect);
    }
    if (canSelect) {
        // Written on every opening, not just the first; locking writes nothing, so the saved flag
        // stays as it was.
        RoomRecords::Get().SetRoomUnlocked(m_type, RoomRecords::World(), 1);
        if (!m_activated) {
            // Set before the coroutine starts, so a second opening while WaitActive is still
            // waiting cannot start another one. Locking the room does not reset it.
            m_activated = true;
            StartCoroutine(WaitActive());
        }
    }
    CheckClosed();
}

// Ends by itself once the lock is gone or hidden, so nobody has to stop it. Scaling by the frame
// time keeps the speed independent of the frame rate: 20 degrees per second at a 0.05 s frame is 1
// degree.
plat::Routine Room::LockAnim() {
    while (true) {
        co_await plat::EndOfFrame();
        LockRoom* lock = m_lock.get();
        if (!lock || !lock->gameObject()->activeInHierarchy()) co_return;
        plat::Transform* t = lock->transform();
        float degrees = m_speedRotateLock * plat::Time::deltaTime();
        t->SetLocalRotation(t->localRotation() *
                            plat::Quat::AngleAxis(degrees, plat::Vec3::forward()));
    }
}

// Levels are replayed first, and work starts a frame later, so the controller already has its
// upgrades when staff begin to move.
plat::Routine Room::WaitActive() {
    for (UpgradeObject* obj : m_ArrObjUpgrade)
        if (obj) StartSetup(obj->m_UpgradeName, obj->m_CurLevel, obj);
    co_await plat::EndOfFrame();
    const RoomKind& kind = RoomKindOf(m_type);
    RoomController* controller = RoomControllers::ForRoom(m_type);
    StartFirstWork(kind.firstWork, controller);
    if (controller) controller->OnRoomOpened(*this);
    // The first hires are left out in one case alone: the kind limits them to a cruise, a
    // controller exists and it is not cruising. Each hire uses id 0 and goes through
    // OnHireEmployees, so it is saved like one made by the player.
    if (!kind.firstHiresOnCruiseOnly || !controller || controller->IsCruise())
        for (Employees_Type staff : kind.firstHires) OnHireEmployees(staff, 0);
    co_await plat::EndOfFrame();
}

void Room::StartFirstWork(WorkStart when, RoomController* controller) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    switch (when) {
        case WorkStart::ByDay:
            if (gm->m_isDay && RoomControllers::IsActive(controller))
                controller->StartMoveWorking();
            break;
        case WorkStart::ByNight:
            // The night lies at both ends of the clock, late evening and early morning, hence the
            // "or". The morning part stops 120 before the day starts: with a day start of 360, a
            // count of 239 still starts work and 240 does not.
            if (gm->m_TimeCount > TimeCountEvent::m_Start_Night_Time ||
                gm->m_TimeCount < TimeCountEvent::m_Start_day_Time - 120) {
                gm->m_deltatime = gm->m_startDeltatime;
                if (controller) controller->StartMoveWorking();
            }
            break;
        case WorkStart::None:
            break;
    }
}

void Room::OnSelected() {
    // Must come before the popup calls, as the popup is made to follow this selection further
    // down.
    if (GameManager* gm = GameManager::Instance()) gm->m_currentRoomSelected = this;
    if (UIManager* ui = UIManager::Instance()) {
        ui->HideAll(PopupName::PopupMainMenu);
        ui->HidePopup(PopupName::PopupMainMenu);
        ui->ShowPopup(PopupName::PopupUpgradeRoom);
    }
    // A popup still open (or closing) for another room is not enabled
    // again: it would keep that room's tabs, objects and staff.
    if (IRoomPopup* popup = IRoomPopup::Find()) popup->FollowSelection();
    PlayEffectChooseRoom();
}

// The cast holds as long as whatever is stored as the selection is a Room, which OnSelected
// guarantees by storing itself.
Room* Room::Selected() {
    GameManager* gm = GameManager::Instance();
    return gm ? static_cast<Room*>(gm->m_currentRoomSelected) : nullptr;
}

void Room::OnSelectedLocked() {
    if (LockRoom* lock = m_lock.get()) lock->OnSelected();
}

void Room::PlayEffectChooseRoom() {
    if (EffecUpgrade* fx = m_effectChooseRoom.get(); fx && fx->isActiveAndEnabled())
        fx->PlayEffectRoom();
}

// ---- upgrades ---------------------------------------------------------------------------------

void Room::OnUpgrade(UPGRADE_NAME name, int level, UpgradeObject* obj) {
    // Counts the purchase on top of the last StartGetInfoRoom instead of recounting all objects.
    ++m_curUpgrade;
    if (RoomController* c = RoomControllers::ForRoom(m_type)) c->UpgradeObject(name, level, obj);
    // The controller's base income just changed: its cached income with
    // bonuses may still be above the new base and would not rebuild itself.
    RoomIncome::Invalidate(m_type);
    if (ROOM_TYPE other = RoomKindOf(m_type).alsoInvalidates; other != ROOM_TYPE::DEFAULT)
        RoomIncome::Invalidate(other);
}

void Room::StartSetup(UPGRADE_NAME name, int level, UpgradeObject* obj) {
    if (RoomController* c = RoomControllers::ForRoom(m_type))
        c->StartSetupUpgradeObject(name, level, obj);
}

// Counts from zero each time, so it can be called repeatedly. An object at level 3 whose price
// list has 11 entries, the placeholder and ten levels, adds 2 bought and 10 purchasable.
void Room::StartGetInfoRoom() {
    m_curUpgrade = 0;
    m_maxUpgrade = 0;
    for (UpgradeObject* obj : m_ArrObjUpgrade) {
        if (!obj) continue;
        // An object without rows has no placeholder: it adds nothing rather
        // than taking one level off the room.
        m_curUpgrade += std::max(0, obj->m_CurLevel - 1);
        m_maxUpgrade += std::max(0, static_cast<int>(obj->m_BPrice.size()) - 1);
    }
}

float Room::GetPercentUpgrade() {
    if (m_maxUpgrade <= 0) return 0;
    // A fraction from 0 to 1 in spite of the name: 2 of 10 gives 0.2, and 1 of 8 is 0.125, which
    // rounds to the even 0.12.
    float ratio = static_cast<float>(m_curUpgrade) / static_cast<float>(m_maxUpgrade);
    return static_cast<float>(NumberFormat::RoundHalfEven(ratio, 2));
}

// ---- staff ------------------------------------------------------------------------------------

InfoEmployee* Room::FindSlot(Employees_Type type, int id) const {
    for (const auto& slot : m_listInfoEmployee)
        if (slot && slot->m_Type == type && slot->m_Id == id) return slot.get();
    return nullptr;
}

int Room::GetTotalEmployeeActive() const {
    return static_cast<int>(std::count_if(m_listInfoEmployee.begin(), m_listInfoEmployee.end(),
                                          [](const auto& s) { return s && s->m_isHire; }));
}

int Room::GetTotalEmployeeCanHire() const {
    return static_cast<int>(std::count_if(m_listInfoEmployee.begin(), m_listInfoEmployee.end(),
                                          [](const auto& s) { return s && s->m_canHire; }));
}

InfoEmployee* Room::GetInfoEmployees(Employees_Type type, int id) const {
    return FindSlot(type, id);
}

void Room::SetCanHireEmployees(Employees_Type type, int id, bool value) {
    InfoEmployee* slot = FindSlot(type, id);
    if (!slot) return;
    // Unlike the hire flag, this one is not written to the records here.
    slot->m_canHire = value;
    if (value)
        if (IRoomPopup* popup = ShowingPopup()) popup->OnShowNoti(true);
}

void Room::SetHireEmployees(Employees_Type type, int id, bool value) {
    InfoEmployee* slot = FindSlot(type, id);
    if (!slot) return;
    slot->m_isHire = value;
    RoomRecords::Get().SetEmployeeData(type, id, RoomRecords::World(), value ? 1 : 0);
}

bool Room::CheckIsHire(Employees_Type type, int id) const {
    InfoEmployee* slot = FindSlot(type, id);
    return slot && slot->m_isHire;
}

// The flag is set and saved before the controller hears of it, and the sign is checked last
// because it counts hired slots. The controller is found by staff type, not by this room's kind,
// and is told even when no slot matched.
void Room::OnHireEmployees(Employees_Type type, int id) {
    SetHireEmployees(type, id, true);
    if (RoomController* c = RoomControllers::ForStaff(type)) c->OnHireStaff(type, id);
    CheckClosed();
}

void Room::OnFireEmployees(Employees_Type type, int id) {
    SetHireEmployees(type, id, false);
    if (RoomController* c = RoomControllers::ForStaff(type)) c->OnFireStaff(type, id);
    CheckClosed();
}

void Room::DailyWageCost() {
    BigNumber sum(0, 0);
    // A slot costs wages only if it is both unlocked for hire and hired. Wages of 100 and 50 add
    // up to 150 and are booked as -150, since spending is saved as negative money.
    for (const auto& slot : m_listInfoEmployee)
        if (slot && slot->m_canHire && slot->m_isHire) sum.Add(slot->m_WageCost);
    sum.number = -sum.number;
    RoomRecords::Get().SaveMoney(sum, TypeEarning::UseMoney_Wage);
    MoveManager(RoomKindOf(m_type).manager.printEnd);
}

// A locked room never shows the sign. m_isClosed is refreshed only for an open room that has a
// sign; otherwise it keeps its last value.
void Room::CheckClosed() {
    plat::GameObject* sign = m_objClosed.get();
    if (!sign) return;
    if (!m_isOpen) {
        sign->SetActive(false);
        return;
    }
    m_isClosed = GetTotalEmployeeActive() == 0;
    sign->SetActive(m_isClosed);
}

// ---- manager card -----------------------------------------------------------------------------

void Room::GetAssign() {
    int id = RoomRecords::Get().GetAssignedCardFromRoom(m_type, RoomRecords::World(), 0);
    if (id <= 0) return;
    CardManager* cards = CardManager::Instance();
    if (const Card* card = cards ? cards->GetCard(id) : nullptr) OnStartLoadAssign(card);
}

// Differs from OnAssign in how the avatar starts: here it is sent to the room as already assigned,
// there it begins with OnStartAssign. In both, the bonuses apply even if no avatar could be
// spawned.
void Room::OnStartLoadAssign(const Card* card) {
    m_CardAssign = card;
    if (SpawnManager(card)) m_AIManagerAssign->OnMovingToRoom(this, card);
    SetCardAbility();
}

bool Room::SpawnManager(const Card* /*card*/) {
    plat::Transform* start = m_ManagerTransform.m_posStartAssign;
    if (!start) return false;
    plat::GameObject* avatar =
        plat::ObjectPool::Spawn("Manager", start->position(), start->rotation());
    m_AIManagerAssign = avatar ? avatar->GetComponent<AIManager>() : nullptr;
    return static_cast<bool>(m_AIManagerAssign);
}

// The avatar goes back to a pool and will be used again, so its coroutines are stopped before it
// is despawned; otherwise an old walk could go on in its next use. An inactive avatar is just
// forgotten.
void Room::ReturnManager() {
    if (AIManager* avatar = m_AIManagerAssign.get();
        avatar && avatar->gameObject()->activeInHierarchy()) {
        avatar->OnTakenAway();
        avatar->StopAllCoroutines();
        plat::ObjectPool::Despawn(avatar->gameObject());
    }
    m_AIManagerAssign = nullptr;
}

void Room::OnAssign(const Card* card) {
    // The old avatar has to go first, because SpawnManager overwrites the only reference to it.
    ReturnManager();
    m_CardAssign = card;
    if (SpawnManager(card)) m_AIManagerAssign->OnStartAssign(this, card);
    SetCardAbility();
}

void Room::OnUnAssign() {
    ReturnManager();
    m_CardAssign = nullptr;
    SetCardAbility();
}

void Room::RebuildCardBonuses() {
    // Filling with zeros before the early return is what removes the bonuses when a card is taken
    // away. With a card, stats come in percent: 5 is stored as 0.05.
    m_arrValueCardAbility.assign(kCardAbilities, 0.0);
    // The income cache keeps a bonus once it is above the base: a new card,
    // a rank-up or a removal must rebuild it.
    RoomIncome::Invalidate(m_type);
    if (!m_CardAssign) return;
    for (CARD_ABILITY ability : EnumUtil::GetValues<CARD_ABILITY>()) {
        int i = ToInt(ability);
        if (i >= 0 && i < kCardAbilities)
            m_arrValueCardAbility[i] =
                RoomRecords::Get().GetCardStat(m_type, m_CardAssign->m_Id, ability) / 100;
    }
}

void Room::SetCardAbility() {
    RebuildCardBonuses();
    RefreshPopupForCard();
}

void Room::RefreshPopupForCard() {
    IRoomPopup* popup = ShowingPopup();
    if (!popup) return;
    popup->OnSetStatus(this);
    popup->UpdatePrice();
}

// Every room gets this event and rebuilds its own bonuses, but the popup shows one room, so only
// the room of the selected kind may refresh it.
void Room::OnCardAbilityChanged() {
    RebuildCardBonuses();
    GameManager* gm = GameManager::Instance();
    RoomBase* selected = gm ? gm->m_currentRoomSelected : nullptr;
    if (selected && selected->m_type == m_type) RefreshPopupForCard();
    OnUpdateStatus();
}

double Room::GetCardStat(CARD_ABILITY ability) const {
    // The size check also covers abilities beyond the array, which read as no bonus.
    int i = ToInt(ability);
    if (i < 0 || i >= static_cast<int>(m_arrValueCardAbility.size())) return 0;
    return m_arrValueCardAbility[i];
}

// ---- the avatar and the clock -----------------------------------------------------------------

bool Room::ManagerActive() const {
    AIManager* avatar = m_AIManagerAssign.get();
    return avatar && avatar->isActiveAndEnabled();
}

void Room::MoveManagerIn() {
    if (ManagerActive()) m_AIManagerAssign->OnMovingToRoom();
}

void Room::MoveManagerOut() {
    if (ManagerActive()) m_AIManagerAssign->OnMovingOutBank();
}

// Any value other than In or Out leaves the avatar where it is, so a kind without a move at some
// hour needs no special case.
void Room::MoveManager(ManagerMove move) {
    if (move == ManagerMove::In)
        MoveManagerIn();
    else if (move == ManagerMove::Out)
        MoveManagerOut();
}

void Room::OnNight() {
    MoveManager(RoomKindOf(m_type).manager.night);
}

void Room::OnDay() {
    MoveManager(RoomKindOf(m_type).manager.day);
}

// Bound to the StartMoveWorking event; the event called StartWorking runs StartMoneyPrintWorking
// instead. Keep the two apart when changing the schedule.
void Room::StartWorking() {
    MoveManager(RoomKindOf(m_type).manager.workStart);
}

void Room::StartMoneyPrintWorking() {
    MoveManager(RoomKindOf(m_type).manager.printStart);
}

// ---- status -----------------------------------------------------------------------------------

void Room::OnUpdateStatus() {
    if (m_type == ROOM_TYPE::DEFAULT) return;
    const RoomKind& kind = RoomKindOf(m_type);
    std::vector<std::string> lines;
    if (RoomController* c = RoomControllers::ForRoom(m_type)) lines = c->StatusValues(m_type);
    // Pads with empty lines or cuts to the kind's fixed count, so that the hired line has a steady
    // index. With statusValues 3 and two lines from the controller, the third is empty and the
    // hired count sits at index 3. That count is blank for a room without slots, but "0" when
    // slots exist and nobody is hired.
    lines.resize(kind.statusValues);
    if (kind.statusHired)
        lines.push_back(m_listInfoEmployee.empty() ? std::string()
                                                   : std::to_string(GetTotalEmployeeActive()));
    m_arrValueStatus = std::move(lines);
}

}  // namespace mh
