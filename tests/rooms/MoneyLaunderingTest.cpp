// The money laundry: the night shift's timeline from the truck's delivery
// to the paid trolley trips, the collecting slot, the pay per trip, the
// wind-down at day break (with trolleys fired meanwhile) and the shift
// boundary, the washers, the truck's routes and the scene check.

#include <gtest/gtest.h>

#include "app/SceneRegistry.h"
#include "characters/LaundryCrew.h"
#include "core/LaundryRoutes.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/View.h"
#include "rooms/MoneyLaundering.h"
#include "rooms/Room.h"
#include "rooms/RoomModels.h"
#include "rooms/UpgradeObject.h"
#include "support/WorldFixture.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

using E = Employees_Type;

TEST(TruckRoutes, EveryBankButTheFirstAndTheEventWorldHaveARoute) {
    EXPECT_EQ(TruckRouteOf(1), TruckRoute::None);
    EXPECT_EQ(TruckRouteOf(2), TruckRoute::World2);
    EXPECT_EQ(TruckRouteOf(3), TruckRoute::World3);
    EXPECT_EQ(TruckRouteOf(4), TruckRoute::World4);
    EXPECT_EQ(TruckRouteOf(101), TruckRoute::World3);
    EXPECT_EQ(TruckRouteOf(1, true), TruckRoute::World3);  // an event played from any bank
}

/// A laundry on its own in world `world`: two washing lines (a machine worker
/// each, line 1 also a belt worker), three heaps sliding along -x, an output
/// belt running along -x to its end at x = -6, three trolleys, two guards
/// (one post; arrival and a seat), the truck and two fans.
class Laundry : public test::WorldFixture {
  protected:
    void Load(int world = 2, int startTime = 1200) {
        WorldSetup setup;
        setup.startTime = startTime;
        setup.rooms = {ROOM_TYPE::MoneyLaundry};
        test::ResetGameState();
        DefineGameLayers();
        plat::Engine::Get().RegisterScene(world, "World" + std::to_string(world),
                                          [this, setup](plat::Scene& s) {
                                              setup.Build(s);
                                              Build(s);
                                          });
        plat::Engine::Get().LoadScene(world);
        Step(2);
        gm = GameManager::Instance();
        player = gm ? gm->m_PlayerInfo : nullptr;
        laundry = MoneyLaundering::Find();
        ASSERT_TRUE(gm && laundry);
        room = gm->GetRoom<Room>(ROOM_TYPE::MoneyLaundry);
        ASSERT_TRUE(room);
        if (room->m_listInfoEmployee.empty()) room->GameAppear();
        gm->m_deltatime = 0;  // the clock holds: only the shift under test runs
        Step(3);
        laundry->GameAppear();
    }

    plat::Transform* Point(plat::Scene& s, const char* name, plat::Vec3 p,
                           plat::Transform* parent) {
        plat::GameObject* o = s.CreateObject(name, parent);
        o->transform()->SetPosition(p);
        return o->transform();
    }

