#include "engine/core/Random.h"

#include <random>

namespace eng::Random {

namespace {
std::mt19937_64& generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Our own mapping instead of std::uniform_int_distribution keeps seeded runs identical
    // across standard libraries.
    const std::uint64_t span = std::uint64_t(std::int64_t(maxExclusive) - minInclusive);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t x;
    do {
        x = generator()();
    } while (x >= limit);
    return int(std::int64_t(minInclusive) + std::int64_t(x % span));
}

float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float value() {
    // 24 random bits over 2^24 - 1 so that both ends are reachable.
    const std::uint64_t x = generator()() >> 40;
    return float(double(x) / double((1u << 24) - 1));
}

void seed(std::uint64_t s) {
    generator().seed(s);
    detail::lookState = s ^ 0x2545F4914F6CDD1Dull;
}

}  // namespace eng::Random
