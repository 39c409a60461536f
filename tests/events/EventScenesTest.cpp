// The two event worlds' scenes as loaded from their files: every object
// their controllers need is there, the tree shows the saved rank, a roll
// opens one box (or peels one apple) and its candies or steaks land, Santa
// comes at night and clears the table, and the snake eats what it reaches.

#include <gtest/gtest.h>

#include <set>

#include "../ui/UiTestWorld.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/PlayerInfo.h"
#include "core/SceneIndex.h"
#include "events/ChristmasEvent.h"
#include "events/HeavenEvent.h"
#include "platform/Pool.h"

namespace mh {
namespace {

void SetMachineLevel(int level) {
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm && gm->m_PlayerInfo);
    gm->m_PlayerInfo->m_IngameEvent.m_RNGMachineLevel = level;
}

int Shown(const std::vector<plat::GameObject*>& list) {
    int k = -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->activeSelf()) k = k < 0 ? static_cast<int>(i) : 99;
    return k;
}

int ShownBoxes(const ChristmasEvent& s) {
    int n = 0;
    for (const GiftBoxEvent* b : s.m_listGiftBox) n += b->gameObject()->activeSelf();
    return n;
}

class ChristmasScene : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::Engine::Get().LoadScene(SceneIndex::FirstEvent);
        plat::Engine::Get().Run(2);
        scene = ChristmasEvent::Instance();
        ASSERT_NE(scene, nullptr);
    }
    test::UiTestWorld world;
    ChristmasEvent* scene = nullptr;
};

TEST_F(ChristmasScene, TheSceneHasEveryObjectAndShowsTheSavedRankWithoutGrowing) {
    EXPECT_EQ(scene->CheckScene(), std::vector<std::string>{});
    EXPECT_EQ(IngameEventScene::Instance(), scene);
    EXPECT_FALSE(scene->m_christmasSleigh->gameObject()->activeSelf());
    SetMachineLevel(250);
    scene->m_lastTreeState.clear();
    scene->GameAppear();
    EXPECT_EQ(scene->curLv, 3);
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 2);
    EXPECT_EQ(Shown(scene->m_listMeshFence), 1);
    EXPECT_EQ(scene->m_lastTreeState, "") << "no grow animation at load";
    EXPECT_EQ(ShownBoxes(*scene), static_cast<int>(scene->m_listGiftBox.size()));

    scene->OnSetLevelTree(3);
    EXPECT_EQ(scene->m_lastTreeState, "Wiggle") << "the same rank only wiggles";
    scene->OnSetLevelTree(4);
    EXPECT_EQ(scene->curLv, 4);
    test::UiTestWorld::RunSeconds(0.6f);
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 3) << "shown once the shrink is restored";
    EXPECT_EQ(Shown(scene->m_listMeshFence), 2);
    scene->OnSetLevelTree(6);
    EXPECT_EQ(scene->m_lastTreeState, "Grow_Lv6");
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 5) << "a grow rank shows at once";
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST_F(ChristmasScene, ARollOpensOneBoxAndFiveCandiesLandOnTheirSlots) {
    const int before = ShownBoxes(*scene);
    scene->OnOpenBox();
    EXPECT_EQ(ShownBoxes(*scene), before - 1) << "the picked box leaves the pile";
    EXPECT_TRUE(scene->m_CurrrentgiftBox->gameObject()->activeSelf());
    test::UiTestWorld::RunSeconds(2.0f);
    EXPECT_EQ(scene->m_CurrrentgiftBox->m_state, "Open");
    ASSERT_EQ(scene->m_listCandy.size(), 5u);
    const plat::Vec3 slot0 = scene->m_startPosCandy[0]->position();
    EXPECT_LT(plat::Vec3::Distance(scene->m_listCandy[0]->transform()->position(), slot0), 1e-3);
    const plat::Vec3 fifth = scene->m_listCandy[4]->transform()->position();
    EXPECT_NEAR(fifth.y - slot0.y, 0.1f, 1e-3) << "the fifth candy starts the second layer";
    scene->OnCloseBox();
    EXPECT_FALSE(scene->m_CurrrentgiftBox->gameObject()->activeSelf());

    // With every box but entry 0 gone, openings keep taking entry 0.
    for (size_t i = 1; i < scene->m_listGiftBox.size(); ++i)
        scene->m_listGiftBox[i]->gameObject()->SetActive(false);
    EXPECT_EQ(scene->GetCurrentBox(), scene->m_listGiftBox[0]);
    scene->OnOpenBox();
    EXPECT_TRUE(scene->m_listGiftBox[0]->gameObject()->activeSelf());
}

