#include "core/TableValidator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/FileManagers.h"
#include "platform/TextAsset.h"
#include "support/TempDataRoot.h"

namespace mh {
namespace {

// Puts one issue on each line for failure messages, so a failed check shows everything that was
// reported.
std::string Join(const std::vector<TableIssue>& issues) {
    std::string s;
    for (const auto& i : issues) s += i.ToString() + "\n";
    return s;
}

/// True when some issue is in `file` at `line` and its reason contains `words`.
bool Has(const std::vector<TableIssue>& issues, const std::string& file, int line,
         const std::string& words) {
    // One row can have several issues, so the search goes on past a matching file and line until
    // the reason fits too. File and line must be equal, while the words may stand anywhere in the
    // reason.
    for (const auto& i : issues)
        if (i.file == file && i.line == line && i.reason.find(words) != std::string::npos)
            return true;
    return false;
}

TEST(TableValidator, ShippedDataPasses) {
    auto issues = TableValidator::CheckAll();
    EXPECT_TRUE(issues.empty()) << Join(issues);
    const auto worlds = TableValidator::ShippedWorlds();
    // The order counts as well as the content, so a newly shipped world has to be added here in
    // its place.
    EXPECT_EQ(worlds, (std::vector<int>{1, 2, 3, 4, 101, 102}));
}

/// A one-room world whose tables hold one fault per line that matters.
class BrokenWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        // There is no Quest_Unlock entry among these texts, and the validator is expected to
        // report that for the quest table below.
        root.Write("Translated/EN/LocalizationText.txt",
                   "ItemTitle_Customers_TheCounter,Counter\n"
                   "ItemDescription_Customers_TheCounter_Upgrade,Better\n"
                   "TitleRoom_Customers,Tellers\n"
                   "Employee_Teller,Teller\n"
                   "Technology_Increase_Income_Office_Title,Income\n"
                   "Technology_Increase_Income_Office_Description,More\n"
                   "Quest_Upgrade_Item,Upgrade\n");
        // The literals join into one text, and each row needs its own \n or it would merge with
        // the next and shift the line numbers. The numbers in the comments count the header as 1.
        root.Write("World_1/Customers.csv",
                   "Item,ID,Level,Value,Cost,Role,Note\n"
                   "TheCounter,0,1,0,10,slot,\n"
                   "TheCounter,0,2,5,20,slot,\n"
                   "TheCounter,0,4,5,40,slot,\n"   // 4: level 3 skipped
                   "Countr,0,1,0,10,slot,\n"       // 5: unknown item
                   "TheCounter,12,1,0,10,slot,\n"  // 6: id beyond 9
                   "TheCounter,1,1,1O,10,slot,\n"  // 7: value is no number
                   "TheCounter,1,2,5,0,slot,\n"    // 8: free purchase
                   "TheCounter,1,3,5,30\n");       // 9: short row
        root.Write("World_1/InfoEmployees.csv",
                   "Type,Id,Wage,Hire,Note\n"
                   "Customers_Officer,0,1,10,\n"
                   "Customer_Officer,1,1,10,\n"   // 3: typo
                   "Customers_Officer,0,2,20,\n"  // 4: twice
                   "Intern_Intern,0,1,10,\n");    // 5: no intern room
        // Columns have to follow one another, so going from 0 to 2 is a gap. The last row has two
        // separate faults, an id of 28 and a misspelt name, and each must be reported.
        root.Write("Technology.csv",
                   "c,id,name,v,max,cost,inc,t,ti,n\n"
                   "0,0,Increase_Income_Office,5,10,5,4,2,4,\n"
                   "2,1,Increase_Income_Office,5,10,5,4,2,4,\n"    // 3: column gap
                   "1,0,Increase_Income_Office,5,10,5,4,2,4,\n"    // 4: id twice
                   "1,28,Increase_Income_Ofice,5,10,5,4,2,4,\n");  // 5: id, name
        // The first target is measured against the Customers table above, where TheCounter 0 goes
        // up to level 4, so 5 is out of reach. Changing those levels changes the expected message.
        root.Write("World_1/LinearQuest.csv",
                   "n,type,room,item,id,target,reward,note,kind\n"
                   "1,UPGRADE,Customers,TheCounter,0,5,5,,Reward_Light\n"  // 2: 5 > 4 purchases
                   "2,UNLOCK,,,0,1,5,,Reward_Light\n"                      // 3: no room
                   "4,UPGRADE,Customers,TheCounter,1,1,5,,Reward_Lite\n"   // 4: number, reward
                   "5,INCOME,,,0,1,5,,\n"                                  // 5: not linear
                   ",UPGRADE,Customers,TheCounter,0,1,5,\n");              // 6: no number
        root.Write("World_1/ListBaseStats.csv",
                   "Name,Value\n"
                   "BaseTargetMoney,1M\n"
                   "BaseIncome_Customer,x\n"  // 3: no number
                   "BaseTargetMoney,2M\n"     // 4: set twice
                   "BaseTrget,5\n");          // 5: unknown
    }

