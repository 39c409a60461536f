#pragma once
// The print room: its printing machine, the forklifts that carry the
// printed piles to the vault, and its day shift (reached through the room
// dispatch tables for both the print room and its night security).
//
// Day shift: "StartWorking" (07:00) lowers the lasers (0.5 s), sends the
// hired guards to their posts, swings the gate open (1 s) and starts the
// hired forklifts 3 s apart; "EndMoneyPrint" (22:30) sends the forklifts out
// and the guards home and, once every forklift is gone, swings the gate shut
// (1 s), frees slot 0 2 s later and raises the lasers. A world shown (or the
// room bought) in either shift starts with the lasers and the gate already
// in place. Starting either shift stops the other, and a forklift hired at
// night waits for the next day. The vault's night armour is the base plus
// the whole points of the night-security upgrades; the night intruder's
// incident (m_IntruderEvent) reads it each minute of a break-in.
//
// The machine prints a fixed whole number of sheets per load at the print
// speed; each sheet that lands grows the loading forklift's pile, and a full
// pile drives to the vault, where one load pays through a flying coin.

#include <cstdint>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/EnumUtil.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "rooms/RoomControllers.h"

namespace mh {

class AIForkLift;
class AIGuard;
class DoorControl;
class IntruderEvent;
class Room;

/// The printing machine's timing variants: Press (press, laser cutter and
/// drop: T = 10 / speed), Bands (scrolling paper bands: T = 1 - speed, kept
/// above kMinCycle), Roller (the event scene's conveyor: T = 2 whatever the
/// speed).
MH_ENUM(PrintVariant, Press = 0, Bands = 1, Roller = 2)

/// The printing machine. Its props, all optional: the press head drops to
/// each sheet it prints, the LEDs blink while a run is on, the rolls turn at
/// a rate that follows the print speed, and each sheet in flight is one of
/// the machine's sheet objects, carried from m_sheetStart onto the loading
/// forklift's pile (a sheet with no free object still counts, unseen).
class MoneyFactory : public plat::Component {
  public:
    static constexpr float kMinCycle = 0.05f;  ///< shortest band cycle, s
    static constexpr float kLedBlink = 0.25f;  ///< s per LED blink
    static constexpr float kPressDrop = 0.4f;  ///< m, the press head's stroke
    static constexpr float kRollDegrees = 36;  ///< degrees a second per point of print speed

    PrintVariant m_variant = PrintVariant::Press;
    float m_deltaScaleMoney = 0.25f;  ///< pile growth per sheet
    float m_maxScaleMoney = 1;        ///< a full pile
    /// The forklift being loaded; null while none is.
    AIForkLift* m_ForkLiftActive = nullptr;
    bool m_isWorking = false;
    int m_count = 0;  ///< sheets started in this run

    // ---- props (scene; each may be missing) -------------------------------------
    plat::GameObject* m_pressHead = nullptr;
    std::vector<plat::GameObject*> m_listLed;
    std::vector<plat::Transform*> m_listRoll;  ///< turn about their local X
    /// The conveyor's six driven rolls (indices into m_listRoll), read by the
    /// Roller variant; a shorter scene list is completed from the default.
    std::vector<int> m_idsRoller{0, 1, 2, 3, 4, 5};
    static constexpr int kDrivenRolls = 6;
    std::vector<plat::GameObject*> m_listSheet;
    plat::Transform* m_sheetStart = nullptr;
    float m_rollSpeed = 0;  ///< degrees a second now

    /// Sheets one load takes: the smallest whole number whose growth reaches
    /// the full pile (a ratio a hair over a whole number from float rounding
    /// counts as that number); at least 1.
    int SheetsPerLoad() const;
    /// The variant's cycle T at print speed `speed`, s.
    float Cycle(float speed) const;
    /// Seconds between sheets and from a sheet's start to its landing.
    float SheetInterval(float speed) const;
    float SheetTravel(float speed) const;

    /// Starts a run for m_ForkLiftActive (aborting a running one).
    void OnStartPrint();
    /// Stops a run; the sheets in flight are dropped.
    void StopPrint();

    void Start() override;
    void Update() override;

