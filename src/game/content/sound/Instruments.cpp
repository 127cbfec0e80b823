/*
 * Builds single notes by layering simple sources. pluck() steps a PluckedString sample by sample,
 * while the other instruments fill in Tone or Bell descriptions, hand them to render() and, where
 * there is more than one layer, mix them from frame 0 so that they start together. Nothing is kept
 * between calls: noise seeds come in as arguments, follow from the pitch or are fixed. The rate is
 * passed through to each layer, which lets the same code serve both effects and tunes.
 */
#include "game/content/sound/Instruments.h"

#include <cmath>

#include "game/content/sound/Bell.h"
#include "game/content/sound/Noise.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/PluckedString.h"
#include "game/content/sound/Tone.h"

namespace sound {

// Equal temperament: 12 semitones double the frequency, so 81 gives 880 Hz and 57 gives 220 Hz.
// Fractional notes work too.
float noteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

SoundBuffer pluck(int rate, float hz, const StringVoice& voice, float seconds, uint32_t seed) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, seconds);
    PluckedString string(hz, rate, voice.brightness, voice.decay, seed);
    // The string's body: a little low-passed, so the noise of the pluck does not hiss.
    OnePoleFilter body(OnePoleFilter::Mode::LowPass, 900.0f + 7000.0f * voice.brightness, rate);
    // The body's cutoff follows the voice: kGuqin's 0.22 gives 2440 Hz, kPipa's 0.72 gives 5940
    // Hz.
    for (size_t i = 0; i < out.size(); ++i) out[i] = body.process(string.next());
    // The string's delay line starts full of noise, so its first sample can be far from zero; the
    // short ramp avoids a click.
    out.fadeIn(0.001f);
    // Capped at a share of the note, so the fade cannot swallow a short one: 0.1 s fades over 0.03
    // s, not 0.04 s.
    out.fadeOut(std::fmin(0.04f, 0.3f * seconds));
    return out;
}

SoundBuffer harmonic(int rate, float hz, float seconds) {
    // The partials' times are fixed rather than scaled by seconds, so a short note is still
    // ringing at its end and needs the fade below.
    Bell b{hz, {{1.0f, 1.0f, 2.2f}, {2.0f, 0.12f, 0.9f}, {3.0f, 0.04f, 0.5f}}, seconds, 0.0f, 0.006f};
    SoundBuffer out = render(b, rate);
    out.fadeOut(std::fmin(0.05f, 0.3f * seconds));
    return out;
}

SoundBuffer flute(int rate, float hz, float gate, uint32_t seed) {
    Tone body;
    body.wave = Wave::Sine;
    body.startHz = body.endHz = hz;
    body.envelope = {0.04f, 0.15f, 0.8f, 0.12f};
    body.gate = gate;
    body.vibratoHz = 5.5f;
    // At 5.5 Hz a note of 0.3 s would hold fewer than two swings, so short notes stay steady.
    body.vibratoDepth = gate > 0.3f ? 0.18f : 0.0f;
    SoundBuffer out = render(body, rate);
    // Upper harmonics give the reedy edge of the dizi's membrane.
    Tone edge = body;
    edge.wave = Wave::Triangle;
    edge.startHz = edge.endHz = 2.0f * hz;
    edge.volume = 0.18f;
    out.mix(render(edge, rate), 0);
    // Copied from body, as edge is, so all three layers share envelope, gate and vibrato.
    Tone breath = body;
    breath.wave = Wave::Noise;
    breath.seed = seed;
    breath.volume = 0.07f;
    // The breath is confined to a band that follows the note: 440 to 1320 Hz for a 440 Hz note.
    breath.lowPassStartHz = breath.lowPassEndHz = 3.0f * hz;
    breath.highPassHz = hz;
    out.mix(render(breath, rate), 0);
    return out;
}

SoundBuffer taiko(int rate, float hz, float seconds, uint32_t seed) {
    Tone thump;
    thump.wave = Wave::Sine;
    // For hz = 60 the pitch falls from 144 Hz to 60 Hz within 0.07 s.
    thump.startHz = 2.4f * hz;
    thump.endHz = hz;
    thump.sweepSeconds = 0.07f;
    thump.sweepCurve = 0.5f;
    thump.envelope = {0.002f, seconds, 0.0f, 0.0f};
    thump.gate = seconds;
    SoundBuffer out = render(thump, rate);
    Tone slap;
    slap.wave = Wave::Noise;
    slap.seed = seed;
    slap.envelope = {0.001f, 0.035f, 0.0f, 0.0f};
    slap.gate = 0.04f;
    slap.volume = 0.35f;
    slap.lowPassStartHz = 2500;
    slap.lowPassEndHz = 600;
    out.mix(render(slap, rate), 0);
    // Driven after the mix, so thump and slap are shaped together; driving each alone would sound
    // different.
    out.drive(1.6f);
    return out;
}

