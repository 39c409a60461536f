// The parking lot: capacity and counters, customers per car, the count of
// customers each parked car still has inside, and cars that drive in, queue
// at the barrier, park, bring their customers and leave.

#include "rooms/ParkingLotControl.h"

#include <algorithm>
#include <cmath>

#include "characters/AICarCustomer.h"
#include "characters/AIParkingStaff.h"
#include "characters/Camels.h"
#include "core/EventManager.h"
#include "core/IngameEventManager.h"
#include "platform/Animator.h"
#include "platform/NavigationSystem.h"
#include "platform/Physics.h"
#include "platform/WorldDisplay.h"
#include "rooms/SceneProps.h"
#include "rooms/TransactionOfficeFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh {
namespace {

using test::TellerRoomFixture;

// Holds the lot and attendant pointers that the tests below work on. Both are null until
// LoadLotWorld has run, so each test calls it before touching either.
class ParkingLot : public TellerRoomFixture {
  protected:
    /// The teller world with a lot on the same floor: street (-18,0,-18) and
    /// (18,0,-18), queue (-10,0,-16), turn-away (-14,0,-16), space and exit
    /// (-10,0,-8) next to the customers' start.
    void LoadLotWorld(int capacity, int world = 1) {
        // Both layer names are defined before the world is built and before the car template and
        // Stopped look up "Car" with NameToLayer.
        plat::LayerMask::Define("Customer");
        plat::LayerMask::Define("Car");
        LoadTellerWorld(world);
        plat::Scene& s = *plat::Engine::Get().activeScene();
        plat::GameObject* root = s.CreateObject("ParkingLot");
        plat::Transform* t = root->transform();
        lot = root->AddComponent<ParkingLotControl>();
        // The order matters to the tests: entry 0 is the western end, from which single cars are
        // sent to the queue, and entry 1 the eastern end by the floor's corner. CheckScene
        // complains when there are fewer than two.
        lot->m_listPosStartCustomerCar = {Point(s, "Street0", {-18, 0, -18}, t),
                                          Point(s, "Street1", {18, 0, -18}, t)};
        lot->m_posQueue = Point(s, "Queue", {-10, 0, -16}, t);
        lot->m_posOutQueue = Point(s, "OutQueue", {-14, 0, -16}, t);
        lot->m_posInLot = Point(s, "Space", {-10, 0, -8}, t);
        lot->m_posOutLot = Point(s, "OutLot", {-10, 0, -8}, t);
        // Entry 0 shows the number of cars inside and entry 1 the capacity, as the capacity test
        // reads them.
        for (int i = 0; i < 2; ++i)
            lot->m_arrText.push_back(s.CreateObject("Counter", t)->AddComponent<plat::TextMesh>());
        // Capacity is written directly here, without going through an upgrade, so a test can begin
        // with a lot of 0 spaces that is full from the outset.
        lot->m_maxSlot = capacity;
        lot->m_time = 0.6f;
        plat::ObjectPool::RegisterTemplate("CarCustomer", [](plat::Transform* parent) {
            plat::GameObject* c = plat::Engine::Get().CreateObject("CarCustomer", parent);
            // A car is held up by things on this layer, and Stopped puts its obstacle on the same
            // one. The box below has the obstacle's size too, so one car can block another just as
            // the obstacle does.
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
        // Passing traffic gets neither a collider nor the "Car" layer, unlike the customer cars
        // above.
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
            // The inner scope ends the batch once both components are on the object, before the
            // attendant's points are set and before it is switched off.
            plat::CreationBatch batch;
            staff->AddComponent<plat::NavAgent>()->speed = 3.5f;
            attendant = staff->AddComponent<AIParkingStaff>();
        }
        attendant->m_posStart = Point(s, "StaffStart", {-18, 0, -10}, t);
        attendant->m_posStand = Point(s, "Post", {-8, 0, -15}, t);
        // The attendant begins inactive, which lets the staff test tell a hire that waits for
        // morning from one that walks in.
        staff->SetActive(false);
        lot->m_parkingStaff = attendant;
        // The lot is not handed to the office by this helper. After two frames the office must
        // already point to it, otherwise no arrivals would reach the lot and the tests that wait
        // for cars would run out of time.
        Step(2);
        ASSERT_EQ(office->m_arrivals, lot);
    }

    // Searches the whole scene and keeps the cars that are switched on, so a car lying deactivated
    // in the pool does not count as being on the road.
    std::vector<AICarCustomer*> ActiveCars() const {
        std::vector<AICarCustomer*> out;
        for (auto* c : plat::Engine::Get().FindObjectsOfType<AICarCustomer>())
            if (c->isActiveAndEnabled()) out.push_back(c);
        return out;
    }

    // Counts what is out of the pool at the moment, not everything ever spawned: the traffic test
    // waits for this number to fall back to 0.
    int Spawned(const char* pool) const { return plat::ObjectPool::SpawnedCount(pool); }

    /// Something on layer "Car" standing on the way to the queue point.
    plat::GameObject* Stopped() const {
        plat::GameObject* other = plat::Engine::Get().CreateObject("Stopped");
        other->SetLayer(plat::LayerMask::NameToLayer("Car"));
        // Exactly halfway between Street0 (-18,0,-18) and the queue point (-10,0,-16): (-18 - 10)
        // / 2 = -14 and (-18 - 16) / 2 = -17. A car driving straight from that street point meets
        // it.
        other->transform()->SetPosition({-14, 0, -17});
        other->AddComponent<plat::BoxCollider>()->size = {1.5f, 1, 3};
        return other;
    }

    ParkingLotControl* lot = nullptr;
    AIParkingStaff* attendant = nullptr;
};

TEST(ParkingLotBarrier, TheArmIsDownWithinFiveDegreesOfOneModulo360) {
    // The limit itself still counts as down: 6 and -4 are both 5 degrees from 1, while 7 and -5
    // are 6 away. Whole turns drop out, so 356.5 is taken as 4.5 degrees short of 361, and 720.5
    // as 0.5.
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
    // The values add up to 3.5, yet the slots are expected to give 3 spaces, so no half space is
    // ever counted. The attendant's space makes it 4 until the attendant is fired.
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
    // Saved level 3 stands for the two purchases made above from levels 1 and 2. The attendant's
    // extra space is not part of the replay, so the result is 3 and not 4.
    fresh->StartSetupUpgradeObject(UPGRADE_NAME::ParkingLot_Slot, 3, slot);
    EXPECT_EQ(fresh->m_maxSlot, 3);

    // Two cars in three spaces is the last state with room left. The counters are padded to two
    // digits, and the car counter keeps colour 0.
    lot->m_curNumCar = 2;
    lot->UpdateTextPakingLot();
    EXPECT_EQ(lot->m_arrText[0]->text, "02");
    EXPECT_EQ(lot->m_arrText[1]->text, "03");
    EXPECT_FLOAT_EQ(lot->m_arrText[0]->color.g, lot->m_colorText[0].g);
    // With 3 of 3 taken the lot is full, and both counters change to colour 1. The green channel
    // alone is compared.
    lot->m_curNumCar = 3;
    lot->UpdateTextPakingLot();
    EXPECT_FLOAT_EQ(lot->m_arrText[0]->color.g, lot->m_colorText[1].g);
    EXPECT_FLOAT_EQ(lot->m_arrText[1]->color.g, lot->m_colorText[1].g);
}

TEST_F(ParkingLot, ReplayingASavedSlotLevelEqualsBuyingEachLevel) {
    LoadLotWorld(0);
    plat::GameObject* o = plat::Engine::Get().CreateObject("Slot");
    auto* slot = o->AddComponent<mh::UpgradeObject>();
    slot->m_UpgradeName = UPGRADE_NAME::ParkingLot_Slot;
    slot->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(1, 0), BigNumber(2.5, 0),
                             BigNumber(1, 0), BigNumber(3, 0), BigNumber(1.9, 0)};
    // Saved level n stands for n - 1 purchases, made from levels 1 to n - 1. At level 1 the buying
    // loop does not run at all, so the replay must leave the capacity at 0 as well.
    for (int saved = 1; saved <= 5; ++saved) {
        lot->m_maxSlot = 0;
        for (int left = 1; left < saved; ++left)
            lot->UpgradeObject(UPGRADE_NAME::ParkingLot_Slot, left, slot);
        const int bought = lot->m_maxSlot;
        // Purchases add to the capacity, so it is cleared between the two paths. Without this the
        // replay would begin from the bought spaces and the comparison would mean nothing.
        lot->m_maxSlot = 0;
        lot->StartSetupUpgradeObject(UPGRADE_NAME::ParkingLot_Slot, saved, slot);
        EXPECT_EQ(lot->m_maxSlot, bought) << "saved level " << saved;
    }
}

TEST_F(ParkingLot, CustomersPerCarAtTheRollBoundaries) {
    LoadLotWorld(1);
    EXPECT_EQ(lot->CustomersPerCar(9), 2);  // 10 > 9
    EXPECT_EQ(lot->CustomersPerCar(10), 1);
    EXPECT_EQ(lot->CustomersPerCar(100), 1);
    // One customer comes in any case, the full hundred adds a second, and the 60 left over must be
    // greater than the roll to add a third: 60 > 59 gives 3, while 60 > 60 fails and gives 2.
    lot->m_rateSpawnCustomer = 160;
    EXPECT_EQ(lot->CustomersPerCar(59), 3);
    EXPECT_EQ(lot->CustomersPerCar(60), 2);
}

TEST_F(ParkingLot, DeparturesCountAgainstTheOldestCar) {
    LoadLotWorld(3);
    lot->SpawnCarOut();  // nothing recorded: nothing happens
    EXPECT_EQ(lot->m_curNumCar, 0);
    lot->m_curNumCar = 2;
    // One entry for each parked car, oldest first, holding how many of its customers are still
    // inside. Each SpawnCarOut call is one customer leaving and lowers the front entry: {2, 1}
    // becomes {1, 1}, and the next call empties the front car, so the list is {1} and the car
    // count drops to 1.
    lot->m_listCustomerOncar = {2, 1};
    lot->SpawnCarOut();
    EXPECT_EQ(lot->m_listCustomerOncar, (std::vector<int>{1, 1}));
    EXPECT_EQ(lot->m_curNumCar, 2);
    lot->SpawnCarOut();  // the older car leaves
    EXPECT_EQ(lot->m_listCustomerOncar, (std::vector<int>{1}));
    EXPECT_EQ(lot->m_curNumCar, 1);
    Step();
    // Two departures were counted but they belong to one car, so a single car may be on the road.
    EXPECT_EQ(ActiveCars().size(), 1u);  // driving out to the street
}

TEST_F(ParkingLot, ACarParkingWhileTheTellerRoomIsShutRecordsNothingAndLeaves) {
    LoadLotWorld(2);
    // Two cars are counted but only the older one has customers recorded. Each round below stands
    // for one more car reaching its space after the room has shut, and must lower the count by one
    // without touching the recorded entry.
    lot->m_curNumCar = 2;
    lot->m_listCustomerOncar = {1};
    // Robbery and night both shut the room, and either must turn the parked car's customers back.
    // The night comes second and is not undone.
    for (BusEvent e : {GameEvents::StartEventRobbery, GameEvents::NightTime}) {
        EventManager::TriggerEvent(e);
        lot->SpawnCustomerOncar();
        EXPECT_EQ(lot->m_listCustomerOncar, (std::vector<int>{1}));  // the older car stays
        EXPECT_TRUE(ActiveCustomers().empty());
    }
    // Both refused cars have given up their spaces, even though only one of them has a car object
    // on the road so far.
    EXPECT_EQ(lot->m_curNumCar, 0);
    EXPECT_EQ(Spawned("CarCustomer"), 1) << "the second waits for the exit to clear";
    EXPECT_TRUE(RunUntil([&] { return Spawned("CarCustomer") == 2; }, 5))
        << "both cars drive out again";
}

TEST_F(ParkingLot, WalkInPlacesAreGivenBackOnlyByTheirHolders) {
    LoadLotWorld(1);
    lot->m_SkipParking = true;
    // These addresses refer to no customer and serve only as two distinct identities. The lot may
    // store and compare them here, but code on this path that read through them would crash the
    // test.
    AICustomer* a = reinterpret_cast<AICustomer*>(0x10);
    AICustomer* b = reinterpret_cast<AICustomer*>(0x20);
    EXPECT_TRUE(lot->CheckCanParking(a));
    EXPECT_FALSE(lot->CheckCanParking(b));  // full
    lot->RemoveCustomerParking(b);          // held no place
    EXPECT_EQ(lot->m_curNumCar, 1);
    lot->RemoveCustomerParking(a);
    EXPECT_EQ(lot->m_curNumCar, 0);
    // Giving the same place back a second time must change nothing, or the count would fall to -1
    // and the lot would let in one walker too many.
    lot->RemoveCustomerParking(a);
    EXPECT_EQ(lot->m_curNumCar, 0);
    // The lot is empty again at this point, with 0 of 1 places taken, so the refusal can only come
    // from the night.
    lot->m_isNight = true;
    EXPECT_FALSE(lot->CheckCanParking(a));
}

TEST_F(ParkingLot, ACarParksItsCustomerIsServedAndTheCarLeaves) {
    LoadLotWorld(1);
    HireTeller(0);
    // The stages are awaited one after the other, so a failure shows whether the parking, the
    // service at the teller or the departure got stuck.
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
    // The condition never becomes true, so this just lets 20 seconds pass, time enough for cars to
    // reach the barrier. The result is ignored on purpose.
    RunUntil([] { return false; }, 20);
    EXPECT_EQ(lot->m_carsParked, 0);
    EXPECT_TRUE(ActiveCustomers().empty());
    EventManager::TriggerEvent(GameEvents::NightTime);
    // The waiting list is cleared within the event itself, while the cars that were in it still
    // have to drive off. That is why the next check is given time and this one is not.
    EXPECT_TRUE(lot->m_listCarMoveIn.empty());
    EXPECT_TRUE(RunUntil([&] { return ActiveCars().empty(); }, 60));
}

TEST_F(ParkingLot, ACarStopsForWhatIsAheadAndGoesOnWhenItIsGoneOrItHeadsTheQueue) {
    LoadLotWorld(0);
    office->NightTime();  // no arrivals of its own
    plat::GameObject* other = Stopped();
    plat::Transform* street = lot->m_listPosStartCustomerCar[0];
    // The first round sends an ordinary car, which must stop and may go on only after the obstacle
    // is removed. The second sends the head of the queue with the obstacle in place throughout, so
    // getting past shows that the flag lets it ignore what is ahead.
    for (bool head : {false, true}) {
        plat::GameObject* obj = plat::ObjectPool::Spawn("CarCustomer", street->position());
        auto* car = obj->GetComponent<AICarCustomer>();
        car->MoveToQueue(street, lot->m_posQueue, lot->m_posInLot, lot->m_posOutQueue);
        car->m_canSkipCast = head;
        if (!head) {
            ASSERT_TRUE(RunUntil([&] { return car->m_blocked; }, 5));
            RunUntil([] { return false; }, 1);  // brakes
            // The position is taken after the braking second, so that the distance rolled while
            // slowing down is not mistaken for driving on.
            const plat::Vec3 at = car->transform()->position();
            RunUntil([] { return false; }, 2);
            EXPECT_TRUE(car->m_blocked);
            EXPECT_LT(plat::Vec3::Distance(at, car->transform()->position()), 0.05f);
            other->SetActive(false);
        }
        // Either outcome means the car got past: it has begun another move after reaching the
        // queue point, or it has already finished and gone back to the pool.
        EXPECT_TRUE(RunUntil(
            [&] { return !obj->activeSelf() || car->m_move != AICarCustomer::Move::ToQueue; }, 10))
            << "head of the queue: " << head;
        EXPECT_FALSE(car->m_blocked);
        // Puts the obstacle back for the second round, which would otherwise pass on an empty
        // road.
        other->SetActive(true);
    }
}

TEST_F(ParkingLot, StreetTrafficPassesByDayAndMoreOftenByNight) {
    LoadLotWorld(1);
    lot->m_timeSpawnCarNight = 1;
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    int day = 0;
    // Cars return to the pool while others are still coming, so the count rises and falls. The
    // highest value seen over 480 frames, 8 seconds at 60 a second, is what day and night are
    // compared by.
    for (int f = 0; f < 60 * 8; ++f, Step()) day = std::max(day, Spawned("CarNight"));
    EXPECT_GE(day, 1);
    EventManager::TriggerEvent(GameEvents::NightTime);
    int night = 0;
    for (int f = 0; f < 60 * 8; ++f, Step()) night = std::max(night, Spawned("CarNight"));
    EXPECT_GT(night, day);
    // Every passing car reaches its street point and goes back to the pool.
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    // With an interval this long, hardly any new traffic can come while the test waits for the
    // street to empty; at one second the count might never reach 0.
    lot->m_timeSpawnCarNight = 1000;
    EXPECT_TRUE(RunUntil([&] { return Spawned("CarNight") == 0; }, 30));
}

TEST_F(ParkingLot, TheAttendantAddsASpaceAndWalksInByDayOnly) {
    LoadLotWorld(2);
    // Hired at night: the space at once, the walk the next morning.
    EventManager::TriggerEvent(GameEvents::NightTime);
    // The day flag is written next to each event, here and again in the morning below, so that the
    // flag and the event agree.
    gm->m_isDay = false;
    lot->OnHireStaff(Employees_Type::ParkingLot_Staff, 0);
    EXPECT_EQ(lot->m_maxSlot, 3);
    // A few frames are allowed to pass first, since an attendant that was switched on late would
    // escape a check made at once.
    Step(5);
    EXPECT_FALSE(attendant->gameObject()->activeSelf());
    gm->m_isDay = true;
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    ASSERT_TRUE(RunUntil([&] { return attendant->m_atPost; }, 20));
    // Fired by day: walks back and is deactivated there.
    lot->OnFireStaff(Employees_Type::ParkingLot_Staff, 0);
    // The space is lost the moment the attendant is fired, although the attendant itself is still
    // active and on its way back.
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
        // The list is emptied before each spawn so that a size of 1 proves this call added a
        // camel, and entry 0 is the one just made.
        lot->m_listCarMoveIn.clear();
        lot->SpawnCustomerCarMoveIn();
        ASSERT_EQ(lot->m_listCarMoveIn.size(), 1u);
        const plat::Vec3 p = lot->m_listCarMoveIn[0]->transform()->position();
        plat::NavHit hit;
        // A search radius of 0.1 leaves almost no tolerance: the chosen position must itself lie
        // on the mesh, which is hardest to keep near the edge of the floor.
        ASSERT_TRUE(plat::NavigationSystem::Get().SamplePosition(p, 0.1f, plat::kNavAllAreas, hit))
            << p.x << "," << p.z;
        farthest = std::max(farthest, plat::Vec3::Distance(p, street->position()));
        // Each camel goes back to the pool before the next spawn, so sixty of them do not pile up
        // around the street point.
        plat::ObjectPool::Despawn(lot->m_listCarMoveIn[0]->gameObject());
    }
    EXPECT_GT(farthest, 2.0f);  // spread, not all on the point
}