    void Build(plat::Scene& s) {
        plat::GameObject* root = s.CreateObject("Laundry");
        plat::Transform* t = root->transform();
        auto* l = root->AddComponent<MoneyLaundering>();
        l->m_posEndMoneyPaper = Point(s, "End", {-6, 0, -3.6f}, t);
        l->m_wall = s.CreateObject("Wall", t);
        for (int b = 0; b < 2; ++b) {
            auto* belt = s.CreateObject("Belt", t)->AddComponent<MeshRenderer>();
            belt->materials.resize(2);
            l->m_listMoneyLine.push_back(belt);
        }
        plat::Transform* entrance = Point(s, "Entrance", {0, 0, -10}, t);
        for (int i = 0; i < 3; ++i) {
            const float x = 2.0f + 2 * i;
            plat::GameObject* heap = s.CreateObject("Heap", t);
            heap->transform()->SetPosition({x + 4, 1, 8});
            heap->AddComponent<plat::View>();
            auto* h = heap->AddComponent<DirtyMoneyHeap>();
            h->m_posMoveIn = Point(s, "MoveIn", {x, 1, 8}, t);
            h->m_posWash = Point(s, "Wash", {x, 1.5f, 5.5f}, t);
            l->m_listDirtyMoney.push_back(h);
            if (i == 2) continue;  // two washing lines
            l->m_listTransformMoneyPaper.push_back(Point(s, "Bill", {x, 2.5f, 4.4f}, t));
            l->m_listWashingMachine.push_back(s.CreateObject("Machine", t));
            plat::GameObject* fx = s.CreateObject("Foam", t);
            fx->SetActive(false);
            l->m_listFxWashing.push_back(fx->AddComponent<plat::ParticleSystem>());
            l->m_listDoorWashingMachine.push_back({{s.CreateObject("Door", t)}});
            MoneyLaunderingStaff staff;
            auto* w = s.CreateObject("Washer", t)->AddComponent<AILaundryPerson>();
            w->m_id = i;
            w->m_speed = 6;
            w->m_startPos = entrance;
            w->m_workingPos = Point(s, "Post", {x + 1, 0, 7}, t);
            w->m_posWashing = Point(s, "Load", {x, 0, 4}, t);
            staff.m_listStaff.push_back(w);
            if (i == 1) {
                auto* b = s.CreateObject("BeltWorker", t)->AddComponent<AILaundryPerson>();
                b->m_id = i;
                b->m_OnWashingMachine = false;
                b->m_startPos = entrance;
                b->m_workingPos = Point(s, "BeltPost", {x, 0, -5}, t);
                staff.m_listStaff.push_back(b);
            }
            l->m_listStaff.push_back(staff);
        }
        for (int i = 0; i < 3; ++i) {
            plat::GameObject* o = s.CreateObject("Trolley", t);
            o->SetActive(false);
            o->SetLayer(plat::LayerMask::NameToLayer("ForkLift"));
            auto* box = o->AddComponent<plat::BoxCollider>();
            box->center = {0, 0.5f, 0};
            box->size = {1, 1, 1.5f};
            auto* tr = o->AddComponent<AITrolley>();
            tr->m_id = i;
            tr->m_speed = 4;
            tr->m_Money = s.CreateObject("Load", o->transform());
            tr->m_StartPoint = Point(s, "Start", {-8, 0, -12}, t);
            tr->m_QueuePoint = Point(s, "Queue", {-8, 0, -6}, t);
            tr->m_SlotPoint = Point(s, "Slot", {-7, 0, -3.6f}, t);
            tr->m_OutPoint = Point(s, "Out", {-11, 0, -11}, t);
            l->m_listTrolley.push_back(tr);
        }
        for (int i = 0; i < 2; ++i) {
            plat::GameObject* o = s.CreateObject("Guard", t);
            o->SetActive(false);
            auto* g = o->AddComponent<AIGuardMoneyLaundry>();
            g->m_PosOutBank = Point(s, "Outside", {10, 0, -10}, t);
            g->m_listPosIn.push_back(Point(s, "Arrive", {8, 0, 0.0f + 2 * i}, t));
            if (i == 1) g->m_listPosIn.push_back(Point(s, "Seat", {9, 0, 2}, t));
            g->m_isWatch = true;
            l->m_listGuard.push_back(g);
        }
        plat::GameObject* truck = s.CreateObject("Truck", t);
        auto* k = truck->AddComponent<AITruckMoneyLaundering>();
        k->m_speed = 12;
        k->m_posStart = Point(s, "TruckStart", {22, 0, 10}, t);
        k->m_posOutBank = Point(s, "TruckOut", {30, 0, 10}, t);
        for (int p = 0; p < 4; ++p)
            k->m_listPosStart.push_back(Point(s, "Route", {16.0f - 2 * p, 0, 10}, t));
        k->m_truckTank = s.CreateObject("Tank", truck->transform());
        k->m_pointMoneyIn = Point(s, "MoneyIn", {0, 1, -2}, truck->transform());
        k->m_listMoney = {s.CreateObject("Bundle", truck->transform())};
        k->m_listFx = {
            s.CreateObject("Dust", truck->transform())->AddComponent<plat::ParticleSystem>()};
        l->m_Truck = k;
        for (int f = 0; f < 2; ++f) {
            plat::GameObject* fx = s.CreateObject("Wind", t);
            fx->SetActive(false);
            l->m_listFxFan.push_back(fx);
        }
    }

