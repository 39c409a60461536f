/*
 * Pure calculations for seasonal events, with the time, the cash and the random draw passed in by
 * the caller. Gift machine amounts are built as a small mantissa and a BigNumber unit that goes up
 * by one per hundred levels. UpgradeMax adds up LevelUpPrice level by level, and WeightedPick
 * expects a draw below TotalWeight, so those two must treat weights alike.
 */
#include "core/IngameEventRules.h"

#include <algorithm>
#include <cstdio>

#include "core/IngameEventManager.h"

namespace mh::ierules {

std::optional<size_t> SelectEvent(const std::vector<IngameEventConfig>& configs, std::int64_t nowMs,
                                  const JoinedUnclaimed& joinedUnclaimed) {
    for (size_t i = 0; i < configs.size(); ++i) {
        const IngameEventConfig& c = configs[i];
        const bool running = c.m_StartDate.DayStart() <= nowMs && nowMs < c.m_EndDate.DayStart();
        // List order decides, not dates: an ended event that is joined and unclaimed hides a
        // running one further down. The callback may be empty and is asked only about events
        // outside their dates.
        if (running || (joinedUnclaimed && joinedUnclaimed(c.m_Name))) return i;
    }
    return std::nullopt;
}

std::string Countdown(std::int64_t spanMs) {
    const std::int64_t seconds = spanMs > 0 ? spanMs / 1000 : 0;
    const std::int64_t totalHours = seconds / 3600;
    char text[48];
    if (seconds > 24 * 3600) {
        std::snprintf(text, sizeof text, "%lldd %lldh", static_cast<long long>(totalHours / 24),
                      static_cast<long long>(totalHours % 24));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(totalHours),
                      static_cast<long long>(seconds / 60 % 60),
                      static_cast<long long>(seconds % 60));
    }
    return text;
}

std::string EndCountdown(std::int64_t spanMs) {
    // The span is cut to whole seconds first, so with 999 ms left it already reads Ended.
    return spanMs / 1000 <= 0 ? std::string("Ended") : Countdown(spanMs);
}

BigNumber JoinIncomeRequired() {
    return BigNumber(150, 1);
}

JoinRequirements CheckJoin(const IngameEventConfig& config, std::int64_t nowMs, int world,
                           const BigNumber& lifetimeIncome, bool owns2StarCard, bool enforced) {
    JoinRequirements r;
    if (!enforced) {
        r.date = r.income = r.card = true;
        return r;
    }
    r.date = nowMs >= config.m_JoinDate.DayStart();
    r.income = world >= 2 || lifetimeIncome.IsBiggerThan(JoinIncomeRequired());
    r.card = owns2StarCard;
    return r;
}

BigNumber LevelUpPrice(int n, double decreaseCost) {
    if (n < 1) n = 1;
    // Hundreds rounded up, so level 100 is still priced in the first hundred. Before the cost cut,
    // n = 100 gives u = 1 and 0.2 x 100 = 20 of unit 1; n = 101 gives u = 2 and 0.25 x 1 of unit
    // 2.
    const int u = n / 100 + (n % 100 != 0 ? 1 : 0);
    // The step per hundred is taken in single precision, then widened.
    const float step = static_cast<float>(u - 1) * 0.05f;
    BigNumber price(static_cast<double>(step) + 0.2, u);
    price.Times(n % 100 == 0 ? 100 : n % 100);
    price.Times(1.0 - decreaseCost);
    price.FixNumber();
    return price;
}

MaxStep UpgradeMax(int level, const BigNumber& cash, double decreaseCost, int maxLevel) {
    MaxStep step;
    BigNumber sum(0, 0);
    int i = 0;
    // From level 95 there is room for 5, from level 100 for a full 100. At or above maxLevel the
    // room is 0 or less and nothing is bought.
    const int room = std::min(100 - level % 100, maxLevel - level);
    for (int k = 0; k < room; ++k) {
        const BigNumber price = LevelUpPrice(level + i + 1, decreaseCost);
        // Added on a copy, so the first price the cash does not cover stays out of the sum.
        BigNumber next = sum;
        next.Add(price);
        if (!cash.IsBiggerThan(next)) break;
        sum = next;
        ++i;
    }
    sum.FixNumber();
    step.levels = i;
    step.price = sum;
    return step;
}

BigNumber MoneyReward(double m, int level, double increaseIncome) {
    const int rank = MachineRank(level);
    // (1 - 0.04 R) x (L mod 100 + 1) in single precision, then widened.
    const float a = (1.0f - 0.04f * static_cast<float>(rank)) * static_cast<float>(level % 100 + 1);
    // Level 250 with m = 2: rank 3, a = 0.88 x 51 = 44.88, so 89.76 of unit 3 before the raise.
    BigNumber amount(m * static_cast<double>(a) * (1.0 + increaseIncome), rank);
    amount.FixNumber();
    return amount;
}

int LightReward(double value, int perRank, int rank) {
    return static_cast<int>(value * static_cast<double>(perRank * rank));
}

int TotalWeight(const std::vector<int>& weights) {
    int total = 0;
    for (int w : weights) total += w > 0 ? w : 0;
    return total;
}

std::optional<size_t> WeightedPick(const std::vector<int>& weights, int draw) {
    int low = 0;
    for (size_t k = 0; k < weights.size(); ++k) {
        // Clamped as in TotalWeight, or the ranges would not fill [0, total). Weights 3, 0, 2 give
        // entry 0 for draws 0 to 2 and entry 2 for draws 3 and 4.
        const int w = weights[k] > 0 ? weights[k] : 0;
        if (draw >= low && draw < low + w) return k;
        low += w;
    }
    return std::nullopt;
}

int MilestonesReached(const std::vector<IE_Milestone>& milestones, const BigNumber& income) {
    // The highest milestone reached counts those below it too, without checking them. The
    // decrement sits in the test because i is unsigned and could never fall below 0.
    for (size_t i = milestones.size(); i-- > 0;)
        if (income.IsBiggerThan(milestones[i].m_Required)) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace mh::ierules
