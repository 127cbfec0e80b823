/*
 * Builds effects from layers: tones, noise bursts and struck instruments are rendered one by one
 * and mixed, at offsets in seconds, into a buffer of set length; in many of them drive, a low-pass
 * or an echo then shapes the sum. That shaping touches only what is already mixed in, so the order
 * of calls is part of the sound. Volumes count relative to each other, since finishEffect() in
 * GameSounds.cpp normalizes the result. Each buffer's length also stands as a frame count in
 * frameCounts() there, so the two change together.
 */
#include "game/content/sound/EffectSounds.h"

#include <algorithm>
#include <cmath>

#include "game/content/sound/Echo.h"
#include "game/content/sound/Instruments.h"
#include "game/content/sound/Noise.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/Pentatonic.h"
#include "game/content/sound/Tone.h"

namespace sound {

namespace {

// A burst of noise through a low-pass that closes from lowFrom to lowTo.
Tone noiseBurst(float attack, float decay, float lowFrom, float lowTo, float volume, uint32_t seed) {
    Tone t;
    t.wave = Wave::Noise;
    t.seed = seed;
    t.envelope = {attack, decay, 0.0f, 0.0f};
    // With no sustain and no release the level reaches zero just as the gate closes. A shorter
    // gate would cut the decay off with a step, a longer one would only add silence.
    t.gate = attack + decay;
    t.lowPassStartHz = lowFrom;
    t.lowPassEndHz = lowTo;
    t.volume = volume;
    return t;
}

// A pitched strike that falls from startHz to endHz while it dies away over decay seconds.
Tone strike(Wave wave, float startHz, float endHz, float decay, float volume) {
    Tone t;
    t.wave = wave;
    t.startHz = startHz;
    t.endHz = endHz;
    t.sweepCurve = 0.6f;
    // One millisecond of attack lets the wave grow from zero instead of starting with a jump, and
    // is still short enough to sound struck.
    t.envelope = {0.001f, decay, 0.0f, 0.0f};
    t.gate = 0.001f + decay;
    t.volume = volume;
    return t;
}

void addEcho(SoundBuffer& s, float delay, float feedback, float wet) {
    // One Echo serves the whole pass because its delay line carries over from sample to sample.
    // The buffer does not grow: repeats that would fall past its end are lost, so callers leave
    // room after their last layer.
    Echo echo(delay, feedback, wet, s.rate());
    s.process([&](float x) { return echo.process(x); });
}

// Takes the hiss off a driven noise burst, so a blast booms instead of fizzing.
void darken(SoundBuffer& s, float hz) {
    OnePoleFilter low(OnePoleFilter::Mode::LowPass, hz, s.rate());
    s.process([&](float x) { return low.process(x); });
}

// Debris: short clicks of grit scattered over a time span.
void addCrackle(SoundBuffer& s, float from, float to, int count, float volume, uint32_t seed) {
    Noise pick(seed);
    for (int i = 0; i < count; ++i) {
        const float at = from + (to - from) * pick.unit();
        // The seed moves on by 17 with each click, so that the clicks are not copies of one noise
        // burst.
        Tone grit = noiseBurst(0.0005f, 0.004f + 0.01f * pick.unit(), 9000, 3000, volume * (0.4f + 0.6f * pick.unit()), seed + 17u * uint32_t(i));
        s.mix(render(grit, s.rate()), at);
    }
}

}  // namespace

SoundBuffer buttonSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 0.12f);
    out.mix(woodblock(rate, 1180, 0.1f), 0);
    Tone glint;
    glint.startHz = glint.endHz = noteHz(93);  // A6, a faint bright edge that reads as "UI"
    glint.envelope = {0.001f, 0.05f, 0.0f, 0.0f};
    glint.gate = 0.051f;
    glint.volume = 0.18f;
    out.mix(render(glint, rate), 0.004f);
    return out;
}

