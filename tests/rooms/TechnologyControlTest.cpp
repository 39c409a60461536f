/*
 * Drives the research tree through whole rounds: levels are put into the saved prefs or straight
 * onto nodes, a world is loaded, the controller or its popup is called, and the node, the prefs,
 * the events and the quest count are compared. A research runs on the wall clock: starting it
 * saves a node id and an end date, a step after that date marks it complete, and a claim raises
 * the level. Time passes when a test advances the clock. Saves have to be written before the tree
 * loads, and the controller pointer has to be fetched again after a reload.
 */
#include <gtest/gtest.h>

#include "platform/DateText.h"
#include "platform/WallClock.h"
#include "popups/PopupTechnology.h"
#include "rooms/ResearchFixture.h"

namespace mh {
namespace {

using test::kMinute;
using test::Research;

TEST_F(Research, TheTreeLoadsInColumnsWithParentsLevelsAndTheBonusTable) {
    FreshSave();
    // Levels are saved under "UpgradeTech" plus the node id. They are written after FreshSave and
    // before LoadTree, because the load is what copies them into the nodes.
    plat::PlayerPrefs::SetInt("UpgradeTech0", 3);
    plat::PlayerPrefs::SetInt("UpgradeTech4", 2);
    LoadTree(1, {}, true);
    ASSERT_EQ(tech->m_arrResearchInfoList.size(), 3u);
    // A parent of -1 marks a root of the tree. Id 0 is a real node, as the next check shows, so 0
    // could not mean "no parent".
    EXPECT_EQ(Node(0)->m_idParent, -1);
    EXPECT_EQ(Node(1)->m_idParent, 0);
    EXPECT_EQ(Node(5)->m_idParent, 4);
    EXPECT_EQ(Node(0)->m_CurLevel, 3);
    // Two nodes of one name: the later decides the bonus, the first the total.
    EXPECT_FLOAT_EQ(TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Income_Office), 0.02f);
    EXPECT_FLOAT_EQ(tech->GetTotalValue(RESEARCH_NAME::Increase_Income_Office), 15);
    EXPECT_EQ(TechnologyControl::GetValueTech(static_cast<RESEARCH_NAME>(40)), 0)
        << "past the table";
    EXPECT_EQ(Node(99)->m_id, 0) << "an unknown id gives an empty node";
}

// The check happens while the tree loads: a level above the node's cap or below zero becomes 0,
// while a node without a cap keeps even 99999.
TEST_F(Research, ASavedLevelOutsideTheTableIsRefusedToNotResearched) {
    FreshSave();
    plat::PlayerPrefs::SetInt("UpgradeTech1", 99999);  // MaxLevel 2
    plat::PlayerPrefs::SetInt("UpgradeTech2", -5);
    plat::PlayerPrefs::SetInt("UpgradeTech0", 99999);  // no cap
    LoadTree(1, {}, true);
    EXPECT_EQ(Node(1)->m_CurLevel, 0) << "not the last level: research would be free";
    EXPECT_EQ(Node(2)->m_CurLevel, 0);
    EXPECT_EQ(Node(0)->m_CurLevel, 99999);
}

TEST_F(Research, LightPricesRoundHalvesToEvenDiamondPricesDoNot) {
    LoadTree(1);
    struct Case {
        int level;
        float reduction;
        float light;
    };
    // The level and the reduction are written straight into the loaded tree, so each case sets
    // both. At level 0 the price is 10, and a reduction of 0.1 takes a tenth off and leaves 9. The
    // results are whole numbers, so an exact comparison works.
    for (Case c : {Case{0, 0, 10}, Case{5, 0, 37}, Case{15, 0, 107}, Case{0, 0.1f, 9}}) {
        Node(0)->m_CurLevel = c.level;
        tech->m_arrValueTech[ToInt(RESEARCH_NAME::Decrease_PriceTech)] = c.reduction;
        EXPECT_EQ(tech->GetPrice(Node(0), false), c.light) << "level " << c.level;
    }
    Node(4)->m_CurLevel = 3;
    EXPECT_FLOAT_EQ(tech->GetPrice(Node(4), true), 4.0f);
    Node(0)->m_CurLevel = 2;
    EXPECT_FLOAT_EQ(tech->GetTime(Node(0)), 50);
    EXPECT_EQ(tech->GetPrice(nullptr, false), 0);
}

TEST_F(Research, AvailabilityFollowsParentCapAndTheRoomRule) {
    using R = ROOM_TYPE;
    // One row is one complete world. Rooms listed in `rooms` exist but stay closed unless they are
    // also in `open`; `unlockedIn` stands for rooms opened earlier in some world.
    struct Case {
        const char* what;
        int world;
        std::vector<R> rooms;
        std::vector<R> open;
        int node;
        std::vector<std::pair<int, int>> levels;    // (node, level)
        std::vector<std::pair<R, int>> unlockedIn;  // saved "UR" of other worlds
        bool can;
    };
    const Case cases[] = {
        {"parent at level 0", 2, {R::Vault}, {}, 1, {}, {}, false},
        {"parent researched", 2, {R::Vault}, {}, 1, {{0, 1}}, {}, true},
        {"no cap", 1, {}, {}, 0, {{0, 1000}}, {}, true},
        {"at the cap", 2, {R::Vault}, {}, 1, {{0, 1}, {1, 2}}, {}, false},
        {"world 1, vault closed", 1, {R::Vault}, {}, 1, {{0, 1}}, {}, false},
        {"world 1, vault open", 1, {R::Vault}, {R::Vault}, 1, {{0, 1}}, {}, true},
        {"world 2, laundry closed", 2, {R::MoneyLaundry}, {}, 2, {}, {}, false},
        {"world 2, laundry open", 2, {R::MoneyLaundry}, {R::MoneyLaundry}, 2, {}, {}, true},
        {"no laundry here", 1, {}, {}, 2, {}, {}, false},
        {"laundry open in world 2", 1, {}, {}, 2, {}, {{R::MoneyLaundry, 2}}, true},
        {"only this world's own record", 2, {}, {}, 2, {}, {{R::MoneyLaundry, 2}}, false},
        {"global bonus", 1, {}, {}, 3, {{2, 1}}, {}, false},
        {"cruise of world 4 only", 1, {}, {}, 5, {{4, 1}}, {{R::Cruise, 4}}, false},
    };
    for (const Case& c : cases) {
        FreshSave();
        // The key is "UR", the room's number and the world's number, joined without a separator. A
        // record counts when it comes from a world other than the loaded one: laundry saved for
        // world 2 helps in world 1 but not in world 2 itself.
        for (auto [kind, w] : c.unlockedIn)
            plat::PlayerPrefs::SetInt("UR" + std::to_string(ToInt(kind)) + std::to_string(w), 1);
        LoadTree(c.world, c.rooms, true);
        // Rooms and nodes exist only once the tree is loaded, so opening rooms and setting levels
        // has to follow LoadTree. Levels go onto the nodes directly and skip the check made on
        // saved ones.
        for (R t : c.open) RoomOf(t)->SetCanSelect(true);
        for (auto [id, level] : c.levels) Node(id)->m_CurLevel = level;
        EXPECT_EQ(tech->CheckCanUpgrade(Node(c.node)), c.can) << c.what;
    }
    // Node 0 has no cap, so it can never count as fully researched.
    EXPECT_FALSE(tech->IsReseachMax(Node(0)));
}

TEST_F(Research, ATimedResearchCountsDownClaimsAndSurvivesARestart) {
    LoadTree(1);
    std::vector<std::string> fired;
    EventManager::SetTriggerObserver([&fired](std::string_view n) {
        if (n == "CompleteReseach" || n == "UpdateTaskComplete") fired.emplace_back(n);
    });
    const std::int64_t start = plat::WallClock::UtcNowMs();
    tech->OnStartReseach(Node(0));  // 30 minutes
    // The default differs from the expected value on purpose: a missing key would read -1 here, so
    // 0 proves that node 0 was really stored.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("TechUpgrading", -1), 0);
    // The end is saved as an absolute date, not as time left: start plus 30 minutes, or 1,800,000
    // ms. That is why a restart can resume without knowing how long the game was closed.
    EXPECT_EQ(plat::DateText::Parse(plat::PlayerPrefs::GetString("TechUpgradingTime")),
              start + 30 * kMinute);
    plat::WallClock::Advance(29 * kMinute);
    Step();
    EXPECT_TRUE(tech->m_isReseach);
    EXPECT_EQ(tech->m_strTimer, "0:01:00");

    // A restart resumes from the saved end.
    Reload();
    tech = TechnologyControl::Instance();
    EXPECT_TRUE(tech->m_isReseach);
    EXPECT_EQ(tech->m_timeCountUpdate, start + 30 * kMinute);
    plat::WallClock::Advance(kMinute);
    Step();
    EXPECT_TRUE(tech->m_isCompleteReseach);
    EXPECT_TRUE(tech->IsNoticeShown());

    // Finished but not claimed: still waiting after another restart.
    Reload();
    tech = TechnologyControl::Instance();
    Step();
    EXPECT_TRUE(tech->m_isCompleteReseach);
    // The observer is set again after the two reloads and the list is emptied, so the comparison
    // below sees just what the claim fires. "CompleteReseach" must not be among it.
    EventManager::SetTriggerObserver([&fired](std::string_view n) {
        if (n == "CompleteReseach" || n == "UpdateTaskComplete") fired.emplace_back(n);
    });
    fired.clear();
    tech->OnClaimTechReseached();
    EXPECT_EQ(Node(0)->m_CurLevel, 1);
    EXPECT_EQ(plat::PlayerPrefs::GetInt("UpgradeTech0", 0), 1);
    // Claiming stores -1 for "no research". A stored 0 would bring node 0 back as running after
    // the next start.
    EXPECT_EQ(plat::PlayerPrefs::GetInt("TechUpgrading", 0), -1);
    EXPECT_EQ(tech->m_curIdReseach, -1);
    EXPECT_EQ(QuestProgress(), 1);
    EXPECT_EQ(fired, std::vector<std::string>{"UpdateTaskComplete"});
    EXPECT_FLOAT_EQ(TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Income_Office), 0)
        << "the later node of that name decides";
    EXPECT_FLOAT_EQ(TechnologyControl::GetValueTech(RESEARCH_NAME::Increase_Income_SafeKeeping), 0);
    tech->OnClaimTechReseached();
    EXPECT_EQ(QuestProgress(), 1) << "nothing to claim";
}

