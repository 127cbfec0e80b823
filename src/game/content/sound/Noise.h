#pragma once
#include <cstdint>

namespace sound {

// White noise in -1..1 from its own seed, so a sound comes out the same on every build and
// never disturbs the game's shared random generator.
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 0x9E3779B9u) {}

    float next() {
        // xorshift32: cheap and good enough for audio.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(int32_t(state_)) * (1.0f / 2147483648.0f);
    }
    // Uniform in [0, 1).
    float unit() { return 0.5f * (next() + 1.0f); }

private:
    uint32_t state_;
};

}  // namespace sound
