/*
 * Checks an amount stored as a mantissa and a units count, worth the mantissa times 1000 to the
 * power of units: its arithmetic, ordering, short text, fractions and conversion to double. In
 * normal form the mantissa's magnitude runs from 1 to just below 1000, except at units 0, where it
 * may be smaller. Ordering is checked against hand-written tables, against positions in a sorted
 * list, and against ReferenceOrder, which normalises both sides before comparing them. The large
 * sweeps count mismatches, print details for the first five, and fail on the total at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "core/BigNumber.h"
#include "core/NumberFormat.h"

namespace mh {
namespace {

// NaN and infinity play the corrupt mantissas and factors in the tables: arithmetic has to ignore
// them and comparison has to read them as zero.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Units must match exactly, while the mantissa may be off by 1e-9 of the expected value, or by a
// flat 1e-9 when that value is below 1. For 1500 the slack is 1.5e-6. A NaN result fails, because
// no comparison with NaN holds.
void ExpectAmount(const BigNumber& b, double number, int units, const char* what) {
    EXPECT_EQ(b.units, units) << what;
    EXPECT_NEAR(b.number, number, 1e-9 * std::max(1.0, std::fabs(number))) << what;
}

TEST(BigNumber, ConstructorStoresTheValueUntilFixNumberNormalises) {
    BigNumber b(1500, 0);
    ExpectAmount(b, 1500, 0, "as constructed");
    // FixNumber changes the object and also returns the new mantissa: 1500 at units 0 becomes 1500
    // / 1000 = 1.5 at units 1.
    EXPECT_DOUBLE_EQ(b.FixNumber(), 1.5);
    ExpectAmount(b, 1.5, 1, "after FixNumber");
}

TEST(BigNumber, MutatingOperationsChangeAndReturnTheSameObject) {
    BigNumber b(1, 0);
    // Comparing addresses proves that the chain returned references to b itself. Had one call
    // returned a copy, the later calls would have changed that copy and b would have missed them.
    EXPECT_EQ(&b.Add(BigNumber(1, 0)).Times(3).Minus(BigNumber(1, 0)), &b);
    ExpectAmount(b, 5, 0, "1 + 1, x3, - 1");
}

// Selects the member that ArithmeticTable calls, and so which input of the row is read: operand
// for Add and Minus, factor for Times, neither for Fix.
enum class Op { Fix, Add, Minus, Times };

// One row: start is changed by op, and the result must be number at units. The input that op does
// not use is filled with none or 0.
struct ArithmeticCase {
    const char* what;
    BigNumber start;
    Op op;
    BigNumber operand;
    double factor;
    double number;
    int units;
};

TEST(BigNumber, ArithmeticTable) {
    // Filler for rows whose operation takes no amount; the switch below never reads it for them.
    const BigNumber none;
    // Fix moves a single step, but Minus normalises fully: 1 - 0.999999 at units 3 leaves
    // 0.000001, which takes two steps down to 1 at units 1. Five units apart still counts: 1 at
    // units 5 less 1 at units 0 is 1 - 1e-15, shown as 999.999999999999 at units 4. A product past
    // the range of double must still come out finite: 999 x 1e308 is 9.99e310, or 99.9 at units
    // 103. Add may go below zero, while Minus stops at zero.
    const ArithmeticCase cases[] = {
        {"fix steps down once only", {0.000105, 2}, Op::Fix, none, 0, 0.105, 1},
        {"fix steps a sub-1 mantissa down", {0.105, 1}, Op::Fix, none, 0, 105, 0},
        {"fix leaves a negative mantissa", {-1500, 0}, Op::Fix, none, 0, -1500, 0},
        {"fix turns a corrupt mantissa into zero", {kNaN, 4}, Op::Fix, none, 0, 0, 0},
        {"adding a negative amount spends", {5, 1}, Op::Add, {-0.105, 1}, 0, 4.895, 1},
        {"zero takes the other's unit", {0, 0}, Op::Add, {5, 1}, 0, 5, 1},
        {"999 plus 1 carries", {999, 0}, Op::Add, {1, 0}, 0, 1, 1},
        {"a smaller unit is scaled in", {5, 3}, Op::Add, {5, 0}, 0, 5.000000005, 3},
        {"an exact spend leaves 0 at the unit", {5, 1}, Op::Add, {-5, 1}, 0, 0, 1},
        {"minus floors at zero", {5, 1}, Op::Minus, {6, 1}, 0, 0, 0},
        {"more than five units smaller is nothing", {5, 7}, Op::Minus, {9, 0}, 0, 5, 7},
        {"five units smaller still counts", {1, 5}, Op::Minus, {1, 0}, 0, 999.999999999999, 4},
        {"a larger-unit subtrahend floors at zero", {1, 0}, Op::Minus, {1, 1}, 0, 0, 0},
        {"an unnormalised minuend subtracts by value", {1500, 0}, Op::Minus, {1, 1}, 0, 500, 0},
        {"a small remainder is fully normalised", {1, 3}, Op::Minus, {0.999999, 3}, 0, 1, 1},
        {"a negative subtrahend adds", {5, 1}, Op::Minus, {-1, 1}, 0, 6, 1},
        {"a debt minus anything floors at zero", {-5, 2}, Op::Minus, {1, 0}, 0, 0, 0},
        {"shrinking steps down one unit", {1.5, 1}, Op::Times, none, 0.07, 105, 0},
        {"times -1 negates and keeps the unit", {105, 0}, Op::Times, none, -1, -105, 0},
        {"growing normalises up", {999, 0}, Op::Times, none, 2, 1.998, 1},
        {"an overflowing product carries into units", {999, 0}, Op::Times, none, 1e308, 99.9, 103},
        // A corrupt operand leaves a valid amount as it was (5K + NaN is 5K).
        {"a NaN factor changes nothing", {5, 2}, Op::Times, none, kNaN, 5, 2},
        {"an infinite factor changes nothing", {5, 2}, Op::Times, none, -kInf, 5, 2},
        {"adding NaN changes nothing", {5, 1}, Op::Add, {kNaN, 0}, 0, 5, 1},
        {"adding an infinite amount changes nothing", {5, 1}, Op::Add, {kInf, 3}, 0, 5, 1},
        {"subtracting NaN changes nothing", {5, 1}, Op::Minus, {kNaN, 1}, 0, 5, 1},
    };
    for (const auto& c : cases) {
        // The operations change their object and the table is const, so each row works on its own
        // copy.
        BigNumber b = c.start;
        switch (c.op) {
            case Op::Fix:
                b.FixNumber();
                break;
            case Op::Add:
                b.Add(c.operand);
                break;
            case Op::Minus:
                b.Minus(c.operand);
                break;
            case Op::Times:
                b.Times(c.factor);
                break;
        }
        ExpectAmount(b, c.number, c.units, c.what);
    }
}

// Expected answers for a against b. The relative answer differs from the strict one only where
// both amounts share a unit and their mantissas round to the same two decimals.
struct CompareCase {
    BigNumber a, b;
    bool biggerOrEqual, bigger, biggerRelative;
};

TEST(BigNumber, ComparisonTable) {
    // 1.125 and 1.375 are exact in binary, so they are true ties: 1.125 rounds to the even 1.12
    // and no longer beats 1.12, while 1.375 rounds to 1.38 and beats 1.37. Rounding applies only
    // at equal units, so 1.0049 at units 1 still beats 999.999 at units 0.
    const CompareCase cases[] = {
        // Zero and tiny mantissas at a high unit are compared by value.
        {{0, 3}, {999, 2}, false, false, false},
        {{0.0000001, 3}, {999, 0}, false, false, false},  // 100
        {{0.0001, 3}, {999, 0}, true, true, true},        // 100,000
        {{0, 5}, {0, 0}, true, false, false},
        {{0.004, 0}, {0, 3}, true, true, false},  // both round to 0.00
        {{0.5, 1}, {600, 0}, false, false, false},
        {{1500, 0}, {1.5, 1}, true, false, false},
        {{2, 1}, {2, 1}, true, false, false},
        {{1000, 2}, {999, 3}, false, false, false},
        // Around the edges of the normal form, where no normalising is needed.
        {{999.5, 0}, {1, 1}, false, false, false},
        {{1, 1}, {999.5, 0}, true, true, true},
        {{0.5, 1}, {500, 0}, true, false, false},
        {{0.25, 0}, {0.5, 0}, false, false, false},
        {{-0.25, 0}, {-0.5, 0}, true, true, true},
        {{1, -1}, {0.001, 0}, true, false, false},
        // Signs decide before units.
        {{-1, 2}, {5, 0}, false, false, false},
        {{0, 0}, {-1, 3}, true, true, true},
        {{-5, 0}, {-1, 2}, true, true, true},
        {{-1, 2}, {-5, 0}, false, false, false},
        {{-0.5, 1}, {-600, 0}, true, true, true},
        {{-1500, 0}, {-1, 1}, false, false, false},
        // The relative comparison rounds mantissas at equal units, ties to even.
        {{1.004, 1}, {1.001, 1}, true, true, false},
        {{1.125, 1}, {1.12, 1}, true, true, false},
        {{1.375, 1}, {1.37, 1}, true, true, true},
        {{1.0049, 1}, {999.999, 0}, true, true, true},
        // A corrupt mantissa compares as zero.
        {{kNaN, 2}, {0, 0}, true, false, false},
        {{kInf, 1}, {1, 0}, false, false, false},
        {{-kInf, 0}, {0, 0}, true, false, false},
        // Minus zero is zero; the smallest amount above zero is not.
        {{-0.0, 0}, {0, 0}, true, false, false},
        {{5e-324, 0}, {-0.0, 0}, true, true, false},
        // Very high units (past the fast path's reach) against lower ones.
        {{1, 101}, {999, 100}, true, true, true},
        {{-1, 101}, {-999, 100}, false, false, false},
        {{0.5, 101}, {500, 100}, true, false, false},
        // The ends of the units (a corrupt save) and subnormal mantissas.
        {{1, std::numeric_limits<int>::max()}, {999, 100}, true, true, true},
        {{-1, std::numeric_limits<int>::max()}, {1, 0}, false, false, false},
        {{1, std::numeric_limits<int>::min()}, {0, 0}, true, false, false},  // underflows to 0
        {{5e-324, 3}, {0, 0}, true, true, false},
        {{-5e-324, 3}, {0, 7}, false, false, false},
        {{-kInf, 0}, {-1, 0}, true, true, true},
    };
    for (const auto& c : cases) {
        // The rows carry no label, so the trace prints both amounts to identify the one that
        // failed.
        SCOPED_TRACE(::testing::Message() << c.a.number << " units " << c.a.units << " vs "
                                          << c.b.number << " units " << c.b.units);
        EXPECT_EQ(c.a.IsBiggerThan(c.b), c.biggerOrEqual);
        EXPECT_EQ(c.a.IsBiggerAndNotEquals(c.b), c.bigger);
        EXPECT_EQ(c.a.IsBiggerAndNotEqualsRelative(c.b), c.biggerRelative);
        // The three-way result follows from the two flags: strictly bigger gives 1,
        // bigger-or-equal alone means equal and gives 0, neither gives -1.
        EXPECT_EQ(c.a.CompareTo(c.b), c.bigger ? 1 : (c.biggerOrEqual ? 0 : -1));
    }
}

TEST(BigNumber, NormalFormsCompareInTheOrderOfTheirValues) {
    // Distinct amounts in normal form, smallest first: the edges of each
    // unit's mantissa range, both signs, units 0 to 101.
    const double top = std::nextafter(1000.0, 0.0), justAboveOne = std::nextafter(1.0, 2.0);
    // The list must be strictly ascending with no amount repeated, because the expected order
    // below is read from the positions alone.
    std::vector<BigNumber> up;
    // Negative amounts run from the highest unit down, since a larger unit makes them smaller: -1
    // at units 101 comes long before -1 at units 1.
    for (int u = 101; u >= 1; --u)
        for (double m : {-top, -500.0, -justAboveOne, -1.0}) up.emplace_back(m, u);
    // Units 0 has no lower unit to step down to, so mantissas below 1 are already normal here,
    // down to the smallest subnormal 5e-324.
    for (double m : {-top, -1.0, -0.5, -5e-324, 0.0, 5e-324, 0.5, 1.0, top}) up.emplace_back(m, 0);
    for (int u = 1; u <= 101; ++u)
        for (double m : {1.0, justAboveOne, 500.0, top}) up.emplace_back(m, u);
    int wrong = 0;
    for (size_t i = 0; i < up.size(); ++i)
        for (size_t j = 0; j < up.size(); ++j) {
            // Gives -1, 0 or 1 from the positions: i = 3 and j = 5 gives 0 - 1 = -1.
            const int want = (i > j) - (i < j);
            // The && raises the counter only on a mismatch. The 817 amounts make 667,489 pairs, so
            // a broken comparison would otherwise flood the log.
            if (up[i].CompareTo(up[j]) != want && ++wrong <= 5)
                ADD_FAILURE() << up[i].number << " units " << up[i].units << " vs " << up[j].number
                              << " units " << up[j].units;
        }
    EXPECT_EQ(wrong, 0);
}

/// The order of two amounts worked out the long way: both normalised, then
/// sign, units and mantissa in turn (so it does not share the order keys).
int ReferenceOrder(const BigNumber& x, const BigNumber& y) {
    // Comparing units before mantissas is valid only in normal form; as stored, 1500 at units 0 is
    // more than 1 at units 1.
    const BigNumber a = x.Normalized(), b = y.Normalized();
    const auto sign = [](double v) { return (v > 0) - (v < 0); };
    // Different signs, zero included, settle the order without looking at units.
    if (sign(a.number) != sign(b.number)) return sign(a.number) < sign(b.number) ? -1 : 1;
    // The signs are equal here, so both are zero, and zeros are equal whatever their units.
    if (a.number == 0) return 0;
    // A larger unit means a larger amount when positive and a smaller one when negative. For -1 at
    // units 2 against -5 at units 0 both tests are false, hence equal, and the result is -1.
    if (a.units != b.units) return (a.units < b.units) == (a.number > 0) ? -1 : 1;
    return (a.number > b.number) - (a.number < b.number);
}

TEST(BigNumber, StoredFormsCompareAsTheirNormalisedCopies) {
    // Forms zero to three steps from normal form, corrupt ones too, around
    // every edge of the steps: each pair orders as the normalised copies do.
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    // The nearest doubles on the inner side of each edge catch a comparison that uses <= where <
    // is needed, or the reverse.
    const double below1 = std::nextafter(1.0, 0.0), below1000 = std::nextafter(1000.0, 0.0);
    // The smallest subnormal loses its value at any division by 1000, whereas smallest below is
    // the least number with full precision.
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double smallest = std::numeric_limits<double>::min();
    const double largest = std::numeric_limits<double>::max();
    std::vector<BigNumber> stored;
    // 15 units times 38 mantissas give 570 stored forms. The extremes of int are there because a
    // step past them, or a difference of two units, would overflow.
    for (int u : {kMin, -2, -1, 0, 1, 2, 3, 27, 98, 99, 100, 101, 102, kMax - 1, kMax})
        for (double m : {0.0,
                         -0.0,
                         tiny,
                         -tiny,
                         smallest,
                         1e-300,
                         4e-10,
                         4e-7,
                         0.0004,
                         0.001,
                         std::nextafter(0.001, 0.0),
                         0.4,
                         below1,
                         1.0,
                         std::nextafter(1.0, 2.0),
                         999.9,
                         below1000,
                         1000.0,
                         std::nextafter(1000.0, 2000.0),
                         1500.0,
                         std::nextafter(1e6, 0.0),
                         1e6,
                         2.5e6,
                         7e9,
                         1e300,
                         largest,
                         -0.0004,
                         -below1,
                         -1.0,
                         -below1000,
                         -1000.0,
                         -1500.0,
                         -2.5e6,
                         -largest,
                         kNaN,
                         -kNaN,
                         kInf,
                         -kInf})
            stored.emplace_back(m, u);
    int wrong = 0;
    for (const BigNumber& a : stored)
        for (const BigNumber& b : stored) {
            // Many forms here denote the same amount, so list position cannot tell the order and
            // the normalised copies decide it.
            const int want = ReferenceOrder(a, b);
            if (a.CompareTo(b) != want && ++wrong <= 5)
                ADD_FAILURE() << a.number << " units " << a.units << " vs " << b.number << " units "
                              << b.units << ": want " << want;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(BigNumber, AmountsWithinRoundingOfEachOtherCompareAsTheirNormalisedCopies) {
    // Amounts a few roundings apart, and a little further, each written in
    // several stored forms (a step up or down, or two down, whose own
    // rounding moves the value): every pair orders as the normalised copies
    // do, whichever way the comparison takes.
    std::mt19937_64 random(50);
    // The generator has a fixed seed, so a failing pair comes back on the next run of the same
    // build.
    std::uniform_real_distribution<double> mantissa(1.0, 1000.0);
    std::uniform_int_distribution<int> unit(0, 101);
    // Relative distances as powers of two: 0x1p-46 is 64 times the spacing of doubles at 1, and
    // 0x1p-36 is about 1.5e-11.
    const double apart[] = {-0x1p-36, -0x1p-40, -0x1p-41, -0x1p-46, 0,
                            0x1p-46,  0x1p-41,  0x1p-40,  0x1p-36};
    int wrong = 0;
    for (int round = 0; round < 300; ++round) {
        // One round in four uses a negative amount, where the order of magnitudes is reversed.
        const double m = (round % 4 == 3 ? -1 : 1) * mantissa(random);
        const int u = unit(random);
        std::vector<double> values = {std::nextafter(m, 0.0), std::nextafter(m, 2000.0)};
        for (double share : apart) values.push_back(m * (1 + share));
        std::vector<BigNumber> forms;
        for (double v : values) {
            forms.emplace_back(v, u);
            // Dividing or multiplying by 1000 rounds, so this form may differ from v in its last
            // bits. That is why the expected order is worked out per pair and not taken from
            // values.
            forms.emplace_back(v / 1000, u + 1);
            // The guards on u keep the stored units from going below 0.
            if (u >= 1) forms.emplace_back(v * 1000, u - 1);
            if (u >= 2) forms.emplace_back(v * 1000 * 1000, u - 2);
        }
        for (const BigNumber& a : forms)
            for (const BigNumber& b : forms) {
                const int want = ReferenceOrder(a, b);
                // Seventeen significant digits tell any two doubles apart; with the default six,
                // the neighbours compared here would print alike.
                if (a.CompareTo(b) != want && ++wrong <= 5)
                    ADD_FAILURE() << std::setprecision(17) << a.number << " units " << a.units
                                  << " vs " << b.number << " units " << b.units << ": want "
                                  << want;
            }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(BigNumber, RelativeComparisonOfNearbyAmountsRoundsTheNormalisedMantissas) {
    // Amounts around the distances where rounding to 2 decimals starts to
    // tell them apart, at units 0 (also below 1) and above, in stored forms.
    const auto reference = [](const BigNumber& x, const BigNumber& y) {
        // Rounding has to follow normalising: 0.0015 at units 2 would round to 0.00, but as 1.5 at
        // units 1 it keeps its digits.
        const BigNumber a = x.Normalized(), b = y.Normalized();
        // Two decimals mean different amounts at different units, so with unequal units the exact
        // order decides.
        if (a.units != b.units) return ReferenceOrder(x, y) > 0;
        return NumberFormat::RoundHalfEven(a.number, 2) > NumberFormat::RoundHalfEven(b.number, 2);
    };
    std::mt19937_64 random(64);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // Gaps on both sides of 0.01, the step between two rounded mantissas: 0.003 apart may or may
    // not round alike, 0.0125 apart never does.
    const double offsets[] = {0, 0.003, 0.005, 0.0101, 0.0125, 0.016, 0.03};
    int wrong = 0;
    for (int round = 0; round < 300; ++round) {
        const int u = round % 4;
        // Mantissas from 0.001 to 1000 at units 0, from 1 at the others.
        const double low = u == 0 ? -3 : 0;
        // Spreads mantissas evenly over powers of ten. With a share of 0.5, units 0 gives 10 to
        // the power of -3 + 6 x 0.5, which is 1, and the other units give 10 to the 1.5, about
        // 31.6. The cycles of 5 and 4 share no factor, so negative amounts reach each of the four
        // units.
        const double m =
            (round % 5 == 4 ? -1 : 1) * std::pow(10.0, low + (3 - low) * share(random));
        std::vector<BigNumber> forms;
        // The third value scales the gap with the mantissa: for m = 100 and offset 0.016 it is 100
        // x 1.025 = 102.5. Near the low end m - offset can turn negative, which brings in pairs of
        // mixed sign.
        for (double offset : offsets)
            for (double v : {m + offset, m - offset, m * (1 + offset / 0.64)}) {
                forms.emplace_back(v, u);
                forms.emplace_back(v / 1000, u + 1);
                if (u >= 1) forms.emplace_back(v * 1000, u - 1);
            }
        for (const BigNumber& a : forms)
            for (const BigNumber& b : forms)
                if (a.IsBiggerAndNotEqualsRelative(b) != reference(a, b) && ++wrong <= 5)
                    ADD_FAILURE() << std::setprecision(17) << a.number << " units " << a.units
                                  << " vs " << b.number << " units " << b.units;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(BigNumber, OneAmountInDifferentStoredFormsComparesEqual) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Each inner list is one amount in several forms, such as 1500, 1.5 and 0.0015 at units 0, 1
    // and 2. The third list is zero, which corrupt mantissas also stand for.
    const std::vector<std::vector<BigNumber>> sameAmounts = {
        {{1500, 0}, {1.5, 1}, {0.0015, 2}},
        {{-2500, 1}, {-2.5, 2}},
        {{0, 0}, {-0.0, 0}, {0, 5}, {0, -3}, {0, kMax}, {kNaN, 7}, {kInf, 2}, {-kInf, 0}},
        {{250, 3}, {0.25, 4}, {250000, 2}},
    };
    for (const auto& forms : sameAmounts)
        for (const BigNumber& a : forms)
            for (const BigNumber& b : forms) {
                SCOPED_TRACE(::testing::Message() << a.number << " units " << a.units << " vs "
                                                  << b.number << " units " << b.units);
                ASSERT_EQ(ReferenceOrder(a, b), 0);  // the forms really are one amount
                EXPECT_EQ(a.CompareTo(b), 0);
                // IsBiggerThan includes equality, so it must hold in both directions for a pair of
                // equal forms.
                EXPECT_TRUE(a.IsBiggerThan(b));
                EXPECT_FALSE(a.IsBiggerAndNotEquals(b));
            }
}

TEST(BigNumber, CashLeftAtZeroByAnExactSpendCannotAffordAPrice) {
    BigNumber cash(5, 1);
    cash.Add(BigNumber(-5, 1));  // 0 units 1
    const BigNumber price(999, 0);
    // Judging by units alone would rank the leftover zero at units 1 above 999 at units 0 and let
    // the purchase through.
    EXPECT_FALSE(cash.IsBiggerThan(price));
    EXPECT_TRUE(price.IsBiggerAndNotEquals(cash));
    EXPECT_EQ(cash.Percent(price), 0.0f);
}

struct TextCase {
    double number;
    int units;
    const char* text;
};

TEST(BigNumber, ShortTextTable) {
    // Below 10 the text has two decimals, below 100 one, and above that none. The branch is chosen
    // before rounding, so 9.999 gives "10.00" and 999.6 at units 1 gives "1,000K" without moving
    // up a unit. Ties go away from zero here (1.125 is "1.13"), unlike in the relative comparison.
    // "127" is the mantissa 1 followed by the unit text "27".
    const TextCase cases[] = {
        {0, 0, "0"},
        {1, 0, "1"},
        {1.5, 1, "1.50K"},
        {2.04, 2, "2M"},  // a fraction below 0.05 is dropped
        {9.04, 0, "9"},
        {9.05, 0, "9.05"},
        {12.34, 3, "12.3B"},
        {12.04, 0, "12"},
        {250, 4, "250T"},
        {3, 5, "3aa"},
        {1, 13, "1jj"},  // no ii
        {1, 14, "1kk"},
        {1, 23, "1tt"},
        {1, 24, "1ww"},  // no uu or vv
        {1, 27, "1zz"},
        {1, 28, "127"},
        // Ties and the edges of the branches.
        {1.125, 0, "1.13"},
        {250.5, 0, "251"},
        {9.994, 0, "9.99"},
        {9.999, 0, "10.00"},
        {99.94, 0, "99.9"},
        {99.96, 0, "100.0"},
        {999.4, 0, "999"},
        {999.6, 1, "1,000K"},
        // The stored form is shown, not normalised.
        {1234.5, 0, "1,235"},
        {0.5, 1, "0.50K"},
        {0.04, 0, "0"},
        // Negative amounts: the magnitude's text with the sign in front.
        {-105, 0, "-105"},
        {-1.5, 1, "-1.50K"},
        {-12.34, 2, "-12.3M"},
        {-0.5, 2, "-0.50M"},
        {-0.04, 0, "0"},
    };
    for (const auto& c : cases) {
        BigNumber b(c.number, c.units);
        EXPECT_EQ(b.To3LengthString(), c.text) << c.number << " units " << c.units;
    }
}

TEST(BigNumber, ShortTextKeepsTheWholePartInNumberTemp) {
    BigNumber b(12.34, 3);
    b.Get3LengthNum();
    // The whole part is cut towards zero and not rounded, so -105.7 below gives -105.
    EXPECT_EQ(b.numberTemp, 12);
    BigNumber negative(-105.7, 0);
    negative.Get3LengthNum();
    EXPECT_EQ(negative.numberTemp, -105);
    BigNumber huge(1e300, 0);
    huge.Get3LengthNum();
    // Converting a double beyond the range of int is undefined in C++, so the value has to be
    // clamped first.
    EXPECT_EQ(huge.numberTemp, std::numeric_limits<int>::max());
}

TEST(BigNumber, UnitLettersCoverUnitsOneToTwentySeven) {
    // K, M, B and T take units 1 to 4; the 26 doubled letters less ii, uu and vv take the other
    // 23.
    EXPECT_EQ(EnumUtil::Count<BigNumber::CharacterNumberFormat>(), 27);
    EXPECT_EQ(BigNumber(1, 0).GetDanWei(), "");
    EXPECT_EQ(BigNumber(1, -3).GetDanWei(), "");
    EXPECT_EQ(BigNumber(1, 1).GetDanWei(), "K");
    EXPECT_EQ(BigNumber(1, 4).GetDanWei(), "T");
    // Past the last letters the text is the unit less one, here 40 - 1 = 39.
    EXPECT_EQ(BigNumber(1, 40).GetDanWei(), "39");
}

struct PercentCase {
    BigNumber a, b;
    float fraction;
};

TEST(BigNumber, PercentTable) {
    // Amounts are brought to normal form first: 0.5 at units 1 of 600 is 500 / 600. If a then has
    // the higher unit the answer is a flat 1, so 1 at units 3 of 999 at units 2 is not 1.001,
    // while 3 of 2 at one unit gives 1.5. A zero divisor gives 1 for a positive amount and 0
    // otherwise.
    const PercentCase cases[] = {
        {{500, 0}, {2, 1}, 0.25f},
        {{1500, 0}, {2, 1}, 0.75f},
        {{1, 1}, {2, 1}, 0.5f},
        {{3, 1}, {2, 1}, 1.5f},  // may exceed 1
        {{1, 0}, {1, 2}, 0.0f},
        {{1, 3}, {999, 2}, 1.0f},
        {{0, 1}, {999, 0}, 0.0f},  // a zero at a high unit is empty
        {{0.5, 1}, {600, 0}, 500.0f / 600.0f},
        {{5, 0}, {0, 0}, 1.0f},  // zero divisor
        {{5, 2}, {0, 3}, 1.0f},
        {{0, 0}, {0, 0}, 0.0f},
        {{-5, 0}, {0, 0}, 0.0f},
        {{-5, 2}, {1, 0}, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(c.a.Percent(c.b), c.fraction)
            << c.a.number << " units " << c.a.units << " of " << c.b.number << " units "
            << c.b.units;
    // The true ratio, 5e302, fits a double but not a float, whose limit is about 3.4e38, so a
    // plain conversion would not stay finite.
    EXPECT_TRUE(std::isfinite(BigNumber(500, 0).Percent(BigNumber(1e-300, 0))));
}

TEST(BigNumber, DoubleValueScalesByThousandsAndStopsAtInfinity) {
    // 2.5 x 1000 x 1000 = 2.5e6. A negative unit divides instead, so 5 at units -1 below is 0.005.
    EXPECT_DOUBLE_EQ(BigNumber(2.5, 2).GetDoubleValue(), 2.5e6);
    EXPECT_DOUBLE_EQ(BigNumber(7, 0).GetDoubleValue(), 7);
    EXPECT_DOUBLE_EQ(BigNumber(5, -1).GetDoubleValue(), 0.005);
    EXPECT_TRUE(std::isinf(BigNumber(1, std::numeric_limits<int>::max()).GetDoubleValue()));
}

TEST(BigNumber, AStepUpAtTheLargestUnitStopsThereInsteadOfOverflowing) {
    constexpr int kTop = std::numeric_limits<int>::max();
    BigNumber fixed(5000, kTop);
    // A step up would add one to the largest int, which is undefined, so the mantissa has to stay
    // at 5000, outside the normal range.
    fixed.FixNumber();
    ExpectAmount(fixed, 5000, kTop, "FixNumber");
    ExpectAmount(BigNumber(5000, kTop).Normalized(), 5000, kTop, "Normalized");
    BigNumber sum(999, kTop);
    sum.Add(BigNumber(999, kTop));
    ExpectAmount(sum, 1998, kTop, "Add");
    BigNumber product(1e300, kTop - 1);
    // The product, 1e600, is beyond double and only one step up remains, so units must end at the
    // top and the mantissa is only required to stay positive.
    product.Times(1e300);
    EXPECT_EQ(product.units, kTop) << "Times";
    EXPECT_GT(product.number, 0) << "Times";
}

}  // namespace
}  // namespace mh
