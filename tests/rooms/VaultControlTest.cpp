/*
 * Runs the vault's safe boxes through frames and game events, from an evaluator storing a good
 * object, through the nightly earnings, to the morning return that empties expired boxes. The
 * fixture starts with four boxes in use in an open vault, and the tests move the player's day by
 * hand to let rents run out. A return event goes to an idle evaluator at once or stays pending in
 * m_returnItem while the evaluator is busy. Box state is held in the SafeBox objects and in
 * PlayerPrefs, so both are checked.
 */
#include "platform/PlayerPrefs.h"
#include "rooms/AppraisalRoomsFixture.h"
#include "rooms/UpgradeObject.h"

namespace mh::test {
namespace {

class Vault : public AppraisalRoomsFixture {
  protected:
    void SetUp() override {
        // Has to come first, since the lines below use the rooms and managers that it sets up.
        LoadBackOffice();
        vaultRoom = gm->GetRoom<Room>(ROOM_TYPE::Vault);
        vaultRoom->m_isOpen = true;
        // With 7 earned per box, a night's pay tells how many boxes paid: 14 means two boxes, 0
        // means none.
        vault->m_income.m_base = BigNumber(7, 0);
        vault->m_income.m_cache = BigNumber();
        vault->m_startSafeBoxActive = vault->m_numSafeActive = 4;
    }
    // The index is not checked, so k must stay within 0 to 3.
    SafeBox* box(int k) const { return vault->m_listSafeBox[k]; }
    /// The vault's income credited by one 22:30 pay (the coins landed).
    double NightPay() {
        const double before = Income(TypeEarning::Income_ByVault).GetDoubleValue();
        EventManager::TriggerEvent(GameEvents::EndMoneyPrint);
        // The condition is never true, so this runs to its limit and gives the coins time to land
        // before the income is read again.
        RunUntil([] { return false; }, 1);
        return Income(TypeEarning::Income_ByVault).GetDoubleValue() - before;
    }
    Room* vaultRoom = nullptr;
};

TEST_F(Vault, AGoodObjectGoesIntoARentedBoxAndIsNotPaidNow) {
    player->m_Day = 4;
    HireAndStart(objects, 0);
    const double before = Income(TypeEarning::Income_ByObjectEvaluation).GetDoubleValue();
    Deliver(objects, true);
    ASSERT_TRUE(RunUntil([&] { return objects->m_itemsStored == 1; }, 60));
    // Extra time after the storing, so that a payment arriving late would still be caught by the
    // two checks below.
    RunUntil([] { return false; }, 1);
    EXPECT_EQ(objects->m_itemsPaid, 0);
    EXPECT_DOUBLE_EQ(Income(TypeEarning::Income_ByObjectEvaluation).GetDoubleValue(), before);
    EXPECT_FALSE(box(0)->m_isEmpty);
    // The key ends in the box number and then the world number, here box 0 in world 1. A stored 1
    // means the box is in use.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("SaveEmpty01"), 1);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("SaveDay01"), 7) << "rented on day 4 for 3 days";
    Deliver(objects, false);
    ASSERT_TRUE(RunUntil([&] { return objects->m_itemsPaid == 1; }, 60)) << "a bad one is paid";
}

TEST_F(Vault, ARentedBoxPaysEachNightUntilItsRentEndsAndTheMorningReturnEmptiesIt) {
    player->m_Day = 4;
    box(1)->CloseBox();
    // A box closed on day 4 has its rent end on day 7, so days 4, 5 and 6 are the three paying
    // nights.
    for (int day : {4, 5, 6}) {
        player->m_Day = day;
        EXPECT_FALSE(box(1)->CheckExpired()) << "day " << day;
        EXPECT_DOUBLE_EQ(NightPay(), 7) << "night " << day << ": one box pays";
    }
    player->m_Day = 7;
    EXPECT_TRUE(box(1)->CheckExpired());
    HireAndStart(objects, 0);
    AIAppraiser* a = objects->m_listAppraiser[0];
    // The evaluator must be set up and idle before the event is sent, because a busy one would
    // leave the return pending instead of setting out.
    ASSERT_TRUE(RunUntil([&] { return a->m_isSetup && !a->m_isWorking; }, 5));
    EventManager::TriggerEvent(GameEvents::ReturnItems);
    EXPECT_TRUE(a->m_isWorking) << "the idle evaluator sets out";
    bool leftMidTrip = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Latched on every check, so a flag that was raised and cleared again during the trip
            // is still noticed.
            leftMidTrip = leftMidTrip || a->m_movingOutBank;
            return vault->m_returnTrips == 1;
        },
        60));
    EXPECT_FALSE(leftMidTrip) << "the return trip is not a way out";
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_TRUE(box(1)->m_isEmpty);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("SaveDay11"), 0);
    EXPECT_DOUBLE_EQ(NightPay(), 0) << "an emptied box no longer pays";
}

