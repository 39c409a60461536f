// The parking lot: capacity and counters, customers per car, the count of
// customers each parked car still has inside, and cars that drive in, queue
// at the barrier, park, bring their customers and leave.

#include "rooms/ParkingLotControl.h"

#include <algorithm>
#include <cmath>

#include "characters/AICarCustomer.h"
#include "characters/AIParkingStaff.h"
#include "core/EventManager.h"
#include "core/IngameEventManager.h"
#include "platform/NavigationSystem.h"
#include "platform/Physics.h"
#include "platform/WorldDisplay.h"
#include "rooms/SceneProps.h"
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
    void LoadLotWorld(int capacity, int world = 1) {
        plat::LayerMask::Define("Customer");
        plat::LayerMask::Define("Car");
        LoadTellerWorld(world);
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
        plat::ObjectPool::RegisterTemplate("CarNight", [](plat::Transform* parent) {
            plat::GameObject* c = plat::Engine::Get().CreateObject("CarNight", parent);
            plat::CreationBatch batch;
            c->AddComponent<plat::NavAgent>()->speed = 8;
            c->AddComponent<AICarMoveNight>();
            return c;
        });
        plat::GameObject* staff = s.CreateObject("Attendant", t);
        staff->transform()->SetPosition({-18, 0, -10});
        {
            plat::CreationBatch batch;
            staff->AddComponent<plat::NavAgent>()->speed = 3.5f;
            attendant = staff->AddComponent<AIParkingStaff>();
        }
        attendant->m_posStart = Point(s, "StaffStart", {-18, 0, -10}, t);
        attendant->m_posStand = Point(s, "Post", {-8, 0, -15}, t);
        staff->SetActive(false);
        lot->m_parkingStaff = attendant;
        Step(2);
        ASSERT_EQ(office->m_arrivals, lot);
    }

    std::vector<AICarCustomer*> ActiveCars() const {
        std::vector<AICarCustomer*> out;
        for (auto* c : plat::Engine::Get().FindObjectsOfType<AICarCustomer>())
            if (c->isActiveAndEnabled()) out.push_back(c);
        return out;
    }

    int Spawned(const char* pool) const { return plat::ObjectPool::SpawnedCount(pool); }

    ParkingLotControl* lot = nullptr;
    AIParkingStaff* attendant = nullptr;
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

TEST_F(ParkingLot, ACarStopsForWhatIsAheadAndGoesOnWhenItIsGoneOrItHeadsTheQueue) {
    LoadLotWorld(0);
    office->NightTime();  // no arrivals of its own
    plat::Scene& s = *plat::Engine::Get().activeScene();
    // Something on layer "Car" standing on the way to the queue point.
    plat::GameObject* other = s.CreateObject("Stopped");
    other->SetLayer(plat::LayerMask::NameToLayer("Car"));
    other->transform()->SetPosition({-14, 0, -17});
    other->AddComponent<plat::BoxCollider>()->size = {1.5f, 1, 3};
    plat::Transform* street = lot->m_listPosStartCustomerCar[0];
    for (bool head : {false, true}) {
        plat::GameObject* obj = plat::ObjectPool::Spawn("CarCustomer", street->position());
        auto* car = obj->GetComponent<AICarCustomer>();
        car->MoveToQueue(street, lot->m_posQueue, lot->m_posInLot, lot->m_posOutQueue);
        car->m_canSkipCast = head;
        if (!head) {
            ASSERT_TRUE(RunUntil([&] { return car->m_blocked; }, 5));
            RunUntil([] { return false; }, 1);  // brakes
            const plat::Vec3 at = car->transform()->position();
            RunUntil([] { return false; }, 2);
            EXPECT_TRUE(car->m_blocked);
            EXPECT_LT(plat::Vec3::Distance(at, car->transform()->position()), 0.05f);
            other->SetActive(false);
        }
        EXPECT_TRUE(RunUntil(
            [&] { return !obj->activeSelf() || car->m_move != AICarCustomer::Move::ToQueue; }, 10))
            << "head of the queue: " << head;
        EXPECT_FALSE(car->m_blocked);
        other->SetActive(true);
    }
}

