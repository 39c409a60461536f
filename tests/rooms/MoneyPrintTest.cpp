// The print room: the machine's sheet count and timing, the forklifts' loop
// from the queue through a loading slot to the vault and its pay, the day
// and night shifts, and the night-security armour.

#include <gtest/gtest.h>

#include <cmath>

#include "app/SceneRegistry.h"
#include "characters/AIForkLift.h"
#include "characters/AIGuard.h"
#include "core/InfoEmployee.h"
#include "core/PlayerInfo.h"
#include "events/IntruderEvent.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationSystem.h"
#include "platform/Physics.h"
#include "rooms/MoneyPrint.h"
#include "rooms/Room.h"
#include "rooms/SceneProps.h"
#include "rooms/TechnologyControl.h"
#include "rooms/UpgradeObject.h"
#include "support/WorldFixture.h"
#include "ui/FlyCoin.h"

namespace mh {
namespace {

TEST(MoneyFactorySheets, OneWholeSheetCountFillsThePile) {
    struct Case {
        float max, delta;
        int sheets;
    };
    // Float ratios a hair above a whole number (1 / 0.1, 0.9 / 0.3) count as it.
    for (const Case c : {Case{1, 0.25f, 4}, Case{1, 0.1f, 10}, Case{0.9f, 0.3f, 3},
                         Case{1, 0.3f, 4}, Case{1, 0.7f, 2}, Case{2, 0.2f, 10}, Case{1, 0, 1},
                         Case{0, 0.25f, 1}, Case{0.1f, 1, 1}}) {
        MoneyFactory f;
        f.m_maxScaleMoney = c.max;
        f.m_deltaScaleMoney = c.delta;
        EXPECT_EQ(f.SheetsPerLoad(), c.sheets) << c.max << " / " << c.delta;
    }
}

TEST(MoneyFactorySheets, EachVariantTimesItsSheetsFromThePrintSpeed) {
    MoneyFactory f;
    // The press: a sheet every 10 / s + 0.25 s, landing 3 1/6 T + 0.5 s later.
    EXPECT_FLOAT_EQ(f.SheetInterval(5), 2.25f);
    EXPECT_NEAR(f.SheetTravel(5), 19.0f / 6.0f * 2 + 0.5f, 1e-5);
    // The bands: 1 - s, kept positive once research raises the speed to 1 and past it.
    f.m_variant = PrintVariant::Bands;
    EXPECT_NEAR(f.Cycle(0.2f), 0.8f, 1e-6);
    for (float s : {1.0f, 1.5f, 30.0f}) EXPECT_FLOAT_EQ(f.Cycle(s), MoneyFactory::kMinCycle);
    // The event conveyor ignores the speed.
    f.m_variant = PrintVariant::Roller;
    EXPECT_FLOAT_EQ(f.SheetInterval(1), 2.5f);
    EXPECT_FLOAT_EQ(f.SheetInterval(40), 2.5f);
    EXPECT_FLOAT_EQ(f.SheetTravel(3), 14);
}

TEST(MoneyPrintClock, TheDayShiftIsStrictlyBetweenSevenAndHalfPastTen) {
    EXPECT_FALSE(MoneyPrint::IsPrintTime(420));
    EXPECT_TRUE(MoneyPrint::IsPrintTime(421));
    EXPECT_TRUE(MoneyPrint::IsPrintTime(1349));
    EXPECT_FALSE(MoneyPrint::IsPrintTime(1350));
    EXPECT_FALSE(MoneyPrint::IsPrintTime(100));
}

/// A print room on its own: start (0,0,-10), queue (0,0,-5), slots (-2,0,0)
/// and (2,0,0), vault (10,0,0), a press printing 4 sheets a load, two
/// forklifts; two guards from the start, guard 0 with posts (5,0,5) and a
/// watching seat (5,0,6), guard 1 with the one post (-5,0,5).
class PrintRoom : public test::WorldFixture {
  protected:
    void Load(int startTime = 600) {
        WorldSetup setup;
        setup.startTime = startTime;
        test::ResetGameState();
        DefineGameLayers();
        plat::Engine::Get().RegisterScene(1, "World1", [this, setup](plat::Scene& s) {
            setup.Build(s);
            Build(s);
        });
        plat::Engine::Get().LoadScene(1);
        Step(2);
        gm = GameManager::Instance();
        player = gm ? gm->m_PlayerInfo : nullptr;
        print = MoneyPrint::Find();
        ASSERT_TRUE(gm && print);
        room = gm->GetRoom<Room>(ROOM_TYPE::MoneyPrint);
        ASSERT_TRUE(room);
        // The world shows inside the game manager's start, before the rooms
        // subscribe to "GameAppear"; the room loads its staff slots here.
        if (room->m_listInfoEmployee.empty()) room->GameAppear();
        gm->m_deltatime = 0;  // the clock holds: only the shift under test runs
        Step(3);              // the appearance replay
    }

