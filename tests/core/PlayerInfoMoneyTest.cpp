// The money path of the player state: SaveMoney by earning kind, the day's
// close, light and diamonds, keys and pity counters.

#include <algorithm>

#include "core/TimeControl.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;

// Starts from known sums so that each credit shows as a plain difference, and offers a shortcut
// for comparing BigNumbers as doubles.
class Money : public test::SaveFixture {
  protected:
    // A world-1 player with 100 cash, 50 lifetime income and empty quest counters.
    PlayerInfo& Player() {
        PlayerInfo& p = NewPlayer(1);
        p.m_BTotalMoney = BigNumber(100, 0);
        p.m_BTotalMoneyIncome = BigNumber(50, 0);
        // Mantissas and units are parallel arrays with one entry per quest slot, so both get the
        // same length of 15.
        p.m_QuestRandomProgress.assign(15, 0.0);
        p.m_QuestRandomProgressUnit.assign(15, 0);
        return p;
    }
    // Folds the unit into the number, each unit being a factor of a thousand: BigNumber(1.5, 1)
    // gives 1500. Tests that care about the split read number and units directly.
    static double Value(const BigNumber& b) { return b.GetDoubleValue(); }
};

// What SaveMoney should do with one kind: whether the x2 boost applies, whether the lifetime
// income grows, and which random quest advances.
struct KindCase {
    TypeEarning kind;
    bool doubled;
    bool lifetime;
    int questSlot;  // -1: none
};

// The table of every earning kind.
const KindCase kKinds[] = {
    {TypeEarning::Income_ByRoom, true, true, -1},
    {TypeEarning::Income_ByAds, false, false, -1},
    {TypeEarning::Income_X2Money_ByAds, false, false, -1},
    {TypeEarning::Income_VipLoan, false, true, -1},
    {TypeEarning::UseMoney, false, false, -1},
    {TypeEarning::Income_ByMoneyPrint, true, true, 2},
    {TypeEarning::Income_ByCustomer, true, true, 1},
    {TypeEarning::Income_ByFileAssessment, true, true, 7},
    {TypeEarning::Income_ByObjectEvaluation, true, true, 8},
    {TypeEarning::Income_ByVault, true, true, 9},
    {TypeEarning::UseMoney_Wage, false, false, -1},
    {TypeEarning::Income_ByMoneyLaundry, true, true, 10},
    {TypeEarning::Income_ByOilRig, true, true, 11},
    {TypeEarning::Income_ByOilComplex, true, true, 12},
    {TypeEarning::Income_ByCruise, true, true, 13},
    {TypeEarning::Income_ByIEMachine, false, true, -1},
};