TEST_F(ParkingLot, EachWorldShowsItsOwnCarModelAndWorld3SometimesTheTaxi) {
    LoadLotWorld(0);
    plat::GameObject* obj = plat::ObjectPool::Spawn("CarCustomer", {0, 0, 0});
    auto* car = obj->GetComponent<AICarCustomer>();
    for (int i = 0; i < 4; ++i)
        car->m_listModel.push_back(plat::Engine::Get().CreateObject("Model", obj->transform()));
    struct Case {
        int world;
        int model;      ///< the model shown, apart from world 3's taxis
        int low, high;  ///< cars of 1000 showing model 1
    } cases[] = {{1, 0, 0, 0}, {2, 1, 1000, 1000}, {3, 2, 240, 340},
                 {4, 3, 0, 0}, {5, 0, 0, 0},       {0, 0, 0, 0}};
    // In world 2 the ordinary model is number 1 itself, hence 1000 of 1000. In world 3 number 1 is
    // the taxi, drawn for a bit more than a quarter of the cars, and the range 240 to 340 leaves
    // room for chance. Worlds 5 and 0 fall back to model 0.
    for (const Case& c : cases) {
        gm->m_idScene = c.world;
        int ones = 0;
        for (int i = 0; i < 1000; ++i) {
            car->ChooseModel();
            if (car->m_idModel == 1)
                ++ones;
            else
                EXPECT_EQ(car->m_idModel, c.model) << c.world;
            // Checked after every draw: showing the new model must also hide the previous one, or
            // two would be visible at once.
            EXPECT_EQ(std::count_if(car->m_listModel.begin(), car->m_listModel.end(),
                                    [](plat::GameObject* m) { return m->activeSelf(); }),
                      1);
        }
        EXPECT_GE(ones, c.low) << c.world;
        EXPECT_LE(ones, c.high) << c.world;
    }
    // A car from the pool shows the model of the world it drives in.
    gm->m_idScene = 4;
    plat::ObjectPool::Despawn(obj);
    // The models were hung on this one object, so the pool has to hand out the same one again. The
    // last draw was for world 0 and left model 0 showing, so model 3 can be visible only if the
    // spawn itself chooses anew.
    ASSERT_EQ(plat::ObjectPool::Spawn("CarCustomer", {0, 0, 0}), obj);
    EXPECT_TRUE(car->m_listModel[3]->activeSelf());
}