    void Open() {
        room->m_isOpen = true;
        laundry->m_room = room;
    }

    void Hire(E type, int id) {
        room->SetCanHireEmployees(type, id, true);
        room->OnHireEmployees(type, id);
    }
    void Fire(E type, int id) { room->OnFireEmployees(type, id); }

    AITrolley* Trolley(int id) { return laundry->m_listTrolley[id]; }
    bool Shown(const plat::Component* c) { return c->gameObject()->activeSelf(); }
    int OnBelt() { return static_cast<int>(laundry->m_listMoneyPaperOnConveyor.size()); }

    /// Opens the room with washer 0, trolley 0 and guard 0 hired and starts a
    /// shift, run until the collecting slot opens.
    void OpenAndStartShift() {
        Open();
        Hire(E::MoneyLaundry_Washer, 0);
        Hire(E::MoneyLaundry_Drive, 0);
        Hire(E::MoneyLaundry_Guard, 0);
        laundry->StartMoveWorking();
        ASSERT_TRUE(
            RunUntil([&] { return Trolley(0)->ClaimsSlot() || laundry->m_isCollectMoney; }, 60));
    }

    MoneyLaundering* laundry = nullptr;
    Room* room = nullptr;
};

TEST_F(Laundry, ANightRunsFromTheDeliveryToTheLastPaidTrip) {
    Load();
    Open();
    laundry->m_income.m_base = BigNumber(40, 0);
    Hire(E::MoneyLaundry_Washer, 0);
    Hire(E::MoneyLaundry_Drive, 0);
    Hire(E::MoneyLaundry_Guard, 0);
    const auto coins = FlyCoin::CoinsCredited(TypeEarning::Income_ByMoneyLaundry);
    laundry->StartMoveWorking();
    EXPECT_TRUE(laundry->m_isWorking);  // at once
    EXPECT_FALSE(laundry->m_CanWashMoney);
    AITruckMoneyLaundering* truck = laundry->m_Truck;
    ASSERT_TRUE(RunUntil([&] { return truck->m_inBank; }, 30));
    EXPECT_FALSE(truck->m_listMoney[0]->activeSelf());  // unloaded
    // Three heaps 1.75 s apart, then 2 s: washing may start.
    int frames = 0;
    while (!laundry->m_CanWashMoney && frames < 60 * 20) Step(), ++frames;
    EXPECT_NEAR(frames / 60.0, 3 * 1.75 + 2, 0.1);
    EXPECT_TRUE(Shown(Trolley(0)));
    // 6 s later the slot opens, and the waiting trolley claims it that frame.
    frames = 0;
    while (!Trolley(0)->ClaimsSlot() && frames < 60 * 20) Step(), ++frames;
    EXPECT_NEAR(frames / 60.0, 6, 0.05);
    EXPECT_FALSE(laundry->m_canCollectMoney);
    // The truck has driven off and the guard is at its post.
    EXPECT_TRUE(RunUntil([&] { return truck->m_deliveries == 1; }, 10));
    EXPECT_TRUE(laundry->m_listGuard[0]->m_atPost);
    // The washer loads heap 0, washes it and the line emits bills onto the belt.
    AILaundryPerson* washer = laundry->m_listStaff[0].m_listStaff[0];
    ASSERT_TRUE(RunUntil([&] { return washer->m_step == 13; }, 40));
    EXPECT_TRUE(laundry->m_listDirtyMoney[0]->m_isWash);
    ASSERT_TRUE(RunUntil([&] { return laundry->m_arrCanPutMoney[0]; }, 10));
    // The trolley takes 51 bills and pays one trip when it reaches the out point.
    ASSERT_TRUE(RunUntil([&] { return Trolley(0)->m_tripsPaid == 1; }, 90));
    EXPECT_EQ(laundry->m_billsCounted, 51);
    EXPECT_FLOAT_EQ(Trolley(0)->LoadHeight(), 0);
    Step(60);
    EXPECT_EQ(FlyCoin::CoinsCredited(TypeEarning::Income_ByMoneyLaundry), coins + 1);
    EXPECT_DOUBLE_EQ(laundry->m_incomePaid.GetDoubleValue(),
                     laundry->GetMoneyEarn(false).GetDoubleValue());
    // Bills remain on the belt, so it goes round again.
    ASSERT_TRUE(RunUntil([&] { return Trolley(0)->m_movingToQueue; }, 10));
    // Day break: the collecting trolley empties the belt, then the guard leaves.
    ASSERT_TRUE(RunUntil([&] { return laundry->m_isCollectMoney; }, 20));
    laundry->EndWorking();
    EXPECT_FALSE(laundry->m_isWorking);
    ASSERT_TRUE(RunUntil([&] { return !laundry->IsWindingDown(); }, 120));
    EXPECT_EQ(OnBelt(), 0);
    EXPECT_EQ(Trolley(0)->m_tripsPaid, 1);  // not yet at the out point
    ASSERT_TRUE(RunUntil([&] { return Trolley(0)->m_tripsPaid == 2; }, 20));
    ASSERT_TRUE(RunUntil([&] { return !Shown(laundry->m_listGuard[0]); }, 20));
    for (DirtyMoneyHeap* h : laundry->m_listDirtyMoney)
        EXPECT_FALSE(h->GetComponent<plat::View>()->enabled());
    // The trolley's pause ends with the belt empty: it is put away.
    ASSERT_TRUE(RunUntil([&] { return !Shown(Trolley(0)); }, 10));
}

