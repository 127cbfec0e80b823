#include "game/content/sound/PluckedString.h"

#include <algorithm>
#include <cmath>

#include "game/content/sound/Noise.h"

namespace sound {

PluckedString::PluckedString(float hz, int rate, float brightness, float decay, uint32_t seed) {
    brightness = std::clamp(brightness, 0.0f, 1.0f);
    hz = std::clamp(hz, 20.0f, float(rate) / 8.0f);
    // Loop filter y = (1 - s) x[n] + s x[n-1]: s = 0.5 is the classic dark average, s near 0
    // keeps nearly everything. Its phase delay (s samples at low pitches) counts in the tuning.
    stretch_ = 0.5f - 0.42f * brightness;
    const float period = float(rate) / hz;
    const float rest = period - stretch_;
    // The allpass supplies a delay between 0.1 and 1.1 samples so that its coefficient
    // stays away from the unstable end.
    const int whole = std::max(2, int(std::floor(rest - 0.1f)));
    const float frac = rest - float(whole);
    allpass_ = (1.0f - frac) / (1.0f + frac);
    loss_ = std::pow(10.0f, -3.0f / (std::max(0.05f, decay) * hz));

    // The pluck: noise darkened to taste, without DC so the note does not drift.
    line_.assign(size_t(whole), 0.0f);
    Noise noise(seed);
    const float smooth = 0.15f + 0.85f * brightness;
    float low = 0;
    for (float& v : line_) {
        low += smooth * (noise.next() - low);
        v = low;
    }
    float mean = 0;
    for (float v : line_) mean += v;
    mean /= float(line_.size());
    float peak = 1e-6f;
    for (float& v : line_) {
        v -= mean;
        peak = std::max(peak, std::fabs(v));
    }
    for (float& v : line_) v /= peak;
}

float PluckedString::next() {
    const float out = line_[pos_];
    const float filtered = loss_ * ((1.0f - stretch_) * out + stretch_ * last_);
    last_ = out;
    // First-order allpass: y = c x + x[n-1] - c y[n-1].
    const float tuned = allpass_ * filtered + apIn_ - allpass_ * apOut_;
    apIn_ = filtered;
    apOut_ = tuned;
    line_[pos_] = tuned;
    if (++pos_ == line_.size()) pos_ = 0;
    return out;
}

}  // namespace sound
