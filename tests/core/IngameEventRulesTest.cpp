// The seasonal events' rules that need no scene: the calendar, the
// countdowns, the join requirements, the gift machine's prices, rewards and
// draws, and the milestones reached.

#include <gtest/gtest.h>

#include <set>

#include "core/IngameEventManager.h"
#include "core/IngameEventRules.h"
#include "platform/DateText.h"

namespace mh {
namespace {

// Gives milliseconds, the same unit as kSecond and kHour, so spans can be added to or taken from
// the result directly.
std::int64_t At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return plat::DateText::FromCivil({y, mo, d, h, mi, s});
}

// Builds an event with only its key and dates set. Joining opens on the start day unless a test
// moves m_JoinDate. Dates are written day, month, year, so {1, 12, 2026} is 1 December.
IngameEventConfig Event(std::string key, IE_Datetime start, IE_Datetime end) {
    IngameEventConfig c;
    c.m_Name = std::move(key);
    c.m_StartDate = c.m_JoinDate = start;
    c.m_EndDate = end;
    return c;
}

constexpr std::int64_t kSecond = 1000, kHour = 3600 * kSecond;

TEST(EventCalendar, TheCurrentEventIsTheFirstRunningOneOrAJoinedUnclaimedOne) {
    // A runs across the new year. B and C are both running from 20 to 30 April; from 1 May, B's
    // end day, C runs alone.
    const std::vector<IngameEventConfig> configs = {
        Event("A", {1, 12, 2026}, {2, 1, 2027}), Event("B", {1, 4, 2027}, {1, 5, 2027}),
        Event("C", {20, 4, 2027}, {1, 6, 2027}),  // overlaps B
    };
    // Stands in for the saved join state. The lambda below holds it by reference, so changing the
    // set changes the next pick.
    std::set<std::string> joinedUnclaimed;
    auto pick = [&](std::int64_t now) {
        // The answer is an index into configs, or empty when no event qualifies, which pick turns
        // into "none".
        auto i = ierules::SelectEvent(
            configs, now, [&](const std::string& key) { return joinedUnclaimed.count(key) > 0; });
        return i ? configs[*i].m_Name : std::string("none");
    };
    // An event runs from 00:00 of its start day up to, but not including, 00:00 of its end day.
    // Most cases sit right on or one second off such an edge.
    struct Case {
        std::int64_t now;
        const char* expected;
        const char* why;
    } cases[] = {
        {At(2026, 12, 1), "A", "the start day matches from its 00:00"},
        {At(2026, 11, 30, 23, 59, 59), "none", "a second before the start"},
        {At(2027, 1, 1, 23, 59, 59), "A", "the last second before the end day"},
        {At(2027, 1, 2), "none", "the end day no longer matches"},
        {At(2027, 2, 15), "none", "between two events"},
        {At(2027, 4, 25), "B", "of two running events the first listed"},
        {At(2027, 5, 10), "C", "the later one once the first has ended"},
        {At(2028, 1, 1), "none", "after every event"},
    };
    for (const Case& c : cases) EXPECT_EQ(pick(c.now), c.expected) << c.why;

    // Joined and unclaimed: A stays current after its end, even over a
    // running event listed later; once claimed the running one is picked.
    joinedUnclaimed = {"A"};
    // On 10 April only B is running, as A ended on 2 January. The same moment is asked twice, so
    // the joined state alone makes the difference.
    EXPECT_EQ(pick(At(2027, 4, 10)), "A");
    joinedUnclaimed.clear();
    EXPECT_EQ(pick(At(2027, 4, 10)), "B");
}

TEST(EventCalendar, TheShippedEventsAreCurrentInTurnOverAYear) {
    std::vector<IngameEventConfig> configs;
    for (const char* key : {"Events/IE_Christmas", "Events/IE_Heaven"}) {
        std::string error;
        auto c = IngameEventManager::LoadConfigFile(key, {}, error);
        ASSERT_TRUE(c) << error;
        configs.push_back(*c);
    }
    std::set<std::string> seen;
    const std::int64_t from = configs[0].m_StartDate.DayStart();
    for (int day = 0; day < 365; ++day) {
        // Samples one moment a day, a whole number of days after the first event's start. No
        // joined check is passed, so the dates alone decide.
        auto i = ierules::SelectEvent(configs, from + day * 24 * kHour, {});
        if (i) seen.insert(configs[*i].m_Name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"IE_Christmas", "IE_Heaven"}));
}