/// A camel rig on a car: camel and rider animators, two robes and two faces,
/// a torch with its glow.
Camels* AddCamel(AICarCustomer* car) {
    // The first name in the list becomes the default state, so the order of the names passed in
    // matters.
    auto controller = [](std::vector<std::string> states) {
        auto c = std::make_shared<plat::AnimatorController>();
        c->defaultState = states[0];
        for (const std::string& st : states) c->states.push_back({st});
        return c;
    };
    plat::Engine& e = plat::Engine::Get();
    plat::Transform* root = car->transform();
    std::vector<plat::GameObject*> models;
    // Three plain models fill places 0 to 2, which puts the camel at index 3, the one ChooseModel
    // shows in world 4.
    for (int i = 0; i < 3; ++i) models.push_back(e.CreateObject("Car", root));
    plat::GameObject* camelObj = e.CreateObject("Camel", root);
    // Kept off while it is being put together. ChooseModel at the end of this function switches it
    // on in world 4, and by then the animators, torch and skin are in place; calling it earlier
    // would wake a half-built rig.
    camelObj->SetActive(false);
    plat::GameObject* rider = e.CreateObject("Rider", camelObj->transform());
    Camels* camel = camelObj->AddComponent<Camels>();
    camel->m_CamelAnim = camelObj->AddComponent<plat::Animator>();
    camel->m_CamelAnim->SetController(controller({"Camel_default", "Camel_run", "Camel_idle"}));
    camel->m_HumanAnim = rider->AddComponent<plat::Animator>();
    camel->m_HumanAnim->SetController(controller(
        {"idle_stand", "sit_on_camel_run", "sit_on_camel_idle", "sit_on_camel_run_at_night"}));
    camel->m_torch = e.CreateObject("Torch", rider->transform());
    camel->m_effectTorch = e.CreateObject("Glow", rider->transform());
    CustomerSkin skin;
    for (auto* list : {&skin.m_listBody, &skin.m_listHead})
        for (int i = 0; i < 2; ++i) list->push_back(e.CreateObject("Part", rider->transform()));
    skin.m_listHat.push_back(e.CreateObject("Hat", rider->transform()));
    camel->m_listSkin = {skin};
    models.push_back(camelObj);
    car->m_listModel = models;
    car->m_camels = camel;
    car->ChooseModel();
    return camel;
}