TEST_F(Laundry, ABillDroppedInFlightGoesBackToThePoolOnceAndNeverLands) {
    Load();
    plat::GameObject* o = plat::ObjectPool::Spawn("MoneyPaper", {2, 2.5f, 4.4f});
    ASSERT_TRUE(o);
    auto* bill = o->GetComponent<MoneyPaper>();
    bill->OnMove(0, 1);
    laundry->m_arrListMoneyPaperSpawn[0].m_listMoneyPaper.push_back(bill);
    const int free = plat::ObjectPool::FreeCount("MoneyPaper");
    bill->OnEnd();
    bill->OnEnd();
    EXPECT_FALSE(plat::ObjectPool::IsSpawned(o));
    EXPECT_EQ(plat::ObjectPool::FreeCount("MoneyPaper"), free + 1);
    EXPECT_TRUE(laundry->m_arrListMoneyPaperSpawn[0].m_listMoneyPaper.empty());
    Step(120);  // its flight was stopped with it
    EXPECT_FALSE(laundry->m_arrCanPutMoney[0]);
    EXPECT_EQ(OnBelt(), 0);
}

TEST_F(Laundry, AClosedLaundryIgnoresTheNightAndTheDay) {
    Load();
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_FALSE(laundry->m_isWorking);
    Open();
    EventManager::TriggerEvent(GameEvents::NightTime);
    EXPECT_TRUE(laundry->m_isWorking);
    room->m_isOpen = false;
    EventManager::TriggerEvent(GameEvents::DayTime);
    EXPECT_TRUE(laundry->m_isWorking);
}

TEST_F(Laundry, OpenedAtNightItStartsAtOnceWithItsFirstWasherAndTrolley) {
    struct Case {
        int minute;
        bool starts;
    };
    // After the night starts, or more than two hours before the day.
    for (const Case c : {Case{1200, true}, Case{100, true}, Case{240, false}, Case{600, false}}) {
        Load(2, c.minute);
        gm->m_TimeCount = c.minute;
        room->SetCanSelect(true);
        Step(3);
        EXPECT_EQ(laundry->m_isWorking, c.starts) << c.minute;
        EXPECT_TRUE(laundry->IsWasherHired(0) && laundry->IsTrolleyHired(0)) << c.minute;
        EXPECT_TRUE(Shown(Trolley(0))) << c.minute;  // shown even by day
        EXPECT_FALSE(laundry->m_wall->activeSelf()) << c.minute;
    }
}