SoundBuffer openBoxSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 0.95f);
    // The lid: a soft wooden thump.
    out.mix(render(strike(Wave::Sine, 180, 90, 0.16f, 0.8f), rate), 0);
    out.mix(render(noiseBurst(0.002f, 0.07f, 1400, 300, 0.35f, 11), rate), 0);
    // Treasure: a quick climb up the gong mode, bells fading in brightness.
    const Pentatonic scale{84};  // C6
    // The six bells enter from 0.07 s to 0.395 s, while their level drops from 0.42 to 0.27.
    for (int i = 0; i < 6; ++i) out.mix(chime(rate, noteHz(float(scale.midi(i))), 0.45f), 0.07f + 0.065f * float(i), 0.42f - 0.03f * float(i));
    Tone shimmer = noiseBurst(0.25f, 0.45f, 9000, 6000, 0.08f, 12);
    // Kept below the 6000 Hz at which the low-pass ends, so a band of noise stays open to the
    // last.
    shimmer.highPassHz = 5000;
    out.mix(render(shimmer, rate), 0.1f);
    addEcho(out, 0.09f, 0.3f, 0.3f);
    return out;
}

SoundBuffer showPropSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 0.62f);
    // A whoosh that opens upwards...
    Tone whoosh = noiseBurst(0.22f, 0.18f, 500, 7000, 0.45f, 21);
    whoosh.highPassHz = 300;
    out.mix(render(whoosh, rate), 0);
    Tone rise;
    rise.wave = Wave::Triangle;
    // An octave's climb, 67 to 79, that aims at the very note the first chime strikes at 0.25 s.
    rise.startHz = noteHz(67);
    rise.endHz = noteHz(79);
    rise.envelope = {0.15f, 0.15f, 0.0f, 0.0f};
    rise.gate = 0.3f;
    rise.volume = 0.25f;
    out.mix(render(rise, rate), 0.0f);
    // ...onto a bright open fifth.
    out.mix(chime(rate, noteHz(79), 0.34f), 0.25f, 0.5f);
    out.mix(chime(rate, noteHz(86), 0.34f), 0.27f, 0.35f);
    addEcho(out, 0.07f, 0.25f, 0.25f);
    return out;
}

SoundBuffer shootSound(int rate, bool heavy) {
    if (!heavy) {
        SoundBuffer out = SoundBuffer::ofSeconds(rate, 0.085f);
        Tone zip = strike(Wave::Square, 1650, 480, 0.07f, 0.5f);
        zip.lowPassStartHz = 4200;
        zip.lowPassEndHz = 1500;
        out.mix(render(zip, rate), 0);
        Tone air = noiseBurst(0.002f, 0.035f, 8000, 3000, 0.35f, 31);
        air.highPassHz = 2000;
        out.mix(render(air, rate), 0);
        return out;
    }
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 0.17f);
    Tone bolt = strike(Wave::Saw, 900, 150, 0.15f, 0.6f);
    bolt.lowPassStartHz = 3000;
    bolt.lowPassEndHz = 600;
    out.mix(render(bolt, rate), 0);
    out.mix(render(strike(Wave::Sine, 160, 60, 0.1f, 0.7f), rate), 0);
    out.mix(render(noiseBurst(0.001f, 0.05f, 5000, 800, 0.3f, 32), rate), 0);
    // Driven once all three layers are in, so they distort together as one sound.
    out.drive(1.4f);
    return out;
}

SoundBuffer hitSound(int rate, int variant) {
    struct Grain {
        float hz;        // the rock's knock
        float noiseHz;   // how gritty the crack is
        float seconds;
    };
    static constexpr Grain grains[] = {{260, 1900, 0.11f}, {330, 2800, 0.1f}, {205, 1400, 0.13f}, {400, 3600, 0.09f}, {290, 5000, 0.12f}};
    // Variants count from 1 but rows from 0. One outside 1..5 takes the nearest row: 0 plays the
    // first, 9 the last.
    const Grain& g = grains[std::clamp(variant, 1, 5) - 1];
    SoundBuffer out = SoundBuffer::ofSeconds(rate, g.seconds);
    // Every layer is scaled from the row. Variant 1 (260 Hz, 0.11 s) knocks from 325 down to 208
    // Hz over 0.0825 s, and its crack closes from 1900 to 760 Hz in about 0.04 s.
    out.mix(render(strike(Wave::Triangle, g.hz * 1.25f, g.hz * 0.8f, 0.75f * g.seconds, 0.7f), rate), 0);
    out.mix(render(strike(Wave::Sine, g.hz * 2.7f, g.hz * 2.4f, 0.3f * g.seconds, 0.4f), rate), 0);
    out.mix(render(noiseBurst(0.0008f, 0.35f * g.seconds, g.noiseHz, 0.4f * g.noiseHz, 0.95f, 40u + uint32_t(variant)), rate), 0);
    out.drive(1.3f);
    return out;
}