SoundBuffer snare(int rate, float seconds, uint32_t seed) {
    Tone tone;
    tone.wave = Wave::Triangle;
    tone.startHz = 260;
    tone.endHz = 180;
    tone.envelope = {0.001f, 0.08f, 0.0f, 0.0f};
    tone.gate = 0.08f;
    tone.volume = 0.6f;
    // The buffer's length comes from seconds, not from the much shorter tone that is mixed in
    // first.
    SoundBuffer out = SoundBuffer::ofSeconds(rate, seconds);
    out.mix(render(tone, rate), 0);
    Tone rattle;
    rattle.wave = Wave::Noise;
    rattle.seed = seed;
    rattle.envelope = {0.001f, seconds, 0.0f, 0.0f};
    rattle.gate = seconds;
    rattle.volume = 0.8f;
    rattle.lowPassStartHz = rattle.lowPassEndHz = 7000;
    rattle.highPassHz = 900;
    out.mix(render(rattle, rate), 0);
    return out;
}

SoundBuffer hat(int rate, float seconds, uint32_t seed) {
    Tone t;
    t.wave = Wave::Noise;
    t.seed = seed;
    t.envelope = {0.0008f, seconds, 0.0f, 0.0f};
    t.gate = seconds;
    t.highPassHz = 6500;
    return render(t, rate);
}

SoundBuffer cymbal(int rate, float seconds, uint32_t seed) {
    Tone t;
    t.wave = Wave::Noise;
    t.seed = seed;
    t.envelope = {0.002f, seconds, 0.0f, 0.0f};
    t.gate = seconds;
    t.highPassHz = 3000;
    // The upper cutoff falls as the crash goes on, so the hiss darkens while it fades.
    t.lowPassStartHz = 12000;
    t.lowPassEndHz = 5000;
    SoundBuffer out = render(t, rate);
    // The metal's ring under the hiss.
    Bell ring{520, {{1.0f, 0.12f, 0.8f * seconds}, {1.47f, 0.1f, 0.6f * seconds}, {2.09f, 0.08f, 0.5f * seconds}, {2.83f, 0.06f, 0.4f * seconds}},
              seconds, 0.0f, 0.002f};
    out.mix(render(ring, rate), 0);
    return out;
}

SoundBuffer woodblock(int rate, float hz, float seconds) {
    // Each partial's last number is a share of seconds, smaller for the higher ones, so the knock
    // keeps its proportions at any length.
    Bell b{hz, {{1.0f, 1.0f, 0.6f * seconds}, {2.31f, 0.35f, 0.3f * seconds}, {4.12f, 0.12f, 0.15f * seconds}}, seconds, 0.0f, 0.0008f};
    SoundBuffer out = render(b, rate);
    Tone knock;
    knock.wave = Wave::Noise;
    // With no seed parameter, the pitch picks the noise: blocks of the same hz share one knock.
    knock.seed = uint32_t(hz);
    knock.envelope = {0.0005f, 0.006f, 0.0f, 0.0f};
    knock.gate = 0.006f;
    knock.volume = 0.3f;
    knock.highPassHz = 1500;
    out.mix(render(knock, rate), 0);
    return out;
}

SoundBuffer chime(int rate, float hz, float seconds) {
    // The ratios are close to the bending modes of a free metal bar; being inharmonic, they read
    // as a bell rather than a string.
    Bell b{hz, {{1.0f, 1.0f, seconds}, {2.76f, 0.35f, 0.45f * seconds}, {5.40f, 0.18f, 0.25f * seconds}, {8.93f, 0.08f, 0.12f * seconds}}, seconds,
           0.0f, 0.001f};
    return render(b, rate);
}

SoundBuffer gong(int rate, float hz, float seconds, float glide) {
    // glide goes in the slot that the other Bell voices here leave at 0.
    Bell b{hz,
           {{1.0f, 1.0f, seconds}, {1.52f, 0.55f, 0.8f * seconds}, {2.0f, 0.35f, 0.7f * seconds}, {2.41f, 0.3f, 0.5f * seconds},
            {2.99f, 0.2f, 0.4f * seconds}, {3.6f, 0.15f, 0.3f * seconds}, {4.21f, 0.1f, 0.25f * seconds}, {5.3f, 0.08f, 0.2f * seconds}},
           seconds,
           glide,
           0.004f};
    SoundBuffer out = render(b, rate);
    Tone mallet;
    mallet.wave = Wave::Noise;
    // A fixed seed, so the mallet's noise is the same for every gong at a given rate.
    mallet.seed = 77;
    mallet.envelope = {0.001f, 0.05f, 0.0f, 0.0f};
    mallet.gate = 0.05f;
    mallet.volume = 0.25f;
    mallet.lowPassStartHz = mallet.lowPassEndHz = 1800;
    out.mix(render(mallet, rate), 0);
    return out;
}

}  // namespace sound
