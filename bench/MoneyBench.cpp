// Money arithmetic, comparisons and short text; items_per_second in the
// output is operations per second. Beside it: `js`, what the large-number
// library of script idle games does in the same loop, `goal` the rate each
// should reach (twice `js` for comparisons, three times for products and
// text), and `x_js` the measured rate as a multiple of `js`.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <vector>

#include "core/BigNumber.h"
#include "core/NumberFormat.h"

namespace {

using mh::BigNumber;

// The library's rates, operations per second.
constexpr double kCompareJs = 201e6;
constexpr double kTimesJs = 140e6;
constexpr double kTextJs = 11.8e6;
constexpr double kGoalTimesJs = 3;
constexpr double kGoalCompareTimesJs = 2;

/// This thread's processor time in seconds, the time items_per_second is
/// reckoned in.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Runs `body` as the timed loop and prints its rate of `operations` per
/// iteration beside the library's and the goal (`times` the library's). The
/// multiple is timed around the whole loop (the library's own timer is not
/// readable from here).
template <typename Body>
void BesideGoal(benchmark::State& state, double js, double operations, Body body,
                double times = kGoalTimesJs) {
    const double start = ThreadSeconds();
    for (auto _ : state) body();
    const double seconds = ThreadSeconds() - start;
    state.counters["js"] = js;
    state.counters["goal"] = times * js;
    const double rate = static_cast<double>(state.iterations()) * operations / seconds;
    state.counters["x_js"] = std::round(rate / js * 100) / 100;
}

/// Amounts across the units the game reaches, in stored (partly unnormalised)
/// forms: zero and sub-1 mantissas at high units, unnormalised, negative.
std::vector<BigNumber> SampleAmounts() {
    std::vector<BigNumber> out;
    const double mantissas[] = {0.0, 0.0004, 1.5, 12.34, 250.0, 999.6, 1500.0, -105.0};
    for (int units = 0; units <= 28; units += 2)
        for (double m : mantissas) out.emplace_back(m, units);
    return out;
}

/// Amounts as the game holds them after its operations: normalised.
std::vector<BigNumber> NormalisedAmounts() {
    std::vector<BigNumber> out;
    for (const BigNumber& b : SampleAmounts()) out.push_back(b.Normalized());
    return out;
}

void BM_Add(benchmark::State& state) {
    BigNumber cash(5, 3);
    const BigNumber income(123.456, 1), spend(-123.456, 1);
    for (auto _ : state) {
        cash.Add(income).Add(spend);
        benchmark::DoNotOptimize(cash);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Add);

void BM_Minus(benchmark::State& state) {
    const BigNumber cash(5, 3), price(999.5, 2);
    for (auto _ : state) {
        BigNumber left = cash;
        benchmark::DoNotOptimize(left.Minus(price));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Minus);

void BM_Times(benchmark::State& state) {
    BigNumber price(1.5, 2);
    BesideGoal(state, kTimesJs, 2, [&] {
        price.Times(1.07).Times(1.0 / 1.07);
        benchmark::DoNotOptimize(price);
    });
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Times);

template <bool (BigNumber::*Compare)(const BigNumber&) const, bool Normalised>
void BM_Compare(benchmark::State& state) {
    const auto amounts = Normalised ? NormalisedAmounts() : SampleAmounts();
    // Pairs picked ahead, so the loop times the comparison, not the picking.
    // Read through a pointer of the loop's own and a fixed count: the
    // vector's ends would be read again and its size worked out at every
    // pick, DoNotOptimize telling the compiler any memory may have changed.
    constexpr size_t kPairs = 1024;
    std::vector<std::pair<const BigNumber*, const BigNumber*>> pairs(kPairs);
    for (size_t i = 0; i < kPairs; ++i)
        pairs[i] = {&amounts[i % amounts.size()], &amounts[(i * 7 + 3) % amounts.size()]};
    const auto* picked = pairs.data();
    size_t i = 0;
    BesideGoal(
        state, kCompareJs, 1,
        [&i, picked] {
            const auto [a, b] = picked[i++ % kPairs];
            benchmark::DoNotOptimize((a->*Compare)(*b));
        },
        kGoalCompareTimesJs);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compare<&BigNumber::IsBiggerThan, true>)->Name("BM_IsBiggerThan");
BENCHMARK(BM_Compare<&BigNumber::IsBiggerAndNotEquals, true>)->Name("BM_IsBiggerAndNotEquals");
BENCHMARK(BM_Compare<&BigNumber::IsBiggerAndNotEqualsRelative, true>)
    ->Name("BM_IsBiggerAndNotEqualsRelative");
// The stored forms, many of them unnormalised (a spend's 0 at a high unit).
BENCHMARK(BM_Compare<&BigNumber::IsBiggerThan, false>)->Name("BM_IsBiggerThan_Stored");

void BM_Percent(benchmark::State& state) {
    const BigNumber cash(1500, 0), target(2, 1);
    for (auto _ : state) benchmark::DoNotOptimize(cash.Percent(target));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Percent);

void BM_To3LengthString(benchmark::State& state) {
    auto amounts = SampleAmounts();
    size_t i = 0;
    BesideGoal(state, kTextJs, 1, [&] {
        benchmark::DoNotOptimize(amounts[i % amounts.size()].To3LengthString());
        ++i;
    });
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_To3LengthString);

void BM_FormatPattern(benchmark::State& state) {
    const double values[] = {1.125, 1234.5, 999999.5, 12.34, 0.05};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mh::NumberFormat::FormatPattern(values[i % 5], 2));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatPattern);

}  // namespace
