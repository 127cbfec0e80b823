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

// For tests and --seed only.
void seed(std::uint64_t seed);
}  // namespace Random

}  // namespace eng
