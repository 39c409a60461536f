#pragma once
// The parking lot's controller: where customers arrive. It turns the teller
// room's arrival requests into cars that queue at the barrier, park in a free
// space and release their customers, and it limits how many cars fit.
//
// Capacity: the bought "ParkingLot_Slot" values (whole parts) plus one while
// the attendant is hired. Every customer that leaves counts one customer out
// of the oldest parked car (not its own); a car whose count reaches 0 frees
// its space and drives away. In walk-in mode (m_SkipParking) customers come
// on foot and the capacity limits how many are inside the bank.
//
// When a car reaches its space while the teller room is not working (a
// robbery, or after closing) it releases nobody and records nothing: its
// space is freed and the car drives out again, so no car holds a space for
// customers who never came.
//
// The lot is closed at night: the no-entry sign shows, the counters hide,
// the gates shut and queued cars drive back to the street; the gates open
// again at the start of work.
//
// Inside an in-game event world street walkers ("HumanMove") take the cars'
// place: no ticket wait, one customer each, no day traffic.
//
// A car is placed only where it stands clear of the cars on the road: an
// arrival whose street point is taken, or a car leaving while the lot's exit
// is, waits (counted) and drives off once the place is clear; waiting
// arrivals count towards the queue's limit and are dropped at night.
//
// Street traffic ("CarNight") passes between two different street points,
// by day (outside in-game events) every 2 x m_timeSpawnCarNight seconds and
// by night every m_timeSpawnCarNight seconds. A hired attendant walks to its
// post each morning (or at once when hired by day) and out at night or when
// fired by day.

#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "rooms/RoomControllers.h"
#include "rooms/TransactionOffice.h"

namespace plat {
class TextMesh;
}

namespace mh {

class AICarCustomer;
class AIHumanMoveOutSide;
class AIParkingStaff;
class AICustomer;
class DoorControl;
class Room;

class ParkingLotControl : public plat::Component, public RoomController, public ICustomerArrivals {
  public:
    static constexpr int kMaxQueuedCars = 10;
    static constexpr int kMaxPendingWalkIn = 20;
    static constexpr int kMaxQueuedWalkers = 15;
    /// World 4: arriving camels start up to this far from their street point
    /// on x and z.
    static constexpr float kWorld4Spread = 15;

    /// The scene's controller; a bare one with the construction defaults
    /// when the scene has none.
    static ParkingLotControl* Instance();
    /// The scene's controller, or null.
    static ParkingLotControl* Find();

    int m_maxSlot = 0;    ///< capacity
    int m_curNumCar = 0;  ///< occupied spaces (walk-in mode: customers inside)

    // ---- editor data ---------------------------------------------------------------
    plat::Transform* m_posQueue = nullptr;     ///< the barrier queue point
    plat::Transform* m_posInLot = nullptr;     ///< the space cars drive to
    plat::Transform* m_posOutLot = nullptr;    ///< where a leaving car starts
    plat::Transform* m_posOutQueue = nullptr;  ///< the turn-away point before the barrier
    /// Street points; index 0 is the arrival lane (world 4 arrives on 1+).
    std::vector<plat::Transform*> m_listPosStartCustomerCar;
    float m_time = 1.5f;  ///< the barrier's ticket time, s
    /// Counter colours: [0] normal, [1] full.
    std::vector<plat::Color> m_colorText{plat::Color{1, 1, 1, 1}, plat::Color{1, 0.2f, 0.2f, 1}};
    plat::Transform* m_barrier = nullptr;           ///< the barrier arm
    std::vector<plat::TextMesh*> m_arrText;         ///< occupied spaces, capacity
    plat::GameObject* m_iconNoEnterSign = nullptr;  ///< shown at night
    bool m_SkipParking = false;                     ///< walk-in mode
    plat::Transform* m_pointGate = nullptr;         ///< walk-in mode: the gate out
    /// The lot's gates: open from the start of work, shut at night.
    std::vector<DoorControl*> m_Gates;
    AIParkingStaff* m_parkingStaff = nullptr;  ///< the attendant
    /// Street traffic: one car every 2 x this by day, every this by night, s.
    float m_timeSpawnCarNight = 5;