TEST_F(ParkingLot, World4CamelsRunWithATorchAfterDarkAndIdleWhileTheyWait) {
    LoadLotWorld(0, 4);
    office->NightTime();  // no arrivals of its own
    plat::GameObject* other = Stopped();
    plat::Transform* street = lot->m_listPosStartCustomerCar[0];
    auto* car =
        plat::ObjectPool::Spawn("CarCustomer", street->position())->GetComponent<AICarCustomer>();
    Camels* camel = AddCamel(car);
    ASSERT_TRUE(camel->gameObject()->activeSelf());
    // Joins the current state of camel and rider into one string, so that each check below covers
    // both and a mismatch between them shows up.
    auto states = [&] {
        return camel->m_CamelAnim->GetCurrentAnimatorStateInfo().name + " " +
               camel->m_HumanAnim->GetCurrentAnimatorStateInfo().name;
    };
    const auto& rider = camel->m_listSkin[0];
    auto shown = [](const std::vector<plat::GameObject*>& parts) {
        return std::count_if(parts.begin(), parts.end(),
                             [](plat::GameObject* p) { return p->activeSelf(); });
    };
    // Two robes and two faces were supplied, so exactly one of each showing means that one was
    // picked and the other hidden.
    EXPECT_EQ(shown(rider.m_listBody), 1);
    EXPECT_EQ(shown(rider.m_listHead), 1);

    // The flag is changed before the car is sent off, because the run and the torch are settled as
    // the move begins: the checks after it follow without a single frame in between.
    gm->m_isDay = false;
    car->MoveToQueue(street, lot->m_posQueue, lot->m_posInLot, lot->m_posOutQueue);
    EXPECT_EQ(states(), "Camel_run sit_on_camel_run_at_night");
    EXPECT_TRUE(camel->m_torch->activeSelf());
    EXPECT_TRUE(camel->m_effectTorch->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return car->m_blocked; }, 5));
    EXPECT_EQ(states(), "Camel_idle sit_on_camel_idle") << "waiting behind another";
    other->SetActive(false);
    ASSERT_TRUE(RunUntil([&] { return !car->m_blocked; }, 1));
    EXPECT_EQ(states(), "Camel_run sit_on_camel_run_at_night");
    // By day the torch goes out as the camel sets off again.
    gm->m_isDay = true;
    car->MoveOutQueue();
    EXPECT_EQ(states(), "Camel_run sit_on_camel_run");
    EXPECT_FALSE(camel->m_torch->activeSelf());
    EXPECT_FALSE(camel->m_effectTorch->activeSelf());
}