// A skip moves the end earlier. With 10 minutes left, 900 s overshoot and the node is claimed at
// once; with 20 left, 5 remain and autoClaim has no effect. Without autoClaim an end 5 minutes in
// the past is kept, and the research waits to be claimed.
TEST_F(Research, SkipsShortenOrFinishAndAReloadKeepsThem) {
    struct Case {
        int leftMinutes;
        bool isFinish;
        int seconds;
        bool autoClaim;
        bool claimed;
        int leftAfter;  // minutes, when not claimed
    };
    const Case cases[] = {
        {10, false, 900, true, true, 0},     // rewarded ad, 10 min left
        {14, false, 900, true, true, 0},     // rewarded ad, 14 min left
        {20, false, 900, true, false, 5},    // rewarded ad, 20 min left
        {20, false, 600, false, false, 10},  // time warp of 10 minutes
        {5, false, 600, false, false, -5},   // time warp past the end
        {30, true, 0, true, true, 0},        // diamonds or the free button
    };
    for (const Case& c : cases) {
        LoadTree(1);
        // The base time is in minutes and has to be set before the start, which works out the end
        // from it. At level 0 it is the full length of the research.
        Node(0)->m_baseTime = static_cast<float>(c.leftMinutes);
        tech->OnStartReseach(Node(0));
        tech->OnSkipReseach(c.isFinish, c.seconds, c.autoClaim);
        const std::string label =
            std::to_string(c.leftMinutes) + " min, skip " + std::to_string(c.seconds) + " s";
        EXPECT_EQ(Node(0)->m_CurLevel, c.claimed ? 1 : 0) << label;
        if (c.claimed) continue;
        const std::int64_t end = plat::WallClock::UtcNowMs() + c.leftAfter * kMinute;
        EXPECT_EQ(tech->m_timeCountUpdate, end) << label;
        Reload();
        tech = TechnologyControl::Instance();
        EXPECT_EQ(tech->m_timeCountUpdate, end) << label << ": kept over a reload";
        Step();
        // Completion is noticed in a step, not by the skip itself or by the reload, so the flag is
        // read after Step.
        EXPECT_EQ(tech->m_isCompleteReseach, c.leftAfter <= 0) << label;
    }
}

