#pragma once
// The teller room's controller: counters with their tellers, cash machines
// and waiting chairs, the wait lists that give every customer its place, the
// customer spawner, the serving-time and money formulas, the special items
// customers leave on the counter shelf, and hire, fire and upgrades of the
// room (reached through the room dispatch tables).
//
// Day: "StartMoveWorking" brings the hired tellers in and starts the
// spawner; "NightTime" and "StartEventRobbery" stop it; "EndEventRobbery"
// restarts it, but only while it is day (a robbery that outlasts 18:00 must
// not keep the room open all night).
//
// Arrivals go through the parking lot when the scene has one
// (ICustomerArrivals); without one every arrival is one walk-in customer.

#include <vector>

#include "core/BigNumber.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "rooms/RoomControllers.h"
#include "rooms/RoomModels.h"

namespace mh {

class AICustomer;
class AIStaff;
class Room;
class Stuff;

/// What the teller room and its customers need of the parking lot.
class ICustomerArrivals {
  public:
    virtual ~ICustomerArrivals() = default;
    /// A car (or a walker) arrives; its customers come through SpawnCustomer.
    virtual void SpawnCustomerCarMoveIn() = 0;
    /// One customer of the oldest car is counted out.
    virtual void SpawnCarOut() = 0;
    /// Walk-in mode: customers hold a place inside the bank.
    virtual bool SkipParking() const = 0;
    /// Walk-in mode: a place for this customer (false at night or when full).
    virtual bool CheckCanParking(AICustomer* customer) = 0;
    virtual void RemoveCustomerParking(AICustomer* customer) = 0;
    /// The gate a walk-in customer passes on the way out; null without one.
    virtual plat::Transform* PointGate() const = 0;
};

/// The customers of one counter, cash machine or chair, in arrival order.
struct CustommerWait {
    std::vector<AICustomer*> m_listCustomer;
};

/// One LED piece of a counter's strip: fades its materials' colour (the
/// emission the window draws) between on and off.
class ChairLED : public plat::Component {
  public:
    static constexpr float kFadeStep = 0.1f;  ///< seconds between materials
    std::vector<Material*> m_listMat;         ///< of every child mesh renderer, at creation
    plat::Color m_colorOn{1, 1, 1, 1};
    plat::Color m_colorOff{0, 0, 0, 1};

    void TurnOn();
    void TurnOff();
    void Awake() override;

  private:
    plat::Routine CoFade(bool on);
};

/// A counter's LED strip (the record holding its pieces).
struct ChairLedList {
    std::vector<ChairLED*> m_listChairLed;
};

class TransactionOffice : public plat::Component, public RoomController {
  public:
    /// The scene's controller; a bare one with the construction defaults
    /// when the scene has none.
    static TransactionOffice* Instance();
    /// The scene's controller, or null.
    static TransactionOffice* Find();

    // ---- numbers ----------------------------------------------------------------------
    /// Money per counter customer: m_income.m_base before bonuses, the cache after.
    RoomIncome m_income{ROOM_TYPE::Customers, RESEARCH_NAME::Increase_Income_Office};
    float m_timeTransaction = 5;         ///< serving time before bonuses, s
    float m_customerWaitTimeToSlot = 2;  ///< a blocked customer's patience, s
    float m_timeSpawnCustomer = 5;       ///< pause between arrival bursts, s
    float m_baseRateSendStuff = 30;      ///< per cent
    int m_arrMaxStuff[2] = {20, 20};     ///< most waiting items: files, objects
    /// The back-office rooms' success rates in per cent (files, objects);
    /// their controllers set them.
    float m_rateAccept[2] = {50, 50};

    // ---- way points (editor) ------------------------------------------------------------
    plat::Transform* m_posStaffStart = nullptr;
    plat::Transform* m_CustomerStartPoint = nullptr;
    plat::Transform* m_CustomerQueuePoint = nullptr;
    plat::Transform* m_CustomerOutPoint = nullptr;
    plat::Transform* m_posStaffStartPoint = nullptr;  ///< defaults to the customer start
    plat::Transform* m_WcPos = nullptr;
    std::vector<plat::Transform*> m_listSlotStaff;
    std::vector<plat::Transform*> m_CustomerListSlot;
    std::vector<plat::Transform*> m_listQueuePoint;
    std::vector<plat::Transform*> m_listAtmPoint;
    std::vector<plat::Transform*> m_listChairPoint;
    std::vector<AIStaff*> m_listStaff;
    std::vector<ChairLedList> m_listChairLed;
    std::vector<plat::Transform*> m_arrPosStuff;  ///< shelf: 0-2 files, 3-8 objects

    // ---- state (the wait lists and the machines' and chairs' flags are private:
    // customers take and leave their places through the operations below) ---------------
    std::vector<bool> m_arrEmployeeIsActive;
    bool m_isWorking = false;
    std::vector<Stuff*> m_listStuffSend;
    Room* m_room = nullptr;
    /// The parking lot; null: each arrival is one walk-in customer.
    ICustomerArrivals* m_arrivals = nullptr;