SoundBuffer bossHitSound(int rate, int variant) {
    struct Body {
        float fromHz, toHz;
        float clankHz;
        float noiseHz;
        float seconds;
    };
    static constexpr Body bodies[] = {{150, 55, 620, 900, 0.24f}, {115, 42, 470, 650, 0.28f}, {185, 70, 980, 1800, 0.2f}};
    const Body& b = bodies[std::clamp(variant, 0, 2)];
    SoundBuffer out = SoundBuffer::ofSeconds(rate, b.seconds);
    out.mix(render(strike(Wave::Sine, b.fromHz, b.toHz, 0.8f * b.seconds, 0.7f), rate), 0);
    out.mix(render(noiseBurst(0.001f, 0.3f * b.seconds, b.noiseHz * 2, b.noiseHz, 0.6f, 50u + uint32_t(variant)), rate), 0);
    // The smack and clank in the middle of the range carry the hit on a phone's small speaker,
    // which drops the thump below it.
    Tone smack = noiseBurst(0.001f, 0.06f, 3500, 1200, 0.7f, 55u + uint32_t(variant));
    smack.highPassHz = 600;
    out.mix(render(smack, rate), 0);
    Tone clank = strike(Wave::Square, b.clankHz, b.clankHz * 0.93f, 0.07f, 0.3f);
    // Equal ends hold the low-pass still, which only rounds off the square wave's upper overtones.
    clank.lowPassStartHz = clank.lowPassEndHz = 3000;
    out.mix(render(clank, rate), 0.002f);
    out.drive(2.2f);
    return out;
}

SoundBuffer divineSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 1.1f);
    // Sticks clattering in a bamboo tube: knocks at uneven times and pitches.
    Noise pick(61);
    float at = 0;
    for (int i = 0; i < 9; ++i) {
        // Pitch, level and gap are drawn in turn from one generator, so one more or one fewer draw
        // in here changes all the knocks that follow.
        const float hz = 1500 + 900 * pick.unit();
        out.mix(woodblock(rate, hz, 0.05f), at, 0.5f + 0.3f * pick.unit());
        at += 0.035f + 0.04f * pick.unit();
    }
    // One stick drops out onto the table...
    out.mix(woodblock(rate, 900, 0.09f), 0.52f, 0.9f);
    // ...and the answer rings.
    const Pentatonic scale{76};  // E5
    out.mix(chime(rate, noteHz(float(scale.midi(5))), 0.5f), 0.58f, 0.5f);
    out.mix(chime(rate, noteHz(float(scale.midi(7))), 0.45f), 0.62f, 0.35f);
    addEcho(out, 0.11f, 0.3f, 0.3f);
    return out;
}