    plat::Transform* Point(plat::Scene& s, const char* name, plat::Vec3 p,
                           plat::Transform* parent) {
        plat::GameObject* o = s.CreateObject(name, parent);
        o->transform()->SetPosition(p);
        return o->transform();
    }

    void Build(plat::Scene& s) {
        if (m_onMesh) {
            auto* surface = s.CreateObject("Navigation")->AddComponent<plat::NavMeshSurface>();
            plat::NavShape floor;
            floor.center = {0, -0.1f, 0};
            floor.size = {40, 0.2f, 40};
            surface->shapes = {floor};
            surface->Build();
        }
        plat::GameObject* root = s.CreateObject("PrintRoom");
        plat::Transform* t = root->transform();
        auto* p = root->AddComponent<MoneyPrint>();
        p->m_posStart = Point(s, "Start", {0, 0, -10}, t);
        p->m_posQueue = Point(s, "Queue", {0, 0, -5}, t);
        p->m_posVault = Point(s, "Vault", {10, 0, 0}, t);
        p->m_listSlot = {Point(s, "Slot0", {-2, 0, 0}, t), Point(s, "Slot1", {2, 0, 0}, t)};
        p->m_factory = s.CreateObject("Machine", t)->AddComponent<MoneyFactory>();
        p->m_gate = s.CreateObject("Gate", t);
        p->m_Gate = p->m_gate->AddComponent<DoorControl>();
        p->m_Gate->m_isAutoOpen = false;
        p->m_listLaser = {s.CreateObject("Laser", t)};
        for (int i = 0; i < 2; ++i) {
            plat::GameObject* o = s.CreateObject("ForkLift", t);
            o->SetLayer(plat::LayerMask::NameToLayer("ForkLift"));
            auto* box = o->AddComponent<plat::BoxCollider>();
            box->center = {0, 0.5f, 0};
            box->size = {1.2f, 1, 2};
            if (m_onMesh) AddAgent(o, 5);
            auto* f = o->AddComponent<AIForkLift>();
            f->m_speed = 5;
            p->m_listForkLift.push_back(f);
        }
        for (int i = 0; i < 2; ++i) {
            plat::GameObject* o = s.CreateObject("Guard", t);
            if (m_onMesh) AddAgent(o, 2.5f);
            auto* g = o->AddComponent<AIGuard>();
            g->m_entrance = p->m_posStart;
            g->m_listPoint.push_back(Point(s, "Post", {i == 0 ? 5.0f : -5.0f, 0, 5}, t));
            if (i == 0) g->m_listPoint.push_back(Point(s, "Watch", {5, 0, 6}, t));
            g->m_isWatch = true;
            p->m_listGuard.push_back(g);
        }
    }

    static void AddAgent(plat::GameObject* o, float speed) {
        auto* agent = o->AddComponent<plat::NavAgent>();
        agent->speed = speed;
        agent->radius = 0.5f;
    }

    void HireGuard(int id) {
        room->SetCanHireEmployees(Employees_Type::MoneyPrint_Engineer, id, true);
        room->OnHireEmployees(Employees_Type::MoneyPrint_Engineer, id);
    }

