#pragma once
// The seedable random source, with the engine's range rules:
//   Range(int min, int max)     min <= r < max   (max exclusive; min when max <= min)
//   Range(float min, float max) min <= r <= max  (both ends inclusive)
//   value()                     0 <= r <= 1
// All game randomness goes through it, so a seed replays a run exactly.

#include <cstdint>

namespace plat {

struct Random {
    static void InitState(std::uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
};

}  // namespace plat
