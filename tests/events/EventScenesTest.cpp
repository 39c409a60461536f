// The two event worlds' scenes as loaded from their files: every object
// their controllers need is there, the tree shows the saved rank, a roll
// opens one box (or peels one apple) and its candies or steaks land, Santa
// comes at night and clears the table, the snake eats what it reaches, and
// the Heaven party's guests sit, eat and dance at the venue's places.

#include <gtest/gtest.h>

#include <set>

#include "../ui/UiTestWorld.h"
#include "characters/AIEntertainmentCustomer.h"
#include "core/CardDraw.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/SceneIndex.h"
#include "events/ChristmasEvent.h"
#include "events/HeavenEvent.h"
#include "platform/Pool.h"
#include "popups/PopupWatchAds.h"
#include "rooms/CruiseControl.h"
#include "rooms/Room.h"

namespace mh {
namespace {

// Loads whole event scenes and plays them on simulated time. A test calls a controller or triggers
// an event, lets RunSeconds carry the animations on, then reads active flags, positions and
// counters. The tree's rank comes from the machine level written here, and a scene takes it up at
// its next GameAppear, so the level has to be set first. IngameEventManager's playing flag and
// event config are static and outlive a scene, so tests that change them put them back. A failed
// ASSERT in this helper leaves only the helper, not the test that called it.
void SetMachineLevel(int level) {
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm && gm->m_PlayerInfo);
    gm->m_PlayerInfo->m_IngameEvent.m_RNGMachineLevel = level;
}

// Gives the index of the one active entry, -1 if none is active and 99 if several are. With
// entries 1 and 3 active, k becomes 1 and then 99. Comparing the result with an index therefore
// also checks that nothing else in the list is shown.
int Shown(const std::vector<plat::GameObject*>& list) {
    int k = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->activeSelf()) k = k < 0 ? static_cast<int>(i) : 99;
    return k;
}

// Adds up the boxes' own active flags, each counting as 0 or 1.
int ShownBoxes(const ChristmasEvent& s) {
    int n = 0;
    for (const GiftBoxEvent* b : s.m_listGiftBox) n += b->gameObject()->activeSelf();
    return n;
}

/// Which event hats a character wearing `hats` shows once it starts, in or
/// out of an event ("" for none, else the shown entries' indices), and
/// whether its event-only look is shown.
std::string HatsShown(int hats, bool playing, bool* skinShown = nullptr) {
    // The flag is static, so the caller's value is kept and put back once the frame has run.
    const bool was = IngameEventManager::m_Playing;
    IngameEventManager::m_Playing = playing;
    plat::Engine& e = plat::Engine::Get();
    plat::GameObject* who = e.CreateObject("Wearer");
    auto* choose = who->AddComponent<ChooseHatEvent>();
    // The hats and the look are attached before the first frame, so the component finds its lists
    // filled when it starts.
    for (int i = 0; i < hats; ++i)
        choose->m_listHatEventSkin.push_back(e.CreateObject("Hat", who->transform()));
    choose->m_skin = e.CreateObject("EventLook", who->transform());
    e.Run(1);
    std::string shown;
    for (int i = 0; i < hats; ++i)
        if (choose->m_listHatEventSkin[i]->activeSelf()) shown += std::to_string(i);
    if (skinShown) *skinShown = choose->m_skin->activeSelf();
    IngameEventManager::m_Playing = was;
    return shown;
}

class ChristmasScene : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Get().LoadScene(SceneIndex::FirstEvent);
        // Two frames let the loaded objects start before the controller is asked for; without the
        // ASSERT below, the tests would go on with a null scene.
        plat::Engine::Get().Run(2);
        scene = ChristmasEvent::Instance();
        ASSERT_NE(scene, nullptr);
    }
    // As a member it is constructed before SetUp, so the scene is loaded into this world, and it
    // lasts until the test is over.
    test::UiTestWorld world;
    ChristmasEvent* scene = nullptr;
};

