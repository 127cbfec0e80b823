/*
 * Renders one note sample by sample: an oscillator at the current pitch feeds the optional
 * low-pass and high-pass, and the result is scaled by volume, growl and envelope.
 */
#include "game/content/sound/Tone.h"

#include <cmath>
#include <optional>

#include "game/content/sound/OnePoleFilter.h"

namespace sound {

SoundBuffer render(const Tone& tone, int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, tone.envelope.end(tone.gate));
    const float total = out.seconds();
    const float sweep = tone.sweepSeconds > 0 ? tone.sweepSeconds : total;
    Oscillator osc(tone.wave, tone.seed);
    std::optional<OnePoleFilter> low, high;
    if (tone.lowPassStartHz > 0) low.emplace(OnePoleFilter::Mode::LowPass, tone.lowPassStartHz, rate);
    if (tone.highPassHz > 0) high.emplace(OnePoleFilter::Mode::HighPass, tone.highPassHz, rate);
    // Without an end cutoff the low-pass stays at its start.
    const float lowEnd = tone.lowPassEndHz > 0 ? tone.lowPassEndHz : tone.lowPassStartHz;
    const double ratio = double(tone.endHz) / double(tone.startHz);

    const bool sweeping = tone.startHz != tone.endHz;
    const bool vibrato = tone.vibratoDepth > 0;
    double hz = tone.startHz;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = float(i) / float(rate);
        // Pitch and cutoff move slowly: every 16 samples is fine enough and spares the powers.
        if (i % 16 == 0) {
            // Equal times give equal pitch ratios: from 440 to 880 Hz with curve 1, halfway is 440
            // * 2^0.5, about 622 Hz. The fmin holds the end pitch once the sweep is over.
            if (sweeping) hz = tone.startHz * std::pow(ratio, double(std::pow(std::fmin(1.0f, t / sweep), tone.sweepCurve)));
            // Starts from the swept or starting pitch, not the previous hz, so the offsets don't
            // pile up.
            if (vibrato) hz = (sweeping ? hz : tone.startHz) * std::exp2(tone.vibratoDepth / 12.0 * std::sin(6.283185307 * tone.vibratoHz * t));
            if (low && lowEnd != tone.lowPassStartHz) low->setCutoff(tone.lowPassStartHz * std::pow(lowEnd / tone.lowPassStartHz, t / total));
        }
        float gain = tone.volume;
        // With a depth of 0.5 the gain swings between half of the volume and all of it.
        if (tone.growlDepth > 0) gain *= 1.0f - tone.growlDepth * 0.5f * (1.0f + std::sin(6.2831853f * tone.growlHz * t));
        float v = osc.next(hz, rate);
        if (low) v = low->process(v);
        if (high) v = high->process(v);
        out[i] = gain * tone.envelope.at(t, tone.gate) * v;
    }
    return out;
}

}  // namespace sound