SoundBuffer powerUpSound(int rate, int level) {
    level = std::clamp(level, 0, 4);
    const int notes = 3 + (level + 1) / 2;           // 3, 4, 4, 5, 5
    const float step = 0.06f - 0.004f * float(level);  // quicker climbs for grander props
    const float ring = 0.16f + 0.03f * float(level);
    // Start of the last note, plus its ring, plus 0.06 s for the echo: 0.12 + 0.16 + 0.06 = 0.34 s
    // at level 0 and 0.176 + 0.28 + 0.06 = 0.516 s at level 4.
    const float seconds = step * float(notes - 1) + ring + 0.06f;
    SoundBuffer out = SoundBuffer::ofSeconds(rate, seconds);
    const Pentatonic scale{67 + 3 * level};  // each level starts higher
    for (int i = 0; i < notes; ++i) {
        // Picks steps 0, 2, 3, 5 and 7 of the scale, which in the gong mode spell out a major
        // chord. The one taken off from the third note on makes the uneven stride.
        const float hz = noteHz(float(scale.midi(i * 2 - (i > 1 ? 1 : 0))));
        Tone note;
        note.wave = Wave::Triangle;
        note.startHz = note.endHz = hz;
        note.envelope = {0.003f, ring, 0.0f, 0.0f};
        note.gate = ring;
        note.volume = 0.5f;
        out.mix(render(note, rate), step * float(i));
        out.mix(chime(rate, 2.0f * hz, ring), step * float(i), 0.12f + 0.05f * float(level));
    }
    // Higher levels sparkle on top.
    if (level >= 2) {
        // Starting at 0.03 s and lasting seconds - 0.05, it dies 0.02 s before the buffer ends.
        // The factor level - 1 gives volumes of 0.03, 0.06 and 0.09 for levels 2 to 4.
        Tone sparkle = noiseBurst(0.05f, seconds - 0.1f, 12000, 9000, 0.03f * float(level - 1), 70u + uint32_t(level));
        sparkle.highPassHz = 7000;
        out.mix(render(sparkle, rate), 0.03f);
    }
    addEcho(out, 0.05f, 0.2f, 0.2f);
    return out;
}

SoundBuffer bossRoarSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 1.45f);
    for (int voice = 0; voice < 2; ++voice) {
        Tone throat;
        throat.wave = Wave::Saw;
        // The second voice is 1.2 % sharp, so the two drift in and out of step about once a
        // second, which thickens the roar.
        throat.startHz = voice == 0 ? 92.0f : 92.0f * 1.012f;
        throat.endHz = throat.startHz * 0.62f;
        throat.sweepCurve = 2.2f;
        throat.envelope = {0.18f, 0.5f, 0.7f, 0.55f};
        // The release of 0.55 s follows the gate, so the voice ends at 1.4 s, just inside the 1.45
        // s buffer.
        throat.gate = 0.85f;
        throat.volume = 0.5f;
        throat.lowPassStartHz = 2400;
        throat.lowPassEndHz = 700;
        // Growling at 27 and 31 Hz keeps the two voices from pulsing as one.
        throat.growlHz = 27.0f + 4.0f * float(voice);
        throat.growlDepth = 0.55f;
        throat.vibratoHz = 6;
        throat.vibratoDepth = 0.4f;
        out.mix(render(throat, rate), 0);
    }
    Tone breath = noiseBurst(0.2f, 1.1f, 2500, 600, 0.4f, 81);
    breath.growlHz = 23;
    breath.growlDepth = 0.4f;
    out.mix(render(breath, rate), 0.02f);
    out.drive(2.0f);
    return out;
}

SoundBuffer bossComingSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 1.8f);
    // Each stroke: a drum, the big gong and the small opera gong whose pitch leaps upward,
    // the call that something is coming (and the part a phone speaker plays loudest).
    for (int k = 0; k < 2; ++k) {
        const float at = 0.5f * float(k);
        // A seed for each stroke, so the second drum is not an exact copy of the first.
        out.mix(taiko(rate, 55, 0.5f, 91u + uint32_t(k)), at, 0.7f);
        out.mix(gong(rate, 196, 1.2f, 1.2f), at, 0.4f);
        out.mix(gong(rate, 587, 1.0f - 0.1f * float(k), 3.0f), at + 0.01f, 0.45f);
    }
    addEcho(out, 0.16f, 0.25f, 0.2f);
    return out;
}

SoundBuffer dieSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 1.25f);
    // A falling minor-pentatonic line on the pipa...
    const Pentatonic scale{69, Pentatonic::Yu};  // A4
    // Steps of the scale counted from A4; the last, -1, lies below the tonic, so the phrase ends
    // lower than its home note.
    const int line[] = {4, 2, 1, -1};
    for (int i = 0; i < 4; ++i)
        out.mix(pluck(rate, noteHz(float(scale.midi(line[i]))), kPipa, 0.7f, 100u + uint32_t(i)), 0.14f * float(i), 0.7f);
    // ...over a voice that sinks away.
    Tone sink;
    sink.wave = Wave::Triangle;
    sink.startHz = noteHz(64);
    // 19 semitones down from the start, an octave and a fifth.
    sink.endHz = noteHz(45);
    sink.sweepCurve = 1.5f;
    sink.envelope = {0.05f, 0.4f, 0.6f, 0.5f};
    // Gate, release and the late start add up to 0.65 + 0.5 + 0.05 = 1.2 s, within the 1.25 s
    // buffer.
    sink.gate = 0.65f;
    sink.volume = 0.35f;
    sink.vibratoHz = 5;
    sink.vibratoDepth = 0.3f;
    sink.lowPassStartHz = 2500;
    sink.lowPassEndHz = 600;
    out.mix(render(sink, rate), 0.05f);
    addEcho(out, 0.13f, 0.3f, 0.25f);
    return out;
}

