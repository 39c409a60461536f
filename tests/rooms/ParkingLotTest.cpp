// The parking lot: capacity and counters, customers per car, the count of
// customers each parked car still has inside, and cars that drive in, queue
// at the barrier, park, bring their customers and leave.

#include "rooms/ParkingLotControl.h"

#include "characters/AICarCustomer.h"
#include "core/EventManager.h"
#include "platform/Physics.h"
#include "platform/WorldDisplay.h"
#include "rooms/TransactionOfficeFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

using test::TellerRoomFixture;

class ParkingLot : public TellerRoomFixture {
  protected:
    /// The teller world with a lot on the same floor: street (-18,0,-18) and
    /// (18,0,-18), queue (-10,0,-16), turn-away (-14,0,-16), space and exit
    /// (-10,0,-8) next to the customers' start.
    void LoadLotWorld(int capacity) {
        plat::LayerMask::Define("Customer");
        plat::LayerMask::Define("Car");
        LoadTellerWorld();
        plat::Scene& s = *plat::Engine::Get().activeScene();
        plat::GameObject* root = s.CreateObject("ParkingLot");
        plat::Transform* t = root->transform();
        lot = root->AddComponent<ParkingLotControl>();
        lot->m_listPosStartCustomerCar = {Point(s, "Street0", {-18, 0, -18}, t),
                                          Point(s, "Street1", {18, 0, -18}, t)};
        lot->m_posQueue = Point(s, "Queue", {-10, 0, -16}, t);
        lot->m_posOutQueue = Point(s, "OutQueue", {-14, 0, -16}, t);
        lot->m_posInLot = Point(s, "Space", {-10, 0, -8}, t);
        lot->m_posOutLot = Point(s, "OutLot", {-10, 0, -8}, t);
        for (int i = 0; i < 2; ++i)
            lot->m_arrText.push_back(s.CreateObject("Counter", t)->AddComponent<plat::TextMesh>());
        lot->m_maxSlot = capacity;
        lot->m_time = 0.6f;
        plat::ObjectPool::RegisterTemplate("CarCustomer", [](plat::Transform* parent) {
            plat::GameObject* c = plat::Engine::Get().CreateObject("CarCustomer", parent);
            c->SetLayer(plat::LayerMask::NameToLayer("Car"));
            plat::CreationBatch batch;
            auto* agent = c->AddComponent<plat::NavAgent>();
            agent->speed = 6;
            agent->radius = 0.8f;
            auto* box = c->AddComponent<plat::BoxCollider>();
            box->size = {1.5f, 1, 3};
            c->AddComponent<AICarCustomer>();
            return c;
        });
        Step(2);
        ASSERT_EQ(office->m_arrivals, lot);
    }

    std::vector<AICarCustomer*> ActiveCars() const {
        std::vector<AICarCustomer*> out;
        for (auto* c : plat::Engine::Get().FindObjectsOfType<AICarCustomer>())
            if (c->isActiveAndEnabled()) out.push_back(c);
        return out;
    }

    ParkingLotControl* lot = nullptr;
};

TEST(ParkingLotBarrier, TheArmIsDownWithinFiveDegreesOfOneModulo360) {
    struct Case {
        float z;
        bool down;
    } cases[] = {{1, true},      {-4, true}, {6, true},    {359.9f, true}, {356.5f, true},
                 {720.5f, true}, {7, false}, {-90, false}, {270, false},   {-5, false}};
    for (const Case& c : cases) EXPECT_EQ(BarrierArmDown(c.z), c.down) << c.z;
}

TEST_F(ParkingLot, CapacityFollowsTheSlotObjectAndTheAttendant) {
    LoadLotWorld(0);
    plat::GameObject* o = plat::Engine::Get().CreateObject("Slot");
    auto* slot = o->AddComponent<mh::UpgradeObject>();
    slot->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(2.5, 0), BigNumber(1, 0)};
    lot->UpgradeObject(UPGRADE_NAME::ParkingLot_Slot, 1, slot);
    lot->UpgradeObject(UPGRADE_NAME::ParkingLot_Slot, 2, slot);
    lot->UpgradeObject(UPGRADE_NAME::MoneyPrint_MachineMonitor, 2, slot);  // not ours
    lot->OnHireStaff(Employees_Type::ParkingLot_Staff, 0);
    EXPECT_EQ(lot->m_maxSlot, 4);
    lot->OnFireStaff(Employees_Type::ParkingLot_Staff, 0);
    EXPECT_EQ(lot->m_maxSlot, 3);

    // The replay of level 3 rebuilds the same capacity.
    ParkingLotControl* fresh = o->AddComponent<ParkingLotControl>();
    fresh->StartSetupUpgradeObject(UPGRADE_NAME::ParkingLot_Slot, 3, slot);
    EXPECT_EQ(fresh->m_maxSlot, 3);

    lot->m_curNumCar = 2;
    lot->UpdateTextPakingLot();
    EXPECT_EQ(lot->m_arrText[0]->text, "02");
    EXPECT_EQ(lot->m_arrText[1]->text, "03");
    EXPECT_FLOAT_EQ(lot->m_arrText[0]->color.g, lot->m_colorText[0].g);
    lot->m_curNumCar = 3;
    lot->UpdateTextPakingLot();
    EXPECT_FLOAT_EQ(lot->m_arrText[0]->color.g, lot->m_colorText[1].g);
    EXPECT_FLOAT_EQ(lot->m_arrText[1]->color.g, lot->m_colorText[1].g);
}

