// The cruise ship: the guests' cap and choices, their way through the ship,
// the routes by level, the emitters' pay, the tender boat's run and the
// party venue's places.
#include "core/EventManager.h"
#include "rooms/OilCruiseFixture.h"

namespace mh::test {
namespace {

// Gives the cruise tests a loaded ship with a known collect time and income, from which the
// expected sums below are worked out.
class Cruise : public OilCruiseWorld {
  protected:
    void SetUp() override {
        Load();
        ship->m_timeCollectMoney = 12;
        ship->m_income.m_base = BigNumber(50, 0);
        // An empty cache makes sure no earlier income figure enters the results.
        ship->m_income.m_cache = BigNumber();
    }
    /// Stops the spawning routine so a test places every guest itself.
    void StopSpawning() { ship->StopAllCoroutines(); }
};

TEST_F(Cruise, TheShipHoldsTwentyPlusFivePerRoomsLevelAndBoatPassengersNeverCount) {
    // The ship's own routine would otherwise add guests and upset the exact counts below.
    StopSpawning();
    EXPECT_EQ(ship->GuestCap(), 20) << "no Cruise_Rooms object";
    mh::UpgradeObject* rooms = Object(UPGRADE_NAME::Cruise_Rooms, 0, {0, 1, 1, 1});
    ship->StartSetupUpgradeObject(UPGRADE_NAME::Cruise_Rooms, 1, rooms);
    // Level 1 is the unbought state but already counts once: 20 + 5 * 1 = 25. Level 3 gives 20 + 5
    // * 3 = 35.
    EXPECT_EQ(ship->GuestCap(), 25) << "nothing bought";
    rooms->m_CurLevel = 3;
    EXPECT_EQ(ship->GuestCap(), 35);
    rooms->m_CurLevel = 1;
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(ship->SpawnGuest()) << i;
    EXPECT_FALSE(ship->SpawnGuest()) << "full";
    // The ship is full at this point, yet both kinds of boat passenger are accepted and the guest
    // list stays at 25.
    ASSERT_TRUE(ship->SpawnCustomerOnSmallCruise(true));
    ASSERT_TRUE(ship->SpawnCustomerOnSmallCruise(false));
    EXPECT_EQ(ship->m_listCustomer.size(), 25u);
    // Despawning takes the guest off the list, and the cap is checked against that list.
    ship->m_listCustomer.front()->OnDespawn();
    EXPECT_TRUE(ship->SpawnGuest()) << "a guest that left frees its place";
}

TEST_F(Cruise, EveryGuestSwimsUntilTheRollerCoasterIsBoughtAndAboutThirtyOneInAHundredAfter) {
    int pool = 0;
    // The roll is passed in by the caller, and each true result adds 1 to the count.
    for (int i = 0; i < 100; ++i) pool += ship->GoesToPool(plat::Random::Range(0, 100));
    EXPECT_EQ(pool, 100) << "no roller coaster object";
    mh::UpgradeObject* roller = Object(UPGRADE_NAME::Cruise_RollerCoaster, 0, {0, 1, 1});
    ship->StartSetupUpgradeObject(UPGRADE_NAME::Cruise_RollerCoaster, 1, roller);
    pool = 0;
    for (int i = 0; i < 100; ++i) pool += ship->GoesToPool(plat::Random::Range(0, 100));
    EXPECT_EQ(pool, 100) << "not bought";
    // Level 2 is the first bought level, and from here the roll decides.
    roller->m_CurLevel = 2;
    pool = 0;
    for (int i = 0; i < 1000; ++i) pool += ship->GoesToPool(plat::Random::Range(0, 100));
    // 31 of the 100 possible rolls lead to the pool, so 310 of 1000 are expected. The standard
    // deviation is about 14.6, so the margin of 45 is roughly three of them.
    EXPECT_NEAR(pool, 310, 45) << "rolls 0 to 30 of 0 to 99";
}

TEST_F(Cruise, ALevelPastTheRoutesUsesTheLastAndTheWalkOffEndsAtItsList) {
    // Levels count from 1 and list entries from 0, so level 1 gives entry 0. Level 9 is held at
    // the last entry, and an empty list gives null.
    EXPECT_EQ(CruiseControl::ByLevel(ship->m_listPointOnRoller, 1), ship->m_listPointOnRoller[0]);
    EXPECT_EQ(CruiseControl::ByLevel(ship->m_listPointOnRoller, 9), ship->m_listPointOnRoller[2]);
    EXPECT_EQ(CruiseControl::ByLevel({}, 2), nullptr);
    EXPECT_EQ(ship->GetListPointOnPool(), ship->m_listPointOnPool[0]) << "no pool object: level 1";
    EXPECT_EQ(ship->GetListPointMoveOut(0), ship->m_listPointMoveOut[0]);
    // Walk-off routes are looked up by index without clamping: outside the list the result is
    // null, not the nearest route.
    EXPECT_EQ(ship->GetListPointMoveOut(1), nullptr);
    EXPECT_EQ(ship->GetListPointMoveOut(-1), nullptr);
    plat::Transform* r = ship->m_listPointMoveOut[0];
    plat::GameObject* hidden = plat::Engine::Get().CreateObject("Hidden", r);
    plat::Engine::Get().CreateObject("UnderHidden", hidden->transform());
    plat::Engine::Get().CreateObject("Last", r);
    // Only the parent is switched off. Its child is still active itself, so it is left out solely
    // because the hidden branch is not entered.
    hidden->SetActive(false);
    const auto points = CruiseControl::GetPoint(r);
    ASSERT_EQ(points.size(), 3u) << "the route, P1, Last: the hidden branch left out";
    EXPECT_EQ(points[0], r);
    EXPECT_EQ(points[2]->gameObject()->name(), "Last");
}

TEST_F(Cruise, AGuestWalksToThePoolSwimsLeavesAndFreesItsPlace) {
    StopSpawning();
    CruiseCustomer* guest = ship->SpawnGuest();
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->m_clip, "move");
    EXPECT_TRUE(guest->m_shadow == nullptr || guest->m_shadow->activeSelf());
    RunUntil([] { return false; }, 12);
    EXPECT_EQ(guest->m_clip, "swim") << "swimming from 1 s into the pool";
    EXPECT_EQ(ship->m_listCustomer.size(), 1u);
    // The guest leaves the list when its visit is over, which is what frees its place under the
    // cap.
    ASSERT_TRUE(RunUntil([&] { return ship->m_listCustomer.empty(); }, 30));
    EXPECT_FALSE(guest->gameObject()->activeSelf()) << "back in the pool";
}

TEST_F(Cruise, TheEmittersAndDecorShowOnceTheRoomIsOpenAndPayTheIncomeRuleEveryCollectTime) {
    Room* room = gm->GetRoom<Room>(ROOM_TYPE::Cruise);
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::PRODUCTION_SPEED_INCREASED)] = 0.5;
    room->m_arrValueCardAbility[ToInt(CARD_ABILITY::INCOME_INCREASED)] = 0.2;
    // The speed bonus divides the time: 12 / (1 + 0.5) = 8. The income bonus multiplies the base:
    // 50 * (1 + 0.2) = 60.
    EXPECT_FLOAT_EQ(ship->GetCollectMoneyTime(), 8);
    EXPECT_DOUBLE_EQ(ship->GetMoneyEarn(true).GetDoubleValue(), 60);
    // The cache now holds 60, which is below the new base of 100, so even a call with false has to
    // work it out again: 100 * 1.2 = 120.
    ship->m_income.m_base = BigNumber(100, 0);
    EXPECT_DOUBLE_EQ(ship->GetMoneyEarn(false).GetDoubleValue(), 120)
        << "a cache not above the base is rebuilt";
    for (MoneyEmitter* e : ship->m_listCruiseMoney) EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_FALSE(ship->m_listDecor[0]->activeSelf()) << "a locked ship shows no decor";
    Open(ROOM_TYPE::Cruise);
    for (MoneyEmitter* e : ship->m_listCruiseMoney) EXPECT_TRUE(e->gameObject()->activeSelf());
    EXPECT_TRUE(ship->m_listDecor[0]->activeSelf());
    // This is just past one cycle of 8 s and well short of a second, so each of the three emitters
    // pays 120 once.
    RunUntil([] { return false; }, 8.7f);
    EXPECT_DOUBLE_EQ(Income(TypeEarning::Income_ByCruise).GetDoubleValue(), 360)
        << "three emitters";
    // A leftover routine would pay at about 16 s and the restarted one at about 16.7 s, both
    // inside the next wait. The total would then be 1080 instead of 720.
    EventManager::TriggerEvent(GameEvents::GameAppear);  // restarts, never doubles
    RunUntil([] { return false; }, 8.7f);
    EXPECT_DOUBLE_EQ(Income(TypeEarning::Income_ByCruise).GetDoubleValue(), 720);
    // Cycles are counted per emitter: two rounds of three.
    EXPECT_EQ(ship->m_cyclesPaid, 6);
}

