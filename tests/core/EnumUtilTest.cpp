/*
 * Tests the enum macro and its lookups on a small sample enum, where gaps and number forms can be
 * chosen freely.
 */
#include <gtest/gtest.h>

#include "core/EnumUtil.h"

namespace mh {
// Mixes implied, decimal and hexadecimal values, giving 0, 5, 6, 16 and 17.
MH_ENUM(SampleKind, First, Second = 5, Third, Hex = 0x10, Last)
}

namespace mh {
namespace {

TEST(EnumUtil, MembersKeepDeclarationOrderAndValues) {
    auto values = EnumUtil::GetValues<SampleKind>();
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(ToInt(values[0]), 0);
    EXPECT_EQ(ToInt(values[1]), 5);
    EXPECT_EQ(ToInt(values[2]), 6);
    EXPECT_EQ(ToInt(values[3]), 16);
    EXPECT_EQ(ToInt(values[4]), 17);
}

TEST(EnumUtil, ParsesExactNamesOnly) {
    EXPECT_EQ(EnumUtil::Parse<SampleKind>("Third"), SampleKind::Third);
    EXPECT_EQ(EnumUtil::Parse<SampleKind>("third"), std::nullopt);
    EXPECT_EQ(EnumUtil::Parse<SampleKind>(" Third"), std::nullopt);
    EXPECT_EQ(EnumUtil::Parse<SampleKind>(""), std::nullopt);
    EXPECT_EQ(EnumUtil::ToString(SampleKind::Hex), "Hex");
    // 3 falls in the gap between First and Second, so it has no name.
    EXPECT_EQ(EnumUtil::ToString(static_cast<SampleKind>(3)), "");
}

}  // namespace
}  // namespace mh
