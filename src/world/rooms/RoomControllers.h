#pragma once
// The room kinds' controllers as the generic room reaches them, and the rules
// every earning controller shares.
//
// Generic room code never calls a kind's behaviour directly: it forwards by
// ROOM_TYPE (purchases, load replays, status lines, first activation) and by
// Employees_Type (hire and fire) through the fixed tables below to the kind's
// controller, one per scene. A controller implements RoomController and
// registers itself when it is created:
//
//   void TransactionOffice::Awake() {
//       RoomControllers::Register(ControllerKind::TransactionOffice, this);
//   }
//
// A kind whose controller the scene does not have (or that is not written
// yet) forwards nothing: the room still counts its purchases and saves its
// staff.
//
// What the generic room does differently by kind without asking the
// controller (the manager avatar's shifts, the first activation's start of
// work and opening hires, the status lines) is one row of the table of room
// kinds, RoomKindOf; Room reads the row rather than testing its kind.

#include <cstdint>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/RoomEnums.h"
#include "platform/Object.h"
#include "platform/SceneSingleton.h"
#include "ui/GameAppearSteps.h"

namespace mh {

class Room;
class UpgradeObject;

/// The controllers of the room kinds.
MH_ENUM(ControllerKind, None = 0, MoneyPrint, SecurityControl, TransactionOffice, LoanControl,
        InternControl, VaultControl, FileAssessmentControl, ObjectEvaluationControl,
        ParkingLotControl, MoneyLaundering, OilRig, OilRigComplex, CruiseControl)

/// Room kind -> its controller (None for DEFAULT and values outside the table).
ControllerKind ControllerOfRoom(ROOM_TYPE type);

/// What a manager avatar does at one moment of the day.
enum class ManagerMove : std::uint8_t {
    Stay,  ///< nothing
    In,    ///< walks into its room (AIManager::OnMovingToRoom)
    Out,   ///< walks out of the bank (AIManager::OnMovingOutBank)
};

/// A kind's manager schedule: the move at each bus event of the day.
struct ManagerShifts {
    ManagerMove night = ManagerMove::Stay;       ///< "NightTime"
    ManagerMove day = ManagerMove::Stay;         ///< "DayTime"
    ManagerMove workStart = ManagerMove::Stay;   ///< "StartMoveWorking" (06:05)
    ManagerMove printStart = ManagerMove::Stay;  ///< "StartWorking" (the print shift)
    ManagerMove printEnd = ManagerMove::Stay;    ///< "EndMoneyPrint", after the wages are paid
};

/// When a room's first activation starts its kind's work (the controller's
/// StartMoveWorking).
enum class WorkStart : std::uint8_t {
    None,
    /// While it is day, when the controller is active.
    ByDay,
    /// At night (after the night starts or more than two hours before the
    /// day): the clock step goes back to its start value, then the work
    /// starts when there is a controller.
    ByNight,
};

/// One row of the table of room kinds.
struct RoomKind {
    ROOM_TYPE type = ROOM_TYPE::DEFAULT;
    ControllerKind controller = ControllerKind::None;
    ManagerShifts manager{};
    WorkStart firstWork = WorkStart::None;
    /// Staff hired into slot 0 at the first activation, in this order (saved
    /// and forwarded as any hire, with or without a controller).
    std::vector<Employees_Type> firstHires{};
    /// The first hires are a cruise's crew: none when the controller runs
    /// the venue as the event scene's party (IsCruise false).
    bool firstHiresOnCruiseOnly = false;
    /// Value lines of the status panel before the hired count, and whether
    /// the hired count is shown.
    int statusValues = 1;
    bool statusHired = true;
    /// The kind whose cached income this kind's purchases change besides its
    /// own (the night security's upgrades raise the print room's income);
    /// DEFAULT for none.
    ROOM_TYPE alsoInvalidates = ROOM_TYPE::DEFAULT;
};
/// The row of `type`; values outside the enumeration get DEFAULT's row.
const RoomKind& RoomKindOf(ROOM_TYPE type);

/// One row of the staff table: the controller and the names of its hire and
/// fire operations for that staff kind.
struct StaffRoute {
    ControllerKind controller = ControllerKind::None;
    const char* hire = "";
    const char* fire = "";
};
/// Staff kind -> its row (controller None for a value outside the table).
StaffRoute StaffRouteOf(Employees_Type type);

/// What a kind's controller does for the generic room. Every operation has a
/// do-nothing default, so a controller implements only what its kind uses.
class RoomController {
  public:
    virtual ~RoomController() = default;

    /// The effect of one level of object `obj`, stated once: what the
    /// purchase that takes it from level `level` (L, from 1) to L + 1
    /// changes. The contract: apply `obj->m_BValueUpgrade[L]` when that index
    /// exists; a slot object opens its staff slot (`Room.SetCanHireEmployees`)
    /// when L is 1. A purchase applies its one level; a load replays them all
    /// (StartSetupUpgradeObject), so the two cannot disagree.
    virtual void ApplyLevel(UPGRADE_NAME /*name*/, int /*level*/, mh::UpgradeObject* /*obj*/) {}
    /// What a load puts back besides the levels' effects, for an object
    /// loaded at `level`: state a purchase never sets because it only moves
    /// forward (a slot left closed while the object is not bought, a bought
    /// slot's saved hire through `Room.CheckIsHire`, references to the
    /// object). Runs after the replayed levels.
    virtual void RestoreLoaded(UPGRADE_NAME /*name*/, int /*level*/, mh::UpgradeObject* /*obj*/) {}