TEST_F(Cruise, OneBoatRunLandsAndBoardsFivePassengersAndADayTimeDuringItIsIgnored) {
    Room* room = gm->GetRoom<Room>(ROOM_TYPE::Cruise);
    room->m_isOpen = true;
    AICruiseSmall* boat = ship->m_CruiseSmall;
    StopSpawning();
    EventManager::TriggerEvent(GameEvents::DayTime);
    EXPECT_TRUE(boat->IsRunning());
    EXPECT_EQ(boat->m_runs, 1);
    // The gate appears when the boat is alongside, so the second DayTime is certain to fall in the
    // middle of the run.
    ASSERT_TRUE(RunUntil([&] { return boat->m_gateSupport->activeSelf(); }, 5)) << "alongside";
    EventManager::TriggerEvent(GameEvents::DayTime);
    EXPECT_EQ(boat->m_runs, 1) << "a second run is not begun";
    ASSERT_TRUE(RunUntil([&] { return !boat->IsRunning(); }, 40));
    // The counter includes passengers in both directions, those landing and those boarding.
    EXPECT_EQ(ship->m_passengers, 10) << "five off, five on";
    EXPECT_TRUE(ship->m_listCustomer.empty()) << "passengers are not guests";
    EXPECT_FALSE(boat->m_gateSupport->activeSelf());
    const plat::Vec3 d = boat->transform()->position() - boat->m_posOut->position();
    EXPECT_LT(d.Length(), 0.3f) << "it waits where it sailed off to";
}

