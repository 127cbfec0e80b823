#include "game/content/sound/Bell.h"

#include <algorithm>
#include <cmath>

#include "game/content/sound/Rotor.h"

namespace sound {

SoundBuffer render(const Bell& bell, int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, bell.seconds);
    const size_t glideFrames = bell.glide != 0 ? size_t(rate / 2) : 0;
    for (const Partial& p : bell.partials) {
        const double hz = double(bell.hz) * p.ratio;
        if (hz * std::exp2(std::fmax(0.0f, bell.glide) / 12.0) >= 0.45 * rate) continue;
        // exp(-6.9 t / T60) falls by 60 dB at T60; computed by steps to keep it cheap.
        const double fallPerSample = std::exp(-6.907755 / (double(p.decay) * rate));
        const size_t attackFrames = std::max<size_t>(1, size_t(double(bell.attack) * rate));
        double level = p.amp;
        Rotor sine(hz, rate);
        for (size_t i = 0; i < out.size(); ++i) {
            // The glide retunes every 32 samples, finer than the ear can follow.
            if (i < glideFrames && i % 32 == 0) sine.setHz(hz * std::exp2(bell.glide / 12.0 * double(i) / double(glideFrames)), rate);
            if (i == glideFrames && glideFrames > 0) sine.setHz(hz * std::exp2(bell.glide / 12.0), rate);
            const double onset = i < attackFrames ? double(i) / double(attackFrames) : 1.0;
            out[i] += float(level * onset * sine.next());
            level *= fallPerSample;
            if (level < 1e-5) break;
        }
    }
    return out;
}

}  // namespace sound
