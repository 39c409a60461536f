#pragma once
// The cruise ship (room kind Cruise) and, in its Heaven mode, the party area
// of an event scene.
//
// The ship earns through its money emitters (CruiseMoney): each fills a bar
// over the collect time and pays one cruise income (Income_ByCruise),
// endlessly, one cycle at a time (see rooms/MoneyEmitter.h). The emitters
// and the ship's decor are the room's props: shown while the room is open.
//
// Cruise mode: pooled guests ("CruiseCustomer") are taken every 1 to 3 s at
// the spawn point while fewer than the cap are on board (20 + 5 x the
// Cruise_Rooms level, 20 without that object); a guest goes to the pool when
// a roll of 0..99 is at most 30 or the roller coaster is not bought, to the
// roller coaster otherwise, and leaves after its swim. The tender boat
// (characters/AICruiseSmall) makes one run a day ("DayTime") and one when
// the room opens; its passengers walk on and off and never count. The
// captain and the sailors are shown while hired.
//
// Heaven mode: a party visitor ("EntertainmentCustomer") arrives every 2 to
// 5 s, with no cap (every visitor leaves after its turns), and takes the
// chair and food places the controller hands out: the first place that is
// opened by the upgrades (Cruise_Bench opens two chairs a level,
// Cruise_FoodTable one food place) and free.

#include <string>
#include <vector>

#include "core/BigNumber.h"
#include "core/EnumUtil.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "rooms/MoneyEmitter.h"
#include "rooms/RoomControllers.h"

namespace mh {

class AICruiseSmall;
class AIEntertainmentCustomer;
class CruiseCustomer;
class Room;

MH_ENUM(Entertainment, Cruise = 0, Heaven = 1)

/// The visitors holding one Heaven place; the place is free while it is empty.
struct CustomerWait {
    std::vector<AIEntertainmentCustomer*> m_listCustomer;
};

class CruiseControl : public plat::Component, public RoomController {
  public:
    /// Guests on board without a Cruise_Rooms object; each of its levels adds kCapPerLevel.
    static constexpr int kBaseCap = 20, kCapPerLevel = 5;

    /// The scene's controller; a bare one (10 s, no routes) when it has none.
    static CruiseControl* Instance();
    /// The scene's controller, or null.
    static CruiseControl* Find();

    // ---- scene data -------------------------------------------------------------------
    Entertainment m_EntertainmentType = Entertainment::Cruise;
    /// The captain's object (slot Cruise_Captain 0) and the sailors' (by slot id).
    plat::GameObject* m_Captain = nullptr;
    std::vector<plat::GameObject*> m_listSailor;
    AICruiseSmall* m_CruiseSmall = nullptr;
    /// Where guests and boat passengers are taken from the pool.
    plat::Transform* m_posSpawnCusTomer = nullptr;
    /// Route objects (an object and its active descendants are the points).
    std::vector<plat::Transform*> m_listPointMovePool, m_listPointMoveRoller;
    std::vector<plat::Transform*> m_listPointOnRoller;  ///< one ride per roller level
    std::vector<plat::Transform*> m_listPointOnPool;    ///< one swim per pool level, after a ride
    std::vector<plat::Transform*> m_listPointOnPoolNotUseRoller;  ///< without a ride
    std::vector<plat::Transform*> m_listPointMoveOut;             ///< entry 0 is used
    plat::Transform* m_PointMoveInSmallCruise = nullptr;
    plat::Transform* m_PointMoveOutSmallCruise = nullptr;
    /// Heaven mode: the visitors' way in, way out and the DJ spot.
    plat::Transform* m_InPoint = nullptr;
    plat::Transform* m_OutPoint = nullptr;
    plat::Transform* m_djPoint = nullptr;
    std::vector<plat::Transform*> m_listChairPoint, m_listFoodPoint;
    /// The money emitters, shown while the room is open.
    std::vector<MoneyEmitter*> m_listCruiseMoney;
    /// The ship's looks (the pool, the roller coaster), shown while the room
    /// is open; the tender boat shows itself on its first run.
    std::vector<plat::GameObject*> m_listDecor;