    AIGuard* Guard(int id) { return print->m_listGuard[id]; }

    void Open() {
        room->m_isOpen = true;
        print->m_room = room;
    }

    void Hire(int id) {
        room->SetCanHireEmployees(Employees_Type::MoneyPrint_Drive, id, true);
        room->OnHireEmployees(Employees_Type::MoneyPrint_Drive, id);
    }

    AIForkLift* Lift(int id) { return print->m_listForkLift[id]; }

    MoneyPrint* print = nullptr;
    Room* room = nullptr;
    bool m_onMesh = false;  ///< a floor under the room and an agent on every character
};

TEST_F(PrintRoom, AForkLiftCarriesFullPilesToTheVaultAndEachLoadPaysOnce) {
    Load();
    Open();
    print->StartDay();
    print->m_income.m_base = BigNumber(50, 0);
    const auto coins = FlyCoin::CoinsCredited(TypeEarning::Income_ByMoneyPrint);
    const BigNumber before = player->m_BTotalMoney;
    Hire(0);
    AIForkLift* f = Lift(0);
    ASSERT_TRUE(f->gameObject()->activeSelf());  // a day hire drives in at once
    // It claims the lowest slot and the machine prints its four sheets at speed 10.
    ASSERT_TRUE(RunUntil([&] { return f->m_isGetMoney; }, 10));
    EXPECT_EQ(f->m_idSlot, 0);
    EXPECT_FALSE(print->IsSlotEmpty(0));
    EXPECT_EQ(f->m_sheetsFull, 4);
    EXPECT_TRUE(print->m_factory->m_isWorking);
    ASSERT_TRUE(RunUntil([&] { return f->m_loadsPaid == 1; }, 20));
    EXPECT_TRUE(print->IsSlotEmpty(0));  // the slot is free for the next forklift
    Step(60);                            // the coin lands
    EXPECT_EQ(FlyCoin::CoinsCredited(TypeEarning::Income_ByMoneyPrint), coins + 1);
    EXPECT_TRUE(player->m_BTotalMoney.IsBiggerAndNotEquals(before));
    // It goes round again: a second load, a second coin, never two for one pile.
    ASSERT_TRUE(RunUntil([&] { return f->m_loadsPaid == 2; }, 30));
    Step(60);
    EXPECT_EQ(FlyCoin::CoinsCredited(TypeEarning::Income_ByMoneyPrint), coins + 2);
    EXPECT_EQ(print->m_loadsCarried, 2);
}

TEST_F(PrintRoom, ThePrintSpeedResearchShortensALoad) {
    Load();
    Open();
    TechnologyControl* tech = TechnologyControl::Instance();
    if (!tech) tech = plat::Engine::Get().CreateObject("Tech")->AddComponent<TechnologyControl>();
    print->StartDay();
    Hire(0);
    AIForkLift* f = Lift(0);
    ASSERT_TRUE(RunUntil([&] { return f->m_isGetMoney; }, 10));
    int slow = 0;
    while (f->m_isGetMoney && slow < 60 * 60) Step(), ++slow;
    // +300 % print speed: four times the base 10, so T falls from 1 s to 0.25 s.
    tech->m_arrValueTech[static_cast<int>(RESEARCH_NAME::Increase_Speed_MoneyPrint)] = 3;
    EXPECT_FLOAT_EQ(print->GetPrintSpeed(), 40);
    ASSERT_TRUE(RunUntil([&] { return f->m_isGetMoney; }, 30));
    int fast = 0;
    while (f->m_isGetMoney && fast < 60 * 60) Step(), ++fast;
    // The slide into the slot (0.5 s), then 3 x 1.25 + 3 2/3 s against
    // 3 x 0.5 + 1 7/24 s; each load pays the same one amount.
    EXPECT_NEAR(slow / 60.0, 7.42, 0.1);
    EXPECT_NEAR(fast / 60.0, 2.79, 0.1);
    EXPECT_EQ(f->m_sheets, f->m_sheetsFull);  // a full pile, on its way to the vault
    tech->m_arrValueTech[static_cast<int>(RESEARCH_NAME::Increase_Speed_MoneyPrint)] = 0;
}

TEST_F(PrintRoom, OnTheMeshForkLiftsAndGuardsWalkWithTheirAgentsAndLoadsStillPay) {
    m_onMesh = true;
    Load();
    Open();
    print->StartDay();
    Hire(0);
    Hire(1);
    HireGuard(0);
    AIForkLift* f = Lift(0);
    ASSERT_TRUE(RunUntil([&] { return f->m_isGetMoney; }, 15));
    // It drove there on the mesh; under the machine its agent is off.
    EXPECT_FALSE(f->m_navmeshAgent->isActiveAndEnabled());
    ASSERT_GE(f->m_idSlot, 0);
    EXPECT_LT(plat::Vec3::Distance(f->transform()->position(),
                                   print->m_listSlot[f->m_idSlot]->position()),
              0.01f);
    ASSERT_TRUE(RunUntil([&] { return !f->m_isGetMoney; }, 15));
    EXPECT_TRUE(f->m_navmeshAgent->isOnNavMesh());
    EXPECT_TRUE(f->m_navmeshAgent->hasPath());
    ASSERT_TRUE(RunUntil([&] { return f->m_loadsPaid == 1 && Lift(1)->m_loadsPaid == 1; }, 60));
    ASSERT_TRUE(RunUntil([&] { return Guard(0)->m_atPost; }, 20));
    EXPECT_TRUE(Guard(0)->m_isSitting);
    EXPECT_GE(Guard(0)->m_navmeshAgent->avoidancePriority, 10);
}

TEST_F(PrintRoom, AnAbandonedTripFreesItsSlotAndTheMachine) {
    Load();
    Open();
    print->StartDay();
    Hire(0);
    AIForkLift* f = Lift(0);
    ASSERT_TRUE(RunUntil([&] { return f->m_idSlot == 0; }, 10));
    // Fired on the way to its claimed slot: the slot is free again.
    room->OnFireEmployees(Employees_Type::MoneyPrint_Drive, 0);
    EXPECT_TRUE(print->IsSlotEmpty(0));
    EXPECT_EQ(f->m_idSlot, -1);
    // The other forklift loads at once; sent out mid-load by the night, it
    // leaves the machine to the next day's first forklift.
    Hire(1);
    AIForkLift* g = Lift(1);
    ASSERT_TRUE(RunUntil([&] { return g->m_isGetMoney; }, 10));
    print->StartNight();
    EXPECT_TRUE(print->IsSlotEmpty(0) && print->IsSlotEmpty(1));
    EXPECT_EQ(print->m_factory->m_ForkLiftActive, nullptr);
    EXPECT_FALSE(print->m_factory->m_isWorking);
    ASSERT_TRUE(RunUntil([&] { return !g->gameObject()->activeSelf(); }, 10));
    print->StartDay();
    ASSERT_TRUE(RunUntil([&] { return g->m_loadsPaid == 1; }, 30));
}

TEST_F(PrintRoom, ANightHireWaitsForTheDayAndTheShiftsStopEachOther) {
    Load(1380);
    Open();
    print->StartNight();
    Hire(0);
    Step(30);
    EXPECT_FALSE(Lift(0)->gameObject()->activeSelf());  // not until the day shift
    // The night has swung the gate shut and raised the lasers.
    ASSERT_TRUE(RunUntil([&] { return print->m_listLaser[0]->activeSelf(); }, 5));
    EXPECT_FALSE(print->GateOpen());
    // The day opens the gate; the night routine must not close it again.
    print->StartDay();
    ASSERT_TRUE(RunUntil([&] { return Lift(0)->gameObject()->activeSelf(); }, 3));
    EXPECT_TRUE(print->GateOpen());
    // A night started while a forklift loads waits for it to leave, and a
    // day started meanwhile cancels it: the gate stays open all day.
    ASSERT_TRUE(RunUntil([&] { return Lift(0)->m_isGetMoney; }, 10));
    print->StartNight();
    print->StartDay();
    Step(60 * 8);
    EXPECT_TRUE(print->GateOpen());
    EXPECT_FALSE(print->m_listLaser[0]->activeSelf());
}

TEST_F(PrintRoom, TheDayShiftLowersTheLasersThenOpensTheGateThenFillsTheSlots) {
    Load(1380);
    Open();
    print->OnUnlock();  // shown at night: gate shut and lasers up at once
    EXPECT_FALSE(print->GateOpen());
    plat::GameObject* laser = print->m_listLaser[0];
    EXPECT_TRUE(laser->activeSelf());
    EXPECT_FLOAT_EQ(laser->transform()->localScale().x, 1);
    Hire(0);
    print->StartDay();
    // The lasers fall over 0.5 s; the gate waits for them and swings over 1 s.
    Step(15);
    EXPECT_GT(laser->transform()->localScale().x, 0.01f);
    EXPECT_LT(laser->transform()->localScale().x, 0.99f);
    EXPECT_FALSE(print->GateOpen());
    EXPECT_FALSE(Lift(0)->gameObject()->activeSelf());
    Step(30);
    EXPECT_FALSE(laser->activeSelf());
    EXPECT_TRUE(print->GateOpen());  // swinging
    EXPECT_FALSE(Lift(0)->gameObject()->activeSelf());
    // Once the gate is open the forklifts drive in and claim the slots.
    ASSERT_TRUE(RunUntil([&] { return Lift(0)->gameObject()->activeSelf(); }, 2));
    ASSERT_TRUE(RunUntil([&] { return Lift(0)->m_idSlot == 0; }, 10));
    EXPECT_NEAR(print->m_Gate->transform()->localEulerAngles().y, 90, 0.5f);

    // The night waits for the forklift, swings the gate shut, frees slot 0
    // 2 s later and raises the lasers.
    print->SetEmptySlot(0, false);
    Lift(0)->gameObject()->SetActive(false);
    Lift(0)->m_working = false;
    print->StartNight();
    Step(1);
    EXPECT_TRUE(print->GateOpen());  // swinging shut
    Step(65);
    EXPECT_FALSE(print->GateOpen());
    EXPECT_FALSE(print->IsSlotEmpty(0));
    EXPECT_FALSE(laser->activeSelf());
    Step(60);
    EXPECT_TRUE(print->IsSlotEmpty(0));
    EXPECT_TRUE(laser->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return laser->transform()->localScale().x > 0.999f; }, 1));
}