  private:
    plat::Routine CoPrint();
    plat::Routine CoSheet(float travel, AIForkLift* target);
    void PressSheet(float interval);
    plat::GameObject* FlySheet(float travel, AIForkLift* target);
    void ResetProps();
    bool Driven(int roll) const;
    int m_landed = 0;
    float m_blink = 0;
};

class MoneyPrint : public plat::Component, public RoomController {
  public:
    /// The scene's print room; a bare one when the scene has none.
    static MoneyPrint* Instance();
    /// The scene's print room, or null.
    static MoneyPrint* Find();

    // ---- numbers ----------------------------------------------------------------------
    /// One load's income: m_income.m_base before bonuses.
    RoomIncome m_income{ROOM_TYPE::MoneyPrint, RESEARCH_NAME::Increase_Income_MoneyPrint};
    float m_BaseSpeed = 10;     ///< print speed before research
    float m_timeMoveback = 2;   ///< a forklift's stay in the vault, s
    double m_Security = 0;      ///< night vault armour
    double m_baseSecurity = 0;  ///< its base, before the night-security upgrades

    // ---- scene ------------------------------------------------------------------------
    plat::Transform* m_posStart = nullptr;  ///< where a forklift comes in and goes out
    plat::Transform* m_posQueue = nullptr;  ///< where it waits for a free slot
    plat::Transform* m_posVault = nullptr;  ///< where it unloads
    std::vector<plat::Transform*> m_listSlot;
    std::vector<bool> m_listSlotEmpty;  ///< initial free flags (missing: free)
    std::vector<AIForkLift*> m_listForkLift;
    std::vector<AIGuard*> m_listGuard;
    /// The laser beams of the night curtain: local X scale 1 while on, 0
    /// (and the object hidden) while off.
    std::vector<plat::GameObject*> m_listLaser;
    plat::GameObject* m_gate = nullptr;  ///< the gate's object
    /// The gate's door; the DoorControl of m_gate when unset.
    DoorControl* m_Gate = nullptr;
    MoneyFactory* m_factory = nullptr;
    /// The night intruder's incident; the scene's published one when unset.
    IntruderEvent* m_IntruderEvent = nullptr;

    // ---- state ------------------------------------------------------------------------
    std::vector<bool> m_arrForkLiftIsActive;
    std::vector<bool> m_arrGuardIsActive;
    bool m_isDay = false;  ///< the day shift runs
    Room* m_room = nullptr;
    int m_loadsCarried = 0;  ///< loads paid since the scene loaded (reports)

    void GameAppear();
    /// Day when 420 < minute < 1350, both exclusive.
    static bool IsPrintTime(int minute) { return minute > 420 && minute < 1350; }
    static constexpr float kLaserSwing = 0.5f;  ///< s, the lasers' rise and fall in a shift
    static constexpr float kGateSwing = 1;      ///< s, the gate's swing in a shift
    void StartDay();
    void StartNight();
    /// The shift the clock says, with the lasers and the gate put in place at
    /// once (the world shown, the room bought).
    void OnUnlock();
    /// Swings the gate open or shut over `time` s (0: at once).
    void OpenGate(bool isOpen, float time);
    /// Scales every laser's local X to 1 (on) or 0 (off) over `time` s.
    void EnableLaser(bool isEnable, float time);
    /// The gate stands open (its door swung away from its closed rotation).
    bool GateOpen() const;

    float GetPrintSpeed() const;
    BigNumber GetMoneyEarn(bool isSet);
    /// The lowest free slot, -1 when none.
    int GetEmptySlot() const;
    void SetEmptySlot(int id, bool empty);
    bool IsSlotEmpty(int id) const;
    /// A forklift unloaded a pile at the vault.
    void CountLoad() { ++m_loadsCarried; }

    void OnHireForkLift(int id);
    void OnFireForkLift(int id);
    void OnHireGuard(int id);
    void OnFireGuard(int id);

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    void OnRoomBought(Room& room) override;
    plat::Component* AsComponent() override { return this; }

    /// Scene check: missing way points, slots or machine.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    plat::Routine CoDay();
    plat::Routine CoNight();
    plat::Routine CoStartIfDay();
    plat::Coroutine m_shift{};  ///< the running day or night routine
    void RunShift(plat::Routine r);
    void AddValue(mh::UpgradeObject* obj, int index);
    void AddSecurity(mh::UpgradeObject* obj, int index);
    bool RoomOpen() const;
};

}  // namespace mh
