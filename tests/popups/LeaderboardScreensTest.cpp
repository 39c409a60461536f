// The leaderboard's screens in the play canvas: the league list's rows and
// own row, the HUD button's rank, and the end claim popup's place.

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameScreen.h"
#include "core/IELeaderboardManager.h"
#include "core/IngameEventManager.h"
#include "core/PlayerInfo.h"
#include "core/UiEnums.h"
#include "platform/Engine.h"
#include "popups/EventScreens.h"
#include "popups/IELeaderboard.h"
#include "support/WorldFixture.h"

namespace mh::test {
namespace {

// Runs the real popups and HUD of a loaded world on a league made by hand. The order matters:
// LoadWorld first, then StartEvent, which makes sure a leaderboard manager exists, and only then
// Synced, which uses that manager without checking for null.
class LeaderboardScreens : public WorldFixture {
  protected:
    template <typename C>
    C* Find() {
        // Returns the first match and also looks at inactive objects, because a popup or HUD
        // button may be hidden when a test asks for it. Null means there is none, so callers
        // assert on the result.
        for (C* c : plat::Engine::Get().FindObjectsOfType<C>(true)) return c;
        return nullptr;
    }
    /// A current event (the loaded world reads no event files) and the
    /// leaderboard manager of the managers' scene.
    void StartEvent() {
        IngameEventConfig c;
        c.m_Name = "IE_Test";
        c.m_EventName = "Test";
        c.m_ChampionRewardDiamond = 300;
        c.m_Top50Diamond = 100;
        c.m_Top100Diamond = 40;
        c.m_Milestones = {{BigNumber(10, 1), IE_Milestone_Reward::DIAMOND, 5}};
        IngameEventManager::m_CurrentEventConfig = c;
        // Created only when there is no instance yet, so that the screens and the test share one
        // manager.
        if (!IELeaderboardManager::Instance())
            plat::Engine::Get()
                .CreateObject("IELeaderboardManager")
                ->AddComponent<IELeaderboardManager>();
    }
    /// A synced league of 30 others and the player at 12K.
    IELeaderboardManager& Synced(bool local) {
        IELeaderboardManager* m = IELeaderboardManager::Instance();
        PlayerInfo* p = GameManager::Instance()->m_PlayerInfo;
        std::vector<LeaderboardInfo> infos;
        for (int i = 0; i < 30; ++i) {
            LeaderboardInfo e;
            // The others have 100K to 129K, rising with i. So p29 leads, the name with markup is
            // 30th and the player, with 12K, is 31st and last.
            e.money = BigNumber(100 + i, 1);
            e.userName = i == 0 ? "<color=red>Zed</color>" : "p" + std::to_string(i);
            e.uniqueId = "other" + std::to_string(i);
            infos.push_back(e);
        }
        p->m_BTotalMoneyIncome = BigNumber(12, 1);
        m->m_LeaderboardData = LeaderboardData(infos);
        m->m_LeaderboardData.m_Count = 31;
        m->m_LeaderboardData.Sort();
        // Marks the league as already fetched and synced; without that the screens would keep
        // showing their loading sign.
        m->m_Fetched = m->m_Synced = true;
        m->m_Local = local;
        m->m_CurrentLeague = 2;
        m->m_UserCount = 31;
        // The list above holds only the 30 others. This call brings in the player's own score and
        // works out the rank, so it comes after the data, the income and the flags are set.
        m->SubmitScoreAndSortData();
        return *m;
    }
};

// Follows one league through the list and the HUD, then replaces it by a local league to check
// that the same list changes its title and drops the place reward.
TEST_F(LeaderboardScreens, TheListShowsAPageOfTheLeagueTheOwnRowAndTheHudRank) {
    LoadWorld(1);
    StartEvent();
    IELeaderboardManager& m = Synced(false);
    EXPECT_EQ(m.m_Rank, 31);

    // The HUD's leaderboard button opens the milestones popup on its second page.
    PopupIEMilestones* popup = PopupIEMilestones::Instance();
    ASSERT_TRUE(popup);
    popup->SetDestinationTab(1);
    GameScreen::Get().ShowPopup(PopupName::PopupIEMilestones);
    Step(2);
    // Checked with ASSERT because the next line reads index 1.
    ASSERT_EQ(popup->m_arrTab.size(), 2u);
    IELeaderboard* list = popup->m_arrTab[1]->GetComponent<IELeaderboard>();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->m_LoadingGO->activeSelf());
    EXPECT_EQ(list->m_TextLeague->text, "League 2 - 31 players");
    EXPECT_EQ(list->m_Ranks[0].m_TextRank->text, "1");
    EXPECT_EQ(list->m_Ranks[0].m_TextName->text, "p29");
    EXPECT_EQ(list->m_Ranks[0].m_TextMoney->text, "129K");
    EXPECT_FALSE(list->m_Ranks[0].m_TextReward->text.empty()) << "rank 1's prize";
    EXPECT_EQ(list->m_MyRank.m_TextRank->text, "31");
    // 31 rows at 10 a page make 4 pages, the last with a single row.
    EXPECT_EQ(list->m_TextPage->text, "1 / 4");
    // ShowPage counts from 0, so 3 is the fourth page. Its first row is rank 31, the player's own,
    // and the only one of the two checked rows with the highlight.
    list->ShowPage(3);
    EXPECT_EQ(list->m_Ranks[0].m_TextRank->text, "31");
    EXPECT_TRUE(list->m_Ranks[0].m_Bg->gameObject()->activeSelf());
    EXPECT_FALSE(list->m_Ranks[1].m_Bg->gameObject()->activeSelf());
    // The third page holds ranks 21 to 30, so its last row, index 9, is the player with 100K.
    list->ShowPage(2);
    // A name's markup is kept as text.
    EXPECT_EQ(list->m_Ranks[9].m_TextName->text, "<color=red>Zed</color>");