TEST_F(ParkingLot, CustomersPerCarAtTheRollBoundaries) {
    LoadLotWorld(1);
    EXPECT_EQ(lot->CustomersPerCar(9), 2);  // 10 > 9
    EXPECT_EQ(lot->CustomersPerCar(10), 1);
    EXPECT_EQ(lot->CustomersPerCar(100), 1);
    lot->m_rateSpawnCustomer = 160;
    EXPECT_EQ(lot->CustomersPerCar(59), 3);
    EXPECT_EQ(lot->CustomersPerCar(60), 2);
}

TEST_F(ParkingLot, DeparturesCountAgainstTheOldestCar) {
    LoadLotWorld(3);
    lot->SpawnCarOut();  // nothing recorded: nothing happens
    EXPECT_EQ(lot->m_curNumCar, 0);
    lot->m_curNumCar = 2;
    lot->m_listCustomerOncar = {2, 1};
    lot->SpawnCarOut();
    EXPECT_EQ(lot->m_listCustomerOncar, (std::vector<int>{1, 1}));
    EXPECT_EQ(lot->m_curNumCar, 2);
    lot->SpawnCarOut();  // the older car leaves
    EXPECT_EQ(lot->m_listCustomerOncar, (std::vector<int>{1}));
    EXPECT_EQ(lot->m_curNumCar, 1);
    Step();
    EXPECT_EQ(ActiveCars().size(), 1u);  // driving out to the street
}

TEST_F(ParkingLot, ACarParkingWhileTheTellerRoomIsShutRecordsNothingAndLeaves) {
    LoadLotWorld(2);
    lot->m_curNumCar = 2;
    lot->m_listCustomerOncar = {1};
    for (BusEvent e : {GameEvents::StartEventRobbery, GameEvents::NightTime}) {
        EventManager::TriggerEvent(e);
        lot->SpawnCustomerOncar();
        EXPECT_EQ(lot->m_listCustomerOncar, (std::vector<int>{1}));  // the older car stays
        EXPECT_TRUE(ActiveCustomers().empty());
    }
    EXPECT_EQ(lot->m_curNumCar, 0);
}

TEST_F(ParkingLot, WalkInPlacesAreGivenBackOnlyByTheirHolders) {
    LoadLotWorld(1);
    lot->m_SkipParking = true;
    AICustomer* a = reinterpret_cast<AICustomer*>(0x10);
    AICustomer* b = reinterpret_cast<AICustomer*>(0x20);
    EXPECT_TRUE(lot->CheckCanParking(a));
    EXPECT_FALSE(lot->CheckCanParking(b));  // full
    lot->RemoveCustomerParking(b);          // held no place
    EXPECT_EQ(lot->m_curNumCar, 1);
    lot->RemoveCustomerParking(a);
    EXPECT_EQ(lot->m_curNumCar, 0);
    lot->RemoveCustomerParking(a);
    EXPECT_EQ(lot->m_curNumCar, 0);
    lot->m_isNight = true;
    EXPECT_FALSE(lot->CheckCanParking(a));
}

TEST_F(ParkingLot, ACarParksItsCustomerIsServedAndTheCarLeaves) {
    LoadLotWorld(1);
    HireTeller(0);
    ASSERT_TRUE(RunUntil([&] { return lot->m_carsParked >= 1; }, 60));
    ASSERT_TRUE(RunUntil([&] { return office->m_customersServed >= 1; }, 60));
    EXPECT_GE(lot->m_customersByCar, 1);
    // Its customers go out, it drives away and the next car takes the space.
    EXPECT_TRUE(RunUntil([&] { return lot->m_carsParked >= 2; }, 60));
    EXPECT_LE(lot->m_curNumCar, 1);
}

TEST_F(ParkingLot, AFullLotTurnsCarsAwayAndNightSendsTheQueueBack) {
    LoadLotWorld(0);
    HireTeller(0);
    ASSERT_TRUE(RunUntil([&] { return !lot->m_listCarMoveIn.empty(); }, 60));
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(lot->m_carsParked, 0);
    EXPECT_TRUE(ActiveCustomers().empty());
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(lot->m_listCarMoveIn.empty());
    EXPECT_TRUE(RunUntil([&] { return ActiveCars().empty(); }, 60));
}

}  // namespace
}  // namespace mh