SoundBuffer explosionSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 0.7f);
    out.mix(render(noiseBurst(0.003f, 0.6f, 6000, 250, 1.0f, 111), rate), 0);
    out.mix(render(strike(Wave::Sine, 95, 38, 0.35f, 0.9f), rate), 0);
    addCrackle(out, 0.04f, 0.45f, 14, 0.45f, 112);
    out.drive(1.8f);
    // Has to follow the drive, whose distortion adds new overtones; filtering first would leave
    // those in.
    darken(out, 4500);
    return out;
}

SoundBuffer bossDieSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 2.4f);
    out.mix(render(noiseBurst(0.004f, 1.4f, 4000, 150, 1.0f, 121), rate), 0);
    out.mix(render(strike(Wave::Sine, 80, 28, 0.9f, 1.0f), rate), 0);
    addCrackle(out, 0.05f, 0.9f, 22, 0.35f, 122);
    Tone dying;
    dying.wave = Wave::Saw;
    dying.startHz = 130;
    dying.endHz = 38;
    dying.envelope = {0.08f, 0.6f, 0.5f, 0.7f};
    // With its release of 0.7 s and its start at 0.1 s the voice is over at 1.9 s, which leaves
    // half a second for the echoes.
    dying.gate = 1.1f;
    dying.volume = 0.45f;
    dying.lowPassStartHz = 1200;
    dying.lowPassEndHz = 250;
    dying.growlHz = 21;
    dying.growlDepth = 0.6f;
    out.mix(render(dying, rate), 0.1f);
    out.drive(1.6f);
    darken(out, 4000);
    // Mixed in after the drive and the low-pass so that it rings clear of both, but before the
    // echo, which it shares with the blast.
    out.mix(gong(rate, 130, 1.6f, 0.8f), 0.35f, 0.45f);
    addEcho(out, 0.21f, 0.3f, 0.25f);
    return out;
}

SoundBuffer bossFightSound(int rate) {
    SoundBuffer out = SoundBuffer::ofSeconds(rate, 1.8f);
    // A roll that speeds up and swells...
    float at = 0;
    for (int i = 0; i < 9; ++i) {
        out.mix(taiko(rate, 62, 0.25f, 130u + uint32_t(i)), at, 0.35f + 0.06f * float(i));
        // Gaps shrink from 0.12 s to 0.048 s, and after nine strokes at stands at 0.756 s, where
        // the big stroke falls. The gap would turn negative at i = 14, so a much longer roll needs
        // a smaller step.
        at += 0.12f - 0.009f * float(i);
    }
    // ...into a big stroke and a brass-like chord on the mode's tonic and fifth.
    out.mix(taiko(rate, 48, 0.8f, 140), at, 1.0f);
    out.mix(cymbal(rate, 0.9f, 141), at, 0.4f);
    for (float midi : {57.0f, 64.0f, 69.0f, 76.0f}) {
        Tone brass;
        brass.wave = Wave::Saw;
        // Each voice starts about a quarter of a semitone flat and slides up to pitch in 0.05 s,
        // as a blown note does.
        brass.startHz = noteHz(midi) * 0.985f;
        brass.endHz = noteHz(midi);
        brass.sweepSeconds = 0.05f;
        brass.envelope = {0.025f, 0.3f, 0.5f, 0.35f};
        brass.gate = 0.45f;
        brass.volume = 0.2f;
        brass.lowPassStartHz = 3500;
        brass.lowPassEndHz = 900;
        out.mix(render(brass, rate), at);
    }
    return out;
}

}  // namespace sound
