#pragma once
#include <cstdint>

namespace eng {

// The one global random source. The game never seeds it; tests and the command line do,
// for reproducible runs. Until then it starts from a nondeterministic seed.
namespace Random {
// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Uniform float in [0, 1].
float value();

// A second, cheap stream for looks only (particles): however many particles an effect makes,
// the draws of the game's rules stay the same. seed() seeds it too.
// 64 random bits, for callers that cut several numbers from one draw.
inline std::uint64_t lookBits();
// Uniform float in [0, 1).
inline float lookValue();

// For tests and --seed only.
void seed(std::uint64_t seed);

namespace detail {
inline std::uint64_t lookState = 0x2545F4914F6CDD1Dull;
}

inline std::uint64_t lookBits() {
    // SplitMix64: a handful of integer operations a draw, where the global engine's draws cost
    // several times that (effects draw six numbers a particle).
    std::uint64_t z = (detail::lookState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline float lookValue() { return float(lookBits() >> 40) * 0x1p-24f; }
}  // namespace Random

}  // namespace eng