TEST_F(ParkingLot,
       ACarWaitsBehindTheOneAtTheBarrierAFullLotTurnsItAwayAndALeavingCarLetsTheNextIn) {
    LoadLotWorld(1);
    plat::ObjectPool::RegisterTemplate("FillSprite", [](plat::Transform* parent) {
        return plat::Engine::Get().CreateObject("Ticket", parent);
    });
    HireTeller(0);
    office->m_timeTransaction = 1;
    ASSERT_TRUE(office->m_isWorking);
    // Stopped only after the office has been seen to be working, so the teller still serves while
    // no further cars are sent.
    office->StopAllCoroutines();  // the cars below are all that come
    lot->m_time = 3;              // a long ticket: the next car catches up
    lot->SpawnCustomerCarMoveIn();
    AICarCustomer* first = lot->m_listCarMoveIn.back();
    Step(60);
    lot->SpawnCustomerCarMoveIn();
    // It drives up once the first has left room on the street.
    ASSERT_TRUE(RunUntil([&] { return lot->m_listCarMoveIn.size() == 2; }, 2));
    AICarCustomer* second = lot->m_listCarMoveIn.back();
    // Behind the car taking its ticket, the second one stops ...
    ASSERT_TRUE(RunUntil([&] { return Spawned("FillSprite") == 1; }, 5));
    ASSERT_TRUE(RunUntil([&] { return second->m_blocked; }, 2));
    Step(60);  // brakes
    // A car taking its ticket is still in its ToQueue move, so that state alone does not tell
    // driving from waiting at the barrier.
    EXPECT_EQ(first->m_move, AICarCustomer::Move::ToQueue);
    const plat::Vec3 held = second->transform()->position();
    Step(30);
    EXPECT_LT(plat::Vec3::Distance(held, second->transform()->position()), 0.05f);
    // ... drives up once the first is let in, and is turned away at once,
    // without a ticket, for the lot is full.
    ASSERT_TRUE(RunUntil([&] { return second->m_move == AICarCustomer::Move::OutQueue; }, 10));
    EXPECT_EQ(lot->m_carsParked, 1);
    EXPECT_EQ(lot->m_curNumCar, 1);
    // The count has not gone up, so the second car was refused before any ticket was made for it.
    EXPECT_EQ(Spawned("FillSprite"), 1);
    // Both cars have left the waiting list by different ways, the first by parking and the second
    // by being turned away.
    EXPECT_TRUE(lot->m_listCarMoveIn.empty());
    // Once the first car's customers are out it leaves, and the next car parks.
    ASSERT_TRUE(RunUntil([&] { return lot->m_curNumCar == 0; }, 60));
    lot->SpawnCustomerCarMoveIn();
    EXPECT_TRUE(RunUntil([&] { return lot->m_carsParked == 2; }, 20));
    EXPECT_EQ(lot->m_curNumCar, 1);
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
            // The name is turned into a std::string because comparing two const char pointers with
            // == would compare addresses and not the text.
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
    // A static flag that outlives this test, so it is set back to false at the end; left on, later
    // tests would run as if inside an event.
    IngameEventManager::m_Playing = true;
    HireTeller(0);
    ASSERT_TRUE(RunUntil([&] { return Spawned("CustomerEvent") >= 1; }, 60));
    // Walkers take the place of cars during the event: no customer car is out, yet the parked
    // count rises, and each walker is recorded like a car that brought one customer.
    EXPECT_EQ(Spawned("CarCustomer"), 0);
    EXPECT_GE(lot->m_carsParked, 1);
    ASSERT_FALSE(lot->m_listCustomerOncar.empty());
    EXPECT_EQ(lot->m_listCustomerOncar.front(), 1);
    // No day traffic inside an event; a walker spawned after dark has its lamp.
    EXPECT_EQ(Spawned("CarNight"), 0);
    gm->m_isDay = false;
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(lot->m_listHumanMove.empty());
    // Taken straight from the pool and not sent by the lot, so the lamp must be lit by the spawn
    // itself, with the day flag already off.
    plat::GameObject* late = plat::ObjectPool::Spawn("HumanMove", {0, 0, 0});
    EXPECT_TRUE(late->GetComponent<AIHumanMoveOutSide>()->m_lamp->activeSelf());
    Step(60 * 3);
    EXPECT_EQ(Spawned("CarNight"), 0);  // nor night traffic
    IngameEventManager::m_Playing = false;
}