    /// A purchase of object `obj`; `level` is the level being left, L:
    /// ApplyLevel(L).
    void UpgradeObject(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
        ApplyLevel(name, level, obj);
    }
    /// A replay of a loaded level: ApplyLevel for 1 .. level - 1, as the
    /// purchases did, then RestoreLoaded(level).
    void StartSetupUpgradeObject(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) {
        for (int L = 1; L < level; ++L) ApplyLevel(name, L, obj);
        RestoreLoaded(name, level, obj);
    }

    /// Staff hired into / fired from slot `id` (the operation of the staff
    /// table row: OnHireForkLift, HireEmployee, ...).
    virtual void OnHireStaff(Employees_Type /*type*/, int /*id*/) {}
    virtual void OnFireStaff(Employees_Type /*type*/, int /*id*/) {}

    /// The value lines of a room of kind `kind` for the status panel, without
    /// the hired count (the room adds it): incomes with the cache rebuilt.
    virtual std::vector<std::string> StatusValues(ROOM_TYPE /*kind*/) { return {}; }

    /// The room's first activation starts its day's work, when its row's
    /// firstWork says (intern, file assessment, object evaluation by day;
    /// laundry by night).
    virtual void StartMoveWorking() {}
    /// The first-activation hook: the kind's own part of a room's first
    /// activation (laundry: hide the wall; cruise: spawn the guests and bring
    /// the tender in). Called for every kind with a controller, once per
    /// scene, after the start of work and before the row's first hires.
    virtual void OnRoomOpened(Room& /*room*/) {}
    /// The room was bought through its lock (the print room's OnUnlock).
    virtual void OnRoomBought(Room& /*room*/) {}
    /// The cruise venue runs as a cruise (hires its captain on opening)
    /// rather than as the event scene's party.
    virtual bool IsCruise() const { return true; }

    /// The controller's component (for the active-and-enabled test).
    virtual plat::Component* AsComponent() = 0;
};

/// The scene's controllers by kind.
struct RoomControllers {
    /// Registers `controller` as the scene's controller of `kind`; it is
    /// forgotten when its component is destroyed.
    static void Register(ControllerKind kind, RoomController* controller);
    /// The registered, live controller of `kind`, or null.
    static RoomController* Get(ControllerKind kind);
    static RoomController* ForRoom(ROOM_TYPE type) { return Get(ControllerOfRoom(type)); }
    static RoomController* ForStaff(Employees_Type type) {
        return Get(StaffRouteOf(type).controller);
    }
    /// The controller exists and its component is active and enabled.
    static bool IsActive(RoomController* controller);
    /// Forgets every controller (tests).
    static void Clear();
};

/// What a room kind's controller does when it is created (its Awake): it
/// becomes its type's published instance (plat::SceneSingleton<C>), joins
/// the dispatch as `kind`, and sets its start-of-play step `step`, which
/// calls the published controller's GameAppear.
template <typename C>
void JoinAsController(C* self, ControllerKind kind, GameAppearStep step) {
    plat::SceneSingleton<C>::Publish(self, self);
    RoomControllers::Register(kind, self);
    GameAppearSteps::Set(step, [] {
        if (C* c = plat::SceneSingleton<C>::Get()) c->GameAppear();
    });
}

/// Logs each problem of a controller's scene check as an error naming the
/// controller's object path (controllers check their scene when it loads).
void LogSceneProblems(const std::vector<std::string>& problems, const plat::Component& owner);

/// The room income rule, shared by every earning controller.
///
/// The income is the base (before bonuses, raised by upgrades) times
/// (card INCOME_INCREASED + (room research + Increase_GlobalIncome + 1)),
/// the two research bonuses added in single precision, the card bonus in
/// double precision, normalised. It is cached: Get rebuilds when asked
/// (isSet), while the cache is not strictly above the base, and after the
/// rooms' incomes were invalidated (a research level changed, or an object
/// of that room kind was bought); otherwise the cache is returned as it is.
class RoomIncome {
  public:
    RoomIncome(ROOM_TYPE kind, RESEARCH_NAME roomResearch)
        : m_kind(kind), m_research(roomResearch) {}

    BigNumber m_base;   ///< income before bonuses
    BigNumber m_cache;  ///< income with bonuses, as last built

    /// A copy of the income with bonuses; `room` gives the card bonus (none
    /// when null).
    BigNumber Get(bool isSet, const Room* room);

    /// Every cached income of that room kind rebuilds at its next Get.
    static void Invalidate(ROOM_TYPE kind);
    /// Every cached income rebuilds at its next Get.
    static void InvalidateAll();

  private:
    ROOM_TYPE m_kind;
    RESEARCH_NAME m_research;
    unsigned m_builtEpoch = 0;
};

/// The cycle-time rule: `baseTime` ÷ (`research` + 1 + card
/// PRODUCTION_SPEED_INCREASED of `room`), in single precision. Only the teller
/// counters pass a research bonus (Increase_Customers_Serving_Speed).
float RoomCycleTime(float baseTime, const Room* room, float research = 0);

/// Status-line texts.
struct StatusText {
    /// A number rounded to 2 decimals, halves to even, in the default
    /// number text ("1.25", "3").
    static std::string Rounded2(double value);
    /// Two digits with a leading zero ("05").
    static std::string TwoDigits(int value);
};

}  // namespace mh
