/*
 * Turns a cutoff in Hz into the smoothing share that process() applies to each sample.
 */
#include "game/content/sound/OnePoleFilter.h"

#include <algorithm>
#include <cmath>

namespace sound {

OnePoleFilter::OnePoleFilter(Mode mode, float cutoffHz, int rate) : mode_(mode), rate_(rate) { setCutoff(cutoffHz); }

void OnePoleFilter::setCutoff(float cutoffHz) {
    // Keeps coef_ between 0 and about 0.954, so low_ never overshoots its input.
    const float hz = std::clamp(cutoffHz, 1.0f, 0.49f * float(rate_));
    coef_ = 1.0f - std::exp(-6.2831853f * hz / float(rate_));
}

}  // namespace sound