TEST_F(ParkingLot, StreetTrafficPassesByDayAndMoreOftenByNight) {
    LoadLotWorld(1);
    lot->m_timeSpawnCarNight = 1;
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    int day = 0;
    for (int f = 0; f < 60 * 8; ++f, Step()) day = std::max(day, Spawned("CarNight"));
    EXPECT_GE(day, 1);
    EventManager::TriggerEvent(GameEvents::NightTime);
    int night = 0;
    for (int f = 0; f < 60 * 8; ++f, Step()) night = std::max(night, Spawned("CarNight"));
    EXPECT_GT(night, day);
    // Every passing car reaches its street point and goes back to the pool.
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    lot->m_timeSpawnCarNight = 1000;
    EXPECT_TRUE(RunUntil([&] { return Spawned("CarNight") == 0; }, 30));
}

TEST_F(ParkingLot, TheAttendantAddsASpaceAndWalksInByDayOnly) {
    LoadLotWorld(2);
    // Hired at night: the space at once, the walk the next morning.
    EventManager::TriggerEvent(GameEvents::NightTime);
    gm->m_isDay = false;
    lot->OnHireStaff(Employees_Type::ParkingLot_Staff, 0);
    EXPECT_EQ(lot->m_maxSlot, 3);
    Step(5);
    EXPECT_FALSE(attendant->gameObject()->activeSelf());
    gm->m_isDay = true;
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    ASSERT_TRUE(RunUntil([&] { return attendant->m_atPost; }, 20));
    // Fired by day: walks back and is deactivated there.
    lot->OnFireStaff(Employees_Type::ParkingLot_Staff, 0);
    EXPECT_EQ(lot->m_maxSlot, 2);
    EXPECT_TRUE(attendant->gameObject()->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return !attendant->gameObject()->activeSelf(); }, 20));
}

TEST_F(ParkingLot, World4CamelsStartOnTheMeshAroundTheirStreetPoint) {
    LoadLotWorld(0, 4);
    office->NightTime();
    plat::Transform* street =
        lot->m_listPosStartCustomerCar[1];  // (18,0,-18) by the floor's corner
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
        lot->m_listCarMoveIn.clear();
        lot->SpawnCustomerCarMoveIn();
        ASSERT_EQ(lot->m_listCarMoveIn.size(), 1u);
        const plat::Vec3 p = lot->m_listCarMoveIn[0]->transform()->position();
        plat::NavHit hit;
        ASSERT_TRUE(plat::NavigationSystem::Get().SamplePosition(p, 0.1f, plat::kNavAllAreas, hit))
            << p.x << "," << p.z;
        farthest = std::max(farthest, plat::Vec3::Distance(p, street->position()));
        plat::ObjectPool::Despawn(lot->m_listCarMoveIn[0]->gameObject());
    }
    EXPECT_GT(farthest, 2.0f);  // spread, not all on the point
}

TEST_F(ParkingLot, CarModelsByWorld) {
    LoadLotWorld(0);
    plat::GameObject* obj = plat::ObjectPool::Spawn("CarCustomer", {0, 0, 0});
    auto* car = obj->GetComponent<AICarCustomer>();
    for (int i = 0; i < 2; ++i)
        car->m_listModel.push_back(plat::Engine::Get().CreateObject("Model", obj->transform()));
    struct Case {
        int world;
        int low, high;  ///< cars of 1000 showing model 1
    } cases[] = {{3, 240, 340}, {1, 0, 0}, {5, 0, 0}};
    for (const Case& c : cases) {
        gm->m_idScene = c.world;
        int ones = 0;
        for (int i = 0; i < 1000; ++i) {
            car->ChooseModel();
            ones += car->m_idModel == 1;
            EXPECT_NE(car->m_listModel[0]->activeSelf(), car->m_listModel[1]->activeSelf());
        }
        EXPECT_GE(ones, c.low) << c.world;
        EXPECT_LE(ones, c.high) << c.world;
    }
}

