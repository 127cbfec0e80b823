#include "game/content/sound/Echo.h"

#include <algorithm>
#include <cmath>

namespace sound {

Echo::Echo(float delaySeconds, float feedback, float wet, int rate)
    : line_(std::max<size_t>(1, size_t(std::lround(delaySeconds * float(rate)))), 0.0f), feedback_(feedback), wet_(wet) {}

float Echo::process(float x) {
    const float delayed = line_[pos_];
    // A gentle low-pass on the repeats so that they fade into the distance.
    damp_ += 0.6f * (delayed - damp_);
    line_[pos_] = x + feedback_ * damp_;
    if (++pos_ == line_.size()) pos_ = 0;
    return x + wet_ * damp_;
}

}  // namespace sound
