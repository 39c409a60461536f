// The end claim of an event: what each place pays, the milestones of the
// saved income, one payment only, and the event closed afterwards.

#include <gtest/gtest.h>

#include "core/EventEndClaim.h"
#include "core/IELeaderboardManager.h"
#include "core/PlayerInfo.h"
#include "platform/PlayerPrefs.h"
#include "support/SaveFixture.h"

namespace mh::test {
namespace {

// The prizes all differ, so a total shows which of them were paid. Milestone amounts are a number
// and a unit, each unit being a factor of 1000: 10K, 20K, 30K, and 1 of unit 2, which is 1000K.
IngameEventConfig Config() {
    IngameEventConfig c;
    c.m_Name = "IE_Test";
    c.m_EventName = "Test";
    c.m_ChampionRewardDiamond = 300;
    c.m_ChampionRewardCard1.m_Id = 5;
    c.m_ChampionRewardCard2.m_Id = 9;
    c.m_Top50Diamond = 100;
    c.m_Top100Diamond = 40;
    c.m_Milestones = {{BigNumber(10, 1), IE_Milestone_Reward::EPIC_CV, 2},
                      {BigNumber(20, 1), IE_Milestone_Reward::DIAMOND, 40},
                      {BigNumber(30, 1), IE_Milestone_Reward::LIGHT, 7},
                      {BigNumber(1, 2), IE_Milestone_Reward::LEGEND_CV, 1}};
    return c;
}

TEST(EventEndClaimRewards, EachPlacePaysItsTierAndEveryReachedMilestonePays) {
    struct Case {
        int rank;
        std::vector<int> cards;
        int diamonds;
    };
    // Both sides of each limit are listed. Places 1 to 3 pay 300, 4 to 49 pay 100 and 50 to 100
    // pay 40; the first card goes to places 1 and 2, the second to place 1 only. Places of 0 or
    // less and those past 100 pay nothing.
    const Case cases[] = {
        {-1, {}, 0},  {0, {}, 0},    {1, {5, 9}, 300}, {2, {5}, 300}, {3, {}, 300},
        {4, {}, 100}, {49, {}, 100}, {50, {}, 40},     {100, {}, 40}, {101, {}, 0},
    };
    const IngameEventConfig c = Config();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.rank);
        // The income is zero here, so no milestone mixes with the rank reward.
        EventClaimRewards r = ClaimRewardsFor(c, k.rank, BigNumber(), true);
        EXPECT_EQ(r.cards, k.cards);
        EXPECT_EQ(r.rankDiamonds, k.diamonds);
    }
    // A league only this device holds pays no rank reward.
    EXPECT_EQ(ClaimRewardsFor(c, 1, BigNumber(), false).rankDiamonds, 0);
    EXPECT_TRUE(ClaimRewardsFor(c, 1, BigNumber(), false).cards.empty());
    // An income equal to a requirement reaches it (20K here, written as 20000).
    EXPECT_EQ(ClaimRewardsFor(c, 101, BigNumber(20000, 0), true).milestones.size(), 2u);
    // 9.99K is just below the first requirement of 10K. On the next line, 5 of unit 3 is larger
    // than 1 of unit 2, so the unit counts before the number and all four are reached.
    EXPECT_EQ(ClaimRewardsFor(c, 101, BigNumber(9.99, 1), true).milestones.size(), 0u);
    EXPECT_EQ(ClaimRewardsFor(c, 101, BigNumber(5, 3), true).milestones.size(), 4u);
}

class EventEndClaimTest : public SaveFixture {
  protected:
    // Gives the player all 33 cards, still locked, with id n at index n - 1; the tests find card 5
    // at index 4 and card 9 at index 8. The event is joined under the same name as the config's
    // m_Name.
    PlayerInfo& Player() {
        PlayerInfo& p = NewPlayer();
        p.m_CardInfos.clear();
        for (int id = 1; id <= 33; ++id) {
            CardInfo card;
            card.m_Id = id;
            card.m_Level = 1;
            card.m_Rank = 1;
            p.m_CardInfos.push_back(card);
        }
        p.m_IngameEvent.Init(101, "IE_Test", 0, 0, {});
        p.m_IngameEvent.Join();
        return p;
    }
};