TEST_F(Vault, BoxesPayOnlyInUseInAnOpenVault) {
    box(0)->CloseBox();
    box(3)->CloseBox();
    // Two closed boxes at 7 each; the two empty ones add nothing.
    EXPECT_DOUBLE_EQ(NightPay(), 14);
    // Takes box 3 out of use by both the count and its game object. The box stays closed, so only
    // box 0 is left to pay.
    vault->m_numSafeActive = 3;
    box(3)->gameObject()->SetActive(false);
    EXPECT_DOUBLE_EQ(NightPay(), 7) << "a hidden box keeps its state but does not pay";
    vaultRoom->m_isOpen = false;
    EXPECT_DOUBLE_EQ(NightPay(), 0) << "a shut vault pays nothing";
}

TEST_F(Vault, The0800ReturnWaitsForABusyEvaluatorAndIsDroppedAtTheNextDayStart) {
    box(2)->CloseBox();
    // Three days is the length of a rent, so the box closed above has just expired.
    player->m_Day += 3;
    HireAndStart(objects, 0);
    AIAppraiser* a = objects->m_listAppraiser[0];
    // A bad object is paid on the spot and needs no box, so this job keeps the evaluator busy
    // without a trip to the vault.
    Deliver(objects, false);
    ASSERT_TRUE(RunUntil([&] { return a->m_curObjStuff != nullptr; }, 30));
    EventManager::TriggerEvent(GameEvents::ReturnItems);
    EXPECT_TRUE(objects->m_returnItem) << "nobody free: pending";
    ASSERT_TRUE(RunUntil([&] { return vault->m_returnTrips == 1; }, 60))
        << "served when the evaluator finishes its job";
    EXPECT_FALSE(objects->m_returnItem);
    EXPECT_TRUE(box(2)->m_isEmpty);

    box(2)->CloseBox();
    player->m_Day += 3;
    // The pending flag is set by hand and box 2 has expired again, so there is a real return to
    // drop when the day starts.
    objects->m_returnItem = true;
    objects->StartMoveWorking();
    Step();
    EXPECT_FALSE(objects->m_returnItem) << "the day start drops it";
}

TEST_F(Vault, NoReturnTripWithoutAnExpiredBoxOrWithTheVaultShut) {
    HireAndStart(objects, 0);
    AIAppraiser* a = objects->m_listAppraiser[0];
    ASSERT_TRUE(RunUntil([&] { return a->m_isSetup && !a->m_isWorking; }, 5));
    EventManager::TriggerEvent(GameEvents::ReturnItems);
    EXPECT_FALSE(a->m_isWorking);
    // From here a box has expired and the evaluator is idle, which leaves the shut vault as the
    // one reason for no trip.
    box(0)->CloseBox();
    player->m_Day += 3;
    vaultRoom->m_isOpen = false;
    EventManager::TriggerEvent(GameEvents::ReturnItems);
    EXPECT_FALSE(a->m_isWorking);
    EXPECT_FALSE(objects->m_returnItem);
}

TEST_F(Vault, TheReturnTripPastTheEntryIsNotAWayOut) {
    // The way from the cabinet (-8,10) to the return point runs through the
    // evaluators' entry (-12,12): a trip taken as leaving would end there.
    objects->m_posReturnItem->SetPosition({-16, 0, 14});
    box(1)->CloseBox();
    player->m_Day += 3;
    HireAndStart(objects, 0);
    AIAppraiser* a = objects->m_listAppraiser[0];
    ASSERT_TRUE(RunUntil([&] { return a->m_isSetup && !a->m_isWorking; }, 5));
    EventManager::TriggerEvent(GameEvents::ReturnItems);
    bool passedEntry = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Positions are sampled between moves and may step over the exact point, hence the
            // 0.75 tolerance and the latch.
            passedEntry = passedEntry ||
                          plat::Vec3::Distance(a->transform()->position(), {-12, 0, 12}) < 0.75f;
            return vault->m_returnTrips == 1;
        },
        60));
    // Without this, a changed route could miss the entry and the checks below would pass without
    // testing anything.
    EXPECT_TRUE(passedEntry) << "the route does pass the entry";
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(a->m_movingOutBank || a->m_movingReturnItem) << "no flag carried on";
    EXPECT_FALSE(a->m_arrObjTake[0]->activeSelf()) << "the bundle was put down";
}

TEST_F(Vault, AFullVaultsExpiredBoxesAreEmptiedByTheEvaluatorThatFindsNoFreeBox) {
    for (int k = 0; k < 4; ++k) box(k)->CloseBox();
    player->m_Day += 3;  // every box has expired, none is free
    HireAndStart(objects, 0);
    AIAppraiser* a = objects->m_listAppraiser[0];
    // A good object would normally go into a box. All four are still closed when the evaluator
    // looks for one, so the object is paid instead.
    Deliver(objects, true);
    ASSERT_TRUE(RunUntil([&] { return a->m_curObjStuff != nullptr; }, 30));
    EventManager::TriggerEvent(GameEvents::ReturnItems);
    ASSERT_TRUE(objects->m_returnItem) << "busy at 08:00: pending";
    ASSERT_TRUE(RunUntil([&] { return vault->m_returnTrips == 1; }, 60))
        << "no box for its object: it pays at once and serves the return";
    EXPECT_EQ(objects->m_itemsPaid, 1);
    // A single return trip empties all the expired boxes, not one box per trip.
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(box(k)->m_isEmpty) << "box " << k;
    EXPECT_DOUBLE_EQ(NightPay(), 0) << "emptied boxes no longer pay";
}