TEST_F(Money, EveryEarningKindCreditsCashIncomeBucketAndQuestAsItsFlagsSay) {
    // Notices a row lost from the table, which the loop below would otherwise pass over in
    // silence.
    ASSERT_EQ(std::size(kKinds), 16u);
    for (bool x2 : {false, true}) {
        for (const KindCase& c : kKinds) {
            const std::string what = EnumUtil::ToString(c.kind) + (x2 ? " x2" : "");
            // Events and stored keys are compared as whole lists, so what the previous pass left
            // must go first.
            PlayerPrefs::DeleteAll();
            m_events.clear();
            PlayerInfo& p = Player();
            TimeControl::Instance()->m_isX2Earning = x2;
            // The 10 paid in becomes 20 only when the kind can be doubled and the boost is on. An
            // ad reward stays at 10 with the boost active.
            const double credited = (c.doubled && x2) ? 20 : 10;

            p.SaveMoney(BigNumber(10, 0), c.kind);

            EXPECT_EQ(Value(p.m_BTotalMoney), 100 + credited) << what;
            EXPECT_EQ(Value(p.m_BTotalMoneyIncome), 50 + (c.lifetime ? credited : 0)) << what;
            // The day's bucket takes the credited amount for each kind in the table, even those
            // that leave the lifetime income alone.
            EXPECT_EQ(Value(p.GetDayIncomeByRoom(c.kind)), credited) << what;
            // Looks at all 15 slots, so a credit that lands in a neighbouring slot fails as well
            // as a missing one.
            for (int s = 0; s < 15; ++s)
                EXPECT_EQ(p.m_QuestRandomProgress[s], s == c.questSlot ? credited : 0)
                    << what << " slot " << s;
            // The quest event comes before the coin event. The income keys are expected for each
            // kind, including those that do not change the income.
            std::vector<std::string> events = {"UpdateTextCoin"};
            std::vector<std::string> keys = {"TotalMoney1", "TotalMoneyIncome1",
                                             "TotalMoneyIncomeUnit1", "TotalMoneyUnit1"};
            if (c.questSlot >= 0) {
                events.insert(events.begin(), "UpdateTaskComplete");
                // The key is the prefix, the slot and the world run together: slot 2 in world 1 is
                // "QRP21".
                keys.push_back("QRP" + std::to_string(c.questSlot) + "1");
                keys.push_back("QRPU" + std::to_string(c.questSlot) + "1");
                // The four money keys are already in order, but the quest keys were added at the
                // end. Sorting puts the list in the order Keys() is expected to return.
                std::sort(keys.begin(), keys.end());
            }
            EXPECT_EQ(m_events, events) << what;
            EXPECT_EQ(Keys(), keys) << what;
            EXPECT_EQ(PlayerPrefs::GetFloat("TotalMoney1"), static_cast<float>(100 + credited));
            EXPECT_EQ(p.m_TotalMoney, 100 + credited) << what << ": the mirror";
            // Each pass makes a new player, so the used one is switched off before the next.
            p.gameObject()->SetActive(false);
        }
    }
}

TEST_F(Money, RandomQuestMoneyAddsWithItsUnitWhileACountStaysInTheMantissa) {
    PlayerInfo& p = Player();
    // 999 + 2 = 1001 passes a thousand and is stored as 1.001 with unit 1.
    p.SetRandomQuestProgress(ToInt(QuestRandomId::MoneyVault), BigNumber(999, 0));
    p.AddRandomQuestProgress(QuestRandomId::MoneyVault, BigNumber(2, 0));
    EXPECT_DOUBLE_EQ(p.m_QuestRandomProgress[9], 1.001);
    EXPECT_EQ(p.m_QuestRandomProgressUnit[9], 1) << "normalised up";
    EXPECT_EQ(PlayerPrefs::GetInt("QRPU91", -1), 1);

    p.SetRandomQuestProgress(ToInt(QuestRandomId::CustomersServed), BigNumber(999, 0));
    // 999 + 1 gives 1000 and stays there with unit 0, unlike the money quest above.
    p.AddRandomQuestCount(QuestRandomId::CustomersServed);
    EXPECT_EQ(p.m_QuestRandomProgress[0], 1000);
    EXPECT_EQ(p.m_QuestRandomProgressUnit[0], 0) << "a count is never normalised";
    EXPECT_EQ(PlayerPrefs::GetFloat("QRP01", -1), 1000);

    // Without stored progress a quest starts from zero; ids past the table
    // store nothing.
    PlayerInfo& fresh = NewPlayer(1);
    fresh.AddRandomQuestCount(QuestRandomId::CustomersServed);
    // at() throws if the progress table was not created, where [] would read past an empty vector.
    EXPECT_EQ(fresh.m_QuestRandomProgress.at(0), 1);
    const std::vector<std::string> before = Keys();
    // 15 and -1 are the first ids outside the slots 0 to 14 on either side.
    fresh.AddRandomQuestProgress(static_cast<QuestRandomId>(15), BigNumber(5, 0));
    fresh.AddRandomQuestCount(static_cast<QuestRandomId>(-1));
    EXPECT_EQ(Keys(), before);
}

