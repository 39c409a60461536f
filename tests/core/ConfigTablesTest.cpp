/*
 * Guards constant tables that other code reads by position or by text: the minutes of the day's
 * schedule, localisation ids, preference keys and shop grants. The tests share no state and need
 * no setup, so a failure points straight at an edited table. Uniqueness is checked by putting the
 * entries in a set, which drops doubles, and comparing the sizes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/GlobalConfig.h"
#include "core/KeyLocalize.h"
#include "core/KeyString.h"
#include "core/TimeCountEvent.h"

namespace mh {
namespace {

// The clock fires the schedule by comparing the minute with these fields, so
// a minute out of day order would skip or reorder a whole phase of the day.
TEST(ConfigTables, ScheduleMinutesRunInDayOrderWithinOneDay) {
    // Listed in the order of the day. A new phase belongs at its place in this list, not at the
    // end.
    const int order[] = {
        TimeCountEvent::m_Start_Event_Night, TimeCountEvent::m_End_Event_Night,
        TimeCountEvent::m_Start_day_Time,    TimeCountEvent::m_Start_Move_Working,
        TimeCountEvent::m_Start_Working,     TimeCountEvent::m_Return_Items,
        TimeCountEvent::m_Start_Event_Day,   TimeCountEvent::m_Start_Night_Time,
        TimeCountEvent::m_End_Print_Money,   TimeCountEvent::m_Reset_Time,
    };
    // Starting from 0 with a strict comparison means that the first phase comes after midnight and
    // no two phases share a minute.
    int previous = 0;
    for (int minute : order) {
        EXPECT_GT(minute, previous);
        previous = minute;
    }
    // The last entry is pinned to 1440. As the list rises strictly, the earlier minutes must all
    // lie between 1 and 1439.
    EXPECT_EQ(TimeCountEvent::m_Reset_Time, 24 * 60);
}

TEST(ConfigTables, LocalisationIdsAreUniqueAndKeepDeclarationOrder) {
    std::set<std::string_view> seen(KeyLocalize::ALL.begin(), KeyLocalize::ALL.end());
    EXPECT_EQ(seen.size(), KeyLocalize::ALL.size());
    EXPECT_EQ(KeyLocalize::ALL.front(), "Unlock_MoneyPrint_NotUnlocked");
    EXPECT_EQ(KeyLocalize::ALL.back(), "UI_Btn_Unlock");
    // The constant's text is its own name, which ties the symbol used in code to the id used for
    // lookup.
    EXPECT_EQ(KeyLocalize::Tutorial_Day1_Opening, "Tutorial_Day1_Opening");
}

TEST(ConfigTables, GlobalPreferenceKeysAreDistinct) {
    // Two settings with the same key would overwrite each other in the preferences. The list is
    // kept by hand, so a new global key is only covered once it is added here.
    const std::string_view keys[] = {
        KeyString::KEY_REMOVE_ADS,
        KeyString::KEY_CARD_DATA,
        KeyString::KEY_KEY_EPIC,
        KeyString::KEY_KEY_LEGEND,
        KeyString::KEY_REACH_EPIC,
        KeyString::KEY_REACH_LEGEND,
        KeyString::KEY_LAST_LOGIN_DAY,
        KeyString::KEY_FREE_CHEST_AVAILABLE,
        KeyString::KEY_SETTING_MUSIC,
        KeyString::KEY_SETTING_SOUND,
        KeyString::KEY_USER_NAME,
        KeyString::KEY_USER_AVATAR,
        KeyString::KEY_IE_CARD_DATA,
        KeyString::KEY_IE_TOKEN,
        KeyString::KEY_IE_FREE_TOKEN_AVAILABLE,
        KeyString::KEY_IE_RNG_MACHINE_LEVEL,
        KeyString::KEY_IE_LIGHT,
        KeyString::KEY_IE_CARD_PIECE,
        KeyString::KEY_IE_JOINED,
        KeyString::KEY_IE_REWARD_CLAIMED,
        KeyString::KEY_IE_TECH_LEVEL,
        KeyString::KEY_IE_CURRENT_LEAGUE,
    };
    std::set<std::string_view> seen(std::begin(keys), std::end(keys));
    EXPECT_EQ(seen.size(), std::size(keys));
}

// Every shop pack and timed offer grants its slot from these tables; the
// money table stops at slot 8 (the event pack grants no money).
TEST(ConfigTables, OfferTablesGrantTheirSlots) {
    using G = GlobalConfig;
    // One slot number reads across the tables: slot 4 gives 330 here and 500000 in the money
    // table. Slot 9 gives 100, 3 cards and 140 tokens, but must not be looked up in the money
    // table, whose nine entries end at slot 8.
    EXPECT_EQ(G::OFFER_VALUE, (G::OfferTable{100, 275, 600, 1300, 330, 780, 780, 150, 100, 100}));
    EXPECT_EQ(G::OFFER_VALUE_MONEY,
              (std::array<int, 9>{0, 0, 0, 0, 500000, 2000000, 3000000, 0, 0}));
    EXPECT_EQ(G::OFFER_VALUE_CARD, (G::OfferTable{0, 0, 0, 0, 0, 0, 0, 0, 0, 3}));
    EXPECT_EQ(G::OFFER_VALUE_TOKEN, (G::OfferTable{0, 0, 0, 0, 0, 0, 0, 0, 0, 140}));
    // Compares addresses, not contents, so a second table with equal numbers would fail.
    EXPECT_EQ(&G::IAP_VALUE_MONEY, &G::OFFER_VALUE_MONEY) << "one table, two names";
}

}  // namespace
}  // namespace mh
