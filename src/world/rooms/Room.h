#pragma once
// A room of the bank: the generic half every room kind shares.
//
// It loads the room's upgrade table into its upgradeable objects, keeps the
// unlock state (lock, colliders, props), the staff slots with their hire
// state and wages, the manager card with its bonuses and walking avatar, the
// status lines and the closed sign. What is specific to a kind (what an
// upgrade changes, what hiring does, how the room earns) is the kind's
// controller's; the room forwards to it by m_type, and reads what it does
// differently by kind (manager shifts, first activation, status lines) from
// the kind's row of the table of room kinds (rooms/RoomControllers.h).
//
// Lifecycle: Init collects the objects and colliders (at creation, again at
// "GameAppear"); GameManager.GameAppear opens or locks the room from the
// saved flag; "GameAppear" loads the table, the slots and the card; each
// object loads its level at the end of that frame and replays it into the
// controller when the room is open. Unlocking during play is
// SetCanSelect(true), saved at once.
//
// The first activation (the replay of every object's level and the kind's
// start of work) runs only when the room goes from locked to open, once per
// scene: opening an open room again (the tutorial does) must not add the
// controllers' additive replays a second time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/InfoEmployee.h"
#include "core/InfoRoom.h"
#include "core/ProgressionEnums.h"
#include "core/RoomBase.h"
#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "ui/HudTargets.h"

namespace mh {

class UpgradeObject;
class LockRoom;
class EffecUpgrade;
class AIManager;
class RoomController;
struct Card;
enum class ManagerMove : std::uint8_t;
enum class WorkStart : std::uint8_t;

/// Where a manager avatar goes; Room reads only the start point.
struct GroupManagerTrasform {
    plat::Transform* m_posStartAssign = nullptr;
    plat::Transform* m_posOutBank = nullptr;
    plat::Transform* m_posEvent = nullptr;
    std::vector<plat::Transform*> m_listPosMoveInRoom;
    std::vector<plat::Transform*> m_listPosOnRoom;
};

class Room : public RoomBase, public IRoomHighlight {
  public:
    /// The room whose popup opened last (GameManager's selection), or null.
    static Room* Selected();

    /// Entries of the card bonus array: one per CARD_ABILITY.
    static constexpr int kCardAbilities = 6;
    /// How far a manager way point may lie from the navigation mesh.
    static constexpr float kManagerPointReach = 0.5f;

    // m_type, m_isOpen and m_offsetZ are RoomBase's.
    std::string m_title;  ///< localised, set at load
    /// Every UpgradeObject under the room, in hierarchy order (the popup's
    /// list order).
    std::vector<UpgradeObject*> m_ArrObjUpgrade;
    /// The room's own tap colliders.
    std::vector<plat::BoxCollider*> m_box;
    /// Shown only while open.
    std::vector<plat::Ref<plat::GameObject>> m_listProps;
    /// The lock sign; a room without one is always open.
    plat::Ref<LockRoom> m_lock;
    float m_speedRotateLock = 20;  ///< degrees per second
    /// Shown only while locked.
    std::vector<plat::Ref<plat::GameObject>> m_listObjHidden;
    /// One icon per status line.
    std::vector<std::string> m_listIconStatus;
    std::vector<std::string> m_arrValueStatus;
    bool m_CanIncome = true;
    plat::Ref<EffecUpgrade> m_effectChooseRoom;
    int m_curUpgrade = 0, m_maxUpgrade = 0;
    /// The room's staff slots: the staff table's rows of this room.
    std::vector<std::shared_ptr<InfoEmployee>> m_listInfoEmployee;
    bool m_isClosed = false;  ///< open and nobody hired
    plat::Ref<plat::GameObject> m_objClosed;
    const Card* m_CardAssign = nullptr;
    plat::Ref<AIManager> m_AIManagerAssign;
    GroupManagerTrasform m_ManagerTransform;
    /// The card's bonus per CARD_ABILITY as fractions (0.05 = +5 %).
    std::vector<double> m_arrValueCardAbility = std::vector<double>(kCardAbilities, 0.0);
    /// The upgrade table's rows as last loaded.
    std::vector<InfoRoom> _listInfo;

