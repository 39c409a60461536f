// The save format: key texts of every family, what the loaders read back and
// from which thresholds, the defaults of an empty store, and the bulk writer.

#include <limits>

#include "core/CloudDocument.h"
#include "core/QuestControl.h"
#include "core/SaveIO.h"
#include "core/SaveKeys.h"
#include "platform/Log.h"
#include "support/SaveFixture.h"

namespace mh {
namespace {

using plat::PlayerPrefs;
using Strings = std::vector<std::string>;

// PlayerPrefs is one static store shared by the whole test, so a test that runs several cases has
// to clear it between them, or a key left by one case would be read by the next.
class SaveFormat : public test::SaveFixture {};

CardInfo MakeCard(int id, int level, int rank, int unlocked, int pieces) {
    CardInfo c;
    c.m_Id = id;
    c.m_Level = level;
    c.m_Rank = rank;
    c.m_Unlocked = unlocked;
    c.m_CardPiece = pieces;
    return c;
}

// Runs each writer alone and compares the full list of keys it leaves behind, so an extra key
// fails just like a missing one. The expected lists are in byte order, where digits come before
// capitals, and capitals before the underscore and small letters: "UR62" precedes "UR_C62", and
// "m_DayWage2" ends the day close list. A new key must be put in its sorted place.
TEST_F(SaveFormat, EveryKeyFamilyWritesItsExactTexts) {
    PlayerInfo& p = NewPlayer(2);
    // The vector needs its 28 entries before the research case runs, because SetTechLevel ignores
    // an index outside it. Index 27 is the last one that is written.
    p.m_TechLevels.assign(28, 0);
    struct Case {
        const char* what;
        std::function<void()> write;
        Strings keys;
    } cases[] = {
        {"loan of world 2, day 7",
         [] { LoanData{3, 7, 1.5, 1, 4, 0.1f, 2.5, 1, 0, 2}.SaveToPrep(); },
         {"2LAM7", "2LAMU7", "2LCF7", "2LD7", "2LID7", "2LP7", "2LPE7", "2LPU7", "2LR7", "2LS7"}},
        {"staff",
         [] {
             // The key is the prefix, then type 2, slot 3 and world 1, joined with no separator.
             // The last field, the hired state, is the stored value and takes no part in the key.
             EmployeeData{Employees_Type::Customers_Officer, 3, 1, 0}.Save();
         },
         {"UE231"}},
        {"room",
         [] {
             // One room record spreads over two keys that both end in type 6 and world 2. UR holds
             // the unlocked state and UR_C holds the assigned card, here 5.
             RoomData{ROOM_TYPE::Vault, 2, 1, 5}.Save();
         },
         {"UR62", "UR_C62"}},
        {"object",
         [] {
             UpgradeObjectData{UPGRADE_NAME::Customers_Sofa, 0, 1, 3}.Save();
         },
         {"UO1301"}},
        {"quest slot",
         [] {
             // The arguments are the slot and then the world, and both stand in the middle of the
             // key: slot 0 of world 1 gives CQ01 before each of the three field names.
             QuestData{1, QuestType::COUNT, 4}.SaveToPrep(0, 1);
         },
         {"CQ01Id", "CQ01IsRandom", "CQ01Type"}},
        {"cash",
         [&] { p.SaveMoney(BigNumber(1, 0), TypeEarning::Income_ByAds); },
         {"TotalMoney2", "TotalMoneyIncome2", "TotalMoneyIncomeUnit2", "TotalMoneyUnit2"}},
        {"day", [&] { p.SaveDay(); }, {"Day2"}},
        {"research", [&] { p.SetTechLevel(27, 1); }, {"UpgradeTech27"}},
        {"random quest",
         [&] { p.SetRandomQuestProgress(13, BigNumber(1, 0)); },
         {"QRP132", "QRPU132"}},
        {"card", [] { MakeCard(5, 1, 1, 1, 0).Save(); }, {"key_card_data5"}},
        {"event card",
         [] {
             // A card key ends in the card id and carries no world number, although the current
             // player is in world 2. The research key is built the same way, while the cash, day
             // and income keys end in the world.
             IECardInfo c;
             c.m_Id = 5;
             c.Save();
         },
         {"key_ie_card_data5"}},
        {"day close",
         [&] { p.SaveDailyInfo(); },
         {"LastDayIncome2",
          "LastDayIncomeUnit2",
          "dayIncomeByCruise2",
          "dayIncomeByCruiseUnit2",
          "dayIncomeByCustomer2",
          "dayIncomeByCustomerUnit2",
          "dayIncomeByFileAssessment2",
          "dayIncomeByFileAssessmentUnit2",
          "dayIncomeByMoneyLaundry2",
          "dayIncomeByMoneyLaundryUnit2",
          "dayIncomeByMoneyPrint2",
          "dayIncomeByMoneyPrintUnit2",
          "dayIncomeByObjectEvaluation2",
          "dayIncomeByObjectEvaluationUnit2",
          "dayIncomeByOilComplex2",
          "dayIncomeByOilComplexUnit2",
          "dayIncomeByOilRig2",
          "dayIncomeByOilRigUnit2",
          "dayIncomeByVault2",
          "dayIncomeByVaultUnit2",
          "m_DayWage2",
          "m_DayWageUnit2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(KeysWrittenBy(c.write), c.keys) << c.what;
    // UE231 was written by the staff case, so its absence here shows that keys of earlier cases
    // cannot slip into a later case's list.
    EXPECT_EQ(PlayerPrefs::GetInt("UE231", -9), -9) << "the last case emptied the store";
}

// Loads with nothing stored and checks both halves of the result: the defaults in memory, and the
// few values that loading itself writes back, such as the quest slots and the login day.
TEST_F(SaveFormat, AnEmptyStoreGivesANewWorldAndWritesItsStartingQuestSlots) {
    PlayerInfo& p = LoadedPlayer(1);
    // Money is a mantissa and a unit, where each unit step is a factor of 1,000. Here 1.5 with
    // unit 1 is 1,500.
    EXPECT_EQ(p.m_BTotalMoney.number, 1.5);
    EXPECT_EQ(p.m_BTotalMoney.units, 1);
    EXPECT_EQ(p.m_BTotalMoneyIncome.GetDoubleValue(), 0);
    EXPECT_EQ(p.m_Day, 1);
    EXPECT_EQ(p.m_TotalLight, 0);
    EXPECT_EQ(p.m_TotalDiamond, 0);
    EXPECT_EQ(p.m_RobberLevel, 0);
    EXPECT_EQ(p.m_ThiefLevel, 3) << "the integer part of 3.7";
    EXPECT_EQ(p.m_FreeChestAvailable, 8);
    EXPECT_EQ(p.m_NumReachEpic, 10);
    EXPECT_EQ(p.m_NumReachLegend, 10);
    EXPECT_EQ(p.m_UserAvatar, 2);
    const std::string id = plat::Application::deviceUniqueIdentifier();
    // The default name takes the last six characters of the device id, so the expression needs an
    // id of at least six characters.
    EXPECT_EQ(p.m_UserName, "Player#" + id.substr(id.size() - 6));
    EXPECT_EQ(p.m_TechUpgrading, -1);
    EXPECT_EQ(p.m_TechLevels, std::vector<int>(28, 0));
    EXPECT_EQ(p.m_QuestRandomInfos, std::vector<int>(15, 1));
    EXPECT_EQ(p.m_CardInfos.size(), 33u);
    // Card ids start at 1 while the vector starts at 0, so the card with id 33 sits at index 32.
    EXPECT_EQ(p.m_CardInfos[32].m_Id, 33);
    EXPECT_EQ(p.m_CardInfos[32].m_Rank, 1);
    EXPECT_EQ(p.m_CurrentQuests, StartingQuestSlots());
    // The fallback of -1 tells a stored 0 from a key that was never written. With the usual
    // fallback of 0 this check would pass on an empty store.
    EXPECT_EQ(PlayerPrefs::GetInt("CQ01Id", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CQ11Type", -1), ToInt(QuestType::INCOME));
    EXPECT_EQ(PlayerPrefs::GetInt("CQ21Id", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CQ02Id", -1), 0) << "world 2 gets its slots too";
    EXPECT_EQ(p.m_World2Data.m_RobberLevel, 2) << "other worlds default to the base robber level";
    EXPECT_EQ(p.m_World2Data.m_QuestInfos.size(), 94u);
    EXPECT_EQ(p.m_World4Data.m_QuestInfos.size(), 134u);
    EXPECT_EQ(PlayerPrefs::GetInt("key_last_login_day"), 7);
}

// Stores values on both sides of each loading threshold and checks which of them become records.
// An object needs a level of 2 or more, a hired state counts from 0 up, a room needs exactly 1,
// and a loan needs an id that is not -1.
TEST_F(SaveFormat, RecordsLoadOnlyPastTheirThresholds) {
    // The adjacent literals join into one key, UO1301, and show its parts: prefix, type 13, id 0,
    // world 1. The keys below are laid out the same way.
    PlayerPrefs::SetInt(
        "UO"
        "13"
        "0"
        "1",
        1);  // level 1: the default, no record
    // Level 2 is the lowest level that makes a record, and this is the only object expected below.
    PlayerPrefs::SetInt(
        "UO"
        "13"
        "1"
        "1",
        2);
    PlayerPrefs::SetInt(
        "UE"
        "2"
        "0"
        "1",
        0);  // hired state 0 is a record
    // A hired state of -1 means no record, so of the two staff keys only the one for slot 0 is
    // loaded.
    PlayerPrefs::SetInt(
        "UE"
        "2"
        "1"
        "1",
        -1);
    PlayerPrefs::SetInt(
        "UR"
        "6"
        "1",
        1);
    // The assigned card has its own key but joins the record of the unlocked room, which is why
    // the vault is expected with card 4 and the room of world 3, which has no such key, with 0.
    PlayerPrefs::SetInt(
        "UR_C"
        "6"
        "1",
        4);
    PlayerPrefs::SetInt(
        "UR"
        "7"
        "1",
        2);  // only 1 means unlocked
    PlayerPrefs::SetInt(
        "UR"
        "0"
        "3",
        1);
    // A loan is keyed by its day, the second field, and its first field is the id. The keys for
    // day 5 do exist, but their id of -1 keeps the record out.
    LoanData{-1, 5, 1, 0, 3, 0, 2, 0, 0, 1}.SaveToPrep();  // freed: skipped
    LoanData{2, 6, 1, 0, 3, 0, 2, 0, 0, 1}.SaveToPrep();

    PlayerInfo& p = LoadedPlayer(1);
    EXPECT_EQ(p.m_UpgradeObjects,
              (std::vector<UpgradeObjectData>{{UPGRADE_NAME::Customers_Sofa, 1, 1, 2}}));
    EXPECT_EQ(p.m_Employees,
              (std::vector<EmployeeData>{{Employees_Type::Customers_Officer, 0, 1, 0}}));
    EXPECT_EQ(p.m_Rooms, (std::vector<RoomData>{{ROOM_TYPE::Vault, 1, 1, 4},
                                                {ROOM_TYPE::MoneyPrint, 3, 1, 0}}))
        << "worlds in order";
    ASSERT_EQ(p.m_LoanAccepts.size(), 1u);
    EXPECT_EQ(p.m_LoanAccepts[0].m_day, 6);
    // The last argument is what the getter returns when there is no record. The vault has one and
    // gives its stored 1, while FileAssessment, stored as 2, gave no record and returns the 0
    // passed in.
    EXPECT_EQ(p.GetRoomUnlocked(ROOM_TYPE::Vault, 1, 0), 1);
    EXPECT_EQ(p.GetRoomUnlocked(ROOM_TYPE::FileAssessment, 1, 0), 0);
}

// Loan keys contain the day, so loading has to try one day after another up to some limit. That
// limit must follow the furthest day reached in the store, or a loan from a long game would drop
// out on the next start.
TEST_F(SaveFormat, LoansOfLateDaysLoadAsLongAsAWorldHasReachedThem) {
    // Day 199 is inside the old 200-day scan; day 250 only once a world is there.
    LoanData{1, 199, 1, 0, 3, 0, 2, 0, 0, 1}.SaveToPrep();
    LoanData{2, 250, 1, 0, 3, 0, 2, 0, 0, 1}.SaveToPrep();
    // Day 260 lies past the second loan's day 250, which brings that loan within reach.
    PlayerPrefs::SetInt("Day1", 260);
    PlayerInfo& p = LoadedPlayer(1);
    ASSERT_EQ(p.m_LoanAccepts.size(), 2u);
    EXPECT_EQ(p.m_LoanAccepts[0].m_day, 199);
    EXPECT_EQ(p.m_LoanAccepts[1].m_day, 250);

    // Played in another world: world 1's late loan is still found.
    PlayerInfo& w2 = LoadedPlayer(2);
    // The player now loads in world 2, which has no stored day of its own. World 1's day 260 must
    // still set the limit, otherwise only the loan of day 199 would be found.
    EXPECT_EQ(w2.m_LoanAccepts.size(), 2u);
}

// These keys hold plain integers and have no unit key beside them, whereas the present writers
// store a mantissa together with a unit. Each integer is taken as the whole amount, so 1234 reads
// as 1,234 and a negative wage keeps its sign.
TEST_F(SaveFormat, OldSavesWithIntegerAmountsReadTheIntegers) {
    PlayerPrefs::SetInt("LastDayIncome1", 1234);
    PlayerPrefs::SetInt("dayIncomeByCustomer1", 77);
    PlayerPrefs::SetInt("m_DayWage1", -12);
    PlayerPrefs::SetInt("1LAM9", 500);
    // The loan needs its id as well, since an amount without one makes no record. Id 0 is a valid
    // id.
    PlayerPrefs::SetInt("1LID9", 0);
    PlayerInfo& p = LoadedPlayer(1);
    EXPECT_EQ(p.m_BLastDayIncome.GetDoubleValue(), 1234);
    EXPECT_EQ(p.GetRoomIncome(ROOM_TYPE::Customers).GetDoubleValue(), 77);
    EXPECT_EQ(p.GetLastDayWageCost().GetDoubleValue(), -12);
    ASSERT_EQ(p.m_LoanAccepts.size(), 1u);
    EXPECT_EQ(p.m_LoanAccepts[0].m_Amount, 500);
}

// Each case stores one odd value, loads, and checks the day, the cash and the log together. Values
// that still convert to a whole number are accepted silently, and the others give way to a default
// with exactly one warning.
TEST_F(SaveFormat, StoredValuesOfAnotherKindOrOutOfReachLoadAsTheirDefaultWithALogLine) {
    // The starting money of the fixture's table is 1.5K. `logged` is a piece
    // of the one warning the load must give; empty when it must give none.
    struct Case {
        const char* what;
        std::function<void()> store;
        int day;
        double money;
        int unit;
        const char* logged;
    } cases[] = {
        {"a negative day", [] { PlayerPrefs::SetInt("Day1", -100); }, 1, 1.5, 1, "Day1 -100"},
        {"a day past any game",
         [] { PlayerPrefs::SetInt("Day1", std::numeric_limits<int>::max()); }, 1, 1.5, 1,
         "Day1 2147483647"},
        {"a day kept as text",
         [] {
             // Cash is stored alongside the day because a later day without any cash would give a
             // warning of its own, and this case expects none. With no unit stored, the 2 is
             // expected with unit 1.
             PlayerPrefs::SetString("Day1", "12");
             PlayerPrefs::SetFloat("TotalMoney1", 2);
         },
         12, 2, 1, ""},
        {"a day kept as a whole float",
         [] {
             PlayerPrefs::SetFloat("Day1", 6.0f);
             PlayerPrefs::SetFloat("TotalMoney1", 2);
         },
         6, 2, 1, ""},
        {"a day kept as a fraction", [] { PlayerPrefs::SetFloat("Day1", 6.5f); }, 1, 1.5, 1,
         "\"Day1\" holds the float 6.5"},
        {"negative money",
         [] {
             // Negative cash becomes 0 and does not fall back to the starting 1.5K, unlike the
             // unreadable or oversized amounts further down.
             PlayerPrefs::SetFloat("TotalMoney1", -500);
             PlayerPrefs::SetInt("TotalMoneyUnit1", 0);
         },
         1, 0, 0, "below 0"},
        {"money kept as text",
         [] {
             // Mantissa and unit stand or fall together. The stored unit 4 is valid by itself, but
             // it must not be applied to the default mantissa of 1.5, so the unit goes back to 1
             // as well.
             PlayerPrefs::SetString("TotalMoney1", "abc");
             PlayerPrefs::SetInt("TotalMoneyUnit1", 4);
         },
         1, 1.5, 1, "\"TotalMoney1\" holds the text \"abc\""},
        {"a unit kept as text",
         [] {
             PlayerPrefs::SetFloat("TotalMoney1", 75.3f);
             PlayerPrefs::SetString("TotalMoneyUnit1", "1");
         },
         1, 75.3f, 1, ""},
        {"a unit that is not a number",
         [] {
             // A valid mantissa is dropped too when its unit cannot be read: 75.3 gives way to 1.5
             // because its scale is unknown.
             PlayerPrefs::SetFloat("TotalMoney1", 75.3f);
             PlayerPrefs::SetString("TotalMoneyUnit1", "K");
         },
         1, 1.5, 1, "\"TotalMoneyUnit1\" holds the text \"K\""},
        {"a unit past the last letters",
         [] {
             PlayerPrefs::SetFloat("TotalMoney1", 5);
             PlayerPrefs::SetInt("TotalMoneyUnit1", 1000000000);
         },
         1, 1.5, 1, "TotalMoneyUnit1 1000000000 is out of its range 0 to 27"},
        {"a unit at the edge of an int",
         [] {
             PlayerPrefs::SetFloat("TotalMoney1", 5);
             PlayerPrefs::SetInt("TotalMoneyUnit1", std::numeric_limits<int>::max());
         },
         1, 1.5, 1, "TotalMoneyUnit1 2147483647"},
        {"a mantissa no writer stores",
         [] {
             // 3e38 still fits in a float, whose limit is about 3.4e38, so the store keeps it and
             // the loader has to refuse it.
             PlayerPrefs::SetFloat("TotalMoney1", 3e38f);
             PlayerPrefs::SetInt("TotalMoneyUnit1", 0);
         },
         1, 1.5, 1, "TotalMoney1 3"},
        // The store drops a NaN or a value past a float's range: the unit it
        // leaves behind must not scale the default mantissa.
        {"a unit without its mantissa", [] { PlayerPrefs::SetInt("TotalMoneyUnit1", 2); }, 1, 1.5,
         1, ""},
    };
    for (const Case& c : cases) {
        // Loading writes keys as well, the starting quest slots among them, so the store is
        // emptied before each case and not only once.
        PlayerPrefs::DeleteAll();
        c.store();
        std::vector<std::string> log;
        // The sink captures the local log by reference, so the old sink must be back before the
        // vector goes out of scope. Info lines are left out so that the counts below cover only
        // warnings and errors, and each message is copied because a string_view does not own its
        // text.
        auto old = plat::Log::SetSink([&](plat::LogLevel l, std::string_view m) {
            if (l != plat::LogLevel::Info) log.emplace_back(m);
        });
        PlayerInfo& p = LoadedPlayer(1);
        plat::Log::SetSink(old);
        EXPECT_EQ(p.m_Day, c.day) << c.what;
        // The store keeps mantissas as 32-bit floats, so both sides are narrowed before comparing.
        // As a double, 75.3 would differ from the value read back.
        EXPECT_FLOAT_EQ(static_cast<float>(p.m_BTotalMoney.number), static_cast<float>(c.money))
            << c.what;
        EXPECT_EQ(p.m_BTotalMoney.units, c.unit) << c.what;
        if (*c.logged) {
            // This has to be an ASSERT, because the next line reads log[0].
            ASSERT_EQ(log.size(), 1u) << c.what;
            EXPECT_NE(log[0].find(c.logged), std::string::npos) << c.what << ": " << log[0];
        } else {
            EXPECT_TRUE(log.empty()) << c.what << ": " << (log.empty() ? "" : log[0]);
        }
        // The day is advanced straight after loading an extreme value. Had 2147483647 been
        // accepted, one more day would overflow an int, while the default of 1 leaves plenty of
        // room, and the loan limit computed from the day stays above 0.
        p.SaveDay();
        EXPECT_GE(p.m_Day, c.day) << c.what << ": ending a day never wraps";
        EXPECT_GT(LoanDayLimit(p.m_Day), 0) << c.what;
    }
}

TEST_F(SaveFormat, AStoredNameLongerThanANameReadsAsTheDefaultName) {
    // 10 << 20 is 10 times 1,048,576, that is 10485760, the length quoted in the expected message.
    PlayerPrefs::SetString("key_user_name", std::string(10 << 20, 'n'));
    std::vector<std::string> log;
    auto old = plat::Log::SetSink([&](plat::LogLevel l, std::string_view m) {
        if (l != plat::LogLevel::Info) log.emplace_back(m);
    });
    PlayerInfo& p = LoadedPlayer(1);
    plat::Log::SetSink(old);
    EXPECT_EQ(p.m_UserName, p.GetDefaultUserName());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("key_user_name is 10485760 characters long"), std::string::npos)
        << log[0];

    // A name of 30 characters is still read back unchanged, so the refusal above depends on length
    // alone.
    PlayerPrefs::SetString("key_user_name", std::string(30, 'n'));
    EXPECT_EQ(LoadedPlayer(1).m_UserName, std::string(30, 'n'));
}

// Missing cash or a missing day is normal in a new game and is reported only when something else
// in the store shows that the game was played. A purchase or a later day calls for cash, and a
// stored last-day income shows that a day has ended, so it calls for both.
TEST_F(SaveFormat, APlayedSaveThatLostItsCashOrItsDaySaysSo) {
    struct Case {
        const char* what;
        std::function<void()> store;
        std::vector<std::string> logged;
    } cases[] = {
        {"a new game", [] {}, {}},
        {"a first day with a purchase",
         [] {
             // The missing Day1 gives no warning here, since a purchase can be made on the first
             // day, before any day has been saved.
             PlayerPrefs::SetFloat("TotalMoney1", 3);
             PlayerPrefs::SetInt("UO1301", 3);
         },
         {}},
        {"cash lost after a purchase", [] { PlayerPrefs::SetInt("UO1301", 3); }, {"TotalMoney1"}},
        {"cash lost on a later day", [] { PlayerPrefs::SetInt("Day1", 4); }, {"TotalMoney1"}},
        {"both lost after a day ended",
         [] { PlayerPrefs::SetFloat("LastDayIncome1", 5); },
         {"TotalMoney1", "Day1"}},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        c.store();
        std::vector<std::string> log;
        auto old = plat::Log::SetSink([&](plat::LogLevel l, std::string_view m) {
            if (l != plat::LogLevel::Info) log.emplace_back(m);
        });
        LoadedPlayer(1);
        plat::Log::SetSink(old);
        // Equal sizes are needed before the loop, which uses one index for both lists. The order
        // counts too: cash is reported before the day.
        ASSERT_EQ(log.size(), c.logged.size()) << c.what;
        for (size_t i = 0; i < log.size(); ++i)
            EXPECT_NE(log[i].find("saved " + c.logged[i] + " is missing"), std::string::npos)
                << c.what << ": " << log[i];
    }
}

TEST_F(SaveFormat, TheDailyResetComesWithEachNewLocalDateEvenOnTheSameDayNumber) {
    // A save from before the full date was kept: its day of the month
    // decides once, then the date is kept beside it.
    PlayerPrefs::SetInt("key_free_chest_available", 2);
    // The fixture's clock stands on the 7th, so this day number alone counts as today and the two
    // chests stay.
    PlayerPrefs::SetInt("key_last_login_day", 7);
    EXPECT_EQ(LoadedPlayer(1).m_FreeChestAvailable, 2) << "same day";
    EXPECT_GT(PlayerPrefs::GetInt("key_last_login_date", -1), 0);
    EXPECT_EQ(LoadedPlayer(1).m_FreeChestAvailable, 2) << "same date";

    // A month later on the same day number is a new date.
    plat::WallClock::SetFixed(test::At(2024, 4, 7, 10));
    EXPECT_EQ(LoadedPlayer(1).m_FreeChestAvailable, 8);
    // The date is kept as one number, year * 10000 + month * 100 + day: 20240000 + 400 + 7.
    EXPECT_EQ(PlayerPrefs::GetInt("key_last_login_date"), 20240407);

    // Taken down again the same day, nothing comes back until the next date,
    // which is local: late on the 7th in UTC is already the 8th at UTC+3.
    PlayerPrefs::SetInt("key_free_chest_available", 3);
    EXPECT_EQ(LoadedPlayer(1).m_FreeChestAvailable, 3);
    // The second argument is the offset in minutes. 22:00 UTC plus 180 minutes is 01:00 on the
    // 8th, so the stored date of the 7th is over.
    plat::WallClock::SetFixed(test::At(2024, 4, 7, 22), 180);
    PlayerInfo& p = LoadedPlayer(1);
    EXPECT_EQ(p.m_FreeChestAvailable, 8);
    EXPECT_EQ(p.m_LastLoginDay, 8);
    // The refilled count is written to the store during the load, together with the new date. If
    // only the date were kept, the next start would see the same day and read the old count of 3.
    EXPECT_EQ(PlayerPrefs::GetInt("key_free_chest_available"), 8);
    EXPECT_EQ(PlayerPrefs::GetInt("key_last_login_date"), 20240408);

    // The collection runs the same check while the game is open.
    p.m_FreeChestAvailable = 1;
    // The load above has already recorded the 8th, so the check reports no new day.
    EXPECT_FALSE(p.ResetFreeChestsOnNewDay());
    plat::WallClock::SetFixed(test::At(2024, 4, 9, 1), 180);
    EXPECT_TRUE(p.ResetFreeChestsOnNewDay());
    EXPECT_EQ(p.m_FreeChestAvailable, 8);
}

// The three slots are replaced as a set. Slots 0 and 2 hold usable quests here, yet both are
// overwritten in memory and in the store because slot 1 is missing: CQ01Id goes from 4 to 0, and
// CQ21Id from 9 to 1.
TEST_F(SaveFormat, AMissingQuestSlotBringsBackTheStartingSlots) {
    QuestData{1, QuestType::COUNT, 4}.SaveToPrep(0, 1);
    // Slot 1 is missing.
    QuestData{1, QuestType::INCOME, 9}.SaveToPrep(2, 1);
    PlayerInfo& p = LoadedPlayer(1);
    EXPECT_EQ(p.m_CurrentQuests, StartingQuestSlots());
    EXPECT_EQ(PlayerPrefs::GetInt("CQ01Id"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CQ21Id"), 1);
}

TEST_F(SaveFormat, QuestSlotsWithIdsThatIndexNothingCountAsMissing) {
    // Random ids run 0 to 14; a corrupt 400 must not reach the counters.
    QuestData{1, QuestType::COUNT, 400}.SaveToPrep(0, 1);
    QuestData{1, QuestType::INCOME, 2}.SaveToPrep(1, 1);
    // The unknown type is not what makes this load fail, as the second half of the test shows. The
    // id of 400 in slot 0 is enough.
    QuestData{1, static_cast<QuestType>(77), 3}.SaveToPrep(2, 1);
    EXPECT_EQ(LoadedPlayer(1).m_CurrentQuests, StartingQuestSlots());

    // Slot 1 is not written again because the load above stored the starting slots, which left a
    // valid quest there. Only slots 0 and 2 need new values.
    QuestData{1, QuestType::COUNT, 4}.SaveToPrep(0, 1);
    QuestData{1, static_cast<QuestType>(77), 3}.SaveToPrep(2, 1);
    PlayerInfo& p = LoadedPlayer(1);
    ASSERT_EQ(p.m_CurrentQuests.size(), 3u);
    EXPECT_EQ(p.m_CurrentQuests[0], (QuestData{1, QuestType::COUNT, 4}));
    EXPECT_EQ(p.m_CurrentQuests[2].m_Type, QuestType::UPGRADE) << "unknown type reads as 0";

    // Linear ids are checked against the loaded world's table.
    WriteLinearQuests(1, 5);
    plat::Engine::Get().CreateObject("Quests")->AddComponent<QuestControl>();
    // The table has five quests, with ids 0 to 4, so 5 is the first id past its end.
    QuestData{0, QuestType::DEFAULT, 5}.SaveToPrep(0, 1);
    EXPECT_EQ(LoadedPlayer(1).m_CurrentQuests, StartingQuestSlots());
    // The counters follow the five rows of the table in use, not the 85 that a world 1 record has
    // by default.
    EXPECT_EQ(LoadedPlayer(1).m_QuestInfos.size(), 5u);
}

// Event worlds repair each slot by itself instead of resetting all three. The stored quest in slot
// 1 survives, and the empty slots 0 and 2 become linear quests 0 and 2.
TEST_F(SaveFormat, InsideAnEventAMissingSlotTakesTheSlotNumber) {
    IngameEventManager::m_Playing = true;
    QuestData{1, QuestType::COUNT, 4}.SaveToPrep(1, 101);
    PlayerInfo& p = LoadedPlayer(101);
    ASSERT_EQ(p.m_CurrentQuests.size(), 3u);
    EXPECT_EQ(p.m_CurrentQuests[0], (QuestData{0, QuestType::DEFAULT, 0}));
    EXPECT_EQ(p.m_CurrentQuests[1], (QuestData{1, QuestType::COUNT, 4}));
    EXPECT_EQ(p.m_CurrentQuests[2], (QuestData{0, QuestType::DEFAULT, 2}));
    EXPECT_EQ(PlayerPrefs::GetInt("CQ0101Id", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CQ2101Id", -1), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("CQ2101IsRandom")) << "only the id is written back";
}

TEST_F(SaveFormat, WorldRecordsFillTheirStartingSlotsAndCountTheirQuests) {
    QuestData{1, QuestType::COUNT, 4}.SaveToPrep(0, 3);
    WorldData w;
    // Only one of world 3's three slots is stored, so all of them go back to the start. The last
    // argument supplies the thief level that is used when none is stored.
    w.Load(3, 2, 3);
    EXPECT_EQ(w.m_CurrentQuests, StartingQuestSlots());
    EXPECT_EQ(PlayerPrefs::GetInt("CQ13Id", -1), 0);
    EXPECT_EQ(w.m_QuestInfos.size(), 123u);
    EXPECT_EQ(w.m_Day, 1);
    EXPECT_EQ(w.m_ThiefLevel, 3);

    PlayerPrefs::DeleteAll();
    QuestData{1, QuestType::COUNT, 4}.SaveToPrep(0, 2);
    QuestData{1, QuestType::COUNT, 5}.SaveToPrep(1, 2);
    // The first field, 0, marks a linear quest. Its stored type is ignored, so UPGRADE comes back
    // as DEFAULT.
    QuestData{0, QuestType::UPGRADE, 6}.SaveToPrep(2, 2);
    w.Load(2, 0, 0);
    EXPECT_EQ(w.m_CurrentQuests[2], (QuestData{0, QuestType::DEFAULT, 6}));
    EXPECT_EQ(KeysWrittenBy([&] { w.Load(1, 0, 0); }).size(), 9u)
        << "only the starting slots, three keys each";
    EXPECT_EQ(w.m_QuestInfos.size(), 85u);
}

// A restore has to remove as well as write. Any record the copy lacks must disappear from the
// store, or the next load would mix it into the restored game.
TEST_F(SaveFormat, ARestoredCopyReplacesTheStoredState) {
    // The phone's own state: a vault unlocked in world 1, a hired guard, a
    // raised object and a loan, none of which the copy has.
    PlayerPrefs::SetInt("UR61", 1);
    // These keys end in worlds 2 and 4, so the clearing has to reach past world 1, where the copy
    // is being played.
    PlayerPrefs::SetInt("UE702", 0);
    PlayerPrefs::SetInt("UO1304", 3);
    LoanData{1, 12, 1, 0, 3, 0, 2, 0, 0, 1}.SaveToPrep();

    // The copy, as a restore installs it.
    PlayerInfo& copy = NewPlayer(1);
    // Mantissas in the copy such as 12.5, 1.5 and 0.5 are exact in a 32-bit float, which is why
    // plain equality works after the trip through the store.
    copy.m_TotalMoney = 12.5;
    copy.m_TotalMoneyUnit = 2;
    copy.m_Day = 9;
    copy.m_TotalLight = 40;
    copy.m_KeyEpic = 3;
    copy.m_NumReachEpic = 4;
    // This matches the fixture's day of the month. Any other day would trigger the daily reset on
    // loading and turn the 5 chests into 8.
    copy.m_LastLoginDay = 7;
    copy.m_FreeChestAvailable = 5;
    copy.m_Rooms = {{ROOM_TYPE::Customers, 1, 1, 0}, {ROOM_TYPE::FileAssessment, 2, 1, 7}};
    copy.m_UpgradeObjects = {{UPGRADE_NAME::Customers_ATM, 2, 1, 4}};
    copy.m_Employees = {{Employees_Type::Intern_Intern, 1, 1, 0}};
    copy.m_LoanAccepts = {{0, 8, 3, 1, 2, 0.5f, 4, 1, 0, 1}};
    copy.m_TechLevels.assign(28, 1);
    copy.m_QuestInfos = {1, 0, 1};
    copy.m_QuestProgress = {3, 2, 1};
    copy.m_QuestRandomInfos.assign(15, 2);
    copy.m_QuestRandomProgress.assign(15, 1.5);
    copy.m_QuestRandomProgressUnit.assign(15, 1);
    copy.m_CurrentQuests = {
        {0, QuestType::DEFAULT, 2}, {1, QuestType::INCOME, 1}, {1, QuestType::COUNT, 0}};
    copy.m_World2Data.m_Day = 4;
    copy.m_World2Data.m_QuestInfos.assign(94, 0);
    copy.m_World2Data.m_QuestProgress.assign(94, 6);
    copy.m_World2Data.m_QuestRandomInfos.assign(15, 1);
    copy.m_World2Data.m_QuestRandomProgress.assign(15, 0);
    copy.m_World2Data.m_QuestRandomProgressUnit.assign(15, 0);
    copy.m_World2Data.m_CurrentQuests = StartingQuestSlots();
    copy.m_UserName = "Banker";
    // Rank and unlocked state vary with the id so that a shifted or swapped card would show: card
    // 5 gets rank 3 and is unlocked, card 6 gets rank 1 and is locked.
    for (int id = 1; id <= 33; ++id)
        copy.m_CardInfos.push_back(MakeCard(id, 1, id % 3 + 1, id % 2, 0));
    copy.SaveToLocal();

    for (const char* gone : {"UR61", "UE702", "UO1304", "1LID12"})
        EXPECT_FALSE(PlayerPrefs::HasKey(gone)) << gone;

    // The copy has three linear quests, so the table must have three rows as well. That gives
    // counters of the same length and makes id 2 in slot 0 valid.
    WriteLinearQuests(1, 3);
    plat::Engine::Get().CreateObject("Quests")->AddComponent<QuestControl>();
    PlayerInfo& back = LoadedPlayer(1);
    EXPECT_EQ(back.m_Rooms, copy.m_Rooms);
    EXPECT_EQ(back.m_UpgradeObjects, copy.m_UpgradeObjects);
    EXPECT_EQ(back.m_Employees, copy.m_Employees);
    EXPECT_EQ(back.m_LoanAccepts, copy.m_LoanAccepts);
    EXPECT_EQ(back.m_TotalMoney, 12.5);
    EXPECT_EQ(back.m_TotalMoneyUnit, 2);
    EXPECT_EQ(back.m_Day, 9);
    EXPECT_EQ(back.m_TotalLight, 40);
    EXPECT_EQ(back.m_KeyEpic, 3);
    EXPECT_EQ(back.m_NumReachEpic, 4);
    EXPECT_EQ(back.m_FreeChestAvailable, 5);
    EXPECT_EQ(back.m_TechLevels, copy.m_TechLevels);
    EXPECT_EQ(back.m_QuestInfos, copy.m_QuestInfos);
    EXPECT_EQ(back.m_QuestProgress, copy.m_QuestProgress);
    EXPECT_EQ(back.m_QuestRandomInfos, copy.m_QuestRandomInfos);
    EXPECT_EQ(back.m_QuestRandomProgress, copy.m_QuestRandomProgress);
    EXPECT_EQ(back.m_CurrentQuests, copy.m_CurrentQuests);
    EXPECT_EQ(back.m_UserName, "Banker");
    EXPECT_EQ(back.m_World2Data.m_Day, 4);
    EXPECT_EQ(back.m_World2Data.m_QuestProgress, copy.m_World2Data.m_QuestProgress)
        << "the linear-quest counters of world 2 are written too";
    ASSERT_EQ(back.m_CardInfos.size(), 33u);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(back.m_CardInfos[i].ToJsonText(), copy.m_CardInfos[i].ToJsonText());
}

// A setter looks for records by their identifying fields, changes every one that matches and
// appends a record only when none does. The getters return a fallback when nothing matches.
TEST_F(SaveFormat, RecordSettersUpdateEveryMatchOrAppend) {
    PlayerInfo& p = NewPlayer(1);
    p.m_Employees = {{Employees_Type::Intern_Intern, 1, 1, 0},
                     {Employees_Type::Intern_Intern, 1, 1, 0}};
    p.SetEmployeeData(Employees_Type::Intern_Intern, 1, 1, 2);
    EXPECT_EQ(p.m_Employees[0].m_Hire, 2);
    EXPECT_EQ(p.m_Employees[1].m_Hire, 2);
    // World 2 differs from both existing records, so this call appends a third.
    p.SetEmployeeData(Employees_Type::Intern_Intern, 1, 2, 0);
    EXPECT_EQ(p.m_Employees.size(), 3u);
    EXPECT_EQ(p.GetEmployeeData(Employees_Type::Intern_Intern, 9, 1), 0);

    p.SetUpgradeObjectLevel(UPGRADE_NAME::Vault_Door, 0, 1, 5);
    p.SetUpgradeObjectLevel(UPGRADE_NAME::Vault_Door, 0, 1, 6);
    EXPECT_EQ(p.m_UpgradeObjects.size(), 1u);
    EXPECT_EQ(p.GetUpgradeObjectLevel(UPGRADE_NAME::Vault_Door, 0, 1, 1), 6);
    // There is no record for id 1, so the result is the last argument, 1, and not the level 6 of
    // id 0.
    EXPECT_EQ(p.GetUpgradeObjectLevel(UPGRADE_NAME::Vault_Door, 1, 1, 1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("UO4301"), 6);

    p.SetRoomUnlocked(ROOM_TYPE::Vault, 1, 1);
    EXPECT_EQ(p.GetRoomUnlocked(ROOM_TYPE::Vault, 1, 0), 1);
    // The room was just added by unlocking it and has card 0. The -1 is returned only where there
    // is no room record, as for Cruise below.
    EXPECT_EQ(p.GetAssignedCardFromRoom(ROOM_TYPE::Vault, 1, -1), 0);
    EXPECT_EQ(p.GetAssignedCardFromRoom(ROOM_TYPE::Cruise, 1, -1), -1);

    p.m_TechLevels.assign(28, 0);
    // Valid indexes run from 0 to 27. For 28 the setter leaves the store alone and the getter
    // gives 0.
    p.SetTechLevel(28, 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("UpgradeTech28"));
    EXPECT_EQ(p.GetTechLevel(28), 0);
    p.SetQuestData(3, {1, QuestType::COUNT, 1});
    EXPECT_FALSE(PlayerPrefs::HasKey("CQ31Id")) << "there are three slots";
}

TEST_F(SaveFormat, LoanRecordsOfAnotherWorldAreLeftAlone) {
    PlayerInfo& p = NewPlayer(1);
    // This record has the same day, 7, as the loan set next, but belongs to world 2. Matching by
    // day alone would overwrite it.
    p.m_LoanAccepts = {{4, 7, 1, 0, 3, 0, 2, 0, 0, 2}};
    // 1,500 with unit 0 is normalised to 1.5 with unit 1 before it is kept.
    p.SetLoanData(7, 5, 7, BigNumber(1500, 0), 3, 0.25f, BigNumber(2, 0), 0);
    ASSERT_EQ(p.m_LoanAccepts.size(), 2u);
    EXPECT_EQ(p.m_LoanAccepts[0].m_idInfo, 4) << "world 2's record";
    EXPECT_EQ(p.m_LoanAccepts[1].m_idScene, 1);
    EXPECT_EQ(p.m_LoanAccepts[1].m_Amount, 1.5) << "normalised";
    EXPECT_EQ(p.m_LoanAccepts[1].m_AmountUnit, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("1LID7"), 5);

    // Freeing keeps the record in memory; the next start skips it.
    p.SetLoanData(7, -1, 7, BigNumber(), 0, 0, BigNumber(), 0);
    EXPECT_EQ(p.m_LoanAccepts.size(), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt("1LID7"), -1);
    // World 2's record was placed directly in the vector and never saved, and world 1's has id -1
    // by now, so the load finds no loan at all.
    EXPECT_TRUE(LoadedPlayer(1).m_LoanAccepts.empty());
}

}  // namespace
}  // namespace mh