TEST_F(PrintRoom, NightSecurityAddsWholeArmourPointsAndTheForkLiftReplayOpensItsSlot) {
    Load();
    const double base = print->m_Security;
    plat::GameObject* o = plat::Engine::Get().CreateObject("Gate");
    auto* gate = o->AddComponent<UpgradeObject>();
    gate->m_BValueUpgrade = {BigNumber(0, 0), BigNumber(3.7, 0), BigNumber(2.2, 0)};
    print->UpgradeObject(UPGRADE_NAME::NightSecurity_VaultGate, 1, gate);
    print->UpgradeObject(UPGRADE_NAME::NightSecurity_VaultGate, 2, gate);
    EXPECT_DOUBLE_EQ(print->m_Security, base + 5);

    plat::GameObject* l = plat::Engine::Get().CreateObject("FolkLift1");
    auto* lift = l->AddComponent<UpgradeObject>();
    lift->m_id = 1;
    lift->m_BValueUpgrade = {BigNumber(1, 0), BigNumber(10, 0), BigNumber(100, 0),
                             BigNumber(1000, 0)};
    print->m_room = room;
    const BigNumber income = print->m_income.m_base;
    print->StartSetupUpgradeObject(UPGRADE_NAME::MoneyPrint_FolkLift, 3, lift);
    InfoEmployee* slot = room->GetInfoEmployees(Employees_Type::MoneyPrint_Drive, 1);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->m_canHire);
    BigNumber expected = income;
    expected.Add(BigNumber(100, 0));
    expected.FixNumber();
    EXPECT_EQ(print->m_income.m_base.To3LengthString(), expected.To3LengthString());
}