    // ---- load ---------------------------------------------------------------------
    /// Collects the objects and the room's own colliders. (Virtual, like the
    /// card calls below, so tests can stand in a recording room.)
    void Init() override;
    /// "GameAppear": closed sign hidden, table, slots, card; the closed sign
    /// is checked 0.5 s later.
    void GameAppear();
    /// Title and upgrade table.
    void LoadDataRoom();
    /// Spreads table rows over the objects' per-level lists (see the source).
    void LoadTableRows(std::vector<InfoRoom> rows);
    /// Rebuilds the staff slots from the staff table and the saved hires.
    void StartGetEmployees();
    /// Restores the saved card and its avatar.
    void GetAssign();

    // ---- unlocking --------------------------------------------------------------
    /// Opens (true) or locks the room: colliders, props, lock, saved flag;
    /// the first activation on the change from locked to open.
    void SetCanSelect(bool canSelect) override;
    /// The room was tapped while open: the room popup.
    void OnSelected() override;
    /// The room was tapped while locked: its lock's offer (nothing without one).
    void OnSelectedLocked() override;
    void PlayEffectChooseRoom() override;

    // ---- upgrades -------------------------------------------------------------------
    /// A purchase; `level` is the level being left.
    void OnUpgrade(UPGRADE_NAME name, int level, UpgradeObject* obj);
    /// A replay of an object's current level into the controller.
    void StartSetup(UPGRADE_NAME name, int level, UpgradeObject* obj);
    /// Recomputes levels bought and purchasable (each object at least 0).
    void StartGetInfoRoom();
    /// Bought ÷ purchasable, 2 decimals half to even; 0 with nothing to buy.
    float GetPercentUpgrade();

    // ---- staff ----------------------------------------------------------------------
    int GetTotalEmployeeActive() const;
    int GetTotalEmployeeCanHire() const;
    /// The first slot of that kind and id, null when none.
    InfoEmployee* GetInfoEmployees(Employees_Type type, int id) const;
    void SetCanHireEmployees(Employees_Type type, int id, bool value);
    /// Sets and saves the hire flag; nothing when no slot matches.
    void SetHireEmployees(Employees_Type type, int id, bool value);
    bool CheckIsHire(Employees_Type type, int id) const;
    void OnHireEmployees(Employees_Type type, int id);
    void OnFireEmployees(Employees_Type type, int id);
    /// The day's wages of the open and hired slots (also a zero sum).
    void DailyWageCost();
    void CheckClosed();

    // ---- manager card ---------------------------------------------------------------
    void OnAssign(const Card* card) override;
    void OnUnAssign() override;
    /// The card bonus as a fraction; 0 without a card or past the table.
    double GetCardStat(CARD_ABILITY ability) const;
    void OnCardAbilityChanged();

    // ---- status ---------------------------------------------------------------------
    void OnUpdateStatus();
    void FixData() {}

    void Awake() override;
    /// Logs the manager way points' problems, once the navigation mesh is built.
    void Start() override;

    /// The problems of the manager avatar's way points: the door and the
    /// first stand missing, no stroll point, way-in points not in pairs, and
    /// (when the scene has a navigation mesh) each point off the mesh. A
    /// room without way points takes no card and has none.
    std::vector<std::string> CheckManagerPoints() const;

    /// The assigned card's avatar exists and is active.
    bool ManagerActive() const;

  private:
    /// The bus subscriptions, made at creation so that a world shown in the
    /// frame it was built in still reaches the room.
    void Subscribe();
    plat::Routine coAppear();
    plat::Routine LockAnim();
    plat::Routine WaitActive();
    void OnStartLoadAssign(const Card* card);
    /// Spawns the avatar at the start point; false without way points.
    bool SpawnManager(const Card* card);
    void ReturnManager();
    void SetCardAbility();
    void RebuildCardBonuses();
    void RefreshPopupForCard();
    InfoEmployee* FindSlot(Employees_Type type, int id) const;
    void MoveManagerIn();
    void MoveManagerOut();
    /// The avatar's move of the kind's schedule (RoomKind::manager).
    void MoveManager(ManagerMove move);
    /// The first activation's start of the kind's work (RoomKind::firstWork).
    void StartFirstWork(WorkStart when, RoomController* controller);
    void OnNight();
    void OnDay();
    void StartWorking();
    void StartMoneyPrintWorking();

    /// The first activation ran in this scene.
    bool m_activated = false;
};

}  // namespace mh