TEST_F(EventEndClaimTest, TheClaimPaysOnceFromTheSavedIncomeAndClosesTheEvent) {
    PlayerInfo& p = Player();
    IngameEventManager::m_CurrentEventConfig = Config();
    p.m_CardInfos[4].m_Unlocked = 1;  // champion card 1 (id 5) owned already
    // 20 of unit 1 is 20K, which reaches the first two milestones: two epic keys and 40 diamonds.
    p.m_IngameEvent.m_TotalMoneyIncome = 20;
    p.m_IngameEvent.m_TotalMoneyIncomeUnit = 1;
    p.m_BTotalMoneyIncome = BigNumber(900, 5);  // the live figure is not what counts
    plat::PlayerPrefs::SetInt(IELeaderboardManager::kLeaguePref, 4);
    const int diamonds = p.m_TotalDiamond;
    const int epic = p.GetKey(CARD_RARITY::EPIC);
    int reselected = 0;

    EventClaimRewards paid;
    // The leaderboard may be null, as here, and so may the callback, as in the champion test
    // below. The paid rewards come back through the last argument.
    ASSERT_TRUE(ClaimEndedEvent(
        p, Config(), 2, true, nullptr, [&] { ++reselected; }, &paid));
    EXPECT_EQ(p.m_CardInfos[4].m_CardPiece, 1) << "an owned card gives a piece";
    EXPECT_EQ(p.m_CardInfos[8].m_Unlocked, 0) << "rank 2 gets card 1 only";
    // 300 for place 2 and 40 from the second milestone.
    EXPECT_EQ(p.m_TotalDiamond, diamonds + 300 + 40);
    EXPECT_EQ(p.GetKey(CARD_RARITY::EPIC), epic + 2);
    EXPECT_EQ(paid.milestones.size(), 2u);
    // The callback has run once, and the event is no longer the current one.
    EXPECT_EQ(reselected, 1);
    EXPECT_FALSE(IngameEventManager::m_CurrentEventConfig.has_value());
    EXPECT_EQ(p.m_IngameEvent.m_Joined, 0);
    EXPECT_EQ(p.m_IngameEvent.m_TotalMoneyIncome, 0);
    EXPECT_FALSE(plat::PlayerPrefs::HasKey("key_ie_joinedIE_Test"));
    EXPECT_FALSE(plat::PlayerPrefs::HasKey("key_ie_reward_claimedIE_Test"));

    // A second press, in this opening or after, pays nothing.
    IngameEventManager::m_CurrentEventConfig = Config();
    // The first refusal has an event in place but the reward marked as claimed; the second has the
    // mark cleared but no current event. The total stays at the 340 paid before.
    p.m_IngameEvent.m_RewardClaimed = 1;
    EXPECT_FALSE(ClaimEndedEvent(p, Config(), 2, true, nullptr, nullptr));
    IngameEventManager::m_CurrentEventConfig.reset();
    p.m_IngameEvent.m_RewardClaimed = 0;
    EXPECT_FALSE(ClaimEndedEvent(p, Config(), 2, true, nullptr, nullptr));
    EXPECT_EQ(p.m_TotalDiamond, diamonds + 340);
}

TEST_F(EventEndClaimTest, TheChampionUnlocksBothCardsAndTheLeagueIsForgotten) {
    PlayerInfo& p = Player();
    IngameEventManager::m_CurrentEventConfig = Config();
    auto* lb =
        plat::Engine::Get().CreateObject("Leaderboard")->AddComponent<IELeaderboardManager>();
    // A running league in memory, which the claim has to end.
    lb->m_CurrentLeague = 4;
    lb->m_StartedLeaderboard = true;
    ASSERT_TRUE(ClaimEndedEvent(p, Config(), 1, true, lb, nullptr));
    EXPECT_EQ(p.m_CardInfos[4].m_Unlocked, 1);
    EXPECT_EQ(p.m_CardInfos[8].m_Unlocked, 1);
    // A card that was still locked is unlocked and gives no piece; pieces come only from cards
    // already owned.
    EXPECT_EQ(p.m_CardInfos[4].m_CardPiece, 0);
    EXPECT_EQ(lb->m_CurrentLeague, 0);
    EXPECT_FALSE(lb->m_StartedLeaderboard);
    // The default of -1 shows that 0 was really stored and the key is not just absent.
    EXPECT_EQ(plat::PlayerPrefs::GetInt(IELeaderboardManager::kLeaguePref, -1), 0);
}

}  // namespace
}  // namespace mh::test