TEST_F(ChristmasScene, TheSceneHasEveryObjectAndShowsTheSavedRankWithoutGrowing) {
    EXPECT_EQ(scene->CheckScene(), std::vector<std::string>{});
    EXPECT_EQ(IngameEventScene::Instance(), scene);
    EXPECT_FALSE(scene->m_christmasSleigh->gameObject()->activeSelf());
    SetMachineLevel(250);
    // Loading may already have set a state. Clearing it makes the check below speak for this
    // GameAppear alone.
    scene->m_lastTreeState.clear();
    scene->GameAppear();
    // Level 250 gives rank 3. The look is entry rank - 1 = 2, and the fence changes at every
    // second rank: 3 / 2 = 1.
    EXPECT_EQ(scene->curLv, 3);
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 2);
    EXPECT_EQ(Shown(scene->m_listMeshFence), 1);
    EXPECT_EQ(scene->m_lastTreeState, "") << "no grow animation at load";
    EXPECT_EQ(ShownBoxes(*scene), static_cast<int>(scene->m_listGiftBox.size()));

    scene->OnSetLevelTree(3);
    EXPECT_EQ(scene->m_lastTreeState, "Wiggle") << "the same rank only wiggles";
    scene->OnSetLevelTree(4);
    EXPECT_EQ(scene->curLv, 4);
    // Rank 4 has no grow state: the tree shrinks and the new look appears when it is restored, so
    // the test has to wait before reading the list.
    test::UiTestWorld::RunSeconds(0.6f);
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 3) << "shown once the shrink is restored";
    EXPECT_EQ(Shown(scene->m_listMeshFence), 2);
    // Goes from rank 4 straight to 6. The state played is that of the new rank, and the skipped
    // rank 5 is not shown on the way.
    scene->OnSetLevelTree(6);
    EXPECT_EQ(scene->m_lastTreeState, "Grow_Lv6");
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 5) << "a grow rank shows at once";
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(ChristmasScene, ARollOpensOneBoxAndFiveCandiesLandOnTheirSlots) {
    const int before = ShownBoxes(*scene);
    scene->OnOpenBox();
    // The opened box is a separate object, m_CurrrentgiftBox, so the pile's count drops by one
    // even while a box is in view.
    EXPECT_EQ(ShownBoxes(*scene), before - 1) << "the picked box leaves the pile";
    EXPECT_TRUE(scene->m_CurrrentgiftBox->gameObject()->activeSelf());
    test::UiTestWorld::RunSeconds(2.0f);
    EXPECT_EQ(scene->m_CurrrentgiftBox->m_state, "Open");
    ASSERT_EQ(scene->m_listCandy.size(), 5u);
    const plat::Vec3 slot0 = scene->m_startPosCandy[0]->position();
    EXPECT_LT(plat::Vec3::Distance(scene->m_listCandy[0]->transform()->position(), slot0), 1e-3);
    const plat::Vec3 fifth = scene->m_listCandy[4]->transform()->position();
    // Candy 4 takes slot 4 % 4 = 0 in layer 4 / 4 = 1, which lies 0.1 above the first.
    EXPECT_NEAR(fifth.y - slot0.y, 0.1f, 1e-3) << "the fifth candy starts the second layer";
    scene->OnCloseBox();
    EXPECT_FALSE(scene->m_CurrrentgiftBox->gameObject()->activeSelf());

    // With every box but entry 0 gone, openings keep taking entry 0.
    for (size_t i = 1; i < scene->m_listGiftBox.size(); ++i)
        scene->m_listGiftBox[i]->gameObject()->SetActive(false);
    EXPECT_EQ(scene->GetCurrentBox(), scene->m_listGiftBox[0]);
    scene->OnOpenBox();
    // Unlike the other boxes, entry 0 stays visible when taken, so an opening has a box to use
    // however often it is asked.
    EXPECT_TRUE(scene->m_listGiftBox[0]->gameObject()->activeSelf());
}