// 1,500 less 2,000 would be -500, and the cash stops at zero instead. The unit must go back to 0
// with the number, in memory and in storage.
TEST_F(Money, ASpendLargerThanTheCashLeavesExactlyZeroAndTheIncomeAlone) {
    PlayerInfo& p = Player();
    p.m_BTotalMoney = BigNumber(1.5, 1);  // 1,500
    p.SaveMoney(BigNumber(-2, 1), TypeEarning::UseMoney);
    EXPECT_EQ(p.m_BTotalMoney.number, 0);
    EXPECT_EQ(p.m_BTotalMoney.units, 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("TotalMoney1", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalMoneyUnit1", -1), 0);
    EXPECT_EQ(Value(p.m_BTotalMoneyIncome), 50);
    // The bucket records the full 2,000 asked for, not the 1,500 that was there to spend.
    EXPECT_EQ(Value(p.GetDayIncomeByRoom(TypeEarning::UseMoney)), -2000)
        << "the bucket goes negative";
}

// An unknown kind must leave the cash alone, and reading its bucket must give zero instead of
// going past the table.
TEST_F(Money, AKindOutsideTheEnumerationCreditsNothing) {
    PlayerInfo& p = Player();
    p.SaveMoney(BigNumber(10, 0), static_cast<TypeEarning>(99));
    EXPECT_EQ(Value(p.m_BTotalMoney), 100);
    EXPECT_EQ(Value(p.GetDayIncomeByRoom(static_cast<TypeEarning>(99))), 0);
}

// Of the credits below only customers (60) and vault (40) are among the nine room incomes, so the
// day closes at 100. Ads, loan, general room income and the event machine stay out of the sum.
// Wages are kept as -30, and the profit is 100 + (-30) = 70.
TEST_F(Money, TheDaysCloseSumsTheNineRoomIncomesAndKeepsWagesApart) {
    PlayerInfo& p = Player();
    p.SaveMoney(BigNumber(60, 0), TypeEarning::Income_ByCustomer);
    p.SaveMoney(BigNumber(40, 0), TypeEarning::Income_ByVault);
    p.SaveMoney(BigNumber(-30, 0), TypeEarning::UseMoney_Wage);
    p.SaveMoney(BigNumber(500, 0), TypeEarning::Income_ByAds);
    p.SaveMoney(BigNumber(700, 0), TypeEarning::Income_VipLoan);
    p.SaveMoney(BigNumber(900, 0), TypeEarning::Income_ByRoom);
    p.SaveMoney(BigNumber(300, 0), TypeEarning::Income_ByIEMachine);

    p.SaveDailyInfo();
    EXPECT_EQ(Value(p.m_BLastDayIncome), 100);
    EXPECT_EQ(PlayerPrefs::GetFloat("LastDayIncome1"), 100);
    EXPECT_EQ(Value(p.GetLastDayWageCost()), -30);
    EXPECT_EQ(Value(p.GetLastDayProfit()), 70);
    EXPECT_EQ(Value(p.GetRoomIncome(ROOM_TYPE::Customers)), 60);
    EXPECT_EQ(Value(p.GetRoomIncome(ROOM_TYPE::Vault)), 40);
    EXPECT_EQ(Value(p.GetRoomIncome(ROOM_TYPE::DaySecurity)), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("dayIncomeByCustomer1"), 60);
    EXPECT_EQ(PlayerPrefs::GetFloat("m_DayWage1"), -30);
    // Closing empties each bucket, otherwise the next day would count the same money again.
    for (int k = 0; k < PlayerInfo::kEarningKinds; ++k)
        EXPECT_EQ(Value(p.GetDayIncomeByRoom(static_cast<TypeEarning>(k))), 0) << k;

    // A second close with nothing earned has to overwrite the old figures with zeros. The -1
    // defaults show that the zeros are really stored.
    p.SaveDailyInfo();
    EXPECT_EQ(Value(p.m_BLastDayIncome), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("LastDayIncome1", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("dayIncomeByCustomer1", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("m_DayWage1", -1), 0);
}

// Day 4 and day 5 of world 1 sit on either side of the limit; world 2 does not close even on day
// 1.
TEST_F(Money, QuittingClosesTheDayOnlyInTheFirstWorldsTutorialDays) {
    struct Case {
        int world, day;
        bool closes;
    } cases[] = {{1, 4, true}, {1, 5, false}, {2, 1, false}};
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerInfo& p = Player();
        p.m_idScene = c.world;
        p.m_Day = c.day;
        p.SaveMoney(BigNumber(10, 0), TypeEarning::Income_ByCustomer);
        p.OnApplicationQuit();
        // The presence of the last-day key is the sign of a close, since earning money alone does
        // not write it.
        EXPECT_EQ(PlayerPrefs::HasKey("LastDayIncome" + std::to_string(c.world)), c.closes)
            << "world " << c.world << " day " << c.day;
        p.gameObject()->SetActive(false);
    }
}

// Balances start at zero here and are allowed to go negative, so callers have to check that the
// player can pay before spending.
TEST_F(Money, CurrenciesKeysAndPityCountersHaveNoFloor) {
    PlayerInfo& p = Player();
    p.SaveLight(-5);
    p.SaveDiamond(-7);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalLight"), -5);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalDiamond"), -7);
    EXPECT_EQ(m_events, (std::vector<std::string>{"UpdateTextLight", "UpdateTextDiamond"}));

    // UseKey subtracts its amount, so a negative amount adds keys: 0 - (-10) = 10.
    p.UseKey(CARD_RARITY::EPIC, -10);
    EXPECT_EQ(p.GetKey(CARD_RARITY::EPIC), 10);
    EXPECT_EQ(PlayerPrefs::GetInt("key_key_epic"), 10);
    p.UseKey(CARD_RARITY::LEGEND, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("key_key_legend"), -1);

    p.m_FreeChestAvailable = 8;
    // Rare cards are paid with free chests instead of keys. An amount of zero or less changes
    // nothing and does not even write the key.
    p.UseKey(CARD_RARITY::RARE, 0);
    p.UseKey(CARD_RARITY::RARE, -1);
    EXPECT_EQ(p.m_FreeChestAvailable, 8);
    EXPECT_FALSE(PlayerPrefs::HasKey("key_free_chest_available"));
    p.UseKey(CARD_RARITY::RARE, 3);
    EXPECT_EQ(p.m_FreeChestAvailable, 7) << "one chest, whatever the amount";

    p.m_NumReachLegend = 0;
    // The counter goes below zero when consumed at 0, and a reset puts the legend counter back to
    // 10.
    p.ConsumeNumReach(CARD_RARITY::LEGEND);
    EXPECT_EQ(p.GetNumReach(CARD_RARITY::LEGEND), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("key_reach_legend"), -1);
    p.ResetNumReach(CARD_RARITY::LEGEND);
    EXPECT_EQ(PlayerPrefs::GetInt("key_reach_legend"), 10);
    // Rare has no counter to restore: it still reads 0 after a reset.
    p.ResetNumReach(CARD_RARITY::RARE);
    EXPECT_EQ(p.GetNumReach(CARD_RARITY::RARE), 0);
}

// World 3 has only an integer stored and world 2 a float with a unit. The first must be read as
// 1234 with no unit, and the second must keep mantissa 2.5 and unit 2 apart.
TEST_F(Money, AnotherWorldsLastDayReadsFromItsKeysWithTheIntegerFallback) {
    PlayerInfo& p = Player();
    PlayerPrefs::SetInt("LastDayIncome3", 1234);
    PlayerPrefs::SetFloat("LastDayIncome2", 2.5f);
    PlayerPrefs::SetInt("LastDayIncomeUnit2", 2);
    EXPECT_EQ(Value(p.GetDayEarnMoneyInScene(3)), 1234);
    BigNumber w2 = p.GetDayEarnMoneyInScene(2);
    EXPECT_EQ(w2.number, 2.5);
    EXPECT_EQ(w2.units, 2);
}

}  // namespace
}  // namespace mh
