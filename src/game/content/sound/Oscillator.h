#pragma once
#include <cstdint>

#include "game/content/sound/Noise.h"

namespace sound {

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One periodic voice. The frequency is given each sample, so pitch sweeps and vibrato need no
// extra state; square and saw are band-limited (polyBLEP) so high notes do not alias harshly.
class Oscillator {
public:
    explicit Oscillator(Wave wave, uint32_t seed = 1, double startPhase = 0) : wave_(wave), phase_(startPhase), noise_(seed) {}

    // The next sample in -1..1 at the given frequency.
    float next(double hz, int rate);
    Wave wave() const { return wave_; }

private:
    Wave wave_;
    double phase_;  // 0..1
    Noise noise_;
};

}  // namespace sound
