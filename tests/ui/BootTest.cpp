/*
 * Starts the game through its boot path and checks which world opens, which managers outlive the
 * scene changes, the order of the startup steps and how a later switch treats the saved world; the
 * last test runs the appear sequence alone, over recording stubs. The tests share
 * PlayScene::isAppear as their signal: they step the engine until it is set, and a world switch
 * clears it so that the same wait works again. The saved world travels through the CurrentIdScene
 * preference, which has to be written before the boot to decide the opening world.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "core/CardManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/IngameEventManager.h"
#include "ui/SceneManagers.h"
#include "ui/UIManager.h"

namespace mh {
namespace {

/// Steps until the world is shown (at most `seconds`).
bool RunUntilShown(float seconds = 5) {
    // The flag is tested before each step, so a world already shown costs no frame; the default of
    // 5 s allows 5 * 60 = 300 steps.
    for (int f = 0; f < seconds * 60 && !PlayScene::isAppear; ++f) plat::Engine::Get().Step();
    // Reads the flag once more, so a world that appears on the very last step still counts and
    // only a real timeout gives false.
    return PlayScene::isAppear;
}

std::string ActiveScene() {
    return plat::Engine::Get().activeScene()->name();
}

TEST(Boot, OpensTheSavedWorldOrWorldOne) {
    // `saved` only decides whether the key is written and labels the trace; the number stored is
    // `value`, so the two must be kept alike.
    struct Case {
        const char* saved;  // null: no saved world
        int value;
        const char* world;
    };
    // Saved 3 and 4 open their own worlds, while 0, 5, -2 and 99 fall outside the banks and must
    // end in World1, just as an unset key does.
    const Case cases[] = {
        {nullptr, 0, "World1"}, {"3", 3, "World3"},   {"4", 4, "World4"},   {"0", 0, "World1"},
        {"5", 5, "World1"},     {"-2", -2, "World1"}, {"99", 99, "World1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? c.saved : "unset");
        test::UiTestWorld world;
        // Written before the boot, which picks the world from it; the unset case leaves the key
        // out instead of storing 0.
        if (c.saved) plat::PlayerPrefs::SetInt("CurrentIdScene", c.value);
        ASSERT_TRUE(BootUntilShown());
        EXPECT_EQ(ActiveScene(), c.world);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(world.errors.empty()) << world.errors.front();
        // The scene manager lives on in the kept scene.
        SceneManagers* sm = SceneManagers::Instance();
        EXPECT_EQ(sm->gameObject()->scene(), plat::Engine::Get().persistentScene());
        // Character 5 of the name is the world's digit: "World3" gives '3' - '0' = 3, which works
        // for one-digit worlds only.
        EXPECT_EQ(sm->GetBuildIndexSceneActive(), c.world[5] - '0');
    }
}

TEST(Boot, TheKeptManagersHoldTheCardsAndTheEventsAndNoEventIsPlayed) {
    test::UiTestWorld world;
    ASSERT_TRUE(BootUntilShown());
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
    CardManager* cards = CardManager::Instance();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->gameObject()->scene(), plat::Engine::Get().persistentScene());
    EXPECT_EQ(cards->m_Cards.size(), 33u);
    ASSERT_NE(IngameEventManager::Instance(), nullptr);
    // Asserted, not just expected, because the next lines index entries 0 and 1.
    ASSERT_EQ(IngameEventManager::m_Configs.size(), 2u);
    EXPECT_EQ(IngameEventManager::m_Configs[0].m_Name, "IE_Christmas");
    EXPECT_EQ(IngameEventManager::m_Configs[1].m_Name, "IE_Heaven");
    EXPECT_FALSE(IngameEventManager::m_Playing);
    EXPECT_FALSE(IngameEventManager::m_CurrentEventConfig);
    // A new player owns no card and has today's free chest.
    test::UiTestWorld::RunSeconds(0.1f);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    // Ends the test on a null widget, since the checks below dereference all four.
    ASSERT_TRUE(ui->m_ButtonManagerGO && ui->m_NotiCard && ui->m_NotiShop && ui->m_NotiShopText);
    EXPECT_FALSE(ui->m_ButtonManagerGO->activeSelf());
    EXPECT_FALSE(ui->m_NotiCard->activeSelf());
    EXPECT_TRUE(ui->m_NotiShop->activeSelf());
    EXPECT_EQ(ui->m_NotiShopText->text, "1");
}

TEST(Boot, TakesTheStepsInOrder) {
    test::UiTestWorld world;
    plat::PlayerPrefs::SetInt("CurrentIdScene", 2);
    BootGame();
    test::UiTestWorld::RunSeconds(0.2f);
    EXPECT_EQ(ActiveScene(), "Boot");  // the boot scene waits 0.25 s
    ASSERT_TRUE(RunUntilShown());
    const std::vector<std::string> expected = {
        "boot: loading Boot",
        "scene Boot (build index 0)",
        "boot: loading MainScene",
        "scene MainScene (build index -2)",
        "scene manager: opening world 2",
        "scene World2 (build index 2)",
        "play scene ready: 49 popups",
        "world shown",
    };
    // Compares the whole list, so a missing, extra or swapped step fails; the popup count is part
    // of the text, so a changed number of popups means updating it here.
    EXPECT_EQ(StartupTrace::Steps(), expected);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->m_idScene, 2);
    EXPECT_EQ(gm->m_TimeCount, 410);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->IsIdle());
    EXPECT_FALSE(PlayScene::Find()->m_Loading->activeSelf());
    EXPECT_TRUE(ui->m_TopBarProgress->activeSelf());
    EXPECT_FALSE(ui->m_UIIEMilestones->activeSelf());
}

TEST(Boot, WorldSwitchingStoresOnlyBankWorldsAndShowsEachWorldOnce) {
    test::UiTestWorld world;
    BootGame();
    ASSERT_TRUE(RunUntilShown());
    SceneManagers* sm = SceneManagers::Instance();
    EXPECT_EQ(sm->GetNumberWorld(), 5);  // world n + 1 exists while n + 1 < 5

    sm->LoadSceneIndex(3);
    // No frame is stepped in between: the switch has to be complete when LoadSceneIndex returns.
    EXPECT_EQ(ActiveScene(), "World3");
    // Also guards the wait below, which would return at once on a flag left over from the previous
    // world.
    EXPECT_FALSE(PlayScene::isAppear);  // a fresh world shows itself again
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CurrentIdScene", 0), 3);
    ASSERT_TRUE(RunUntilShown());

    // An event scene is entered by index but never stored as the saved world,
    // and maps to the event world with its milestones bar.
    IngameEventManager::m_Playing = true;
    sm->LoadSceneIndex(SceneIndex::FirstEvent);
    EXPECT_EQ(ActiveScene(), "EventChristmas");
    ASSERT_TRUE(RunUntilShown());
    // Still the 3 from the bank switch above, read after the event world has been shown, so a late
    // write would be caught too.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("CurrentIdScene", 0), 3);
    EXPECT_EQ(GameManager::Instance()->m_idScene, GlobalConfig::IE_SCENE_ID);
    EXPECT_FALSE(UIManager::Instance()->m_TopBarProgress->activeSelf());
    EXPECT_TRUE(UIManager::Instance()->m_UIIEMilestones->activeSelf());
    EXPECT_TRUE(world.errors.empty()) << world.errors.front();
}

TEST(GameAppear, RunsEveryPresentStepOnceInOrderThenAnnouncesIt) {
    test::UiTestWorld world;
    std::vector<std::string> calls;
    // Recording stubs: the optional controllers of this scene are absent, as
    // their presence tests would find.
    for (GameAppearStep s : EnumUtil::GetValues<GameAppearStep>()) {
        // Optional steps count as absent, except LoanControl, which stands for an optional
        // controller that is there; a stub for an absent one runs but records nothing.
        const bool present = !GameAppearSteps::IsOptional(s) || s == GameAppearStep::LoanControl;
        // `s` and `present` are copied because the stubs run after the loop has ended; `calls` is
        // shared by reference so that they all add to one list.
        GameAppearSteps::Set(s, [&calls, s, present] {
            if (present) calls.push_back(EnumUtil::ToString(s));
        });
    }
    plat::Engine::Get().CreateObject("Bus")->AddComponent<EventManager>();
    int announced = 0;
    bool appearedWhenAnnounced = true;
    // The captured flag starts as true, so the later check for false passes only if this listener
    // really ran.
    EventManager::StartListening(GameEvents::GameAppear, [&] {
        ++announced;
        appearedWhenAnnounced = PlayScene::isAppear;
    });
    // Called twice on purpose: the second call must add nothing, leaving 11 names instead of 22
    // and a single announcement.
    PlayScene::GameAppear();
    PlayScene::GameAppear();
    const std::vector<std::string> expected = {"GameManager",           "QuestControl",
                                               "TechnologyControl",     "TransactionOffice",
                                               "SecurityControl",       "MoneyPrint",
                                               "InternControl",         "LoanControl",
                                               "FileAssessmentControl", "ObjectEvaluationControl",
                                               "VaultControl"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(appearedWhenAnnounced);  // the flag is set after the bus call
    EXPECT_TRUE(PlayScene::isAppear);
    // With no play scene in the scene a bare one was made.
    EXPECT_NE(PlayScene::Find(), nullptr);
}

}  // namespace
}  // namespace mh
