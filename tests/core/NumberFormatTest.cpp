#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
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

TEST(NumberFormat, PatternIgnoresTheProcessLocale) {
    const char* found = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if ((found = std::setlocale(LC_ALL, name))) break;
    if (!found) GTEST_SKIP() << "no locale with a decimal comma installed";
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
    EXPECT_TRUE(std::isnan(NumberFormat::RoundHalfEven(kNaN, 2)));
}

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

TEST(NumberFormat, PadIntegerPutsTheSignBeforeTheZeros) {
    EXPECT_EQ(NumberFormat::PadInteger(5, 2), "05");
    EXPECT_EQ(NumberFormat::PadInteger(-7, 3), "-007");
    EXPECT_EQ(NumberFormat::PadInteger(123, 2), "123");
    EXPECT_EQ(NumberFormat::PadInteger(LLONG_MIN, 0), "-9223372036854775808");
}

}  // namespace
}  // namespace mh
