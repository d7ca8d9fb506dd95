#pragma once
#include <cstdint>

namespace Engine::Random {

// The one random source of the game's draws. It starts from a fixed seed so that a run
// with stepped time repeats exactly; the program seeds it from the system for a player.

void Seed(std::uint64_t seed);
// An integer from [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// A float from [min, max], both ends included.
float Range(float min, float max);

// Back to the fixed start seed (tests and the process-wide reset).
void Reset();
inline constexpr std::uint64_t StartSeed = 1;

}  // namespace Engine::Random
