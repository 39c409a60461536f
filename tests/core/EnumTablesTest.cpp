/*
 * Checks the name and value tables of the game's enums against figures written out by hand.
 * Cases() pairs each table with its member count, its gaps and a few known members, and both tests
 * walk that list. The first test proves the shape of the whole table, the second that chosen names
 * still sit on their values. Both are needed: two members that swapped places would keep the shape
 * intact and show up only if one of them is an anchor.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterEnums.h"
#include "core/EconomyEnums.h"
#include "core/EventEnums.h"
#include "core/ProgressionEnums.h"
#include "core/RoomEnums.h"
#include "core/UiEnums.h"
#include "services/ServiceEnums.h"

namespace mh {
namespace {

struct TableCase {
    // Held by reference, so the table handed out by EnumUtil has to outlive the list of cases.
    const EnumTable& table;
    // The number of members, not the highest value. ButtonName has 59 members and a hole at 9, so
    // its values reach 59 instead of 58.
    int count;
    std::vector<int> holes;  // values inside 0..max that have no member
    std::vector<std::pair<std::string, int>> anchors;
};

// A member added at the end of an enum raises its count by one; one added in the middle also moves
// the anchors behind it. Names are matched as text, so odd spellings such as FolkLift or
// CoffeMachine must stay exactly as the enum has them.
std::vector<TableCase> Cases() {
    return {
        {EnumUtil::Table<ROOM_TYPE>(), 15, {}, {{"DEFAULT", 10}, {"Cruise", 14}}},
        {EnumUtil::Table<UPGRADE_NAME>(),
         101,
         {},
         {{"MoneyPrint_FolkLift", 0},
          {"Intern_CoffeMachine", 25},
          {"Default", 47},
          {"Cruise_PartyDeco", 100}}},
        {EnumUtil::Table<STYLE_UPGRADE>(), 6, {}, {{"ADD", 0}, {"CHANGE_OBJECT", 5}}},
        {EnumUtil::Table<Employees_Type>(),
         17,
         {},
         {{"Security_Security", 7}, {"Cruise_Captain", 16}}},
        {EnumUtil::Table<RESEARCH_NAME>(),
         29,
         {},
         {{"Increase_CustommerSpeed", 5},
          {"Decrease_PriceUpgrade", 20},
          {"Increase_Income_Security", 28}}},
        {EnumUtil::Table<TypeEarning>(),
         16,
         {},
         {{"UseMoney", 4}, {"UseMoney_Wage", 10}, {"Income_ByIEMachine", 15}}},
        {EnumUtil::Table<BaseStats>(),
         50,
         {},
         {{"None", 0},
          {"CostUnlockFileAsssessment", 19},
          {"RateOfflineMoneyOnday", 32},
          {"BaseTimeCruiseCollectMoney", 49}}},
        {EnumUtil::Table<PopupName>(),
         71,
         {},
         {{"PopupRateUs", 15},
          {"PopupUpgradeRoom", 30},
          {"PopupComeBack", 40},
          {"PopupEventPack", 70}}},
        {EnumUtil::Table<ButtonName>(),
         59,
         {9},
         {{"ButtonRemoveAds", 8},
          {"ButtonHome", 10},
          {"Button_x2FullFillByDiamond", 43},
          {"ButtonShowEventPack", 59}}},
        {EnumUtil::Table<SoundName>(), 8, {}, {{"Open_CV", 6}, {"EarnApple", 7}}},
        {EnumUtil::Table<TypeAI>(), 6, {}, {{"Forklift", 4}, {"Manager", 5}}},
        {EnumUtil::Table<HUMAN_STATE>(), 7, {}, {{"RUN_SCARE", 5}, {"ATTACK", 6}}},
        {EnumUtil::Table<CAR_STATE>(), 2, {}, {{"WAIT", 1}}},
        {EnumUtil::Table<HUMAN_CLIP>(),
         83,
         {},
         {{"idle_driving", 0},
          {"stand_dissapprove", 52},
          {"stand_dancing_1", 77},
          {"stand_play_trumpet", 82}}},
        {EnumUtil::Table<CARD_RARITY>(), 3, {}, {{"LEGEND", 2}}},
        {EnumUtil::Table<CARD_ABILITY>(), 6, {}, {{"COST_REDUCED", 1}, {"DEFEND_INCREASED", 5}}},
        {EnumUtil::Table<CARD_ROOM>(), 13, {}, {{"RESOURCE", 11}, {"ENTERTAINMENT", 12}}},
        {EnumUtil::Table<QuestType>(), 12, {}, {{"DEFAULT", 5}, {"ELVOVE_TREE", 10}}},
        {EnumUtil::Table<QuestReward>(), 6, {}, {{"Reward_Light", 1}, {"Reward_IE_Token", 5}}},
        {EnumUtil::Table<QuestRandomId>(),
         15,
         {},
         {{"AcceptLoan", 5}, {"TechReseach", 6}, {"MoneyCruise", 13}, {"Default", 14}}},
        {EnumUtil::Table<RewardVideoType>(),
         9,
         {},
         {{"NONE", 0}, {"SKIP_TECH", 4}, {"FREE_IE_TOKEN", 8}}},
        {EnumUtil::Table<EventName>(), 2, {}, {{"INTRUDER", 0}, {"ROBBERY", 1}}},
    };
}

// Values must run from 0 without gaps (save keys and tables are indexed by
// them) and names must be unique (tables name members by text), so a dropped,
// doubled or misspelled member shows up here and in the anchors.
TEST(EnumTables, EveryTableRunsFromZeroWithUniqueNamesAndValues) {
    for (const auto& c : Cases()) {
        // Adds the enum's type name to a failure message, since all tables run through the same
        // lines.
        SCOPED_TRACE(c.table.TypeName());
        const auto& members = c.table.Members();
        EXPECT_EQ(static_cast<int>(members.size()), c.count);

        std::set<std::string> names;
        std::set<int> values;
        for (const auto& [name, value] : members) {
            // insert reports false for an entry already present, so the message names the exact
            // member that is doubled.
            EXPECT_TRUE(names.insert(name).second) << "duplicate name " << name;
            EXPECT_TRUE(values.insert(value).second) << "duplicate value " << value;
        }
        std::set<int> expected;
        std::set<int> holes(c.holes.begin(), c.holes.end());
        // The range is widened by the holes and the holes are then left out. For ButtonName that
        // is 59 + 1 = 60, so 0 to 59 without 9, which makes 59 values again.
        for (int v = 0; v < c.count + static_cast<int>(c.holes.size()); ++v)
            if (!holes.count(v)) expected.insert(v);
        EXPECT_EQ(values, expected);
    }
}

TEST(EnumTables, AnchorNamesMapToTheirValuesBothWays) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.table.TypeName());
        for (const auto& [name, value] : c.anchors) {
            // Name to value and value to name are separate lookups, so each direction is checked.
            EXPECT_EQ(c.table.ValueOf(name), value) << name;
            EXPECT_EQ(c.table.NameOf(value), name) << value;
        }
        // A value without a member has to give an empty name: for ButtonName, 9 must not return
        // the name of a neighbour.
        for (int hole : c.holes) EXPECT_EQ(c.table.NameOf(hole), "");
    }
}

}  // namespace
}  // namespace mh
