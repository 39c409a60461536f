/*
 * Rules that turn a rank, a count or a draw into what the event scene shows or pays; they keep no
 * state, and randomness comes only from the DrawSource passed in.
 */
#include "core/EventSceneRules.h"

#include <algorithm>

#include "core/CardDraw.h"
#include "core/IngameEventRules.h"

namespace mh::scenerules {

int LookIndex(int rank, int count) {
    if (count <= 0) return 0;
    return std::clamp(rank - 1, 0, count - 1);
}

int FenceIndex(int rank, int count) {
    if (count <= 0) return 0;
    return std::clamp(rank / 2, 0, count - 1);
}

// The tree never shrinks: a rank at or below the shown one changes nothing. Going from 2 to 3 sets
// growState without a fence bounce; reaching 6 sets both.
TreeChange RefreshTree(int shown, int rank) {
    TreeChange c;
    if (shown >= rank) {
        c.rank = shown;
        return c;
    }
    c.rank = rank;
    c.grows = true;
    c.growState = rank == 3 || rank == 6;
    c.fenceBounce = rank % 2 == 0;
    return c;
}

// Fills a layer before starting the next. With 5 slots and 2 layers, candy 7 sits in slot 2 one
// layer up, and candy 10 onwards is hidden at the top height.
CandyPlace PlaceCandy(int n, int slots, int layers, float layerHeight) {
    CandyPlace p;
    if (slots <= 0) return p;
    const int top = std::max(layers, 1) - 1;
    p.slot = n % slots;
    p.raise = layerHeight * static_cast<float>(std::min(n / slots, top));
    p.hidden = n >= std::max(layers, 1) * slots;
    return p;
}

// Index 0 is never a candidate, so returning it means nothing was available. A single candidate is
// returned without using a draw.
std::size_t PickFromOne(const std::vector<bool>& available, DrawSource& draw) {
    std::vector<std::size_t> open;
    for (std::size_t i = 1; i < available.size(); ++i)
        if (available[i]) open.push_back(i);
    if (open.empty()) return 0;
    if (open.size() == 1) return open.front();
    return open[static_cast<std::size_t>(draw.Int(0, static_cast<int>(open.size())))];
}

double MoneyBonus(const std::vector<int>& weights, const std::vector<double>& values,
                  DrawSource& draw) {
    const int total = ierules::TotalWeight(weights);
    if (total <= 0) return 1.0;
    const auto k = ierules::WeightedPick(weights, draw.Int(0, total));
    return k && *k < values.size() ? values[*k] : 1.0;
}

// The multiplier restarts every 100 levels while MachineRank supplies the unit: level 250 gives 51
// times the bonus.
BigNumber MoneyRoll(double bonus, int machineLevel) {
    const int level = std::max(machineLevel, 0);
    BigNumber amount(bonus * static_cast<double>(level % 100 + 1), ierules::MachineRank(level));
    amount.FixNumber();
    return amount;
}

}  // namespace mh::scenerules