    // googletest builds a new fixture object for each test, so the files one test overwrites do
    // not carry over to another.
    test::TempDataRoot root;
};

TEST_F(BrokenWorld, EveryFaultIsNamedWithFileLineAndReason) {
    auto issues = TableValidator::CheckWorld(1);
    // Issues name a table by its path without the .csv ending, so these names leave it out too.
    const std::string rooms = "World_1/Customers", staff = "World_1/InfoEmployees",
                      quests = "World_1/LinearQuest", stats = "World_1/ListBaseStats";
    EXPECT_TRUE(Has(issues, rooms, 4, "level 4 of TheCounter 0 follows level 2")) << Join(issues);
    EXPECT_TRUE(Has(issues, rooms, 5, "item \"Countr\" names no upgrade object"));
    EXPECT_TRUE(Has(issues, rooms, 6, "object id \"12\""));
    EXPECT_TRUE(Has(issues, rooms, 7, "value \"1O\" is not a number"));
    EXPECT_TRUE(Has(issues, rooms, 8, "cost \"0\" is not above zero"));
    EXPECT_TRUE(Has(issues, rooms, 9, "row has 5 cells, needs 7"));
    EXPECT_TRUE(Has(issues, staff, 3, "would read as an extra teller"));
    EXPECT_TRUE(Has(issues, staff, 4, "Customers_Officer slot 0 is listed twice"));
    EXPECT_TRUE(Has(issues, staff, 5, "works in Intern"));
    EXPECT_TRUE(Has(issues, "Technology", 3, "column 2 after 0"));
    EXPECT_TRUE(Has(issues, "Technology", 4, "research id 0 is used twice"));
    EXPECT_TRUE(Has(issues, "Technology", 5, "research id \"28\""));
    EXPECT_TRUE(Has(issues, "Technology", 5, "\"Increase_Income_Ofice\" is no RESEARCH_NAME"));
    EXPECT_TRUE(Has(issues, quests, 2, "target 5 is not within the 4 purchases of TheCounter 0"));
    EXPECT_TRUE(Has(issues, quests, 3, "an UNLOCK quest needs a room"));
    EXPECT_TRUE(Has(issues, quests, 4, "quest number 4 where 3 was due"));
    EXPECT_TRUE(Has(issues, quests, 4, "reward kind \"Reward_Lite\""));
    // The missing text may be reported on either of these two rows, so both are accepted.
    EXPECT_TRUE(Has(issues, quests, 4, "no English text for \"Quest_Unlock\"") ||
                Has(issues, quests, 3, "no English text for \"Quest_Unlock\""));
    EXPECT_TRUE(Has(issues, quests, 5, "\"INCOME\" is no linear quest kind"));
    EXPECT_TRUE(Has(issues, quests, 6, "quest row without a number"));
    // Five rows are listed, but the one without a number is not counted, which leaves 4.
    EXPECT_TRUE(Has(issues, quests, 0, "4 linear quests; the game expects 85"));
    EXPECT_TRUE(Has(issues, stats, 3, "value \"x\" is not a number"));
    EXPECT_TRUE(Has(issues, stats, 4, "BaseTargetMoney is set again (line 2"));
    EXPECT_TRUE(Has(issues, stats, 5, "\"BaseTrget\" is no BaseStats member"));
    EXPECT_TRUE(Has(issues, stats, 0, "no BaseStartingMoney row"));
    EXPECT_FALSE(Has(issues, stats, 0, "no BaseIncome_Customer row"));  // present, if broken
}

TEST_F(BrokenWorld, EmptyOrMissingTablesAreNamedAndNumbersBeyondReachAreRefusedByColumn) {
    // The two costs lie on either side of the limit. 1e300 is refused, while 999zz is the largest
    // amount that can be held and must pass.
    root.Write("World_1/Customers.csv",
               "Item,ID,Level,Value,Cost,Role,Note\n"
               "TheCounter,0,1,0,10,slot,\n"
               "TheCounter,0,2,5,1e300,slot,\n"    // 3: past the last unit
               "TheCounter,0,3,5,999zz,slot,\n");  // 4: the largest amount held
    root.Write("World_1/InfoEmployees.csv", "Type,Id,Wage,Hire,Note\n");
    // A blank line after the header adds no row, so this table is empty as well. It does exist,
    // though, and must not be called missing.
    root.Write("World_1/ObjectEvaluation.csv", "Item,ID,Level,Value,Cost,Role,Note\n\n");
    root.Write("Technology.csv",
               "c,id,name,v,max,cost,inc,t,ti,n\n"
               "0,0,Increase_Income_Office,5,10,5,4,1e12,4,\n");  // 2: a time no timer holds
    root.Write("World_1/ListBaseStats.csv",
               "Name,Value\n"
               "BaseTargetMoney,1M\n"
               "BaseStartingMoney,50\n"
               "BaseIncome_Customer,1\n"
               "CostUnlockVault,5K\n");  // 5: a room without its table
    auto issues = TableValidator::CheckWorld(1);
    EXPECT_TRUE(Has(issues, "World_1/Customers", 3,
                    "column 5: cost \"1e300\" is refused, it is beyond the largest amount"))
        << Join(issues);
    EXPECT_FALSE(Has(issues, "World_1/Customers", 4, "column 5"));
    // Columns are counted from 1, so the eighth cell of the row, 1e12, is column 8.
    EXPECT_TRUE(Has(issues, "Technology", 2, "column 8: cost or time \"1e12\" is refused"));
    EXPECT_TRUE(Has(issues, "World_1/InfoEmployees", 0, "table is empty"));
    EXPECT_TRUE(Has(issues, "World_1/ObjectEvaluation", 0, "table is empty"));
    EXPECT_FALSE(Has(issues, "World_1/ObjectEvaluation", 0, "table is missing"));
    EXPECT_TRUE(Has(issues, "World_1/Vault", 0,
                    "table is missing, though World_1/ListBaseStats:5 gives the room its "
                    "CostUnlockVault"));
}