TEST_F(Laundry, OfSeveralQueuedTrolleysOneClaimsTheSlotAndFiringGivesItBack) {
    Load();
    Open();
    for (int i = 0; i < 3; ++i) Hire(E::MoneyLaundry_Drive, i);
    laundry->StartMoveWorking();
    // All three queue behind each other until the slot opens; one claims it.
    auto claiming = [&] {
        int n = 0;
        for (int i = 0; i < 3; ++i) n += Trolley(i)->ClaimsSlot() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(RunUntil([&] { return claiming() > 0; }, 60));
    EXPECT_EQ(claiming(), 1);
    Step(10);
    EXPECT_EQ(claiming(), 1);
    EXPECT_FALSE(laundry->m_canCollectMoney);
    AITrolley* first = Trolley(0)->ClaimsSlot() ? Trolley(0) : nullptr;
    ASSERT_TRUE(first);
    // Fired on its way to the slot: the slot is given back and the next takes it.
    Fire(E::MoneyLaundry_Drive, 0);
    EXPECT_TRUE(laundry->m_canCollectMoney || Trolley(1)->ClaimsSlot() || Trolley(2)->ClaimsSlot());
    ASSERT_TRUE(RunUntil([&] { return Trolley(1)->m_isGetMoney || Trolley(2)->m_isGetMoney; }, 20));
    AITrolley* collecting = Trolley(1)->m_isGetMoney ? Trolley(1) : Trolley(2);
    // Fired while collecting: the slot comes back, the collection stops, no pay.
    Fire(E::MoneyLaundry_Drive, collecting->m_id);
    EXPECT_FALSE(laundry->m_isCollectMoney);
    ASSERT_TRUE(RunUntil([&] { return laundry->m_isCollectMoney; }, 20));  // the third one
    ASSERT_TRUE(RunUntil([&] { return !Shown(collecting) || !Shown(first); }, 20));
    EXPECT_EQ(first->m_tripsPaid + collecting->m_tripsPaid, 0);
    EXPECT_FALSE(laundry->IsTrolleyHired(collecting->m_id));
    EXPECT_FALSE(room->CheckIsHire(E::MoneyLaundry_Drive, collecting->m_id));
}

TEST_F(Laundry, ATripPaysOnceWhetherItCountedOneBillOrFiftyOne) {
    Load();
    laundry->m_income.m_base = BigNumber(7, 0);
    OpenAndStartShift();
    const BigNumber one = laundry->GetMoneyEarn(false);
    // No bill yet: a forced collection end pays nothing.
    laundry->m_maxMoney = 0;  // the trip ends after its first bill
    ASSERT_TRUE(RunUntil([&] { return Trolley(0)->m_tripsPaid == 1; }, 120));
    EXPECT_EQ(laundry->m_billsCounted, 1);
    laundry->m_maxMoney = 50;
    ASSERT_TRUE(RunUntil([&] { return Trolley(0)->m_tripsPaid == 2; }, 120));
    EXPECT_EQ(laundry->m_billsCounted, 52);
    BigNumber two = one;
    two.Add(one);
    EXPECT_DOUBLE_EQ(laundry->m_incomePaid.GetDoubleValue(), two.GetDoubleValue());
}

TEST_F(Laundry, ATripThatCountedNoBillIsNotPaid) {
    Load();
    Open();
    Hire(E::MoneyLaundry_Drive, 0);  // no washer: the belt stays empty
    laundry->StartMoveWorking();
    ASSERT_TRUE(RunUntil([&] { return Trolley(0)->m_isGetMoney; }, 60));
    laundry->EndWorking();  // the collection ends with the empty belt
    ASSERT_TRUE(RunUntil([&] { return !Shown(Trolley(0)); }, 30));
    EXPECT_EQ(Trolley(0)->m_tripsPaid, 0);
    EXPECT_DOUBLE_EQ(laundry->m_incomePaid.GetDoubleValue(), 0);
}

TEST_F(Laundry, TheWindDownNeverWaitsForTrolleysThatWereFired) {
    Load();
    OpenAndStartShift();
    // Bills pile up on the belt while the trolley waits at the out point.
    ASSERT_TRUE(RunUntil([&] { return OnBelt() >= 3 && !laundry->m_isCollectMoney; }, 120));
    laundry->EndWorking();
    Step(10);
    EXPECT_TRUE(laundry->IsWindingDown());
    Fire(E::MoneyLaundry_Drive, 0);
    ASSERT_TRUE(RunUntil([&] { return !laundry->IsWindingDown(); }, 5));
    EXPECT_EQ(OnBelt(), 0);
    ASSERT_TRUE(RunUntil([&] { return !Shown(laundry->m_listGuard[0]); }, 20));

    // With no trolley hired at all the belt is cleared at once.
    laundry->StartMoveWorking();
    ASSERT_TRUE(RunUntil([&] { return OnBelt() >= 2; }, 120));
    laundry->EndWorking();
    EXPECT_EQ(OnBelt(), 0);
    Step(1);
    EXPECT_FALSE(laundry->IsWindingDown());
}

TEST_F(Laundry, ANewShiftStopsTheLastWindDown) {
    Load();
    OpenAndStartShift();
    Hire(E::MoneyLaundry_Drive, 1);
    ASSERT_TRUE(RunUntil([&] { return OnBelt() >= 3 && laundry->m_isCollectMoney; }, 120));
    laundry->EndWorking();
    ASSERT_TRUE(laundry->IsWindingDown());
    // The next night begins before the belt was emptied.
    laundry->StartMoveWorking();
    EXPECT_FALSE(laundry->IsWindingDown());
    ASSERT_TRUE(RunUntil([&] { return laundry->m_listGuard[0]->m_atPost; }, 30));
    // The belt empties during the new shift (no more bills come): the guard
    // stays and no heap is put away.
    Fire(E::MoneyLaundry_Washer, 0);
    ASSERT_TRUE(RunUntil([&] { return OnBelt() == 0; }, 120));
    Step(120);
    EXPECT_TRUE(Shown(laundry->m_listGuard[0]));
    EXPECT_TRUE(laundry->m_listGuard[0]->m_atPost);
    EXPECT_TRUE(laundry->m_isWorking);
}

TEST_F(Laundry, FiringAWasherDropsOnlyItsBillsInFlight) {
    Load();
    OpenAndStartShift();
    Hire(E::MoneyLaundry_Washer, 1);  // a night hire goes to work at once
    AILaundryPerson* beltWorker = laundry->m_listStaff[1].m_listStaff[1];
    EXPECT_TRUE(Shown(beltWorker));
    ASSERT_TRUE(RunUntil(
        [&] {
            return OnBelt() >= 2 && !laundry->m_arrListMoneyPaperSpawn[0].m_listMoneyPaper.empty();
        },
        120));
    const int onBelt = OnBelt();
    const bool collecting = laundry->m_isCollectMoney;
    const auto bills1 = laundry->m_arrListMoneyPaperSpawn[1].m_listMoneyPaper;
    Fire(E::MoneyLaundry_Washer, 0);
    EXPECT_TRUE(laundry->m_arrListMoneyPaperSpawn[0].m_listMoneyPaper.empty());
    EXPECT_FALSE(laundry->m_arrCanPutMoney[0]);
    EXPECT_EQ(laundry->m_arrListMoneyPaperSpawn[1].m_listMoneyPaper, bills1);
    if (!collecting) {
        EXPECT_EQ(OnBelt(), onBelt);
    }
    // The machine worker of line 0 walks out and hides; no more bills of line 0.
    AILaundryPerson* washer = laundry->m_listStaff[0].m_listStaff[0];
    ASSERT_TRUE(RunUntil([&] { return !Shown(washer); }, 20));
    Step(60 * 6);
    for (MoneyPaper* p : laundry->m_arrListMoneyPaperSpawn[0].m_listMoneyPaper)
        ADD_FAILURE() << "line 0 still emits " << p;
    // Line 1 goes on: its first bill lands for its belt worker.
    EXPECT_TRUE(RunUntil([&] { return laundry->m_arrCanPutMoney[1]; }, 30));
}

TEST_F(Laundry, AWasherHiredAgainTheSameNightSkipsTheLoading) {
    Load();
    OpenAndStartShift();
    AILaundryPerson* washer = laundry->m_listStaff[0].m_listStaff[0];
    ASSERT_TRUE(RunUntil([&] { return washer->m_step == 13; }, 40));
    Fire(E::MoneyLaundry_Washer, 0);
    ASSERT_TRUE(RunUntil([&] { return !Shown(washer); }, 20));
    Hire(E::MoneyLaundry_Washer, 0);
    std::vector<int> steps;
    for (int i = 0; i < 60 * 20 && washer->m_step != 13; ++i) {
        Step();
        if (steps.empty() || steps.back() != washer->m_step) steps.push_back(washer->m_step);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 12, 13}));
    ASSERT_TRUE(RunUntil(
        [&] { return !laundry->m_arrListMoneyPaperSpawn[0].m_listMoneyPaper.empty(); }, 2));
}