    // ---- state ------------------------------------------------------------------------
    Room* m_room = nullptr;
    /// m_base is m_MoneyEarn, m_cache m_MoneyEarnIncrease.
    RoomIncome m_income{ROOM_TYPE::Cruise, RESEARCH_NAME::Increase_Income_Entertainment};
    /// Base collect time, seconds; 10 until GameAppear reads the stat.
    float m_timeCollectMoney = 10;
    /// Guests on board (boat passengers are not counted).
    std::vector<CruiseCustomer*> m_listCustomer;
    std::vector<bool> m_arrEmployeeIsActive;  ///< per sailor
    bool m_captainIsActive = false;
    std::vector<bool> m_arrChairIsActive, m_arrFoodIsActive;
    std::vector<CustomerWait> m_arrCustomerOnChair, m_arrCustomerOnFood;
    /// The Cruise_Pool, Cruise_RollerCoaster and Cruise_Rooms objects, once replayed.
    mh::UpgradeObject* m_UpgradePool = nullptr;
    mh::UpgradeObject* m_UpgradeRuller = nullptr;
    mh::UpgradeObject* m_UpgradeRoom = nullptr;

    /// Since the scene loaded (reports).
    int m_cyclesPaid = 0, m_guestsBoarded = 0, m_passengers = 0, m_visitors = 0;

    // ---- operations -------------------------------------------------------------------
    void GameAppear();
    /// (Re)starts spawning: guests in Cruise mode, visitors in Heaven mode.
    void SpawnCustomer();
    /// "DayTime": the tender boat's run (Cruise mode, room open).
    void OnDay();
    bool IsHeaven() const { return m_EntertainmentType == Entertainment::Heaven; }

    /// The guests the ship holds now.
    int GuestCap() const;
    /// Where a new guest goes: true to the pool. `roll` is 0 to 99.
    bool GoesToPool(int roll) const;
    /// Takes one guest from the pool and sends it on its way; null at the cap.
    CruiseCustomer* SpawnGuest();
    /// One tender-boat passenger walking off (true) or on (false) the ship.
    CruiseCustomer* SpawnCustomerOnSmallCruise(bool movingInCruise);
    /// A guest left the ship.
    void RemoveCustomer(CruiseCustomer* guest);

    /// Seconds of one collect cycle: base over 1 + the card's production speed.
    float GetCollectMoneyTime() const;
    /// A copy of one payment: the room income rule.
    BigNumber GetMoneyEarn(bool isSet);

    /// Heaven places: the first opened and free place, which the visitor now
    /// holds (its m_idChair / m_idFood set); null when none qualifies.
    plat::Transform* GetPointChair(AIEntertainmentCustomer* visitor);
    plat::Transform* GetPointFood(AIEntertainmentCustomer* visitor);
    /// The first `n` x `per` chair (food) places opened, clamped to the places there are.
    void SetChairActive(int n, int per);
    void SetFoodActive(int n, int per);

    // Routes.
    plat::Transform* GetListPointMovePool() const;
    plat::Transform* GetListPointMoveRuller() const;
    plat::Transform* GetListPointOnRuller() const;
    plat::Transform* GetListPointOnPool() const;
    plat::Transform* GetListPointOnPoolNotUseRoller() const;
    /// Entry `lv` of the walks off the ship, null past the end.
    plat::Transform* GetListPointMoveOut(int lv) const;
    /// The route's points: the object and its active descendants, in hierarchy order.
    static std::vector<plat::Transform*> GetPoint(plat::Transform* route);
    /// An object's current level, 1 (nothing bought) without the object.
    static int LevelOf(const mh::UpgradeObject* obj);
    /// Entry min(level - 1, count - 1) of `list`; null when it is empty.
    static plat::Transform* ByLevel(const std::vector<plat::Transform*>& list, int level);

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    void OnRoomOpened(Room& room) override;
    bool IsCruise() const override { return !IsHeaven(); }
    plat::Component* AsComponent() override { return this; }

    void OnHireEmployee(int id);
    void OnFireEmployee(int id);
    void OnHireCaptain();
    void OnFireCaptain();

    /// Scene check: the routes, points and objects the mode needs.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void OnSetup();
    void AddValue(mh::UpgradeObject* obj, int index);
    void SetSailorFlag(int id, bool hired);
    /// Shows the emitters and the decor while the room is open, hides them otherwise.
    void ShowProps();
    plat::Routine coSpawnCustomer();
    bool m_subscribedDay = false;
};

/// One money emitter of the cruise ship (a MoneyEmitter paying Income_ByCruise).
class CruiseMoney : public MoneyEmitter {
  public:
    static constexpr float kCoinRise = 3.5f;
    /// Where the bar and the coin appear, relative to the emitter.
    plat::Vec3 m_offsetFillSprite{0, 8.5f, 0};

  protected:
    float CycleTime() const override;
    plat::Vec3 BarPosition() const override;
    float CoinRise() const override { return kCoinRise; }
    Payment TakePayment() override;
};

}  // namespace mh
