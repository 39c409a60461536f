/*
 * Works out what a finished event pays, credits it to the player and closes the event.
 * ClaimEndedEvent takes the rewards from ClaimRewardsFor, using the income saved in the event
 * record, then pays cards, rank diamonds and milestones in that order. The record, the league and
 * the current configuration are cleared only after payment, and the cloud save comes last so that
 * it carries the final state.
 */
#include "core/EventEndClaim.h"

#include "core/CardInfo.h"
#include "core/IELeaderboardManager.h"
#include "core/PlayerInfo.h"
#include "platform/Log.h"

namespace mh {

// Reads only its arguments and credits nothing. A rank outside 1 to 100, or rankRewards false,
// drops just the cards and rank diamonds; milestones are still listed.
EventClaimRewards ClaimRewardsFor(const IngameEventConfig& config, int rank,
                                  const BigNumber& income, bool rankRewards) {
    EventClaimRewards r;
    if (rankRewards && rank >= 1 && rank <= 100) {
        if (rank <= 2) r.cards.push_back(config.m_ChampionRewardCard1.m_Id);
        if (rank == 1) r.cards.push_back(config.m_ChampionRewardCard2.m_Id);
        r.rankDiamonds = rank <= 3    ? config.m_ChampionRewardDiamond
                         : rank >= 50 ? config.m_Top100Diamond
                                      : config.m_Top50Diamond;
    }
    for (const auto& m : config.m_Milestones) {
        if (income.IsBiggerThan(m.m_Required)) r.milestones.push_back(m);
    }
    return r;
}

BigNumber SavedEventIncome(const PlayerInfo& player) {
    const auto& e = player.m_IngameEvent;
    return BigNumber(e.m_TotalMoneyIncome, e.m_TotalMoneyIncomeUnit);
}

namespace {

void PayCard(PlayerInfo& player, int id) {
    CardInfo& card = player.GetCardInfo(id);
    if (card.m_Unlocked == 1) {
        ++card.m_CardPiece;
    } else {
        card.m_Unlocked = 1;
    }
    card.Save();
}

void PayMilestone(PlayerInfo& player, const IE_Milestone& m) {
    switch (m.m_Reward) {
        case IE_Milestone_Reward::EPIC_CV:
            // UseKey takes the amount to spend, so the negated reward adds keys: a reward of 2 is
            // passed as -2.
            player.UseKey(CARD_RARITY::EPIC, -m.m_RewardAmount);
            break;
        case IE_Milestone_Reward::LEGEND_CV:
            player.UseKey(CARD_RARITY::LEGEND, -m.m_RewardAmount);
            break;
        case IE_Milestone_Reward::DIAMOND:
            player.SaveDiamond(m.m_RewardAmount);
            break;
        case IE_Milestone_Reward::LIGHT:
            player.SaveLight(m.m_RewardAmount);
            break;
    }
}

}  // namespace

bool ClaimEndedEvent(PlayerInfo& player, const IngameEventConfig& config, int rank,
                     bool rankRewards, IELeaderboardManager* leaderboard,
                     const std::function<void()>& reselect, EventClaimRewards* paid) {
    IngameEventData& event = player.m_IngameEvent;
    // Only the current event, and only once: the claim clears it.
    const auto& current = IngameEventManager::m_CurrentEventConfig;
    if (!current || current->m_Name != config.m_Name || event.m_RewardClaimed == 1) return false;
    // Taken before ResetData below, because the milestones depend on the income held in the event
    // record.
    const EventClaimRewards rewards =
        ClaimRewardsFor(config, rank, SavedEventIncome(player), rankRewards);
    event.ClaimReward();
    for (int id : rewards.cards) PayCard(player, id);
    if (rewards.rankDiamonds > 0) player.SaveDiamond(rewards.rankDiamonds);
    for (const auto& m : rewards.milestones) PayMilestone(player, m);
    plat::Log::Info("event " + config.m_Name + " claimed at rank " + std::to_string(rank) + ": " +
                    std::to_string(rewards.cards.size()) + " cards, " +
                    std::to_string(rewards.rankDiamonds) + " diamonds, " +
                    std::to_string(rewards.milestones.size()) + " milestones");
    event.ResetData();
    if (leaderboard) leaderboard->ForgetLeague();
    // A caller may pass the current configuration itself as config, so config must not be read
    // after this reset.
    IngameEventManager::m_CurrentEventConfig.reset();
    if (reselect) reselect();
    player.SaveUserDataToCloud();
    if (paid) *paid = rewards;
    return true;
}

}  // namespace mh