TEST_F(ParkingLot, WithoutTheEventLookAWalkerWalksInAsACustomerInTheFirstThemesLook) {
    LoadLotWorld(1);
    HireTeller(0);
    office->StopAllCoroutines();
    lot->m_evenChangeSkin = false;
    plat::GameObject* w = plat::Engine::Get().CreateObject("Walker");
    w->transform()->SetPosition(lot->m_posInLot->position());
    auto* walker = w->AddComponent<AIHumanMoveOutSide>();
    // The customer it becomes: two themes of one skin, two faces and a hat.
    plat::GameObject* obj = plat::ObjectPool::Spawn("Customer", {0, 0, 0});
    auto* customer = obj->GetComponent<AICustomer>();
    for (int t = 0; t < 2; ++t) {
        CustomerSkin skin;
        for (auto* list : {&skin.m_listBody, &skin.m_listHead, &skin.m_listHat})
            for (int i = 0; i < 2; ++i) {
                list->push_back(plat::Engine::Get().CreateObject("Part", obj->transform()));
                list->back()->SetActive(false);  // as the template's parts
            }
        customer->m_listCustomerSkin.push_back({{skin}});
    }
    plat::ObjectPool::Despawn(obj);

    lot->SpawnCustomerOnWalker(walker);
    ASSERT_EQ(ActiveCustomers().size(), 1u);
    ASSERT_EQ(ActiveCustomers()[0], customer);
    EXPECT_TRUE(customer->m_movingToQueue);
    EXPECT_LT(plat::Vec3::Distance(obj->transform()->position(), w->transform()->position()), 0.5f);
    EXPECT_EQ(lot->m_listCustomerOncar, std::vector<int>{1});
    // The visible theme is entry 1 of the list, not entry 0. Within it the first body and the
    // first head are shown, and the parts of entry 0 stay hidden.
    const CustomerSkin& look = customer->m_listCustomerSkin[1].m_listCustomerSkin[0];
    EXPECT_TRUE(look.m_listBody[0]->activeSelf());
    EXPECT_FALSE(look.m_listBody[1]->activeSelf());
    EXPECT_TRUE(look.m_listHead[0]->activeSelf());
    EXPECT_FALSE(look.m_listHat[0]->activeSelf() || look.m_listHat[1]->activeSelf()) << "no hat";
    for (auto* list : {&customer->m_listCustomerSkin[0].m_listCustomerSkin[0].m_listBody,
                       &customer->m_listCustomerSkin[0].m_listCustomerSkin[0].m_listHead})
        for (plat::GameObject* p : *list) EXPECT_FALSE(p->activeSelf()) << "theme 0 is hidden";
}