TEST_F(ParkingLot, EventWorldWalkersBecomeEventCustomersAndCarryLampsAfterDark) {
    LoadLotWorld(1);
    for (const char* pool : {"HumanMove", "CustomerEvent"})
        plat::ObjectPool::RegisterTemplate(pool, [pool](plat::Transform* parent) {
            plat::GameObject* c = plat::Engine::Get().CreateObject(pool, parent);
            c->SetLayer(plat::LayerMask::NameToLayer("Customer"));
            plat::CreationBatch batch;
            c->AddComponent<plat::NavAgent>()->speed = 3.5f;
            c->AddComponent<plat::BoxCollider>();
            if (std::string(pool) == "HumanMove") {
                auto* w = c->AddComponent<AIHumanMoveOutSide>();
                w->m_boxHalf = {0.3f, 1, 0.3f};
                w->m_boxAhead = 0.9f;
                w->m_lamp = plat::Engine::Get().CreateObject("Lamp", c->transform());
            } else {
                c->AddComponent<AICustomer>();
            }
            return c;
        });
    IngameEventManager::m_Playing = true;
    HireTeller(0);
    ASSERT_TRUE(RunUntil([&] { return Spawned("CustomerEvent") >= 1; }, 60));
    EXPECT_EQ(Spawned("CarCustomer"), 0);
    EXPECT_GE(lot->m_carsParked, 1);
    ASSERT_FALSE(lot->m_listCustomerOncar.empty());
    EXPECT_EQ(lot->m_listCustomerOncar.front(), 1);
    // No day traffic inside an event; a walker spawned after dark has its lamp.
    EXPECT_EQ(Spawned("CarNight"), 0);
    gm->m_isDay = false;
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(lot->m_listHumanMove.empty());
    plat::GameObject* late = plat::ObjectPool::Spawn("HumanMove", {0, 0, 0});
    EXPECT_TRUE(late->GetComponent<AIHumanMoveOutSide>()->m_lamp->activeSelf());
    Step(60 * 3);
    EXPECT_EQ(Spawned("CarNight"), 0);  // nor night traffic
    IngameEventManager::m_Playing = false;
}

TEST_F(ParkingLot, TheGatesOpenAtTheStartOfWorkAndShutAtNight) {
    LoadLotWorld(1);
    std::vector<DoorControl*> gates;
    for (float target : {90.f, -90.f}) {
        plat::GameObject* o = plat::Engine::Get().CreateObject("Gate", lot->transform());
        plat::CreationBatch batch;
        auto* gate = o->AddComponent<DoorControl>();
        gate->m_target = target;
        gate->m_isAutoOpen = false;
        gates.push_back(gate);
    }
    lot->m_Gates = gates;
    auto yaw = [](const DoorControl* g) {  // open: at the gate's angle
        float d = std::fmod(g->transform()->localEulerAngles().y - g->m_target + 720.f, 360.f);
        return std::min(d, 360.f - d) < 0.5f;
    };
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    Step(15);
    EXPECT_FALSE(yaw(gates[0])) << "swinging for half a second";
    Step(20);
    for (const DoorControl* g : gates) EXPECT_TRUE(yaw(g));
    EventManager::TriggerEvent(GameEvents::NightTime);
    Step(35);
    for (const DoorControl* g : gates)
        EXPECT_NEAR(g->transform()->localEulerAngles().y, 0, 0.5f) << "shut for the night";
    // The next morning they open again.
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    Step(35);
    for (const DoorControl* g : gates) EXPECT_TRUE(yaw(g));

    lot->m_Gates.push_back(nullptr);
    EXPECT_EQ(lot->CheckScene(), std::vector<std::string>{"parking lot: gate 2 is missing"});
}

TEST_F(ParkingLot, TheSceneCheckNamesMissingPoints) {
    LoadLotWorld(1);
    EXPECT_TRUE(lot->CheckScene().empty());
    lot->m_posQueue = nullptr;
    lot->m_listPosStartCustomerCar.resize(1);
    EXPECT_EQ(lot->CheckScene(),
              (std::vector<std::string>{"parking lot: no m_posQueue",
                                        "parking lot: fewer than 2 street points"}));
    lot->m_SkipParking = true;
    EXPECT_TRUE(lot->CheckScene().empty());
}

}  // namespace
}  // namespace mh
