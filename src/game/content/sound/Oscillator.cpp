#include "game/content/sound/Oscillator.h"

#include <cmath>

namespace sound {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the jump of a naive square or saw at phase 0 over one sample on either side.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::next(double hz, int rate) {
    const double dt = std::fabs(hz) / rate;
    const double t = phase_;
    double out = 0;
    switch (wave_) {
        case Wave::Sine:
            out = std::sin(kTwoPi * t);
            break;
        case Wave::Saw:
            out = 2.0 * t - 1.0 - polyBlep(t, dt);
            break;
        case Wave::Square: {
            double t2 = t + 0.5;
            if (t2 >= 1.0) t2 -= 1.0;
            out = (t < 0.5 ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(t2, dt);
            break;
        }
        case Wave::Triangle:
            // Folding the phase keeps the triangle exact at any pitch; its corners alias far less
            // than the square's jumps.
            out = t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
            break;
        case Wave::Noise:
            out = noise_.next();
            break;
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
    return float(out);
}

}  // namespace sound