TEST_F(ParkingLot, TheGatesOpenAtTheStartOfWorkAndShutAtNight) {
    LoadLotWorld(1);
    std::vector<DoorControl*> gates;
    // One gate swings each way, so both signs of the angle go through the same checks.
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
        // Angles may read back as 0 to 360, so a gate at -90 can show 270: 270 + 90 + 720 = 1080,
        // which is 0 modulo 360. Taking the smaller of d and 360 - d also accepts a gate that
        // stops just short, such as 359.8.
        float d = std::fmod(g->transform()->localEulerAngles().y - g->m_target + 720.f, 360.f);
        return std::min(d, 360.f - d) < 0.5f;
    };
    EventManager::TriggerEvent(GameEvents::StartMoveWorking);
    // At 60 frames a second a swing lasts 30 frames. After 15 the gate must still be on its way,
    // and after 20 more, 35 in all, it must have arrived.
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

    // The two real gates are numbers 0 and 1, so the missing one is reported as gate 2.
    lot->m_Gates.push_back(nullptr);
    EXPECT_EQ(lot->CheckScene(), std::vector<std::string>{"parking lot: gate 2 is missing"});
}

TEST_F(ParkingLot, TheSceneCheckNamesMissingPoints) {
    LoadLotWorld(1);
    EXPECT_TRUE(lot->CheckScene().empty());
    lot->m_posQueue = nullptr;
    // Leaves a single street point, one short of the two that the lot needs. The messages are
    // compared in order, the queue point first.
    lot->m_listPosStartCustomerCar.resize(1);
    EXPECT_EQ(lot->CheckScene(),
              (std::vector<std::string>{"parking lot: no m_posQueue",
                                        "parking lot: fewer than 2 street points"}));
    // The same points are still missing, but a lot that skips parking has no cars to drive in and
    // so does not need them.
    lot->m_SkipParking = true;
    EXPECT_TRUE(lot->CheckScene().empty());
}

}  // namespace
}  // namespace mh