TEST_F(ChristmasScene, SantaComesAtNightRefillsTheBoxesAndCollectsTheCandies) {
    // Six openings of five candies make 30, more than the 4 slots x 6 layers = 24 that stay
    // visible, so both sides of the limit can be checked.
    for (int i = 0; i < 6; ++i) {
        scene->OnOpenBox();
        test::UiTestWorld::RunSeconds(1.5f);
    }
    ASSERT_EQ(scene->m_listCandy.size(), 30u);
    EXPECT_TRUE(scene->m_listCandy[23]->activeSelf()) << "24 candies stay in sight";
    EXPECT_FALSE(scene->m_listCandy[24]->activeSelf()) << "the seventh layer hides";
    // Makes sure boxes are missing before the visit; otherwise the full count afterwards would
    // prove nothing about the refill.
    EXPECT_LT(ShownBoxes(*scene), static_cast<int>(scene->m_listGiftBox.size()));

    EventManager::TriggerEvent(GameEvents::EndMoneyPrint);
    EXPECT_TRUE(scene->m_christmasSleigh->gameObject()->activeSelf());
    EXPECT_EQ(scene->m_christmasSleigh->m_reindeerState, "Run");
    EventManager::TriggerEvent(GameEvents::EndMoneyPrint);  // a second call mid-visit does nothing
    bool santaWalked = false;
    // Runs in steps of one second until the visit is counted, with 120 s as the limit so that a
    // visit that never ends fails instead of hanging. Santa is looked for at each step because he
    // may be gone again by the end.
    for (int s = 0; s < 120 && scene->m_santaVisits == 0; ++s) {
        test::UiTestWorld::RunSeconds(1);
        santaWalked |= scene->m_santaClaus->gameObject()->activeSelf();
    }
    EXPECT_TRUE(santaWalked);
    EXPECT_EQ(scene->m_santaVisits, 1);
    EXPECT_FALSE(scene->m_christmasSleigh->gameObject()->activeSelf()) << "the sleigh flew away";
    EXPECT_EQ(ShownBoxes(*scene), static_cast<int>(scene->m_listGiftBox.size()));
    EXPECT_TRUE(scene->m_listCandy.empty());
    // The six hidden candies are collected too, not just the 24 in sight.
    EXPECT_EQ(scene->m_candiesCollected, 30);

    // A night with an empty table: he refills and leaves without the candy point.
    EventManager::TriggerEvent(GameEvents::EndMoneyPrint);
    for (int s = 0; s < 120 && scene->m_santaVisits == 1; ++s) test::UiTestWorld::RunSeconds(1);
    EXPECT_EQ(scene->m_santaVisits, 2);
    // The counter is a running total, so after a visit to an empty table it still stands at 30.
    EXPECT_EQ(scene->m_candiesCollected, 30);
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

class HeavenScene : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Get().LoadScene(SceneIndex::FirstEvent + 1);
        plat::Engine::Get().Run(2);
        scene = HeavenEvent::Instance();
        ASSERT_NE(scene, nullptr);
    }
    test::UiTestWorld world;
    HeavenEvent* scene = nullptr;
};

TEST_F(HeavenScene, TheTreeAndApplesFollowTheRankUpToTheLastSet) {
    EXPECT_EQ(scene->CheckScene(), std::vector<std::string>{});
    EXPECT_EQ(IngameEventScene::Instance(), scene);
    SetMachineLevel(1500);  // beyond the machine's cap: the last look
    scene->GameAppear();
    // The tree and its apples share one index, held at the last entry, 9, for a level this high.
    // Shown would give 99 if an earlier look had stayed on.
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 9);
    EXPECT_EQ(Shown(scene->m_appleSets), 9);
    EXPECT_FALSE(scene->m_AppleHeaven->gameObject()->activeSelf());
}

TEST_F(HeavenScene, TwoQuickOpeningsTakeTheRipeAppleThenFallBackAndTheAppleRegrows) {
    const auto& apples = scene->m_ListAppOnTree[0].m_arrAppleOnLevel;
    ASSERT_EQ(apples.size(), 2u) << "rank 1 has apples 0 and 1";
    // With two apples, entry 1 is the only one the pick can choose, so the result does not depend
    // on the random draw.
    EXPECT_EQ(scene->GetCurrentApple(), apples[1]);
    scene->OnOpenBox();
    EXPECT_FALSE(apples[1]->m_canEarn);
    EXPECT_TRUE(scene->m_AppleHeaven->gameObject()->activeSelf());
    test::UiTestWorld::RunSeconds(3);
    EXPECT_GT(scene->m_AppleHeaven->m_peels, 0) << "the opened apple peels";
    EXPECT_EQ(scene->GetCurrentApple(), apples[0]) << "no ripe apple from 1 on";
    scene->OnOpenBox();
    EXPECT_FALSE(apples[0]->m_canEarn);
    // 3 s + 27 s = 30 s since the first opening, one second short of the apple's 31 s. The next
    // 1.5 s bring it to 31.5 s.
    test::UiTestWorld::RunSeconds(27);
    EXPECT_FALSE(apples[1]->m_canEarn) << "still growing after 30 s";
    test::UiTestWorld::RunSeconds(1.5f);
    EXPECT_TRUE(apples[1]->m_canEarn) << "ripe again after 1 s + 30 s";
    EXPECT_EQ(scene->m_applesPicked, 2);
}

