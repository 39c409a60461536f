/*
 * Pins down the text form of a point in time, both as written and as read back. Expected instants
 * are built from civil fields through one helper, with zero at the start of 1970 and earlier times
 * below it. Writing has one fixed form, whereas reading accepts several looser ones, so the tests
 * cover writing, the round trip, the accepted variants and the refusals separately.
 */
#include "platform/DateText.h"

#include <gtest/gtest.h>

#include <clocale>

namespace plat {
namespace {

std::int64_t At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateText::FromCivil({y, mo, d, h, mi, s});
}

TEST(DateText, WritesTheUsDefaultFormWithTwelveHourClock) {
    struct Case {
        std::int64_t at;
        const char* text;
    } cases[] = {
        {At(2024, 3, 7, 13, 5, 9), "3/7/2024 1:05:09 PM"},
        {At(2024, 3, 7, 0, 0, 0), "3/7/2024 12:00:00 AM"},
        {At(2024, 12, 31, 12, 0, 0), "12/31/2024 12:00:00 PM"},
        {At(2024, 2, 29, 23, 59, 59), "2/29/2024 11:59:59 PM"},
        {0, "1/1/1970 12:00:00 AM"},
        {At(1969, 12, 31, 23, 59, 59), "12/31/1969 11:59:59 PM"},
        {At(2024, 3, 7, 13, 5, 9) + 999, "3/7/2024 1:05:09 PM"},  // seconds truncate
    };
    for (const Case& c : cases) EXPECT_EQ(DateText::Format(c.at), c.text);
}

TEST(DateText, TextRoundTripsToTheSecondWhateverTheProcessLocale) {
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; the text must not depend on it
    // 3:14:08 on 19 January 2038 is one second past what a signed 32-bit count of seconds can
    // hold.
    for (std::int64_t t :
         {At(2024, 3, 7, 13, 5, 9), At(2000, 1, 1), At(2038, 1, 19, 3, 14, 8), At(9999, 12, 31)}) {
        auto back = DateText::Parse(DateText::Format(t));
        ASSERT_TRUE(back) << DateText::Format(t);
        EXPECT_EQ(*back, t);
    }
    // The locale belongs to the whole process, so later tests would otherwise run under the one
    // set above.
    std::setlocale(LC_ALL, "C");
}

// Without AM or PM the hour is read on the 24-hour clock; with it, 12:30 AM becomes 0:30.
// Two-digit years pick their century, 24 giving 2024 and 99 giving 1999, and a fraction of a
// second is dropped.
TEST(DateText, ReadsTheLenientForms) {
    struct Case {
        const char* text;
        std::int64_t at;
    } cases[] = {
        {"3/7/2024 1:05:09 PM", At(2024, 3, 7, 13, 5, 9)},
        {"  03/07/2024 01:05:09 pm ", At(2024, 3, 7, 13, 5, 9)},
        {"3/7/2024 13:05:09", At(2024, 3, 7, 13, 5, 9)},
        {"3/7/2024 13:05", At(2024, 3, 7, 13, 5)},
        {"3/7/2024 1:05 AM", At(2024, 3, 7, 1, 5)},
        {"3/7/2024 12:30:00 AM", At(2024, 3, 7, 0, 30)},
        {"3/7/2024", At(2024, 3, 7)},
        {"3/7/24 1:05:09 PM", At(2024, 3, 7, 13, 5, 9)},
        {"3/7/99", At(1999, 3, 7)},
        {"2024-03-07T13:05:09Z", At(2024, 3, 7, 13, 5, 9)},
        {"2024-03-07 13:05:09.1234567", At(2024, 3, 7, 13, 5, 9)},
    };
    for (const Case& c : cases) {
        auto got = DateText::Parse(c.text);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(*got, c.at) << c.text;
    }
}

// Being lenient stops at values that cannot exist, such as 30 February or hour 13 with PM. A
// three-digit year, a bare number and a trailing T with no time after it are refused too.
TEST(DateText, RefusesTextThatIsNoDate) {
    for (const char* text :
         {"", "0", "now", "2/30/2024", "13/1/2024", "3/7/2024 25:00", "3/7/2024 13:05:09 PM",
          "3/7/2024 1:60", "3/7/2024 x", "3/7/123", "1709816709000", "3-7-2024", "2024-03-07T"})
        EXPECT_FALSE(DateText::Parse(text)) << text;
}

}  // namespace
}  // namespace plat
