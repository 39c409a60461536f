#pragma once
// The oil rig and the oil complex: two twin controllers (OilRig for the room
// kind OilRig, OilRigComplex for OilComplex) and the pumps that earn for them.
//
// A controller keeps the income of one pump cycle (the room income rule with
// the research Increase_Income_Resource_Exploitation, cached), the pump's
// cycle time (the base time over 1 + the room card's production speed) and
// the hire flags of the room's engineers, and applies the room's upgrades.
// Both take their base income and time from BaseIncome_OilRig and
// BaseTimeOilPump: the complex has no stats of its own.
//
// Each open pump (OilPump) cycles without end, day and night: a bar fills
// over the cycle time, then a coin flies up with one cycle's income
// (Income_ByOilRig, or Income_ByOilComplex for a pump of the complex) and is
// credited when it arrives, 0.5 s later. A pump runs one cycle at a time: a
// start while one runs ("GameAppear", being enabled again) replaces it.
//
// The pumps a room shows: pump 0 is the room's own, shown while the room is
// open; pump k + 1 belongs to the room's pump object of id k (the onshore
// Pump, or the OffshoreOilRig offshore) and is shown once that object is
// bought. The engineers are looks only: a hired engineer's object is shown
// (its own component wanders), a fired one hidden at once.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Routine.h"
#include "rooms/MoneyEmitter.h"
#include "rooms/RoomControllers.h"

namespace mh {

class OilPump;
class Room;

/// What tells the two oil controllers apart.
struct OilRoomTraits {
    ROOM_TYPE kind;
    Employees_Type engineer;
    TypeEarning earning;
    UPGRADE_NAME cabin;
    /// The two ranges of the kind's upgrade names, inclusive.
    UPGRADE_NAME first, last, offshoreFirst, offshoreLast;
    /// The object whose purchases show pumps: the onshore pump, the offshore rig.
    UPGRADE_NAME pump, offshorePump;
};

/// The shared half of OilRig and OilRigComplex.
class OilRoomControl : public plat::Component, public RoomController {
  public:
    explicit OilRoomControl(const OilRoomTraits& traits);

    const OilRoomTraits& Traits() const { return m_traits; }

    /// Base cycle time of a pump, seconds; 10 until GameAppear reads the stat.
    float m_timeCollectMoney = 10;
    /// m_base is m_MoneyEarn (one cycle before bonuses, raised by upgrades),
    /// m_cache is m_MoneyEarnIncrease.
    RoomIncome m_income;
    /// The engineers' objects, by staff slot id; shown while hired.
    std::vector<plat::GameObject*> m_listEngineer;
    /// Hired flag per engineer; one entry per engineer from creation.
    std::vector<bool> m_arrEmployeeIsActive;
    /// The room's pumps: 0 its own, k + 1 that of pump object k.
    std::vector<OilPump*> m_listPump;
    Room* m_room = nullptr;
    /// Cycles paid since the scene loaded (reports).
    int m_cyclesPaid = 0;

    /// Start of play: base income and time from the world's stats, the room.
    void GameAppear();
    /// Seconds of one pump cycle: m_timeCollectMoney over 1 + the card's
    /// production speed (no card without a room).
    float GetCollectMoneyTime() const;
    /// A copy of one cycle's income (the room income rule).
    BigNumber GetMoneyEarn(bool isSet);
    /// Shows the pumps the room has now (see the file comment).
    void ShowPumps();
    /// The name belongs to this room kind's table (the other room's are ignored).
    bool IsOwnName(UPGRADE_NAME name) const;

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    void OnRoomOpened(Room& room) override;
    plat::Component* AsComponent() override { return this; }

    void OnHireEmployee(int id);
    void OnFireEmployee(int id);

    /// Scene check: missing pumps or engineers, pumps of another room.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;

  private:
    void AddValue(mh::UpgradeObject* obj, int index);
    void SetEngineerShown(int id, bool shown);
    void SetHiredFlag(int id, bool hired);
    /// Records the level of pump object `id` and shows the pumps again.
    void SetPumpLevel(int id, int level);

    OilRoomTraits m_traits;
    /// Current level per pump object id (1 = not bought).
    std::vector<int> m_pumpLevels;
};

/// The oil rig's controller (room kind OilRig).
class OilRig final : public OilRoomControl {
  public:
    OilRig();
    /// The scene's controller; a bare one (10 s, no pumps) when it has none.
    static OilRig* Instance();
    /// The scene's controller, or null.
    static OilRig* Find();
    void Awake() override;
    void OnDestroy() override;
};

/// The oil complex's controller (room kind OilComplex).
class OilRigComplex final : public OilRoomControl {
  public:
    OilRigComplex();
    static OilRigComplex* Instance();
    static OilRigComplex* Find();
    void Awake() override;
    void OnDestroy() override;
};

/// One oil pump (a MoneyEmitter). Its room's kind picks the controller that
/// pays it: the complex's for an OilComplex room, the rig's otherwise (also
/// with no room, which then gives no card bonus).
class OilPump : public MoneyEmitter {
  public:
    /// Bar and coin position above the pump without an offshore object.
    plat::Vec3 m_offsetFillSprite{0, 8.5f, 0};
    /// Optional: the offshore rig object whose level raises the bar.
    mh::UpgradeObject* m_objectUpgradeOffShore = nullptr;
    /// Last seen level of the offshore object.
    int curLv = 1;
    /// Bar offsets by offshore level 1 to 5; a higher level uses the fifth.
    std::vector<plat::Vec3> m_arrPosFillSprite{
        {0, 14, 0}, {0, 14, 0}, {0, 16, 0}, {0, 19.5f, 0}, {0, 19.5f, 0}};

    /// How high the coin rises with and without an offshore object.
    static constexpr float kRiseOffshore = 3.5f, kRiseOnshore = 12.5f;

    /// "UpgradeDone": a changed offshore level moves a running bar.
    void CheckPosFillSprite();
    /// Where the bar and the coin appear.
    plat::Vec3 GetPosFillSprite() const;
    /// The controller that pays this pump.
    OilRoomControl* Payer() const;

  protected:
    float CycleTime() const override;
    plat::Vec3 BarPosition() const override { return GetPosFillSprite(); }
    float CoinRise() const override;
    Payment TakePayment() override;
    void Subscribe() override;
};

/// A pump's looks: one of two effects by how many level models are shown.
class OilPumpEvent : public plat::Component {
  public:
    std::vector<plat::GameObject*> m_listLv;
    std::vector<plat::ParticleSystem*> m_listFx;

    /// 1-based index of the last shown level model; 0 when none is shown.
    int GetLevel() const;
    /// Levels 1 and 2 play effect 1, level 3 and above effect 0.
    void PlayEffect();
    void StopEffect();
};

}  // namespace mh
