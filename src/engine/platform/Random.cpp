#include "platform/Random.h"

#include "platform/Engine.h"

namespace plat {

void Random::InitState(std::uint64_t seed) {
    Engine::Get().SeedRandom(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the draw unbiased enough for game use and portable.
    std::uint64_t r = Engine::Get().NextRandom() >> 32;
    return minInclusive + static_cast<int>((r * span) >> 32);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    std::uint64_t r = Engine::Get().NextRandom() >> 40;
    return static_cast<float>(static_cast<double>(r) / 16777215.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace plat