TEST(EventCountdown, DaysAndHoursAboveADayThenHoursMinutesAndSeconds) {
    // The two texts differ only when less than a whole second is left: 999 ms already counts as
    // ended. Exactly 24 hours still uses the hours form. In the days form smaller parts are
    // dropped, so 24 h 30 min reads "1d 0h".
    struct Case {
        std::int64_t span;
        const char* end;
        const char* start;
    } cases[] = {
        {24 * kHour + 30 * 60 * kSecond, "1d 0h", "1d 0h"},
        {(5 * 3600 + 7 * 60 + 9) * kSecond, "5:07:09", "5:07:09"},
        {24 * kHour, "24:00:00", "24:00:00"},
        {3 * 24 * kHour + 5 * kHour + 59 * kSecond, "3d 5h", "3d 5h"},
        {999, "Ended", "0:00:00"},
        {0, "Ended", "0:00:00"},
        {-5 * kHour, "Ended", "0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ierules::EndCountdown(c.span), c.end) << c.span;
        EXPECT_EQ(ierules::Countdown(c.span), c.start) << c.span;
    }
}

TEST(EventJoin, BankOneNeedsItsIncomeAndEveryBankA2StarCardAndTheJoinDay) {
    IngameEventConfig c = Event("A", {1, 4, 2027}, {1, 5, 2027});
    // One day after the start, so that open - 1, a single millisecond earlier, is inside the event
    // but before joining opens.
    c.m_JoinDate = {2, 4, 2027};
    const std::int64_t open = At(2027, 4, 2);
    // These are 150000 and 149990: the limit itself is enough, and the smallest shortfall in the
    // second decimal is not.
    const BigNumber exactly(150, 1), below(149.99, 1);
    // The income case for world 2 passes with zero, since that requirement applies to world 1
    // only. The last three fields are the expected verdicts, each checked on its own so that one
    // failure cannot hide another.
    struct Case {
        std::int64_t now;
        int world;
        BigNumber income;
        bool card;
        bool date, incomeMet, cardMet;
    } cases[] = {
        {open, 1, exactly, true, true, true, true},
        {open, 1, below, true, true, false, true},
        {open, 2, BigNumber(0, 0), true, true, true, true},
        {open, 1, exactly, false, true, true, false},
        {open - 1, 1, exactly, true, false, true, true},
    };
    for (const Case& k : cases) {
        const auto r = ierules::CheckJoin(c, k.now, k.world, k.income, k.card);
        EXPECT_EQ(r.date, k.date);
        EXPECT_EQ(r.income, k.incomeMet) << k.world << " " << k.income.number;
        EXPECT_EQ(r.card, k.cardMet);
        EXPECT_EQ(r.All(), k.date && k.incomeMet && k.cardMet);
    }
    // Too early, without income and without the card: all three requirements would fail here if
    // the final argument did not switch them off.
    EXPECT_TRUE(ierules::CheckJoin(c, open - 1, 1, BigNumber(0, 0), false, false).All())
        << "with the requirements switched off everything is met";
}

// The level passed is the one being bought, not the one held. The expected prices fit 200 per
// level up to 100, then 250e3 for each level past 100, so level 200 costs 100 x 250e3 = 25e6.
// Crossing a hundred is a jump, from 20e3 to 250e3.
TEST(GiftMachine, LevelPricesRiseByTheHundred) {
    struct Case {
        int level;
        double expected;  // in plain units
    } cases[] = {{2, 400}, {100, 20e3}, {101, 250e3}, {200, 25e6}, {201, 300e6}};
    // The tolerance is one part in a million of the price, because a fixed one would be too tight
    // for 300e6 or too loose for 400.
    for (const Case& c : cases)
        EXPECT_NEAR(ierules::LevelUpPrice(c.level).GetDoubleValue(), c.expected, c.expected * 1e-6)
            << c.level;
    EXPECT_NEAR(ierules::LevelUpPrice(100, 0.25).GetDoubleValue(), 15e3, 1e-3)
        << "research takes its fraction off";
}

// Adds the prices of levels from + 1 to to, as the level already held has been paid for.
TEST(GiftMachine, TheMaxStepBuysWhatTheCashAllowsUpToTheNextHundred) {
    auto sum = [](int from, int to) {
        BigNumber s(0, 0);
        for (int n = from + 1; n <= to; ++n) s.Add(ierules::LevelUpPrice(n));
        return s;
    };
    // 1 at units 20 is far above any price here, so only the level limits can stop the purchase.
    const BigNumber plenty(1, 20);
    EXPECT_EQ(ierules::UpgradeMax(150, plenty).levels, 50);
    EXPECT_EQ(ierules::UpgradeMax(100, plenty).levels, 100) << "from 100 it reaches 200";
    EXPECT_EQ(ierules::UpgradeMax(850, plenty).levels, 50);
    EXPECT_EQ(ierules::UpgradeMax(900, plenty).levels, 0) << "never past level 900";
    // One unit less than the price of level 2 buys nothing.
    EXPECT_EQ(ierules::UpgradeMax(1, ierules::LevelUpPrice(2).Minus(BigNumber(1, 0))).levels, 0);

    const BigNumber exact = sum(10, 15);
    const auto step = ierules::UpgradeMax(10, exact);
    EXPECT_EQ(step.levels, 5) << "cash equal to the running sum buys that level";
    EXPECT_NEAR(step.price.GetDoubleValue(), exact.GetDoubleValue(), 1e-6);
    // One unit short of five levels gives four, as only whole levels are bought.
    EXPECT_EQ(ierules::UpgradeMax(10, BigNumber(exact).Minus(BigNumber(1, 0))).levels, 4);
}

TEST(GiftMachine, RewardsGrowWithTheLevelAndTheRank) {
    EXPECT_NEAR(ierules::MoneyReward(1, 1).GetDoubleValue(), 1920, 1e-3);
    const BigNumber at100 = ierules::MoneyReward(1, 100);
    // 0.92 as a float is about 0.9200000167, which puts the reward some 0.017 above 920000. The
    // tolerance of 0.1 allows for that.
    EXPECT_NEAR(at100.GetDoubleValue(), 920e3, 0.1) << "0.92 taken in single precision";
    EXPECT_EQ(at100.units, 1) << "0.92 at unit 2 is normalised";
    // The first argument scales the reward in proportion and the last adds its fraction on top:
    // 1920 x 2 x 1.5 = 5760.
    EXPECT_NEAR(ierules::MoneyReward(2, 1, 0.5).GetDoubleValue(), 1920 * 2 * 1.5, 1e-3);
    // The reward is the product of the three arguments, cut to a whole number: 1.5 x 3 x 1 = 4.5
    // gives 4.
    EXPECT_EQ(ierules::LightReward(1.5, 3, 1), 4) << "4.5 truncated";
    EXPECT_EQ(ierules::LightReward(2, 2, 3), 12);
    // The rank is the level divided by 100 in whole numbers, plus 1. Since levels stop at 900,
    // rank 10 is the highest.
    EXPECT_EQ(ierules::MachineRank(99), 1);
    EXPECT_EQ(ierules::MachineRank(100), 2);
    EXPECT_EQ(ierules::MachineRank(900), 10);
}

// The weights cover draws 0-49, nothing, 50-74 and 75-99. A draw must be below the total weight;
// 100 lies past the last range and gives no winner, shown as -1 in the table.
TEST(GiftMachine, TheWeightedDrawUsesHalfOpenRangesAndZeroWeightsNeverWin) {
    const std::vector<int> weights = {50, 0, 25, 25};
    EXPECT_EQ(ierules::TotalWeight(weights), 100);
    struct Case {
        int draw;
        int expected;
    } cases[] = {{0, 0}, {49, 0}, {50, 2}, {74, 2}, {75, 3}, {99, 3}, {100, -1}};
    for (const Case& c : cases) {
        auto k = ierules::WeightedPick(weights, c.draw);
        EXPECT_EQ(k ? static_cast<int>(*k) : -1, c.expected) << c.draw;
    }
    EXPECT_FALSE(ierules::WeightedPick({0, 0}, 0)) << "all weights 0: nothing wins";
}

// The requirements are 100 thousand, 10 million and 1 billion. Their number fields fall while
// their values rise, so a comparison that ignored units would count wrongly.
TEST(EventMilestones, TheReachedCountCountsARequirementMetExactly) {
    std::vector<IE_Milestone> ms(3);
    ms[0].m_Required = BigNumber(100, 1);
    ms[1].m_Required = BigNumber(10, 2);
    ms[2].m_Required = BigNumber(1, 3);
    struct Case {
        BigNumber income;
        int reached;
    } cases[] = {{BigNumber(0, 0), 0},  {BigNumber(99, 1), 0}, {BigNumber(100, 1), 1},
                 {BigNumber(10, 2), 2}, {BigNumber(1, 3), 3},  {BigNumber(5, 4), 3}};
    for (const Case& c : cases)
        EXPECT_EQ(ierules::MilestonesReached(ms, c.income), c.reached) << c.income.number;
}

}  // namespace
}  // namespace mh
