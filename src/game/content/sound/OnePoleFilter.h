#pragma once

namespace sound {

// A one-pole low- or high-pass filter (6 dB per octave). The cutoff may change while it runs,
// for filter sweeps.
class OnePoleFilter {
public:
    enum class Mode { LowPass, HighPass };

    OnePoleFilter(Mode mode, float cutoffHz, int rate);

    void setCutoff(float cutoffHz);
    // Inline: it runs for every sample of minutes of tune.
    float process(float x) {
        low_ += coef_ * (x - low_);
        return mode_ == Mode::LowPass ? low_ : x - low_;
    }

private:
    Mode mode_;
    int rate_;
    float coef_ = 0;  // share of the new input in the low-passed state
    float low_ = 0;
};

}  // namespace sound