TEST_F(Research, AFinishingSkipClaimsInTheTreeAndRefreshesOnlyThePanelShowingThatNode) {
    LoadTree(1);
    tech->OnSkipReseach(true, 0, true);
    EXPECT_EQ(QuestProgress(), 0) << "no research runs: nothing happens";
    EXPECT_FALSE(tech->m_isCompleteReseach);

    tech->OnStartReseach(Node(0));
    tech->OnSkipReseach(true, 0, true);  // no research popup in the scene
    EXPECT_EQ(Node(0)->m_CurLevel, 1);

    PopupTechnology* popup = MakePopup();
    UIInfoUpgradeTech* panel = popup->m_infoUpgrade.get();
    popup->OpenTechLight();
    popup->OnSelectIem(Node(2), false);  // the panel shows another node
    // The panel counts its own refreshes. Comparing the count before and after shows whether the
    // skip touched the panel, which its texts alone would not reveal.
    const int before = panel->m_refreshes;
    tech->OnStartReseach(Node(0));
    tech->OnSkipReseach(true, 0, true);
    EXPECT_EQ(Node(0)->m_CurLevel, 2) << "claimed in the tree";
    EXPECT_EQ(panel->m_refreshes, before) << "the panel shows node 2: left alone";
    EXPECT_EQ(popup->NodeOf(0)->m_levelText, "Lv.2") << "the node shows its new level";

    popup->OnSelectIem(Node(0), false);
    tech->OnStartReseach(Node(0));
    // The count is taken after the start, so a refresh caused by starting the research cannot pass
    // for one caused by finishing it.
    const int shown = panel->m_refreshes;
    EXPECT_TRUE(panel->OnClickFinishByDiamond());
    EXPECT_EQ(Node(0)->m_CurLevel, 3);
    EXPECT_GT(panel->m_refreshes, shown) << "the panel shows that node: refreshed";
    EXPECT_EQ(panel->m_levelText, "Lv.3");
    EXPECT_FALSE(panel->OnClickFinishByDiamond()) << "nothing left to finish: no diamonds taken";
}

