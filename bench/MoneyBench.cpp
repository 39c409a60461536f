#include <benchmark/benchmark.h>

#include "core/EnumUtil.h"

namespace {
MH_ENUM(BenchKind, A, B, C)

void BM_EnumParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(mh::EnumUtil::Parse<BenchKind>("C"));
}
BENCHMARK(BM_EnumParse);
}  // namespace