TEST_F(PrintRoom, TheIntrudersDamageIsHisStrengthLessTheNightArmourAndNeverBelowItsFloor) {
    Load();
    auto* night = plat::Engine::Get().CreateObject("Night")->AddComponent<IntruderEvent>();
    print->m_IntruderEvent = night;
    print->GameAppear();  // sets the incident up: the vault's health from the base stats
    EXPECT_EQ(night->m_heathSafe,
              static_cast<int>(
                  player->GetBaseStats(BaseStats::BaseSecurityNight_HealthVault).GetDoubleValue()));
    struct Case {
        int thief;
        double armour;
        float perMinute;
    };
    gm->m_TimeCount = 60;  // a break-in at 01:00
    // The armour takes its points off; above the strength the floor is 15 %.
    for (const Case c : {Case{10, 5, 5}, Case{10, 0, 10}, Case{40, 12, 28}, Case{10, 9.5, 1.5f},
                         Case{20, 100, 3}}) {
        player->m_ThiefLevel = c.thief;
        print->m_Security = c.armour;
        night->StopWork();
        night->StartEvent();
        EXPECT_FLOAT_EQ(night->DamagePerMinute(), c.perMinute) << c.thief << " vs " << c.armour;
    }
    // Damage that reaches the health exactly breaks the vault.
    player->m_ThiefLevel = 10;
    print->m_Security = 5;
    night->m_heathSafe = 15;
    night->StopWork();
    night->StartEvent();
    night->UpdateTime();
    night->UpdateTime();
    EXPECT_TRUE(night->IsProtected());
    night->UpdateTime();
    EXPECT_FALSE(night->IsProtected());
}

