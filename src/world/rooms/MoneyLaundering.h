#pragma once
// The money laundry: a room that works only at night.
//
// "NightTime" with the room open starts the shift (CoWorking): the truck
// delivers, intake belt 0 scrolls while the dirty heaps slide in 1.75 s
// apart, 2 s later the washers may load (m_CanWashMoney) and 6 s after that
// the collecting slot opens (m_canCollectMoney). A loaded machine emits a
// clean bill ("MoneyPaper") every 0.5 s; each flies onto the output belt,
// where the trolleys take turns at the one collecting slot. Bills move only
// while a trolley collects; each that reaches the belt end is counted into
// it. A trolley leaves after more than m_maxMoney counted bills, and each
// trip that counted a bill pays one GetMoneyEarn (Income_ByMoneyLaundry).
//
// "DayTime" winds the shift down: the collecting trolley stays until the
// belt is empty, then the guards leave and the heaps are put away. The
// wind-down looks again every frame: once no hired trolley is in the room
// the belt is cleared at once, so it never waits for a collector that will
// not come, and the next shift's start stops a wind-down still running.
//
// The belts run along m_beltDirection (in the bills' parent space, -x by
// default); the scene check reports a belt end that does not lie ahead of
// the bills' landing, and the heaps check their own slide the same way.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "rooms/RoomControllers.h"

namespace plat {
class ParticleSystem;
}

namespace mh {

class AITrolley;
class AILaundryPerson;
class AIGuardMoneyLaundry;
class AITruckMoneyLaundering;
class DirtyMoneyHeap;
class MeshRenderer;
class MoneyPaper;
class Room;

/// The bills of one line in flight from its machine to the belt.
struct MoneyPaperList {
    std::vector<MoneyPaper*> m_listMoneyPaper;
};
/// The washer workers of one washing line.
struct MoneyLaunderingStaff {
    std::vector<AILaundryPerson*> m_listStaff;
};
/// The door objects of one line's washing machine.
struct DoorWashingMachine {
    std::vector<plat::GameObject*> m_listDoor;
};

/// A clean bill (pooled, template "MoneyPaper"): it flies from its machine
/// onto the output belt, lies there and moves with it while a trolley
/// collects, and is counted at the belt end.
class MoneyPaper : public plat::Component {
  public:
    static constexpr float kFlightDrop = 8.5f;  ///< local z travelled in flight
    static constexpr float kLandSeconds = 0.75f;

    int m_id = 0;               ///< its washing line
    float m_time = 5;           ///< flight time, s
    bool m_moveEnd = false;     ///< lies on the belt: moved and counted
    plat::Vec3 posEnd;          ///< world position of the belt end when it landed
    float m_speedMove = 1.75f;  ///< along the belt, units per second
    bool m_ended = false;       ///< counted or dropped; back in the pool

    /// Starts the flight of line `id` lasting `time` seconds.
    void OnMove(int id, float time);
    /// The flight ended: the line has landed a bill; it drops onto the belt.
    void OnMoveComplete();
    /// On the belt: listed, moved and counted from now on.
    void OnInConveyor();
    /// Unlisted and back to the pool; a second call does nothing.
    void OnEnd();

    void OnEnable() override;
    void Update() override;

  private:
    plat::Routine CoRotate(float seconds);
};

/// An industrial fan's blades: they turn about their forward axis at night.
class FanMoneyLaundry : public plat::Component {
  public:
    float m_speed = 800;  ///< degrees per second
    void Update() override;
};

class MoneyLaundering : public plat::Component, public RoomController {
  public:
    /// The scene's laundry; a bare one when the scene has none.
    static MoneyLaundering* Instance();
    /// The scene's laundry, or null.
    static MoneyLaundering* Find();

    static constexpr int kMaxLines = 3;
    static constexpr float kBillInterval = 0.5f;  ///< s between a line's bills
    static constexpr float kBillFlight = 5;       ///< s
    static constexpr float kHeapStagger = 1.75f;  ///< s between the heaps
    static constexpr float kWashDelay = 2;        ///< s after the heaps
    static constexpr float kCollectDelay = 6;     ///< s after washing is allowed
    static constexpr float kTrolleyStagger = 3;   ///< s between the shift's trolleys

    // ---- scene ------------------------------------------------------------------------
    std::vector<AITrolley*> m_listTrolley;          ///< index = trolley slot id
    std::vector<MoneyLaunderingStaff> m_listStaff;  ///< index = line = washer slot id
    std::vector<MeshRenderer*> m_listMoneyLine;     ///< belt 0 intake, belt 1 output
    std::vector<DoorWashingMachine> m_listDoorWashingMachine;
    std::vector<plat::Transform*> m_listTransformMoneyPaper;  ///< per line: bill start
    std::vector<DirtyMoneyHeap*> m_listDirtyMoney;            ///< per line
    std::vector<AIGuardMoneyLaundry*> m_listGuard;            ///< index = guard slot id
    std::vector<plat::GameObject*> m_listFxFan;               ///< index = fan object id
    std::vector<plat::GameObject*> m_listWashingMachine;      ///< per line: shakes
    std::vector<plat::ParticleSystem*> m_listFxWashing;       ///< per line
    plat::Transform* m_posEndMoneyPaper = nullptr;            ///< where bills are counted
    AITruckMoneyLaundering* m_Truck = nullptr;
    plat::GameObject* m_wall = nullptr;  ///< shown while the room is closed
    /// The output belt's direction in the bills' parent space.
    plat::Vec3 m_beltDirection{-1, 0, 0};

