/*
 * Checks the quest rules as plain functions on hand-written numbers, with no game booted and only
 * a refill counter carried from call to call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/QuestControl.h"

namespace mh {
namespace {

TEST(QuestRules, TheIncomeFactorRoundsASinglePrecisionSquareHalfToEven) {
    const int expected[] = {1, 2, 4, 6, 7, 10, 12, 14, 17, 20};
    for (int a = 1; a <= 10; ++a) EXPECT_EQ(QuestRules::IncomeFactor(a), expected[a - 1]) << a;
    EXPECT_EQ(QuestRules::IncomeFactor(15), 37);
}

TEST(QuestRules, RefillsMixLinearAndRandomQuestsByTheOtherSlots) {
    struct Case {
        const char* name;
        int linearOthers;
        bool inEvent;
        std::vector<bool> randoms;  // successive refills
    };
    const Case cases[] = {
        {"one other linear slot: every fourth is random",
         1,
         false,
         {false, false, false, true, false, false, false, true}},
        {"two other linear slots: random", 2, false, {true, true}},
        {"no other linear slot: linear", 0, false, {false, false, false, false, false}},
        {"in an event: always linear", 2, true, {false, false}},
        {"in an event with one linear: linear", 1, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // The counter carries over from refill to refill, so it starts anew for each case. With
        // one other linear slot, refills 4 and 8 come out random.
        int counter = 0;  // a fresh scene
        for (size_t i = 0; i < c.randoms.size(); ++i)
            EXPECT_EQ(QuestRules::RefillIsRandom(c.linearOthers, counter, c.inEvent), c.randoms[i])
                << c.name << ", refill " << i + 1;
    }
}

TEST(QuestRules, CandidatesSortByLevelWithIncidentsOneHigherAndEqualLevelsByIdOrder) {
    // Pairs are id and level. Id 3 at level 1 sorts as level 2, so it lands after 6 but before 7.
    // Below, id 5 likewise ties with 1 and 6 at level 2, and the id decides.
    EXPECT_EQ(QuestRules::OrderCandidates({{0, 1}, {1, 1}, {3, 1}, {6, 1}, {7, 2}}),
              (std::vector<int>{0, 1, 6, 3, 7}));
    EXPECT_EQ(QuestRules::OrderCandidates({{0, 3}, {1, 2}, {5, 1}, {6, 2}}),
              (std::vector<int>{1, 5, 6, 0}));
    EXPECT_TRUE(QuestRules::OrderCandidates({}).empty());
}

}  // namespace
}  // namespace mh