TEST_F(Vault, TheSceneCheckWantsTheCabinLevelsToRevealTheLastBoxesInOrder) {
    EXPECT_TRUE(vault->CheckScene().empty());
    plat::GameObject* o = plat::Engine::Get().CreateObject("Cabin", vaultRoom->transform());
    auto* cabin = o->AddComponent<mh::UpgradeObject>();
    cabin->m_UpgradeName = UPGRADE_NAME::Vault_SlotCabin;
    vaultRoom->m_ArrObjUpgrade.push_back(cabin);
    // Builds a cabin level that reveals just the one box.
    auto level = [](SafeBox* b) { return InforObjectInLevel{{b->gameObject()}}; };
    cabin->m_listObjectInLevel = {level(box(2)), level(box(3))};
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(vault->CheckScene().empty()) << vault->CheckScene().front();
    // The first entry belongs to cabin level 2. With the order reversed both entries are wrong,
    // yet only the first mismatch is reported.
    cabin->m_listObjectInLevel = {level(box(3)), level(box(2))};
    EXPECT_EQ(vault->CheckScene(),
              std::vector<std::string>{"vault: box cabin level 2 does not reveal safe box 2"});
    box(3)->m_id = 2;
    // Clearing the levels leaves the repeated box number as the only problem to report.
    cabin->m_listObjectInLevel.clear();
    EXPECT_EQ(vault->CheckScene(), std::vector<std::string>{"vault: safe box number 2 used twice"});
}

TEST_F(Vault, AnEvaluatorFiredOnItsWayToTheVaultGivesTheBoxBack) {
    HireAndStart(objects, 0);
    AIAppraiser* a = objects->m_listAppraiser[0];
    Deliver(objects, true);
    // The box is reserved when the evaluator sets off, before the object gets there, so firing it
    // now must release that box.
    ASSERT_TRUE(RunUntil([&] { return a->m_movingToVault; }, 60));
    ASSERT_FALSE(box(0)->m_isEmpty) << "taken";
    objects->FireEmployee(0);
    EXPECT_TRUE(box(0)->m_isEmpty) << "free again";
    EXPECT_EQ(vault->GetSafeBoxEmpty(), box(0));
}

TEST_F(Vault, AllBoxesTakenPaysTheObjectAtOnce) {
    // These boxes were closed today and have not expired, so no return can free one for the
    // object.
    for (int k = 0; k < 4; ++k) box(k)->CloseBox();
    HireAndStart(objects, 0);
    Deliver(objects, true);
    ASSERT_TRUE(RunUntil([&] { return objects->m_itemsPaid == 1; }, 60));
    EXPECT_EQ(objects->m_itemsStored, 0);
}

TEST_F(Vault, BoxesReadTheirWorldsKeysAndTheCabinLevelsSetHowManyAreInUse) {
    plat::PlayerPrefs::SetInt("SaveEmpty1" + std::to_string(m_world), 1);
    // Rent ending tomorrow makes box 1 taken but not yet expired.
    plat::PlayerPrefs::SetInt("SaveDay1" + std::to_string(m_world), player->m_Day + 1);
    plat::PlayerPrefs::SetInt("SaveEmpty2" + std::to_string(m_world + 1), 1);  // another world
    for (SafeBox* b : vault->m_listSafeBox) b->GameAppear();
    EXPECT_TRUE(box(0)->m_isEmpty);
    EXPECT_FALSE(box(1)->m_isEmpty);
    EXPECT_FALSE(box(1)->m_isExpired);
    EXPECT_TRUE(box(2)->m_isEmpty) << "worlds kept apart";

    plat::GameObject* o = plat::Engine::Get().CreateObject("Cabin");
    auto* cabin = o->AddComponent<mh::UpgradeObject>();
    cabin->m_UpgradeName = UPGRADE_NAME::Vault_SlotCabin;
    vault->m_startSafeBoxActive = vault->m_numSafeActive = 2;  // a world start's stock
    // A starting stock of 2 plus one box for cabin level 2 gives 3 in use, so box 3 stays hidden.
    vault->StartSetupUpgradeObject(UPGRADE_NAME::Vault_SlotCabin, 2, cabin);
    EXPECT_EQ(vault->m_numSafeActive, 3);
    EXPECT_FALSE(box(3)->gameObject()->activeSelf());
    vault->UpgradeObject(UPGRADE_NAME::Vault_SlotCabin, 2, cabin);
    // Two upgrade calls starting from 3 boxes end at 4, because no fifth box exists.
    vault->UpgradeObject(UPGRADE_NAME::Vault_SlotCabin, 3, cabin);
    EXPECT_EQ(vault->m_numSafeActive, 4) << "capped at the boxes there are";
    EXPECT_TRUE(box(3)->gameObject()->activeSelf());
}

}  // namespace
}  // namespace mh::test
