// The event scenes' rules on their own: tree looks and fences by rank, what
// a popup refresh does to the tree, candy slots and layers, the opening's
// pick with its fallback, and the watch-ads money roll from scripted draws.

#include <gtest/gtest.h>

#include <deque>

#include "core/CardDraw.h"
#include "core/EventSceneRules.h"

namespace mh {
namespace {

using namespace scenerules;

/// Hands out the scripted values in turn (0 once they run out) and keeps the ranges asked.
class Scripted : public DrawSource {
  public:
    explicit Scripted(std::deque<int> v) : values(std::move(v)) {}
    int Int(int lo, int hi) override {
        ranges.emplace_back(lo, hi);
        if (values.empty()) return lo;
        const int v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<int> values;
    std::vector<std::pair<int, int>> ranges;
};

TEST(EventSceneRules, LooksFollowTheRankAndStayWithinTheirLists) {
    struct Case {
        int rank, count, look, fenceCount, fence;
    } cases[] = {
        {1, 10, 0, 6, 0},  {3, 10, 2, 6, 1},  {4, 10, 3, 6, 2},
        {10, 10, 9, 6, 5}, {12, 10, 9, 6, 5},  // a rank above the lists shows their last entries
        {5, 3, 2, 2, 1},   {0, 10, 0, 6, 0},  {2, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        EXPECT_EQ(LookIndex(c.rank, c.count), c.look);
        EXPECT_EQ(FenceIndex(c.rank, c.fenceCount), c.fence);
    }
}

TEST(EventSceneRules, ARefreshGrowsTheTreeOnlyToAHigherRank) {
    // A scene loaded at machine level 250 shows rank 3 at once: the refresh
    // with that rank then only wiggles, with no grow state.
    const TreeChange same = RefreshTree(3, 3);
    EXPECT_FALSE(same.grows);
    EXPECT_EQ(same.rank, 3);
    const TreeChange lower = RefreshTree(4, 2);
    EXPECT_FALSE(lower.grows);
    EXPECT_EQ(lower.rank, 4) << "the shown rank never goes down";

    const TreeChange to3 = RefreshTree(2, 3);
    EXPECT_TRUE(to3.grows);
    EXPECT_TRUE(to3.growState);
    EXPECT_FALSE(to3.fenceBounce);
    const TreeChange to4 = RefreshTree(3, 4);
    EXPECT_TRUE(to4.grows);
    EXPECT_FALSE(to4.growState) << "rank 4 shrinks and restores instead";
    EXPECT_TRUE(to4.fenceBounce) << "an even rank bounces the fence";
    EXPECT_TRUE(RefreshTree(1, 6).growState);
}

TEST(EventSceneRules, CandiesPileInLayersOfTheSlotsAndHideAboveSixLayers) {
    struct Case {
        int n;
        int slot;
        float raise;
        bool hidden;
    } cases[] = {{0, 0, 0, false},     {3, 3, 0, false},    {4, 0, 0.1f, false},
                 {23, 3, 0.5f, false}, {24, 0, 0.5f, true}, {31, 3, 0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const CandyPlace p = PlaceCandy(c.n, 4, 6);
        EXPECT_EQ(p.slot, c.slot);
        EXPECT_NEAR(p.raise, c.raise, 1e-5);
        EXPECT_EQ(p.hidden, c.hidden);
    }
    EXPECT_EQ(PlaceCandy(5, 0, 6).slot, 0) << "a table without slots puts nothing out of range";
}

TEST(EventSceneRules, AnOpeningPicksAmongTheAvailableEntriesFromOneOrFallsBackToEntryZero) {
    Scripted draw({1});
    EXPECT_EQ(PickFromOne({true, true, false, true}, draw), 3u) << "the second of entries 1 and 3";
    ASSERT_EQ(draw.ranges.size(), 1u);
    EXPECT_EQ(draw.ranges[0], std::make_pair(0, 2));

    Scripted none({});
    EXPECT_EQ(PickFromOne({true, false, false}, none), 0u);
    EXPECT_EQ(PickFromOne({false, false}, none), 0u) << "entry 0 whatever its state";
    EXPECT_EQ(PickFromOne({}, none), 0u);
    EXPECT_TRUE(none.ranges.empty()) << "no draw without a choice";
}

TEST(EventSceneRules, TheMoneyRollDrawsItsMultiplierFromTheWeights) {
    const std::vector<int> weights{10, 0, 30};
    const std::vector<double> values{1.0, 5.0, 2.5};
    Scripted draw({9, 10, 39});
    EXPECT_DOUBLE_EQ(MoneyBonus(weights, values, draw), 1.0);
    EXPECT_DOUBLE_EQ(MoneyBonus(weights, values, draw), 2.5) << "a weight of 0 never wins";
    EXPECT_DOUBLE_EQ(MoneyBonus(weights, values, draw), 2.5);
    EXPECT_EQ(draw.ranges.back(), std::make_pair(0, 40));

    Scripted zero({});
    EXPECT_DOUBLE_EQ(MoneyBonus({0, 0}, {3.0, 4.0}, zero), 1.0) << "all weights 0";
    EXPECT_DOUBLE_EQ(MoneyBonus({1, 1}, {3.0}, zero), 3.0);
    Scripted second({1});
    EXPECT_DOUBLE_EQ(MoneyBonus({1, 1}, {3.0}, second), 1.0) << "a value list too short";

    const BigNumber roll = MoneyRoll(2.0, 250);
    EXPECT_EQ(roll.CompareTo(BigNumber(102, 3)), 0) << "2 x 51 at unit 3";
    EXPECT_EQ(MoneyRoll(1.0, 0).CompareTo(BigNumber(1, 1)), 0);
}

}  // namespace
}  // namespace mh
