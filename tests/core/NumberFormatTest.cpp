/*
 * Checks how NumberFormat turns numbers into text and rounds them, with tables of fixed inputs and
 * expected results. The pattern formatter also has a second check: a plain reference built on
 * std::to_chars works out the text of 200,000 generated amounts, and both must agree. Pattern
 * rounding sends a tie away from zero while RoundHalfEven sends it to the even neighbour, so 1.125
 * to two places gives 1.13 in one and 1.12 in the other. One test changes the process-wide C
 * locale and puts "C" back before it compares.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "core/NumberFormat.h"

namespace mh {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct PatternCase {
    double value;
    int decimals;
    const char* text;
};

// Sign and grouping follow the rounded digits, not the input: 999999.5 carries into a seventh
// digit and gains a second comma, and -0.004 loses its minus.
TEST(NumberFormat, PatternRoundsDecimalTiesAwayFromZeroAndGroupsThousands) {
    const PatternCase cases[] = {
        {1.125, 2, "1.13"},  // exact binary tie: printf would give 1.12
        {1.005, 2, "1.01"},  // binary value lies just below the written tie
        {2.675, 2, "2.68"},
        {0.05, 1, "0.1"},
        {250.5, 0, "251"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {-0.005, 2, "-0.01"},
        {-0.004, 2, "0.00"},  // rounds to zero: no sign
        {0.0, 2, "0.00"},
        {-0.0, 0, "0"},
        {5e-324, 2, "0.00"},
        {0.1 + 0.2, 2, "0.30"},
        {9.995, 2, "10.00"},
        {100, 0, "100"},
        {1000, 0, "1,000"},
        {1234.5, 0, "1,235"},
        {999999.5, 0, "1,000,000"},
        {1234567.891, 1, "1,234,567.9"},
        {-1234.5, 1, "-1,234.5"},
        {1e20, 0, "100,000,000,000,000,000,000"},
        {kNaN, 2, "NaN"},
        {kInf, 0, "Infinity"},
        {-kInf, 0, "-Infinity"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::FormatPattern(c.value, c.decimals), c.text)
            << c.value << " with " << c.decimals << " decimals";
}

/// The pattern's rule written plainly: the shortest decimal digits of the
/// magnitude, cut after `decimals` places and rounded up on a dropped 5 or more.
std::string PatternByShortestDigits(double value, int decimals) {
    // Enough for the amounts generated here, about two million at most with up to 17 significant
    // digits. Fixed notation of something like 1e100 would need a larger buffer.
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed).ptr;
    std::string text(buf, end);
    if (text.find('.') == std::string::npos) text += '.';
    // Pads so that the digit after the last kept place exists even for short text: "5." with two
    // decimals becomes "5.000".
    text.append(static_cast<size_t>(decimals) + 1, '0');
    const size_t point = text.find('.');
    // Only the first dropped digit decides. 1.005 to two places has '5' there, so the kept digits
    // "100" become "101".
    const bool up = text[point + decimals + 1] >= '5';
    std::string digits = text.substr(0, point) + text.substr(point + 1, decimals);
    if (up) {
        // The carry runs left through nines. For 9.995 the kept "999" turns into "000", i reaches
        // 0 and a leading 1 is added, giving "1000".
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    std::string grouped;
    // Measured after the carry, so an added digit falls in the whole part: "1000" with two
    // decimals has two whole digits and reads 10.00.
    const size_t whole = digits.size() - static_cast<size_t>(decimals);
    for (size_t i = 0; i < whole; ++i) {
        // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
        // before its 2 and one before its 5.
        if (i > 0 && (whole - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    if (decimals > 0) grouped += "." + digits.substr(whole);
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !zero ? "-" : "") + grouped;
}

TEST(NumberFormat, PatternOfShortAmountsMatchesTheRuleOnShortestDigits) {
    // The fixed seed repeats the same engine sequence on each run, so a failure can be reproduced.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
    std::uniform_real_distribution<double> large(0, 2e6);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = i % 3;
        // The periods 3, 4 and 5 share no factor, so within 60 passes each decimal count meets
        // both ranges, with and without a forced tie. With one decimal, 12.34 becomes (123 + 0.5)
        // / 10 = 12.35.
        double v = i % 4 == 3 ? large(rng) : mantissa(rng);
        // Near ties too: values written with one more decimal, ending in 5.
        if (i % 5 == 0)
            v = (std::round(v * std::pow(10.0, decimals)) + 0.5) / std::pow(10.0, decimals);
        ASSERT_EQ(NumberFormat::FormatPattern(v, decimals), PatternByShortestDigits(v, decimals))
            << v << " with " << decimals << " decimals";
    }
}

TEST(NumberFormat, PatternIgnoresTheProcessLocale) {
    const char* found = nullptr;
    // setlocale returns null for a name it cannot set and leaves the locale as it was, so the loop
    // stops at the first installed one.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if ((found = std::setlocale(LC_ALL, name))) break;
    if (!found) GTEST_SKIP() << "no locale with a decimal comma installed";
    // Both texts are made under the comma locale but compared after "C" is restored, so the
    // comparison and later tests do not run under the changed locale.
    const std::string text = NumberFormat::FormatPattern(1234.5, 2);
    const std::string shortest = NumberFormat::FormatShortest(2.5);
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(text, "1,234.50");
    EXPECT_EQ(shortest, "2.5");
}

TEST(NumberFormat, RoundHalfEvenSendsBinaryTiesToTheEvenNeighbour) {
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {1.125, 2, 1.12}, {1.375, 2, 1.38}, {1.004, 2, 1.0},    {2.5, 0, 2.0},
        {3.5, 0, 4.0},    {-2.5, 0, -2.0},  {-1.375, 2, -1.38}, {1e17, 2, 1e17},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::RoundHalfEven(c.value, c.decimals), c.rounded) << c.value;
    // NaN is unequal even to itself, so it cannot be a row of the table above.
    EXPECT_TRUE(std::isnan(NumberFormat::RoundHalfEven(kNaN, 2)));
}

// Plain notation covers 0.0001 and 123456789012345, while 0.00001 and 1e15 switch to an exponent
// with a sign and at least two digits. Negative zero prints without its sign.
TEST(NumberFormat, ShortestTextRoundTripsAndSwitchesToScientificOutsidePlainRange) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {2.5, "2.5"},
        {1000, "1000"},
        {0.1, "0.1"},
        {-3, "-3"},
        {0.0, "0"},
        {-0.0, "0"},
        {12345.678, "12345.678"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
        {kNaN, "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberFormat::FormatShortest(c.value), c.text);
}

// The width counts digits and not the sign, and is a minimum: 123 stays whole at width 2.
// LLONG_MIN is included because its magnitude does not fit in a long long, so simply negating it
// would overflow.
TEST(NumberFormat, PadIntegerPutsTheSignBeforeTheZeros) {
    EXPECT_EQ(NumberFormat::PadInteger(5, 2), "05");
    EXPECT_EQ(NumberFormat::PadInteger(-7, 3), "-007");
    EXPECT_EQ(NumberFormat::PadInteger(123, 2), "123");
    EXPECT_EQ(NumberFormat::PadInteger(LLONG_MIN, 0), "-9223372036854775808");
}

}  // namespace
}  // namespace mh