    IEButonLeaderboard* hud = Find<IEButonLeaderboard>();
    ASSERT_TRUE(hud);
    IngameEventManager::m_Playing = true;  // the event HUD shows it inside the event
    Step(2);
    ASSERT_TRUE(hud->gameObject()->activeInHierarchy());
    EXPECT_EQ(hud->m_TextRank->text, "#31");
    EXPECT_FALSE(hud->m_Loading->activeSelf());
    // The flag is static and would otherwise stay on for the tests that follow.
    IngameEventManager::m_Playing = false;

    Synced(true);
    // Synced changes only the manager's data. The open list has to be told to read it again.
    list->Reload();
    EXPECT_EQ(list->m_TextLeague->text, "A local league: only you play on this device");
    EXPECT_EQ(list->m_Ranks[0].m_TextReward->text, "") << "a local league pays no place reward";
}

// The popup is opened before the league is known and must not let the player claim then. A rank of
// -1 means that there is no place yet; Refresh picks the place up once the data is in.
TEST_F(LeaderboardScreens, TheClaimWaitsForAPlaceAndPaysTheMilestonesAloneInALocalLeague) {
    LoadWorld(1);
    StartEvent();
    IELeaderboardManager* m = IELeaderboardManager::Instance();
    ASSERT_TRUE(m);
    GameScreen::Get().ShowPopup(PopupName::PopupIEEndedClaim);
    Step(2);
    PopupIEEndedClaim* claim = Find<PopupIEEndedClaim>();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->Rank(), -1);
    EXPECT_TRUE(claim->m_Loading->activeSelf());
    EXPECT_FALSE(claim->m_ButtonClaim->interactable);

    Synced(true);
    m->m_LeaderboardFromServer = m->m_LeaderboardData;
    claim->Refresh();
    EXPECT_EQ(claim->Rank(), 31);
    EXPECT_EQ(claim->m_TextYouGot->text, "You finished #31");
    EXPECT_TRUE(claim->m_TextNoChampion->gameObject()->activeSelf()) << "a local league";
    EXPECT_TRUE(claim->m_ButtonClaim->interactable);
    const int diamonds = GameManager::Instance()->m_PlayerInfo->m_TotalDiamond;
    claim->m_ButtonClaim->Click();
    // A second press, as in a double tap. It must neither pay nor disturb the closing that the
    // first one started.
    claim->m_ButtonClaim->Click();
    EXPECT_EQ(GameManager::Instance()->m_PlayerInfo->m_TotalDiamond, diamonds)
        << "no rank reward, and no milestone reached at 0 income";
    // Claiming ends the event for this player: the league number goes back to 0 and the current
    // event is cleared.
    EXPECT_EQ(m->m_CurrentLeague, 0);
    EXPECT_FALSE(IngameEventManager::m_CurrentEventConfig.has_value());
    Step(60);  // the popup's closing animation
    EXPECT_FALSE(GameScreen::Get().IsPopupOpen(PopupName::PopupIEEndedClaim));
}

}  // namespace
}  // namespace mh::test
