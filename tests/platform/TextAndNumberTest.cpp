/*
 * Checks the helpers that read text data: a lenient number parser, line splitting, loading by
 * resource path and case mapping in UTF-8. They are called directly with literal input, and text
 * that the parser refuses or the loader cannot find comes back as an empty optional.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/NumberParse.h"
#include "platform/TextAsset.h"
#include "platform/Utf8.h"
#include "support/DecimalCommaLocale.h"
#include "support/TempDataRoot.h"

namespace {

using plat::NumberParse;
using plat::TextAsset;

TEST(NumberParse, ReadsThePermissiveEnUsForms) {
    struct Case {
        const char* text;
        double value;
    };
    // Commas after a digit are dropped wherever they stand, so "1,2,3" is 123. The dollar sign may
    // stand on either side of the minus or after the number, and parentheses or a trailing minus
    // negate.
    const Case cases[] = {
        {"12", 12},     {"  7 ", 7},     {"-3.5", -3.5},     {"+2", 2},   {"1,000.5", 1000.5},
        {"1,2,3", 123}, {"2.5e3", 2500}, {"1E-2", 0.01},     {".5", 0.5}, {"5.", 5},
        {"$12", 12},    {"-$3", -3},     {"$-3", -3},        {"(4)", -4}, {"4-", -4},
        {"12 $", 12},   {"0", 0},        {"-0.25e+1", -2.5},
    };
    for (const Case& c : cases) {
        auto v = NumberParse::Double(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
    }
}

TEST(NumberParse, RefusesTextThatIsNoNumber) {
    // A comma needs a digit before it, a parenthesis its partner and an exponent its digits. 1e400
    // has a valid form but is beyond the range of a double.
    for (const char* text : {"", " ", "abc", ",5", "1.2.3", "e5", "1e", "--1", "(4", "Infinity",
                             "NaN", "1e400", "12b", "1 2", "$"})
        EXPECT_FALSE(NumberParse::Double(text).has_value()) << text;
}

TEST(NumberParse, IntegersMustBeWholeAndInRange) {
    // The value counts, not the spelling: 3.0 and 2e3 are whole. 3e9 is above the int maximum of
    // 2147483647, and 1e39 above the float maximum of about 3.4e38.
    EXPECT_EQ(NumberParse::Int("3"), 3);
    EXPECT_EQ(NumberParse::Int("3.0"), 3);
    EXPECT_EQ(NumberParse::Int("-1,024"), -1024);
    EXPECT_EQ(NumberParse::Int("2e3"), 2000);
    EXPECT_FALSE(NumberParse::Int("1.5").has_value());
    EXPECT_FALSE(NumberParse::Int("3e9").has_value());
    EXPECT_FALSE(NumberParse::Float("1e39").has_value());
}

TEST(NumberParse, IgnoresADecimalCommaLocale) {
    mh::test::DecimalCommaLocale locale;
    if (!locale.available()) GTEST_SKIP() << "no locale with a decimal comma could be made";
    EXPECT_EQ(NumberParse::Double("0.5"), 0.5);
    EXPECT_EQ(NumberParse::Float("0.5"), 0.5f);
    EXPECT_EQ(NumberParse::Double("1,5"), 15.0);  // a comma still groups digits
    // Refused because the comma comes after the decimal point, where digits are not grouped.
    EXPECT_EQ(NumberParse::Double("1.234,5"), std::nullopt);
}

TEST(TextAsset, SplitsAtEveryKindOfLineEnd) {
    using Lines = std::vector<std::string_view>;
    // A line end closes a line and opens no new one, so a final one adds no empty entry. CR LF
    // counts as a single end.
    EXPECT_EQ(TextAsset::SplitLines("a\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(TextAsset::SplitLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(TextAsset::SplitLines("a\rb\r"), (Lines{"a", "b"}));
    EXPECT_EQ(TextAsset::SplitLines("a\n\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(TextAsset::SplitLines("a\r\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(TextAsset::SplitLines("a\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(TextAsset::SplitLines("\n"), (Lines{""}));
    EXPECT_EQ(TextAsset::SplitLines(""), Lines{});
}

TEST(TextAsset, LoadsByResourcePathWithoutTheByteOrderMark) {
    mh::test::TempDataRoot root;
    // The last hex escape stops at the h; text starting with a digit or a letter from a to f would
    // be read as part of it.
    root.Write("World_1/InfoEmployees.csv", "\xEF\xBB\xBFhead\nrow");
    root.Write("Translated/EN/LocalizationText.txt", "a,b");
    root.Write("Plain", "x");
    EXPECT_EQ(TextAsset::Load("World_1/InfoEmployees"), "head\nrow");
    EXPECT_EQ(TextAsset::Load("Translated/EN/LocalizationText"), "a,b");
    EXPECT_EQ(TextAsset::Load("Plain"), "x");
    EXPECT_EQ(TextAsset::Load("World_1/Missing"), std::nullopt);
    EXPECT_EQ(TextAsset::Load(""), std::nullopt);
}

TEST(Utf8, UpperAndLowerCaseBeyondAscii) {
    EXPECT_EQ(plat::Utf8::ToUpper("hello, world"), "HELLO, WORLD");
    EXPECT_EQ(plat::Utf8::ToUpper("ça déjà ÿ"), "ÇA DÉJÀ Ÿ");
    EXPECT_EQ(plat::Utf8::ToUpper("привет ёж"), "ПРИВЕТ ЁЖ");
    EXPECT_EQ(plat::Utf8::ToUpper("ığüşöç"), "IĞÜŞÖÇ");
    EXPECT_EQ(plat::Utf8::ToUpper("tiền ơi"), "TIỀN ƠI");
    // The sharp s stays as it is, since its usual capital form SS would be two letters.
    EXPECT_EQ(plat::Utf8::ToUpper("straße"), "STRAßE");
    EXPECT_EQ(plat::Utf8::ToUpper("\xFFok"), "\xFFOK");  // not UTF-8: copied
    EXPECT_EQ(plat::Utf8::ToLower("ПРИВЕТ ÇA İ"), "привет ça i");
}

}  // namespace
