#pragma once
// The rules of the seasonal events that need no scene: which event is
// current on a date, the countdown texts, the join requirements, the gift
// machine's prices, rewards and weighted draws, and the milestones reached.
// The manager, the popups and the autoplayer all ask these, so tests check
// them as tables.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/BigNumber.h"

namespace mh {

struct IngameEventConfig;
struct IE_Milestone;

namespace ierules {

// ---- calendar ------------------------------------------------------------------------

/// Whether an event was joined and its reward is still unclaimed (by key).
using JoinedUnclaimed = std::function<bool(const std::string& key)>;

/// The index of the current event in `configs` at `nowMs` (UTC): the first,
/// in list order, that runs (00:00 of the start day <= now < 00:00 of the
/// end day) or was joined and not yet claimed. Nothing when none matches.
std::optional<size_t> SelectEvent(const std::vector<IngameEventConfig>& configs, std::int64_t nowMs,
                                  const JoinedUnclaimed& joinedUnclaimed);

/// A countdown: "Nd Hh" above 24 hours, else "H:MM:SS" (hours counted
/// whole, so exactly a day reads "24:00:00"); a span of 0 or less reads
/// "0:00:00".
std::string Countdown(std::int64_t spanMs);
/// The end countdown: Countdown, or "Ended" once the span is 0 or less.
std::string EndCountdown(std::int64_t spanMs);

// ---- joining ---------------------------------------------------------------------------

struct JoinRequirements {
    bool date = false;    ///< the join day has come
    bool income = false;  ///< bank 1's lifetime income reached, or a later bank
    bool card = false;    ///< some bank manager card ranks above 1
    bool All() const { return date && income && card; }
};

/// Lifetime income bank 1 needs before its player may join (150 K).
BigNumber JoinIncomeRequired();

/// The requirements as they stand; with `enforced` off every one is met.
JoinRequirements CheckJoin(const IngameEventConfig& config, std::int64_t nowMs, int world,
                           const BigNumber& lifetimeIncome, bool owns2StarCard,
                           bool enforced = true);

// ---- gift machine ----------------------------------------------------------------------

/// The machine's rank at level `level`: level / 100 + 1.
inline int MachineRank(int level) {
    return level / 100 + 1;
}

/// The price of reaching level `n` from n - 1, research's cost cut
/// (a fraction) taken off.
BigNumber LevelUpPrice(int n, double decreaseCost = 0);

struct MaxStep {
    int levels = 0;  ///< levels bought by one press, 0 when not even one is affordable
    BigNumber price;
};
/// How many levels from `level` the cash buys in one press, up to the next
/// multiple of 100 and never past `maxLevel`; the sum of their prices.
MaxStep UpgradeMax(int level, const BigNumber& cash, double decreaseCost = 0, int maxLevel = 900);

/// The money a money roll pays at that level with multiplier `m`, research's
/// income raise (a fraction) added.
BigNumber MoneyReward(double m, int level, double increaseIncome = 0);
/// The light a light roll pays: value x per-rank x rank, truncated.
int LightReward(double value, int perRank, int rank);

/// The weighted draw: entry k holds [sum of the weights before k, + weight k);
/// `draw` is a whole number in [0, total). Returns the entry holding it, or
/// nothing when none does (every weight 0). A weight of 0 never wins.
std::optional<size_t> WeightedPick(const std::vector<int>& weights, int draw);
/// The total of the weights (negative weights count as 0).
int TotalWeight(const std::vector<int>& weights);

// ---- milestones ------------------------------------------------------------------------

/// How many milestones count as reached: 1 + the index of the first one,
/// scanning from the top, whose requirement the income reaches; 0 for none.
int MilestonesReached(const std::vector<IE_Milestone>& milestones, const BigNumber& income);

}  // namespace ierules
}  // namespace mh