TEST_F(Laundry, ABeltWorkerWithoutAMachineWorkerWaitsAllNight) {
    Load();
    Open();
    laundry->m_listStaff[1].m_listStaff.erase(laundry->m_listStaff[1].m_listStaff.begin());
    Hire(E::MoneyLaundry_Washer, 1);
    laundry->StartMoveWorking();
    AILaundryPerson* beltWorker = laundry->m_listStaff[1].m_listStaff[0];
    Step(60 * 60);
    EXPECT_TRUE(Shown(beltWorker));
    EXPECT_FALSE(laundry->m_arrCanPutMoney[1]);
}

TEST_F(Laundry, BuyingAFanAtNightShowsItsEffectAtOnce) {
    Load();
    Open();
    plat::GameObject* o = plat::Engine::Get().CreateObject("Fan");
    auto* fan = o->AddComponent<UpgradeObject>();
    fan->m_id = 1;
    fan->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(2, 0)};
    gm->m_isDay = true;
    laundry->UpgradeObject(UPGRADE_NAME::MoneyLaundry_IndustrialFan, 1, fan);
    EXPECT_FALSE(laundry->m_listFxFan[1]->activeSelf());  // by day: at the next night
    laundry->StartMoveWorking();
    EXPECT_TRUE(laundry->m_listFxFan[1]->activeSelf());
    EXPECT_FALSE(laundry->m_listFxFan[0]->activeSelf());
    laundry->m_arrFanActive[1] = false;
    laundry->OnfxFan(false);
    gm->m_isDay = false;
    laundry->UpgradeObject(UPGRADE_NAME::MoneyLaundry_IndustrialFan, 1, fan);
    EXPECT_TRUE(laundry->m_listFxFan[1]->activeSelf());
}