    int m_maxMoney = 50;              ///< a trip ends past this many bills
    float m_timeTrolleyMoveBack = 5;  ///< a trolley's pause at the out point, s

    // ---- state ------------------------------------------------------------------------
    /// One trolley load: m_income.m_base before bonuses (base stat + upgrades).
    RoomIncome m_income{ROOM_TYPE::MoneyLaundry, RESEARCH_NAME::Increase_Income_MoneyLaundry};
    Room* m_room = nullptr;
    bool m_isWorking = false;
    bool m_CanWashMoney = false;
    bool m_canCollectMoney = false;  ///< the slot is free for the next trolley
    bool m_isCollectMoney = false;   ///< a trolley collects: the belt moves
    int m_currMoney = 0;             ///< bills counted into the collecting trolley
    std::vector<bool> m_arrEmployeeIsActive;
    std::vector<bool> m_arrTrolleyIsActive;
    std::vector<bool> m_arrGuardIsActive;
    std::vector<bool> m_arrFanActive;
    std::array<bool, kMaxLines> m_arrCanPutMoney{};
    std::array<MoneyPaperList, kMaxLines> m_arrListMoneyPaperSpawn{};
    std::vector<MoneyPaper*> m_listMoneyPaperOnConveyor;
    /// Belt texture offsets (x) of belts 0 and 1, as last scrolled.
    std::array<float, 2> m_beltOffset{};

    // ---- figures for the report (since the scene loaded) -------------------------------
    int m_tripsPaid = 0;     ///< trolley trips that paid
    int m_billsCounted = 0;  ///< bills counted into trolleys
    int m_shifts = 0;        ///< night shifts started
    BigNumber m_incomePaid;  ///< the amounts the paid trips sent off

    // ---- start of play, shifts ---------------------------------------------------------
    void GameAppear();
    void StartMoveWorking() override;  ///< "NightTime" (room open only)
    void EndWorking();                 ///< "DayTime" (room open only)
    /// The wind-down of the last shift is running.
    bool IsWindingDown() const { return m_windingDown; }

    // ---- the crew's calls --------------------------------------------------------------
    void StartCollectMoney(AITrolley* trolley);
    void OnForceStopCollectMoney(AITrolley* trolley);
    void OnSpawnMoneyPaper(int id);
    void OpenDoorWashingMachine(int id, bool isOpen, float time);
    /// A trolley paid a trip of `amount`.
    void CountTrip(const BigNumber& amount);
    /// Whether trolley `id` is hired.
    bool IsTrolleyHired(int id) const;
    /// Whether washer `id` is hired.
    bool IsWasherHired(int id) const;
    /// The output belt's direction in world space (unit length).
    plat::Vec3 BeltDirectionWorld(const plat::Transform* billParent) const;
    /// The belt's way for the bills under `billParent` this frame: its
    /// direction in that parent's space and in world space, both unit length.
    /// Worked out once a frame per parent (a frame moves dozens of bills).
    struct BeltWay {
        plat::Vec3 local, world;
    };
    const BeltWay& BeltWayOf(const plat::Transform* billParent) const;

    // ---- numbers -----------------------------------------------------------------------
    BigNumber GetMoneyEarn(bool isSet);

    // ---- staff -------------------------------------------------------------------------
    void OnHireEmployee(int id);
    void OnFireEmployee(int id);
    void OnHireTrolley(int id);
    void OnFireTrolley(int id);
    void OnHireGuard(int id);
    void OnFireGuard(int id);
    void OnfxFan(bool isActive);

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    void OnRoomOpened(Room& room) override;
    plat::Component* AsComponent() override { return this; }

    /// Scene check: missing lists and points, more lines than the controller
    /// has, a belt end behind the bills' landing, heaps sliding away from
    /// their stop point, no truck route in this world.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct BeltMemo {
        const plat::Transform* parent = nullptr;
        std::uint64_t worldVersion = 0;
        std::int64_t frame = -1;
        plat::Vec3 belt;
        BeltWay way;
    };
    mutable std::array<BeltMemo, kMaxLines + 1> m_beltMemo{};
    mutable size_t m_beltMemoNext = 0;
    plat::Routine CoWorking();
    plat::Routine CoStartTrolley();
    plat::Routine CoPlayMoneyLine(int id, float time);
    plat::Routine CoSpawnMoneyPaper(int id);
    plat::Routine CoCollectMoney(plat::Ref<AITrolley> trolley);
    plat::Routine CoEndWorking();
    void ScrollBelt(int id, float dx);
    void DropBillsInFlight(int id);
    void ClearBelt();
    bool AnyTrolleyInRoom() const;
    void AddValue(mh::UpgradeObject* obj, int index);
    bool RoomOpen() const;
    Room* LookUpRoom();
    void EnsureFlags();

    plat::Coroutine m_workRoutine{};
    plat::Coroutine m_endRoutine{};
    plat::Coroutine m_collectRoutine{};
    bool m_windingDown = false;
};

}  // namespace mh