TEST(MoneyFactoryProps, AShortRollerIdListIsCompletedToSix) {
    plat::Engine::Reset();
    auto* f = plat::Engine::Get().CreateObject("Machine")->AddComponent<MoneyFactory>();
    f->m_variant = PrintVariant::Roller;
    f->m_idsRoller = {7, 8};
    plat::Engine::Get().Step();
    EXPECT_EQ(f->m_idsRoller, (std::vector<int>{7, 8, 2, 3, 4, 5}));
}

TEST_F(PrintRoom, TheDayShiftLowersTheLasersOpensTheGateAndSendsTheGuardsToTheirPosts) {
    Load(1380);
    Open();
    HireGuard(0);
    HireGuard(1);
    EXPECT_FALSE(Guard(0)->gameObject()->activeSelf());  // hired at night: not until the day
    print->StartNight();
    ASSERT_TRUE(RunUntil([&] { return print->m_listLaser[0]->activeSelf(); }, 5));
    print->StartDay();
    ASSERT_TRUE(RunUntil([&] { return !print->m_listLaser[0]->activeSelf(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return print->GateOpen(); }, 1));
    ASSERT_TRUE(RunUntil([&] { return Guard(0)->m_atPost && Guard(1)->m_atPost; }, 20));
    // Two points: slid to the second, sitting to watch; one point: standing at it.
    EXPECT_LT(plat::Vec3::Distance(Guard(0)->transform()->position(), {5, 0, 6}), 0.01f);
    EXPECT_TRUE(Guard(0)->m_isSitting);
    EXPECT_LT(plat::Vec3::Distance(Guard(1)->transform()->position(), {-5, 0, 5}), 0.01f);
    EXPECT_FALSE(Guard(1)->m_isSitting);
}

TEST_F(PrintRoom, AtTheShiftsEndTheGuardsWaitForTheMachineThenTwoSeconds) {
    Load();
    Open();
    print->StartDay();
    HireGuard(0);
    HireGuard(1);
    ASSERT_TRUE(RunUntil([&] { return Guard(0)->m_atPost && Guard(1)->m_atPost; }, 20));
    // The machine is idle: they leave at once and stay in view at the entrance.
    print->StartNight();
    EXPECT_TRUE(Guard(0)->m_leaving);
    ASSERT_TRUE(RunUntil([&] { return !Guard(0)->m_leaving; }, 20));
    EXPECT_TRUE(Guard(0)->gameObject()->activeSelf());
    // With a forklift loading they stay until 2 s after the machine stops.
    print->StartDay();
    Hire(0);
    ASSERT_TRUE(RunUntil([&] { return Guard(0)->m_atPost && Lift(0)->m_isGetMoney; }, 20));
    print->m_factory->m_ForkLiftActive = nullptr;  // the run goes on, for no forklift
    print->m_factory->OnStartPrint();
    print->StartNight();
    EXPECT_FALSE(Guard(0)->m_leaving);
    ASSERT_TRUE(RunUntil([&] { return !print->m_factory->m_isWorking; }, 20));
    Step(60 * 2 - 10);
    EXPECT_FALSE(Guard(0)->m_leaving);
    Step(20);
    EXPECT_TRUE(Guard(0)->m_leaving);
}

TEST_F(PrintRoom, ALockedRoomKeepsItsGuardsAndAFiredGuardLeavesAndIgnoresTheShiftsEnd) {
    Load();
    HireGuard(0);
    EventManager::TriggerEvent(GameEvents::StartWorking);  // the room is locked
    Step(30);
    EXPECT_FALSE(Guard(0)->gameObject()->activeSelf());
    Open();
    print->StartDay();
    ASSERT_TRUE(RunUntil([&] { return Guard(0)->m_atPost; }, 20));
    room->OnFireEmployees(Employees_Type::MoneyPrint_Engineer, 0);
    ASSERT_TRUE(RunUntil([&] { return !Guard(0)->gameObject()->activeSelf(); }, 20));
    print->StartNight();
    Step(30);
    EXPECT_FALSE(Guard(0)->gameObject()->activeSelf());
}

TEST_F(PrintRoom, HireFlagsReplayedWithTheWorldsAppearanceStartTheDayShiftsGuards) {
    Load();
    Open();
    room->SetCanHireEmployees(Employees_Type::MoneyPrint_Engineer, 1, true);
    room->SetHireEmployees(Employees_Type::MoneyPrint_Engineer, 1, true);
    plat::GameObject* o = plat::Engine::Get().CreateObject("MachineMonitor1");
    auto* monitor = o->AddComponent<UpgradeObject>();
    monitor->m_id = 1;
    // The world shows at noon; the saved levels replay later in that frame.
    print->GameAppear();
    print->StartSetupUpgradeObject(UPGRADE_NAME::MoneyPrint_MachineMonitor, 2, monitor);
    ASSERT_TRUE(RunUntil([&] { return Guard(1)->m_atPost; }, 20));
    EXPECT_TRUE(print->m_isDay);
}

TEST_F(PrintRoom, AForkLiftKeepsItsDistanceFromTheOneAhead) {
    Load();
    Open();
    print->StartDay();
    Hire(0);
    AIForkLift* a = Lift(0);
    AIForkLift* b = Lift(1);
    Step(30);  // 2.5 m on towards the queue
    Hire(1);
    // The line ahead meets the first forklift, never the second's own box.
    EXPECT_EQ(b->Ahead({0, 0, -5}), a);
    EXPECT_EQ(a->Ahead({0, 0, -20}), b);
    EXPECT_EQ(a->Ahead({0, 0, -5}), nullptr);
    // The second keeps behind the first on the way to the queue, then both load.
    bool apart = true;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Step();
        const float gap =
            plat::Vec3::Distance(a->transform()->position(), b->transform()->position());
        if (gap < 1.5f) apart = false;
    }
    EXPECT_TRUE(apart);
    ASSERT_TRUE(RunUntil([&] { return a->m_loadsPaid >= 1 && b->m_loadsPaid >= 1; }, 60));
}

}  // namespace
}  // namespace mh