    // ---- state -----------------------------------------------------------------------
    bool m_isNight = false;
    int m_rateSpawnCustomer = 10;  ///< extra customers per car, per cent
    /// Per parked car, oldest first: its customers still to leave.
    std::vector<int> m_listCustomerOncar;
    bool m_isActiveEmployee = false;
    Room* m_room = nullptr;
    std::vector<AICarCustomer*> m_listCarMoveIn;    ///< on the way to or at the barrier
    std::vector<AICustomer*> m_listCustomerInBank;  ///< walk-in mode: holding a place
    /// In-game event worlds: walkers on the way to or at the barrier.
    std::vector<AIHumanMoveOutSide*> m_listHumanMove;
    /// A walker becomes an event customer ("CustomerEvent") rather than a
    /// "Customer".
    bool m_evenChangeSkin = true;

    /// Cars that arrived, or left the lot, while their start was taken by
    /// another car: each drives off once the start is clear.
    int m_pendingCarsIn = 0;
    int m_pendingCarsOut = 0;

    /// Since the scene loaded (reports): cars parked, customers released by cars.
    int m_carsParked = 0;
    int m_customersByCar = 0;

    /// The start step: finds the room and becomes the teller room's arrivals.
    void GameAppear();
    void StartGame();
    void NightTime();
    /// The counters' texts and colour.
    void UpdateTextPakingLot();
    /// Swings every gate open or shut (DoorControl, 0.5 s).
    void OpenGate(bool isOpen);

    /// A car at the barrier queue point: let in or turned away.
    void OpenBarrier(AICarCustomer* car);
    /// A walker at the barrier: walks in or is turned away (no ticket).
    void OpenBarrier(AIHumanMoveOutSide* walker);
    /// A car at its space (null in walk-in mode): releases its customers.
    void SpawnCustomerOncar(AICarCustomer* car = nullptr);
    /// A walker at its space becomes one customer: an event customer with
    /// m_evenChangeSkin, else a "Customer" at the walker's place.
    void SpawnCustomerOnWalker(AIHumanMoveOutSide* walker = nullptr);
    /// A car leaves the lot.
    void SpawnCustomerCarMoveOut();
    /// Customers one car brings: (100 + rate + 100 research) per cent, the
    /// rest as the chance of one more; `roll` is 0 to 100.
    int CustomersPerCar(int roll) const;
    /// The queued car nearest the barrier drives on unblocked.
    void CarSkipCast();

    // ICustomerArrivals
    void SpawnCustomerCarMoveIn() override;
    void SpawnCarOut() override;
    bool SkipParking() const override { return m_SkipParking; }
    bool CheckCanParking(AICustomer* customer) override;
    void RemoveCustomerParking(AICustomer* customer) override;
    plat::Transform* PointGate() const override { return m_pointGate; }

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    plat::Component* AsComponent() override { return this; }

    void OnHire();
    void OnFire();

    /// Scene check: way points and street points that are missing (cars sent
    /// there would stand still and fill the queue). Start logs each problem as
    /// an error with the object's path.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    /// Spawns an arriving car, or false while its start is taken.
    bool SpawnArrivingCar();
    /// Spawns a car leaving the lot, or false while the exit is taken.
    bool SpawnLeavingCar();
    plat::Routine CoOpenBarrier(AICarCustomer* car);
    /// Passing traffic while it is day (`day`) or night.
    plat::Routine CoTraffic(bool day);
    bool IsDay() const;
    void RemoveFromQueue(AICarCustomer* car);
    bool BarrierDown() const;
    bool IsWorld4() const;
    /// The teller room when it takes customers in; otherwise (a robbery,
    /// after closing) null, and the vehicle at its space frees it and leaves.
    TransactionOffice* TakesCustomersIn();
    /// `n` customers of the vehicle just parked are inside.
    void RecordCustomers(int n);
    /// Where an arriving car is placed at street point `street`: the point,
    /// or in world 4 a randomly shifted point on the mesh.
    plat::Vec3 StartPosition(plat::Transform* street) const;
    plat::Transform* Street(int index) const;
};

/// The barrier arm is down: its local z angle within 5 degrees of 1, read
/// modulo 360 (a read-back of 359.9 is down).
bool BarrierArmDown(float zDegrees);

}  // namespace mh
