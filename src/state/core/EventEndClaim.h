#pragma once
// The end claim of an event the player joined: the rank rewards of the
// player's place in the league and the rewards of every income milestone the
// event's saved income reached, paid once; then the event is closed (its
// saved world wiped, its league forgotten) and the next event is selected.
//
// Rank rewards (ranks from 1; none below 1, above 100, or for a league that
// only this device holds):
//   1       both champion cards and m_ChampionRewardDiamond
//   2       champion card 1 and m_ChampionRewardDiamond
//   3       m_ChampionRewardDiamond
//   4-49    m_Top50Diamond
//   50-100  m_Top100Diamond
// A card reward gives one piece of a card already unlocked, else unlocks it.
//
// The claimed flag is written before anything is credited, so a process
// killed in between never pays twice.

#include <functional>
#include <vector>

#include "core/BigNumber.h"
#include "core/IngameEventManager.h"

namespace mh {

class PlayerInfo;
class IELeaderboardManager;

struct EventClaimRewards {
    std::vector<int> cards;  ///< champion card ids, in paying order
    int rankDiamonds = 0;
    std::vector<IE_Milestone> milestones;  ///< every one reached, in list order
};

/// What the claim pays at place `rank` with the event income `income`.
EventClaimRewards ClaimRewardsFor(const IngameEventConfig& config, int rank,
                                  const BigNumber& income, bool rankRewards);

/// The event's saved lifetime income (the event record, not the live world).
BigNumber SavedEventIncome(const PlayerInfo& player);

/// Claims the current event (`config` must be it) for `player`: false
/// (nothing paid) when it is not current or was claimed already. `leaderboard` forgets its league
/// (may be null); `reselect` selects the next event (null: the current one is cleared). `paid`
/// receives what was paid.
bool ClaimEndedEvent(PlayerInfo& player, const IngameEventConfig& config, int rank,
                     bool rankRewards, IELeaderboardManager* leaderboard,
                     const std::function<void()>& reselect, EventClaimRewards* paid = nullptr);

}  // namespace mh