TEST_F(ChristmasScene, SantaComesAtNightRefillsTheBoxesAndCollectsTheCandies) {
    for (int i = 0; i < 6; ++i) {
        scene->OnOpenBox();
        test::UiTestWorld::RunSeconds(1.5f);
    }
    ASSERT_EQ(scene->m_listCandy.size(), 30u);
    EXPECT_TRUE(scene->m_listCandy[23]->activeSelf()) << "24 candies stay in sight";
    EXPECT_FALSE(scene->m_listCandy[24]->activeSelf()) << "the seventh layer hides";
    EXPECT_LT(ShownBoxes(*scene), static_cast<int>(scene->m_listGiftBox.size()));

    EventManager::TriggerEvent(GameEvents::EndMoneyPrint);
    EXPECT_TRUE(scene->m_christmasSleigh->gameObject()->activeSelf());
    EXPECT_EQ(scene->m_christmasSleigh->m_reindeerState, "Run");
    EventManager::TriggerEvent(GameEvents::EndMoneyPrint);  // a second call mid-visit does nothing
    bool santaWalked = false;
    for (int s = 0; s < 120 && scene->m_santaVisits == 0; ++s) {
        test::UiTestWorld::RunSeconds(1);
        santaWalked |= scene->m_santaClaus->gameObject()->activeSelf();
    }
    EXPECT_TRUE(santaWalked);
    EXPECT_EQ(scene->m_santaVisits, 1);
    EXPECT_FALSE(scene->m_christmasSleigh->gameObject()->activeSelf()) << "the sleigh flew away";
    EXPECT_EQ(ShownBoxes(*scene), static_cast<int>(scene->m_listGiftBox.size()));
    EXPECT_TRUE(scene->m_listCandy.empty());
    EXPECT_EQ(scene->m_candiesCollected, 30);

    // A night with an empty table: he refills and leaves without the candy point.
    EventManager::TriggerEvent(GameEvents::EndMoneyPrint);
    for (int s = 0; s < 120 && scene->m_santaVisits == 1; ++s) test::UiTestWorld::RunSeconds(1);
    EXPECT_EQ(scene->m_santaVisits, 2);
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
    EXPECT_EQ(Shown(scene->m_listTreeLevel), 9);
    EXPECT_EQ(Shown(scene->m_appleSets), 9);
    EXPECT_FALSE(scene->m_AppleHeaven->gameObject()->activeSelf());
}

TEST_F(HeavenScene, TwoQuickOpeningsTakeTheRipeAppleThenFallBackAndTheAppleRegrows) {
    const auto& apples = scene->m_ListAppOnTree[0].m_arrAppleOnLevel;
    ASSERT_EQ(apples.size(), 2u) << "rank 1 has apples 0 and 1";
    EXPECT_EQ(scene->GetCurrentApple(), apples[1]);
    scene->OnOpenBox();
    EXPECT_FALSE(apples[1]->m_canEarn);
    EXPECT_TRUE(scene->m_AppleHeaven->gameObject()->activeSelf());
    test::UiTestWorld::RunSeconds(3);
    EXPECT_GT(scene->m_AppleHeaven->m_peels, 0) << "the opened apple peels";
    EXPECT_EQ(scene->GetCurrentApple(), apples[0]) << "no ripe apple from 1 on";
    scene->OnOpenBox();
    EXPECT_FALSE(apples[0]->m_canEarn);
    test::UiTestWorld::RunSeconds(27);
    EXPECT_FALSE(apples[1]->m_canEarn) << "still growing after 30 s";
    test::UiTestWorld::RunSeconds(1.5f);
    EXPECT_TRUE(apples[1]->m_canEarn) << "ripe again after 1 s + 30 s";
    EXPECT_EQ(scene->m_applesPicked, 2);
}

TEST_F(HeavenScene, FiveSteaksLandOnFiveDistinctPlacesAndTheSnakeEatsTheNearOnes) {
    scene->m_snake->m_path.clear();  // keep it still
    scene->m_snake->transform()->SetPosition(plat::Vec3(50, 0, 50));
    scene->SpawnCandy(5);
    test::UiTestWorld::RunSeconds(2);
    ASSERT_EQ(scene->m_listCandy.size(), 5u);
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
    if (plat::Vec3::Distance(far->transform()->position(), at) < 2.2f) far = scene->m_listCandy[2];
    const plat::Vec3 farAt = far->transform()->position();
    test::UiTestWorld::RunSeconds(0.5f);
    EXPECT_FALSE(plat::ObjectPool::IsSpawned(near)) << "eaten: pooled on reaching the snake";
    EXPECT_EQ(scene->SteaksEaten(), 1);
    if (plat::Vec3::Distance(farAt, scene->m_snake->transform()->position()) > 1.5f) {
        EXPECT_TRUE(plat::ObjectPool::IsSpawned(far));
        EXPECT_LT(plat::Vec3::Distance(far->transform()->position(), farAt), 1e-4);
    }
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

}  // namespace
}  // namespace mh
