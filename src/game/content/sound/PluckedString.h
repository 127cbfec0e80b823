#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

// A plucked string (Karplus-Strong): a burst of noise circulates in a delay line one period
// long and loses its highs on every round, which sounds like a guqin or pipa string.
// brightness 0..1: how much of the highs the pluck and the string keep (a low, warm guqin near
// 0.2, a bright pipa near 0.8). decay: seconds for the note to fall by 60 dB.
class PluckedString {
public:
    PluckedString(float hz, int rate, float brightness, float decay, uint32_t seed);

    float next();

private:
    std::vector<float> line_;
    size_t pos_ = 0;
    float loss_;        // gain per round trip that gives the decay time
    float stretch_;     // weight of the older sample in the two-point loop filter
    float allpass_;     // coefficient of the fractional-delay allpass that tunes the string
    float apIn_ = 0, apOut_ = 0;
    float last_ = 0;
};

}  // namespace sound