TEST_F(Laundry, TheTruckDeliversOnEachWorldsRouteAndDrivesOff) {
    struct Case {
        int world;
        bool event;
        bool unloads;
    };
    for (const Case c :
         {Case{2, false, true}, Case{3, false, true}, Case{4, false, false}, Case{2, true, true}}) {
        Load(c.world);
        IngameEventManager::m_Playing = c.event;
        AITruckMoneyLaundering* truck = laundry->m_Truck;
        truck->MoveInBank();
        ASSERT_TRUE(RunUntil([&] { return truck->m_inBank; }, 30)) << c.world;
        EXPECT_EQ(truck->m_listMoney[0]->activeSelf(), !c.unloads) << c.world;
        ASSERT_TRUE(RunUntil([&] { return truck->m_movingOutBank; }, 10)) << c.world;
        EXPECT_FALSE(truck->m_inBank);
        ASSERT_TRUE(RunUntil([&] { return !truck->m_movingOutBank; }, 10)) << c.world;
        EXPECT_EQ(truck->m_deliveries, 1);
        IngameEventManager::m_Playing = false;
    }
}

TEST_F(Laundry, TheSceneCheckReportsABackwardBeltAndAWorldWithoutARoute) {
    Load();
    EXPECT_TRUE(laundry->CheckScene().empty()) << laundry->CheckScene().front();
    laundry->m_beltDirection = {1, 0, 0};  // the end at -x now lies behind the bills
    laundry->m_listDirtyMoney[1]->m_moveDirection = {1, 0, 0};
    const auto problems = laundry->CheckScene();
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("belt end lies behind line 0"), std::string::npos);
    EXPECT_NE(problems[2].find("heap 1 slides away"), std::string::npos);
    Load(1);
    const auto world1 = laundry->CheckScene();
    ASSERT_EQ(world1.size(), 1u);
    EXPECT_NE(world1[0].find("no delivery route"), std::string::npos);
    // Its truck delivers nothing, and the shift waits at the truck.
    Open();
    laundry->StartMoveWorking();
    Step(60 * 30);
    EXPECT_FALSE(laundry->m_CanWashMoney);
}