    /// Customers paid and income credited since the scene loaded (reports);
    /// counted by CountServed.
    int m_customersServed = 0;
    /// Customers who walked out without paying since the scene loaded
    /// (angry, turned away, fled, their teller gone); counted by
    /// CountLeftUnserved when they reach the exit.
    int m_customersLeftUnserved = 0;
    /// Special items since the scene loaded: left on the shelf by served
    /// customers, and taken off it by the back office (GetStuff, GetObjStuff).
    int m_itemsLeft = 0, m_itemsTaken = 0;

    // ---- start of play and the day ----------------------------------------------------
    /// Builds the lists, reads the base values and seeds the shelf; when the
    /// world is shown during the working day (after 06:05), the room starts
    /// once the saved levels are replayed rather than waiting a whole day.
    void GameAppear();
    void StartWorking();
    /// The hired tellers not at their counters come in now, as in the
    /// morning. Bank 1's first tutorial morning leaves its teller to the
    /// tutorial; a tutorial day played again after a restart brings in the
    /// teller hired before it.
    void BringInHiredStaff();
    void NightTime();
    void StartEventRobbery();
    void EndEventRobbery();
    void SpawnCustomerCar(bool reset, float timeWait);
    void SpawnCustomer(int num, const char* nameSpawn);

    // ---- places ---------------------------------------------------------------------
    /// A counter (true) or cash machine (false) for the customer, appended to its list.
    int GetId(AICustomer* customer, bool onCounter);
    /// Reserves the first free active chair for the customer and sets
    /// `idChair` to it; null (and `idChair` unchanged) when none is free. The
    /// chair's way point may be null while the chair is still reserved.
    plat::Transform* GetPointChair(AICustomer* customer, int& idChair);
    /// Frees chair `id` of the customer; nothing for an id outside the chairs.
    void FreeChair(int id, const AICustomer* customer);
    /// Removes the customer from every wait list and chair it is in.
    void RemoveCustomer(AICustomer* customer);
    /// Its position in counter `id`'s list, -1 when absent.
    int IndexInCounter(int id, const AICustomer* customer) const;
    /// Counter `id` has a customer waiting or being served (false for an id
    /// outside the counters).
    bool HasCustomersAtCounter(int id) const;
    /// Some cash machine is active and none has two or more customers
    /// waiting: an arriving customer may choose a machine.
    bool CanQueueAtAtm() const;
    /// One more customer paid (m_customersServed).
    void CountServed() { ++m_customersServed; }
    /// One more customer left without paying (m_customersLeftUnserved).
    void CountLeftUnserved() { ++m_customersLeftUnserved; }
    int TotalEmployeeActive() const;

    // ---- formulas -----------------------------------------------------------------------
    float GetTimeTransacition() const;
    BigNumber GetMoneyTransaction(bool isSet);
    float GetRateSendStuff() const;

    // ---- special items -----------------------------------------------------------------
    void SendStuff();
    void SpawnStuff(int idStuff);
    void SortTransform();
    bool CheckEmptyStuff(int idRoom) const;
    Stuff* GetStuff(int idRoom);
    Stuff* GetObjStuff();

    // ---- staff, LEDs, upgrades --------------------------------------------------------------
    void OnHireEmployee(int id);
    void OnFireEmployee(int id);
    void OnLed(int id);
    void OffLed(int id);
    void SetupLED(int level, int id);
    void SetChairActive(int id);

    // RoomController
    void ApplyLevel(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void RestoreLoaded(UPGRADE_NAME name, int level, mh::UpgradeObject* obj) override;
    void OnHireStaff(Employees_Type type, int id) override;
    void OnFireStaff(Employees_Type type, int id) override;
    std::vector<std::string> StatusValues(ROOM_TYPE kind) override;
    plat::Component* AsComponent() override { return this; }

    /// Scene check: counters whose slot, queue point, desk or teller is
    /// missing (a customer sent there would stand still until night). Start
    /// logs each problem as an error with the object's path.
    std::vector<std::string> CheckScene() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// The customers of each counter, cash machine and chair, in arrival order.
    std::vector<CustommerWait> m_arrCustommerWaitCounter;
    std::vector<CustommerWait> m_arrCustommerWaitAtm;
    std::vector<CustommerWait> m_arrCustommerWaitOnchair;
    std::vector<bool> m_arrAtmIsActive;
    std::vector<bool> m_arrChairIsActive;

    plat::Routine CoSpawnCustomerCar(float timeWait);
    plat::Routine CoStartIfDay();
    plat::Routine StartSpawnStaff();
    plat::Routine CoBringInHiredStaff();
    plat::Routine CoStaffFirstIn(int id);
    void AddValue(mh::UpgradeObject* obj, int index);
    bool RoomOpen(ROOM_TYPE type) const;
    bool IsDay() const;
};

}  // namespace mh
