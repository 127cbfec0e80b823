#pragma once
#include <cmath>

namespace sound {

// A sine wave made by turning a point round a circle one step per sample: a multiply-add
// instead of a sine call, for tones that ring for seconds. Exact enough over a minute of audio.
class Rotor {
public:
    Rotor(double hz, int rate, double phase = 0) : x_(std::cos(phase)), y_(std::sin(phase)) { setHz(hz, rate); }

    void setHz(double hz, int rate) {
        const double w = 6.283185307179586 * hz / rate;
        c_ = std::cos(w);
        s_ = std::sin(w);
    }
    // The sine of the current angle, then one step on.
    double next() {
        const double out = y_;
        const double x = x_ * c_ - y_ * s_;
        y_ = x_ * s_ + y_ * c_;
        x_ = x;
        return out;
    }

private:
    double x_, y_;
    double c_ = 1, s_ = 0;
};

}  // namespace sound