TEST_F(HeavenScene, FiveSteaksLandOnFiveDistinctPlacesAndTheSnakeEatsTheNearOnes) {
    scene->m_snake->m_path.clear();  // keep it still
    // Parks the snake far from the table so that it can't eat a steak while the five are still
    // landing.
    scene->m_snake->transform()->SetPosition(plat::Vec3(50, 0, 50));
    scene->SpawnCandy(5);
    test::UiTestWorld::RunSeconds(2);
    ASSERT_EQ(scene->m_listCandy.size(), 5u);
    // Collects the index of the place under each steak. Two steaks on one place, or one lying
    // beside its place, would leave fewer than five entries.
    std::set<int> places;
    for (const plat::GameObject* steak : scene->m_listCandy)
        for (size_t i = 0; i < scene->m_startPosCandy.size(); ++i)
            if (plat::Vec3::Distance(steak->transform()->position(),
                                     scene->m_startPosCandy[i]->position()) < 1e-3)
                places.insert(static_cast<int>(i));
    EXPECT_EQ(places.size(), 5u);

    plat::GameObject* near = scene->m_listCandy[0];
    plat::GameObject* far = scene->m_listCandy[1];
    const plat::Vec3 at = near->transform()->position();
    scene->m_snake->transform()->SetPosition(at + plat::Vec3(0.9f, 0, 0));
    // Looks for a steak out of the snake's reach: if entry 1 lies within 2.2 of the bait, entry 2
    // is used.
    if (plat::Vec3::Distance(far->transform()->position(), at) < 2.2f) far = scene->m_listCandy[2];
    // Copied before time runs on, so that the later check can tell whether the steak has moved.
    const plat::Vec3 farAt = far->transform()->position();
    test::UiTestWorld::RunSeconds(0.5f);
    EXPECT_FALSE(plat::ObjectPool::IsSpawned(near)) << "eaten: pooled on reaching the snake";
    EXPECT_EQ(scene->SteaksEaten(), 1);
    // Even a steak 2.2 from the bait may be only 2.2 - 0.9 = 1.3 from the snake, so its fate is
    // checked only when it is further than 1.5 away.
    if (plat::Vec3::Distance(farAt, scene->m_snake->transform()->position()) > 1.5f) {
        EXPECT_TRUE(plat::ObjectPool::IsSpawned(far));
        EXPECT_LT(plat::Vec3::Distance(far->transform()->position(), farAt), 1e-4);
    }
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(HeavenScene, ThePartyVenueOpensThroughItsLockAndItsGuestsSitEatAndDanceAtItsPlaces) {
    CruiseControl* party = CruiseControl::Find();
    ASSERT_NE(party, nullptr);
    EXPECT_TRUE(party->IsHeaven());
    EXPECT_EQ(party->CheckScene(), std::vector<std::string>{});
    Room* venue = GameManager::Instance()->GetRoom<Room>(ROOM_TYPE::Cruise);
    ASSERT_NE(venue, nullptr);
    EXPECT_FALSE(venue->m_isOpen) << "the venue is the last room the event bank buys";
    ASSERT_NE(venue->m_lock, nullptr);
    venue->SetCanSelect(true);  // as buying it through its lock does
    ASSERT_TRUE(venue->m_isOpen);
    ASSERT_EQ(party->m_listChairPoint.size(), 6u);
    ASSERT_EQ(party->m_listFoodPoint.size(), 3u);
    // One bench level and one food table level bought: two chairs, one food place.
    party->UpgradeObject(UPGRADE_NAME::Cruise_Bench, 1, nullptr);
    party->UpgradeObject(UPGRADE_NAME::Cruise_FoodTable, 1, nullptr);
    const plat::Vec3 dj = party->m_djPoint->position();

    int sat = 0, ate = 0, danced = 0, overbooked = 0;
    // Guests may already have come before this point, so arrivals are counted as a difference.
    const int before = party->m_visitors;
    // 180 steps of 0.5 s make 90 s. The places and guests are sampled after each step, so sat, ate
    // and danced count samples, not guests, and are only checked to be above zero.
    for (int step = 0; step < 180; ++step) {
        test::UiTestWorld::RunSeconds(0.5f);
        // Adds 1 for each place found with more than one guest, so a single double booking at any
        // sample makes the final check fail.
        for (const auto& place : party->m_arrCustomerOnChair)
            overbooked += place.m_listCustomer.size() > 1;
        for (const auto& place : party->m_arrCustomerOnFood)
            overbooked += place.m_listCustomer.size() > 1;
        for (AIEntertainmentCustomer* g :
             plat::Engine::Get().FindObjectsOfType<AIEntertainmentCustomer>()) {
            // Leaves out guests that are inactive, have not begun a turn or are still walking in;
            // the last entry of m_turns is what the others are doing now.
            if (!g->isActiveAndEnabled() || g->m_turns.empty() || g->m_movingIn) continue;
            const plat::Vec3 at = g->transform()->position();
            const int turn = g->m_turns.back();
            // Counts a guest only when the walk is over, the chair is one of the two opened (ids 0
            // and 1) and the guest really is at it.
            if (turn == AIEntertainmentCustomer::kChair && !g->m_movingToChair &&
                g->m_idChair >= 0 && g->m_idChair < 2 &&
                plat::Vec3::Distance(at, party->m_listChairPoint[g->m_idChair]->position()) < 0.6f)
                ++sat;
            if (turn == AIEntertainmentCustomer::kFood && !g->m_movingToFood && g->m_idFood == 0 &&
                plat::Vec3::Distance(at, party->m_listFoodPoint[0]->position()) < 0.3f)
                ++ate;
            // The dance area is a square reaching 3.3 to each side of the DJ; height is not
            // compared.
            if (turn == AIEntertainmentCustomer::kDj && !g->m_movingToDj &&
                std::abs(at.x - dj.x) <= 3.3f && std::abs(at.z - dj.z) <= 3.3f)
                ++danced;
        }
    }
    const int arrived = party->m_visitors - before;
    // At one guest every 5 s, 90 s bring 18. At one every 2 s they bring 45, and one more is
    // allowed for a guest due right at the start.
    EXPECT_GE(arrived, 18) << "one every 2 to 5 s over 90 s";
    EXPECT_LE(arrived, 46);
    EXPECT_GT(sat, 0) << "a guest sat on one of the two opened chairs";
    EXPECT_GT(ate, 0) << "a guest ate at the opened food place";
    EXPECT_GT(danced, 0) << "a guest danced round the DJ";
    EXPECT_EQ(overbooked, 0) << "a place holds one guest at a time";
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(EventHats, EachSceneDressesItsCharactersInItsOwnHatOnlyWhileAnEventIsPlayed) {
    struct Case {
        int scene;  // -1: a bank, else the event scene's offset from the first
        bool playing;
        int hats;
        std::string shown;
        bool skin;
    };
    // The hat's index is the event scene's offset, and a bank uses hat 0 while an event is played.
    // A character with one hat shows none in the second scene, as it has no entry 1, but still
    // gets its event look.
    for (const Case& c : {Case{0, true, 2, "0", true}, Case{1, true, 2, "1", true},
                          Case{1, true, 1, "", true}, Case{0, false, 2, "", false},
                          Case{-1, false, 2, "", false}, Case{-1, true, 2, "0", true}}) {
        // Each case gets its own world, so no scene or wearer is left over from the one before.
        test::UiTestWorld world;
        if (c.scene >= 0) {
            plat::Engine::Get().LoadScene(SceneIndex::FirstEvent + c.scene);
            plat::Engine::Get().Run(2);
        }
        // Starts as the opposite of what is expected, so the check fails if HatsShown does not
        // write it.
        bool skin = !c.skin;
        EXPECT_EQ(HatsShown(c.hats, c.playing, &skin), c.shown)
            << "scene " << c.scene << (c.playing ? " playing" : "") << ", " << c.hats << " hats";
        EXPECT_EQ(skin, c.skin) << "scene " << c.scene;
    }
}

TEST(EventHats, TheChristmasSceneStaffWearTheChristmasHat) {
    test::UiTestWorld world;
    // Set before loading because the staff choose their hats as they start, within the two frames
    // below. It is cleared before the first ASSERT, which could otherwise leave the test with the
    // flag still on.
    IngameEventManager::m_Playing = true;
    plat::Engine::Get().LoadScene(SceneIndex::FirstEvent);
    plat::Engine::Get().Run(2);
    IngameEventManager::m_Playing = false;
    int dressed = 0;
    for (const ChooseHatEvent* c : plat::Engine::Get().FindObjectsOfType<ChooseHatEvent>()) {
        ASSERT_EQ(c->m_listHatEventSkin.size(), 2u);
        EXPECT_TRUE(c->m_listHatEventSkin[0]->activeSelf());
        EXPECT_FALSE(c->m_listHatEventSkin[1]->activeSelf());
        ++dressed;
    }
    // The count also keeps the test from passing when the search finds nobody.
    EXPECT_EQ(dressed, 2) << "both of the scene's employees";
}

TEST_F(HeavenScene, ThePartyGuestsWearTheHeavenHat) {
    IngameEventManager::m_Playing = true;
    // The scene was loaded in SetUp with the flag as it stood, but the guest is spawned after it
    // is set and so starts with the event on.
    plat::GameObject* guest = plat::ObjectPool::Spawn("EntertainmentCustomer", plat::Vec3());
    ASSERT_NE(guest, nullptr);
    plat::Engine::Get().Run(1);
    IngameEventManager::m_Playing = false;
    auto* choose = guest->GetComponentInChildren<ChooseHatEvent>();
    ASSERT_NE(choose, nullptr) << "the template carries its hats";
    ASSERT_EQ(choose->m_listHatEventSkin.size(), 2u);
    EXPECT_FALSE(choose->m_listHatEventSkin[0]->activeSelf());
    EXPECT_TRUE(choose->m_listHatEventSkin[1]->activeSelf());
}

/// Draws the given numbers in turn.
class ScriptedDraws : public DrawSource {
  public:
    std::vector<int> m_next;
    // Wraps round to the first number, so a single entry serves any number of draws. m_next must
    // not be empty, as the modulo would then divide by zero. The range asked for is ignored, so
    // the numbers have to fit it themselves.
    int Int(int, int) override { return m_next[m_at++ % m_next.size()]; }

  private:
    size_t m_at = 0;
};

TEST_F(HeavenScene, InsideTheEventTheWatchAdsMoneyOfferPaysTheMachineStyleRollWhenItIsLarger) {
    PopupWatchAds* offer = PopupWatchAds::Instance();
    ASSERT_NE(offer, nullptr) << "the event world's canvas has the offer";
    GameManager* gm = GameManager::Instance();
    // A copy, since each case overwrites the static config.
    const auto savedConfig = IngameEventManager::m_CurrentEventConfig;
    ScriptedDraws draws;
    draws.m_next = {85};  // within the last weight's range [80, 100)
    scene->m_source = &draws;
    struct Case {
        bool playing;
        std::vector<int> weights;
        int level;
        double roll;  ///< 0: the day's offer (1,000 to 1,200 here) is paid
    };
    // Weights 50, 30 and 20 split the draw at 50 and 80, so 85 picks the third value, 5. Level 250
    // is worth 51 at unit 3, or 51e9, and is paid five times over. Level 0 is worth 1 at unit 1,
    // so 5 x 1,000 = 5,000.
    for (const Case& c : {Case{true, {50, 30, 20}, 250, 5 * 51e9},
                          Case{true, {0, 0, 0}, 250, 51e9},  // no weight: multiplier 1
                          Case{true, {50, 30, 20}, 0, 0},    // 5,000 beats the day's offer
                          Case{false, {50, 30, 20}, 250, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.playing << " level " << c.level);
        IngameEventConfig config;
        config.m_MachineRNGMoneyRate = c.weights;
        config.m_MachineRNGMoneyValue = {1, 2, 5};
        IngameEventManager::m_CurrentEventConfig = config;
        IngameEventManager::m_Playing = c.playing;
        // Config, flag and level are all in place before the offer is enabled and paid, so both
        // steps work on this case's values.
        SetMachineLevel(c.level);
        gm->m_countAds = 1;  // a money offer
        offer->OnEnable();
        // The cash is not reset between cases, so the payment is measured as the difference.
        const double cash = gm->m_PlayerInfo->m_BTotalMoney.GetDoubleValue();
        EXPECT_EQ(offer->RewardMoney(), 0);
        const double paid = gm->m_PlayerInfo->m_BTotalMoney.GetDoubleValue() - cash;
        const double expected = c.level == 0 && c.playing ? 5e3 : c.roll;
        if (expected > 0) {
            EXPECT_NEAR(paid, expected, expected * 1e-6);
        } else {
            EXPECT_GE(paid, 1000.0);
            EXPECT_LE(paid, 1200.0 * 1.0001);
        }
    }
    IngameEventManager::m_Playing = false;
    IngameEventManager::m_CurrentEventConfig = savedConfig;
    // draws is a local object, so the scene must let go of it before the test returns and the
    // pointer goes stale.
    scene->m_source = nullptr;
}

}  // namespace
}  // namespace mh