TEST_F(Cruise, ACabinOpensItsSailorsSlotAndCabinZeroTheCaptainsTheFiredHide) {
    Room* room = gm->GetRoom<Room>(ROOM_TYPE::Cruise);
    mh::UpgradeObject* cabin = Object(UPGRADE_NAME::Cruise_Cabin, 0, {0, 1, 2});
    ship->StartSetupUpgradeObject(UPGRADE_NAME::Cruise_Cabin, 2, cabin);
    ASSERT_TRUE(room->GetInfoEmployees(Employees_Type::Cruise_Sailor, 0));
    EXPECT_TRUE(room->GetInfoEmployees(Employees_Type::Cruise_Sailor, 0)->m_canHire);
    // The captain's slot is checked only where the room has one.
    if (InfoEmployee* captain = room->GetInfoEmployees(Employees_Type::Cruise_Captain, 0)) {
        EXPECT_TRUE(captain->m_canHire);
    }
    ship->OnHireEmployee(0);
    ship->OnHireCaptain();
    EXPECT_TRUE(ship->m_listSailor[0]->activeSelf());
    EXPECT_TRUE(ship->m_Captain->activeSelf());
    ship->OnFireEmployee(0);
    ship->OnFireCaptain();
    EXPECT_FALSE(ship->m_listSailor[0]->activeSelf());
    EXPECT_FALSE(ship->m_Captain->activeSelf());
    EXPECT_FALSE(ship->m_captainIsActive);
    // The table has entries 0 to 2, so level 4 finds no value. The slot opened above must then
    // close again instead of staying hireable.
    ship->StartSetupUpgradeObject(UPGRADE_NAME::Cruise_Cabin, 4, cabin);
    EXPECT_FALSE(room->GetInfoEmployees(Employees_Type::Cruise_Sailor, 0)->m_canHire)
        << "a level past its table closes the slot";
}

// Loads the party venue in place of the cruise ship; both are run by the same controller.
class Party : public OilCruiseWorld {
  protected:
    void SetUp() override { Load(true); }
};

TEST_F(Party, ThePlacesGoFirstOpenedAndFreeAndBenchesOpenTwoChairsPerLevelWithinTheScene) {
    EXPECT_EQ(ship->GetPointChair(nullptr), nullptr) << "no place opened";
    mh::UpgradeObject* bench = Object(UPGRADE_NAME::Cruise_Bench, 0, {0, 1, 1, 1, 1});
    // Replaying level 2 covers one purchase, which opens two chairs.
    ship->StartSetupUpgradeObject(UPGRADE_NAME::Cruise_Bench, 2, bench);
    EXPECT_EQ(ship->m_arrChairIsActive, (std::vector<bool>{true, true, false, false}));
    // Buying at level 4 asks for 4 * 2 = 8 chairs, and the count is held to the four the scene
    // has.
    ship->UpgradeObject(UPGRADE_NAME::Cruise_Bench, 4, bench);  // 8 chairs asked, 4 there
    EXPECT_EQ(ship->m_arrChairIsActive, (std::vector<bool>(4, true)));
    mh::UpgradeObject* food = Object(UPGRADE_NAME::Cruise_FoodTable, 0, {0, 1, 1});
    ship->StartSetupUpgradeObject(UPGRADE_NAME::Cruise_FoodTable, 2, food);
    EXPECT_EQ(ship->m_arrFoodIsActive, (std::vector<bool>{true, false}));
    // Chair 0 is closed by hand to show that a closed place is skipped. Each call also claims the
    // chair it returns, so the loop gets 1, 2 and 3 in order and the next request gets null.
    ship->m_arrChairIsActive[0] = false;
    for (int i = 1; i < 4; ++i) EXPECT_EQ(ship->GetPointChair(nullptr), ship->m_listChairPoint[i]);
    EXPECT_EQ(ship->GetPointChair(nullptr), nullptr) << "every opened chair taken";
    EXPECT_EQ(ship->GetPointFood(nullptr), ship->m_listFoodPoint[0]);
    EXPECT_EQ(ship->GetPointFood(nullptr), nullptr);
}

TEST_F(Party, VisitorsArriveEveryTwoToFiveSecondsWithNoCapAndLeaveAgain) {
    ASSERT_TRUE(ship->IsHeaven());
    EXPECT_FALSE(ship->IsCruise());
    ship->SpawnCustomer();
    RunUntil([] { return false; }, 20);
    // In 20 s, gaps of 5 s give 4 arrivals and gaps of 2 s give 10, which sets both bounds.
    EXPECT_GE(ship->m_visitors, 4);
    EXPECT_LE(ship->m_visitors, 10);
    EXPECT_EQ(ship->m_guestsBoarded, 0) << "no cruise guests at the party";
}

}  // namespace
}  // namespace mh::test