TEST_F(Laundry, PurchasesAddEachLevelAndOpenTheSlotsAndTheReplayMatches) {
    Load();
    plat::GameObject* o = plat::Engine::Get().CreateObject("Object");
    auto* obj = o->AddComponent<UpgradeObject>();
    obj->m_id = 1;
    obj->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(1, 0), BigNumber(2, 0), BigNumber(4, 0)};
    for (UPGRADE_NAME name : {UPGRADE_NAME::MoneyLaundry_Trolley, UPGRADE_NAME::MoneyLaundry_Cabin,
                              UPGRADE_NAME::MoneyLaundry_Bleach}) {
        laundry->m_income.m_base = BigNumber(0, 0);
        for (int L = 1; L <= 3; ++L) laundry->UpgradeObject(name, L, obj);
        EXPECT_DOUBLE_EQ(laundry->m_income.m_base.GetDoubleValue(), 7);
        laundry->m_income.m_base = BigNumber(0, 0);
        laundry->StartSetupUpgradeObject(name, 4, obj);
        EXPECT_DOUBLE_EQ(laundry->m_income.m_base.GetDoubleValue(), 7);
    }
    // Other rooms' objects change nothing.
    laundry->UpgradeObject(UPGRADE_NAME::MoneyPrint_Gears, 1, obj);
    EXPECT_DOUBLE_EQ(laundry->m_income.m_base.GetDoubleValue(), 7);
}

TEST_F(Laundry, TheBeltsWayFollowsEachBillParentsTurnsWithinAFrame) {
    Load();
    plat::Scene* s = plat::Engine::Get().activeScene();
    plat::Transform* a = s->CreateObject("BeltA")->transform();
    plat::Transform* b = s->CreateObject("BeltB")->transform();
    b->SetRotation(plat::Quat::Euler(0, 90, 0));
    // Each parent has its own way, the same as the direction worked out afresh.
    EXPECT_EQ(laundry->BeltWayOf(a).world, laundry->BeltDirectionWorld(a));
    EXPECT_EQ(laundry->BeltWayOf(b).world, laundry->BeltDirectionWorld(b));
    EXPECT_NE(laundry->BeltWayOf(a).world, laundry->BeltWayOf(b).world);
    // A parent turned in the same frame, and a new belt direction, are seen at once.
    a->SetRotation(plat::Quat::Euler(0, 180, 0));
    EXPECT_EQ(laundry->BeltWayOf(a).world, laundry->BeltDirectionWorld(a));
    laundry->m_beltDirection = {0, 0, 2};
    EXPECT_EQ(laundry->BeltWayOf(a).local, plat::Vec3(0, 0, 1));
    EXPECT_EQ(laundry->BeltWayOf(a).world, laundry->BeltDirectionWorld(a));
    EXPECT_EQ(laundry->BeltWayOf(nullptr).world, plat::Vec3(0, 0, 1));
    // A belt without a direction runs the default way.
    laundry->m_beltDirection = {0, 0, 0};
    EXPECT_EQ(laundry->BeltWayOf(b).local, plat::Vec3(-1, 0, 0));
}

}  // namespace
}  // namespace mh
