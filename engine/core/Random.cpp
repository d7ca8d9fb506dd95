/*
 * Draws integers and floats from one process-wide generator, so each draw moves the sequence on
 * for all callers, and drawing in another order changes later results.
 */
#include "engine/core/Random.h"

#include <random>

namespace Engine::Random {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator(StartSeed);
    return generator;
}
}  // namespace

void Seed(std::uint64_t seed) { Generator().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both its ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<long long> draw(minInclusive, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(draw(Generator()));
}

float Range(float min, float max) {
    // A 32-bit integer scaled by its own maximum reaches both ends.
    std::uniform_int_distribution<std::uint32_t> draw;
    const double unit = static_cast<double>(draw(Generator())) / 4294967295.0;
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

void Reset() { Seed(StartSeed); }

}  // namespace Engine::Random