TEST_F(BrokenWorld, ALaundryIsRefusedWhereItsTruckHasNoRoute) {
    // Both worlds get the same table, so the world number is the only thing that can make the
    // results differ.
    const char* table = "Item,ID,Level,Value,Cost,Role,Note\nTrolley,0,1,0,10,slot,\n";
    root.Write("World_1/MoneyLaundry.csv", table);
    EXPECT_TRUE(Has(TableValidator::CheckWorld(1), "World_1/MoneyLaundry", 0,
                    "no delivery route in this world"));
    root.Write("World_2/MoneyLaundry.csv", table);
    EXPECT_FALSE(Has(TableValidator::CheckWorld(2), "World_2/MoneyLaundry", 0, "delivery route"));
}

TEST_F(BrokenWorld, StaffSaveKeysMustNotCollideAcrossKinds) {
    // "UE" + 1 + 12 + 1 and "UE" + 11 + 2 + 1 are the same key.
    root.Write(
        "World_1/InfoEmployees.csv",
        "h\nMoneyPrint_Engineer,12,1,1,\nMoneyLaundry_Guard,2,1,1,\nMoneyLaundry_Guard,3,1,1,\n");
    // The key ends in the world number, so event worlds with three digits are checked together
    // with world 1. Their keys, UE20101 and UE20102, clash with nothing.
    root.Write("World_101/InfoEmployees.csv", "h\nCustomers_Officer,0,1,1,\n");
    root.Write("World_102/InfoEmployees.csv", "h\nCustomers_Officer,0,1,1,\n");
    auto issues = TableValidator::CheckStaffKeys({1, 101, 102});
    // Exactly one clash is expected. MoneyLaundry_Guard slot 3 gives UE1131, which no other row
    // shares, so only slot 2 is reported, on the later of the two clashing rows.
    ASSERT_EQ(issues.size(), 1u) << Join(issues);
    EXPECT_TRUE(Has(issues, "World_1/InfoEmployees", 3,
                    "save key UE1121 of MoneyLaundry_Guard slot 2 is also the key of "
                    "MoneyPrint_Engineer slot 12"));
}

// Reads the tables through the parsers the game uses, since a table that passes the validator is
// of no use if the game reads it differently.
TEST(TableValidator, ShippedTablesReadAsTheGameReadsThem) {
    for (int world : TableValidator::ShippedWorlds()) {
        const std::string folder = "World_" + std::to_string(world) + "/";
        auto stats = FileManagers::ParseBaseStats(*plat::TextAsset::Load(folder + "ListBaseStats"));
        // The comparison is strict: a target equal to the starting money would be reached before
        // the player has earned anything.
        EXPECT_TRUE(stats[ToInt(BaseStats::BaseTargetMoney)].IsBiggerAndNotEquals(
            stats[ToInt(BaseStats::BaseStartingMoney)]))
            << folder;
        auto rows = FileManagers::ParseRoomTable(*plat::TextAsset::Load(folder + "Customers"),
                                                 ROOM_TYPE::Customers);
        // Stops here if the table gave no rows, because the next lines read the first one.
        ASSERT_FALSE(rows.empty()) << folder;
        EXPECT_EQ(rows[0].Item, UPGRADE_NAME::Customers_TheCounter);
        EXPECT_EQ(rows[0].Level, 1);
    }
    auto columns = FileManagers::GetResearchInfoFromCsv("Technology");
    ASSERT_EQ(columns.size(), 8u);
    EXPECT_EQ(columns[0].ResearchInfos[0].m_reseachName, RESEARCH_NAME::Increase_Income_Office);
}

TEST(TableValidatorIds, CodeAsksForEveryKeyLocalizeIdOnce) {
    auto ids = TableValidator::CodeTextIds();
    // These ids are compared letter by letter, so the space in "Heaven Bank" and the spelling
    // "Secratary" are part of the keys and must match the text table exactly.
    EXPECT_NE(std::find(ids.begin(), ids.end(), "UI_Btn_Unlock"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "Quest_Heaven Bank_OpenGift"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "Employee_Secratary"), ids.end());
    // adjacent_find compares only neighbours, so the list has to be sorted first for equal ids to
    // end up side by side.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
}  // namespace mh