TEST_F(Research, TheNoticeAndTheSuggestionFollowTheLight) {
    LoadTree(1);
    EXPECT_FALSE(tech->IsNoticeShown()) << "no light";
    // Ten light is exactly the price of node 0 at level 0, so buying it later in this test leaves
    // 0.
    player->SaveLight(10);  // fires "UpdateTextLight"
    EXPECT_TRUE(tech->IsNoticeShown());
    ResearchInfo* pick = tech->GetIDCanResearch();
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->m_id, 4) << "the cheapest the world allows, later columns first";
    // Bought from the panel: the light is paid, the research starts.
    PopupTechnology* popup = MakePopup();
    popup->OpenTechLight();
    popup->OnSelectIem(Node(0), false);
    popup->m_infoUpgrade->OnClickReseach();
    EXPECT_EQ(player->m_TotalLight, 0);
    EXPECT_TRUE(tech->m_isReseach);
    EXPECT_FALSE(tech->IsNoticeShown());
    player->SaveLight(100);
    EXPECT_FALSE(tech->IsNoticeShown()) << "not while a research runs";
}

// The input is in milliseconds: 3723 s are 1 h, 2 min and 3 s. Hours are not wrapped into days, so
// 25 hours stay "25", and a negative rest shows as zero.
TEST(ResearchTimer, ShowsTotalHours) {
    EXPECT_EQ(TechnologyControl::FormatRemaining(3723'000), "1:02:03");
    EXPECT_EQ(TechnologyControl::FormatRemaining(25 * 3600'000LL), "25:00:00");
    EXPECT_EQ(TechnologyControl::FormatRemaining(-5), "0:00:00");
}

}  // namespace
}  // namespace mh
