#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SoundTestSupport.h"
#include "game/content/sound/Bell.h"
#include "game/content/sound/Echo.h"
#include "game/content/sound/Envelope.h"
#include "game/content/sound/Noise.h"
#include "game/content/sound/NoteCache.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/Oscillator.h"
#include "game/content/sound/Pentatonic.h"
#include "game/content/sound/Phrase.h"
#include "game/content/sound/PluckedString.h"
#include "game/content/sound/Rotor.h"
#include "game/content/sound/Score.h"
#include "game/content/sound/SoundBuffer.h"
#include "game/content/sound/Tone.h"

using namespace sound;
using namespace sound_test;

namespace {

constexpr int kRate = 44100;

std::vector<float> run(Oscillator osc, double hz, size_t n) {
    std::vector<float> s(n);
    for (float& v : s) v = osc.next(hz, kRate);
    return s;
}

// Gain of a filter at a frequency, measured on a steady sine after the filter has settled.
float gainAt(OnePoleFilter::Mode mode, float cutoff, float hz) {
    OnePoleFilter f(mode, cutoff, kRate);
    Rotor sine(hz, kRate);
    float peak = 0;
    for (int i = 0; i < kRate / 2; ++i) {
        const float y = f.process(float(sine.next()));
        if (i > kRate / 4) peak = std::max(peak, std::fabs(y));
    }
    return peak;
}

}  // namespace

TEST(Oscillator, EveryWaveRunsAtItsPitchWithinRangeAndCentred) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        for (double hz : {55.0, 440.0, 3520.0}) {
            const auto s = run(Oscillator(wave), hz, kRate);
            EXPECT_NEAR(crossingsPerSecond(s, kRate), hz, 1.5) << int(wave) << " at " << hz;
            EXPECT_LE(peakOf(s), 1.1f) << int(wave) << " at " << hz;
            // Band-limiting rounds off the corners of high saws, never by much.
            EXPECT_GT(peakOf(s), 0.8f) << int(wave) << " at " << hz;
            EXPECT_NEAR(meanOf(s), 0.0f, 0.01f) << int(wave) << " at " << hz;
        }
    }
}

TEST(Oscillator, WavesDifferInColour) {
    // Sine has no overtones, triangle weak odd ones, square strong odd ones, saw every one.
    const float sine = centroidHz(run(Oscillator(Wave::Sine), 220.0, 16384), kRate);
    const float triangle = centroidHz(run(Oscillator(Wave::Triangle), 220.0, 16384), kRate);
    const float square = centroidHz(run(Oscillator(Wave::Square), 220.0, 16384), kRate);
    const float saw = centroidHz(run(Oscillator(Wave::Saw), 220.0, 16384), kRate);
    EXPECT_NEAR(sine, 220.0f, 2.0f);
    EXPECT_GT(triangle, 1.02f * sine);
    EXPECT_GT(square, 1.5f * triangle);
    EXPECT_GT(saw, 1.1f * square);
}

TEST(Noise, TheSameSeedRepeatsAndOthersDiffer) {
    Noise a(7), b(7), c(8);
    std::vector<float> sa, sb, sc;
    for (int i = 0; i < 4096; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    EXPECT_NEAR(meanOf(sa), 0.0f, 0.03f);
    EXPECT_NEAR(rmsOf(sa), 1.0f / std::sqrt(3.0f), 0.03f);  // uniform in -1..1
    EXPECT_LE(peakOf(sa), 1.0f);
    // A zero seed would stick at zero forever; it must still make noise.
    Noise zero(0);
    float energy = 0;
    for (int i = 0; i < 100; ++i) energy += std::fabs(zero.next());
    EXPECT_GT(energy, 10.0f);
}

TEST(Envelope, RisesFallsAndReleasesWithoutJumps) {
    struct Case {
        Envelope env;
        float gate;
    } cases[] = {
        {{0.01f, 0.1f, 0.5f, 0.2f}, 0.5f},   // held past its decay
        {{0.01f, 0.1f, 0.5f, 0.2f}, 0.05f},  // released during its decay
        {{0.1f, 0.1f, 0.8f, 0.1f}, 0.04f},   // released while still rising
        {{0.002f, 0.3f, 0.0f, 0.0f}, 0.3f},  // a strike: no sustain, no release
    };
    for (const Case& c : cases) {
        const Envelope& e = c.env;
        EXPECT_FLOAT_EQ(e.at(0, c.gate), 0.0f);
        EXPECT_NEAR(e.at(e.end(c.gate), c.gate), 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(e.at(e.end(c.gate) + 1, c.gate), 0.0f);
        if (c.gate > e.attack) {
            EXPECT_NEAR(e.at(e.attack, c.gate), 1.0f, 1e-5f);
        }
        if (c.gate > e.attack + e.decay + 0.01f) {
            EXPECT_NEAR(e.at(e.attack + e.decay + 0.01f, c.gate), e.sustain, 1e-5f);
        }
        // Sampled finely, no step is larger than the steepest ramp allows: no clicks.
        const float dt = 1.0f / kRate;
        float prev = 0, maxStep = 0;
        for (float t = 0; t <= e.end(c.gate) + dt; t += dt) {
            const float v = e.at(t, c.gate);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            maxStep = std::max(maxStep, std::fabs(v - prev));
            prev = v;
        }
        const float steepest = std::max({1.0f / e.attack, 2.0f / e.decay, e.release > 0 ? 2.0f / e.release : 0.0f});
        EXPECT_LE(maxStep, steepest * dt * 1.01f + 1e-6f) << "gate " << c.gate;
    }
}

TEST(OnePoleFilter, PassesItsSideOfTheCutoffAndDampsTheOther) {
    struct Case {
        OnePoleFilter::Mode mode;
        float cutoff, hz, minGain, maxGain;
    } cases[] = {
        {OnePoleFilter::Mode::LowPass, 1000, 50, 0.98f, 1.01f},
        {OnePoleFilter::Mode::LowPass, 1000, 1000, 0.62f, 0.78f},
        {OnePoleFilter::Mode::LowPass, 1000, 10000, 0.0f, 0.16f},
        {OnePoleFilter::Mode::HighPass, 1000, 50, 0.0f, 0.08f},
        {OnePoleFilter::Mode::HighPass, 1000, 1000, 0.62f, 0.8f},
        {OnePoleFilter::Mode::HighPass, 1000, 10000, 0.9f, 1.01f},
        {OnePoleFilter::Mode::HighPass, 20, 40, 0.85f, 1.01f},  // the DC blocker leaves the bass
    };
    for (const Case& c : cases) {
        const float g = gainAt(c.mode, c.cutoff, c.hz);
        EXPECT_GE(g, c.minGain) << int(c.mode) << " " << c.hz;
        EXPECT_LE(g, c.maxGain) << int(c.mode) << " " << c.hz;
    }
}

TEST(OnePoleFilter, HighPassRemovesAConstantOffset) {
    OnePoleFilter f(OnePoleFilter::Mode::HighPass, 20, kRate);
    float y = 0;
    for (int i = 0; i < kRate / 2; ++i) y = f.process(0.5f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
}

TEST(Echo, AnImpulseComesBackAtEachDelaySofterEachTime) {
    const float delay = 0.1f, feedback = 0.5f;
    Echo echo(delay, feedback, 1.0f, kRate);
    std::vector<float> out(size_t(kRate / 2));
    for (size_t i = 0; i < out.size(); ++i) out[i] = echo.process(i == 0 ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // the dry sound passes unchanged
    const size_t step = size_t(delay * kRate);
    float previous = 1.0f;
    for (int k = 1; k <= 3; ++k) {
        // Each repeat is smeared by the damping; its energy sits just after k delays.
        const size_t at = step * size_t(k);
        EXPECT_LT(peakOf(out, at - step / 2, at), 1e-4f) << "silence before repeat " << k;
        const float repeat = peakOf(out, at, at + 20);
        EXPECT_GT(repeat, 0.1f * previous) << "repeat " << k;
        EXPECT_LT(repeat, previous) << "repeat " << k;
        previous = repeat;
    }
}

TEST(PluckedString, SoundsAtItsPitchAndDiesAway) {
    struct Case {
        float hz, brightness;
    } cases[] = {{82.41f, 0.2f}, {110, 0.5f}, {293.66f, 0.5f}, {587.33f, 0.8f}, {1318.5f, 0.7f}, {1760, 0.3f}};
    for (const Case& c : cases) {
        PluckedString string(c.hz, kRate, c.brightness, 1.5f, 3);
        std::vector<float> s(size_t(kRate * 2));
        for (float& v : s) v = string.next();
        // After the pluck's noise has gone, the tone's period is the string's, within 7 cents.
        const std::vector<float> settled(s.begin() + kRate / 4, s.begin() + kRate / 2);
        EXPECT_NEAR(pitchHz(settled, kRate, c.hz), c.hz, 0.004f * c.hz) << c.hz;
        // About 60 dB in the decay time: a second and a half on, only a trace is left.
        EXPECT_LT(rmsOf(s, size_t(kRate * 1.4), size_t(kRate * 1.5)), 0.02f * rmsOf(s, 0, kRate / 10)) << c.hz;
        EXPECT_NEAR(meanOf(s), 0.0f, 0.01f) << c.hz;
    }
}

TEST(PluckedString, BrighterStringsKeepMoreHighs) {
    auto pluckAt = [](float brightness) {
        PluckedString string(220, kRate, brightness, 1.0f, 5);
        std::vector<float> s(size_t(kRate / 2));
        for (float& v : s) v = string.next();
        return centroidHz(s, kRate);
    };
    EXPECT_GT(pluckAt(0.8f), 1.5f * pluckAt(0.2f));
}

TEST(SoundBuffer, MixDropsWhatFallsPastTheEndAndWrappedMixCarriesItRound) {
    SoundBuffer note(100, 4);
    for (size_t i = 0; i < 4; ++i) note[i] = float(i + 1);
    SoundBuffer plain(100, 6), wrapped(100, 6);
    plain.mix(note, 0.04f, 2.0f);
    wrapped.mixWrapped(note, 0.04f, 2.0f);
    EXPECT_EQ(plain.samples(), (sound::Samples{0, 0, 0, 0, 2, 4}));
    EXPECT_EQ(wrapped.samples(), (sound::Samples{6, 8, 0, 0, 2, 4}));
    // A start past the end wraps as well; a plain mix there adds nothing.
    SoundBuffer late(100, 6);
    late.mixWrapped(note, 0.07f);
    EXPECT_EQ(late.samples(), (sound::Samples{0, 1, 2, 3, 4, 0}));
    plain.mix(note, 0.5f);
    EXPECT_EQ(plain.samples(), (sound::Samples{0, 0, 0, 0, 2, 4}));
    // A sound longer than the loop comes round more than once.
    SoundBuffer tiny(100, 3);
    tiny.mixWrapped(note, 0.02f);
    EXPECT_EQ(tiny.samples(), (sound::Samples{2, 3, 5}));
}

// A loop made a slice at a time holds, slice by slice, what the whole loop holds: sounds placed
// by the loop's time, their tails carried round its end, across the slices' borders.
TEST(SoundBuffer, ALoopMadeInSlicesHoldsWhatTheWholeLoopHolds) {
    SoundBuffer note(100, 4);
    for (size_t i = 0; i < 4; ++i) note[i] = float(i + 1);
    // A note at 0.04 s times 2 and one at 0.07 s wrapped into six frames: {6, 8, 0, 0, 2, 4} and
    // {0, 1, 2, 3, 4, 0}.
    const sound::Samples whole{6, 9, 2, 3, 6, 4};
    for (size_t slice = 1; slice <= 7; ++slice) {
        SCOPED_TRACE(slice);
        SoundBuffer tune(100, 6);
        for (size_t from = 0; from < 6; from += slice) {
            LoopSlice part(100, 6, from, slice);
            EXPECT_EQ(part.samples().size(), std::min(slice, 6 - from)) << "the last slice ends with the loop";
            part.mixWrapped(note, 0.04f, 2.0f);
            part.mixWrapped(note, 0.07f);
            tune.mixSlice(part);
        }
        EXPECT_EQ(tune.samples(), whole);
    }
    // Sums whose rounding depends on their order come out the same to the bit.
    SoundBuffer odd(1000, 700);
    for (size_t i = 0; i < odd.size(); ++i) odd[i] = std::sin(0.37f * float(i)) / 3.0f;
    SoundBuffer wholeLoop(1000, 1000), sliced(1000, 1000);
    const float starts[] = {0.0f, 0.123f, 0.5f, 0.811f, 0.999f};
    for (float at : starts) wholeLoop.mixWrapped(odd, at, 0.7f + at);
    for (size_t from = 0; from < 1000; from += 300) {
        LoopSlice part(1000, 1000, from, 300);
        for (float at : starts) part.mixWrapped(odd, at, 0.7f + at);
        sliced.mixSlice(part);
    }
    EXPECT_TRUE(sliced.samples() == wholeLoop.samples());
}

// A slice tells which sounds reach it, so that a slice of a tune makes only its own notes: a
// sound placed so that it ends before the slice, starts after it or comes round the loop's end
// short of it does not; one that touches a single frame of it does.
TEST(SoundBuffer, ASliceIsReachedByTheSoundsThatFallInIt) {
    // A loop of 1000 frames at 1000 a second, its slice [300, 600).
    const struct {
        float at;
        size_t frames;
        bool reaches;
    } cases[] = {
        {0.0f, 300, false},   {0.0f, 301, true},  {0.599f, 1, true},   {0.6f, 100, false},  {0.45f, 10, true},
        {0.9f, 400, false},   {0.9f, 401, true},  {1.9f, 401, true},   {0.2f, 999, true},   {0.65f, 999, true},
        {0.25f, 1000, true},  {0.3f, 0, false},   {0.1f, 150, false},  {0.7f, 550, false},  {0.7f, 601, true},
    };
    for (const auto& c : cases) {
        const LoopSlice slice(1000, 1000, 300, 300);
        EXPECT_EQ(slice.reaches(c.at, c.frames), c.reaches) << c.at << " s, " << c.frames << " frames";
        // Whether mixing the sound there leaves a sample of the slice changed.
        LoopSlice mixed(1000, 1000, 300, 300);
        SoundBuffer ones(1000, c.frames);
        for (size_t i = 0; i < ones.size(); ++i) ones[i] = 1.0f;
        mixed.mixWrapped(ones, c.at);
        EXPECT_EQ(mixed.samples().peak() > 0, c.reaches) << c.at << " s, " << c.frames << " frames";
    }
    EXPECT_FALSE(LoopSlice(1000, 1000, 1000, 300).reaches(0.0f, 1000)) << "a slice past the loop holds nothing";
}

TEST(SoundBuffer, DriveSaturatesLikeTanh) {
    SoundBuffer s(1000, 201);
    for (size_t i = 0; i < s.size(); ++i) s[i] = -1.0f + 0.01f * float(i);
    s.drive(3.0f);
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(s[i], std::tanh(3.0f * (-1.0f + 0.01f * float(i))), 1e-4f) << i;
    SoundBuffer loud(1000, 2);
    loud[0] = 40.0f;
    loud[1] = -40.0f;
    loud.drive(1.0f);
    EXPECT_EQ(loud.samples(), (sound::Samples{1.0f, -1.0f}));
}

TEST(SoundBuffer, FadesEndOnZeroAndNormalizeSetsThePeak) {
    SoundBuffer s(1000, 100);
    for (size_t i = 0; i < s.size(); ++i) s[i] = (i % 2 ? -0.3f : 0.25f);
    s.fadeIn(0.01f);
    s.fadeOut(0.01f);
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_FLOAT_EQ(s[99], 0.0f);
    EXPECT_FLOAT_EQ(s[50], 0.25f);
    EXPECT_LT(std::fabs(s[5]), std::fabs(s[9]) + 0.06f);
    s.normalize(0.9f);
    EXPECT_FLOAT_EQ(s.peak(), 0.9f);
    SoundBuffer silent(1000, 10);
    silent.normalize(0.9f);
    EXPECT_FLOAT_EQ(silent.peak(), 0.0f);
}

TEST(SoundBuffer, ProcessLoopEntersWithTheStateTheLoopLeavesIn) {
    // A filtered square wave in a loop equals the middle copy of three filtered back to back.
    const size_t n = 1000;
    SoundBuffer loop(kRate, n);
    for (size_t i = 0; i < n; ++i) loop[i] = (i / 125) % 2 ? 0.5f : -0.5f;
    SoundBuffer three(kRate, 3 * n);
    for (size_t i = 0; i < 3 * n; ++i) three[i] = loop[i % n];
    OnePoleFilter a(OnePoleFilter::Mode::LowPass, 200, kRate), b(OnePoleFilter::Mode::LowPass, 200, kRate);
    loop.processLoop([&](float x) { return a.process(x); });
    three.process([&](float x) { return b.process(x); });
    for (size_t i = 0; i < n; i += 37) EXPECT_NEAR(loop[i], three[n + i], 1e-3f) << i;
    // Filtered from a cold start the first sample would be near zero while the last is near +0.4.
    EXPECT_NEAR(loop[0], loop[n - 1], 0.05f);
    // Warmed on the loop's last 300 samples only, the filter (a time constant of 35 samples)
    // enters the loop all the same.
    SoundBuffer warmed(kRate, n);
    for (size_t i = 0; i < n; ++i) warmed[i] = (i / 125) % 2 ? 0.5f : -0.5f;
    OnePoleFilter c(OnePoleFilter::Mode::LowPass, 200, kRate);
    warmed.processLoop([&](float x) { return c.process(x); }, 300);
    for (size_t i = 0; i < n; i += 37) EXPECT_NEAR(warmed[i], three[n + i], 1e-3f) << i;
}

TEST(Phrase, MovedAndShiftedKeepTheShape) {
    const std::vector<Note> phrase = {{0, 0, 1, 0.9f}, {1, 2, 0.5f, 0.6f}, {1.5f, -1, 2.5f, 0.8f}};
    const std::vector<Note> later = moved(phrase, 32);
    const std::vector<Note> higher = shifted(phrase, 2);
    ASSERT_EQ(later.size(), 3u);
    ASSERT_EQ(higher.size(), 3u);
    const float beats[] = {32, 33, 33.5f};
    const int degrees[] = {2, 4, 1};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(later[i].beat, beats[i]);
        EXPECT_EQ(later[i].degree, phrase[i].degree);
        EXPECT_EQ(higher[i].degree, degrees[i]);
        EXPECT_EQ(higher[i].beat, phrase[i].beat);
        EXPECT_EQ(higher[i].beats, phrase[i].beats);
    }
}

TEST(Phrase, AVariedPlayingIsTheSameForItsSeedStaysInTimeAndKeepsTheCadence) {
    std::vector<Note> phrase;
    for (int i = 0; i < 24; ++i) phrase.push_back({float(i), i % 5, i % 3 ? 1.0f : 0.5f, 0.8f});
    phrase.push_back({24, 0, 4, 0.9f});
    const std::vector<Note> a = varied(phrase, 11);
    EXPECT_EQ(a.size(), varied(phrase, 11).size());
    for (size_t i = 0; i < a.size(); ++i) {
        const Note b = varied(phrase, 11)[i];
        EXPECT_EQ(a[i].beat, b.beat);
        EXPECT_EQ(a[i].degree, b.degree);
    }
    auto differs = [&](const std::vector<Note>& v) {
        if (v.size() != phrase.size()) return true;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].degree != phrase[i].degree || v[i].beat != phrase[i].beat) return true;
        return false;
    };
    EXPECT_TRUE(differs(a)) << "24 notes and not one ornament";
    EXPECT_TRUE(differs(varied(phrase, 12)));
    // Every note sounds within the time of the note it came from: the phrase keeps its bars.
    for (const Note& n : a) {
        const Note* from = nullptr;
        for (const Note& p : phrase)
            if (p.beat <= n.beat) from = &p;
        ASSERT_NE(from, nullptr);
        EXPECT_LE(n.beat + n.beats, from->beat + from->beats + 1e-4f) << n.beat;
    }
    EXPECT_EQ(a.back().beat, 24.0f);
    EXPECT_EQ(a.back().degree, 0);
    EXPECT_EQ(a.back().beats, 4.0f);
}

TEST(NoteCache, ARecurringNoteIsMadeOnceAndSoundsAsAPluckOfItsPitch) {
    NoteCache notes(kRate);
    const SoundBuffer& first = notes.pluck(440, kPipa, 0.3f);
    EXPECT_EQ(&notes.pluck(440, kPipa, 0.3f), &first);
    EXPECT_NE(&notes.pluck(440, kPipa, 0.5f), &first);
    EXPECT_NE(&notes.pluck(440, kGuqin, 0.3f), &first);
    EXPECT_NE(&notes.pluck(660, kPipa, 0.3f), &first);
    EXPECT_EQ(first.size(), size_t(std::lround(0.3 * kRate)));
    const sound::Samples& s = first.samples();
    EXPECT_NEAR(pitchHz(s, kRate, 440), 440.0f, 4.0f);
    EXPECT_EQ(&notes.flute(440, 0.5f), &notes.flute(440, 0.5f));
    EXPECT_EQ(&notes.sub(110, 0.5f), &notes.sub(110, 0.5f));
}

TEST(Pentatonic, ModesCountTheirStepsFromTheirOwnTonic) {
    struct Case {
        Pentatonic scale;
        std::vector<int> degrees, midi;
    } cases[] = {
        {{60, Pentatonic::Gong}, {0, 1, 2, 3, 4, 5, -1, -5}, {60, 62, 64, 67, 69, 72, 57, 48}},
        {{69, Pentatonic::Yu}, {0, 1, 2, 3, 4, 5, -1, -10}, {69, 72, 74, 76, 79, 81, 67, 45}},
        {{62, Pentatonic::Shang}, {0, 1, 2, 3, 4, 5}, {62, 64, 67, 69, 72, 74}},
        {{67, Pentatonic::Zhi}, {0, 1, 2, 3, 4, 5, -2}, {67, 69, 72, 74, 76, 79, 62}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < c.degrees.size(); ++i)
            EXPECT_EQ(c.scale.midi(c.degrees[i]), c.midi[i]) << "mode " << c.scale.mode << " degree " << c.degrees[i];
}

TEST(Meter, BeatsLandOnWholeSamplesAndLoopTonesCloseTheirCycles) {
    const Meter m = Meter::of(kRate, 72, 32);
    EXPECT_EQ(m.samplesPerBeat, 36750);
    EXPECT_EQ(m.loopFrames(), 32u * 36750u);
    EXPECT_FLOAT_EQ(m.seconds(4), 4 * 60.0f / 72.0f);
    for (float hz : {73.42f, 110.0f, 0.15f}) {
        const double cycles = double(m.loopHz(hz)) * m.loopSeconds();
        EXPECT_NEAR(cycles, std::round(cycles), 1e-3) << hz;
        EXPECT_NEAR(m.loopHz(hz), hz, std::max(0.04f, 0.0f)) << hz;
    }
}

TEST(Tone, SweepsFromItsStartToItsEndPitchAndLastsItsEnvelope) {
    Tone t;
    t.wave = Wave::Sine;
    t.startHz = 2000;
    t.endHz = 500;
    t.envelope = {0.001f, 0.0f, 1.0f, 0.01f};
    t.gate = 0.5f;
    const SoundBuffer s = render(t, kRate);
    EXPECT_EQ(s.size(), size_t(std::round(0.51 * kRate)));
    const auto& v = s.samples();
    EXPECT_NEAR(crossingsPerSecond(v, kRate, 0, kRate / 50), 2000, 120);
    EXPECT_NEAR(crossingsPerSecond(v, kRate, s.size() - kRate / 20, s.size() - kRate / 50), 500, 60);
    EXPECT_FLOAT_EQ(v.front(), 0.0f);
    EXPECT_LT(std::fabs(v.back()), 0.01f);
}

TEST(Tone, ALowPassSweepDarkensTheNoteAsItGoes) {
    Tone t;
    t.wave = Wave::Saw;
    t.startHz = t.endHz = 220;
    t.envelope = {0.001f, 0.0f, 1.0f, 0.001f};
    t.gate = 1.0f;
    t.lowPassStartHz = 8000;
    t.lowPassEndHz = 300;
    const auto v = render(t, kRate).samples();
    const std::vector<float> early(v.begin(), v.begin() + 8192), late(v.end() - 8192, v.end());
    EXPECT_GT(centroidHz(early, kRate), 1.5f * centroidHz(late, kRate));
}

TEST(Bell, PartialsRingAtTheirRatiosAndFade) {
    Bell b{1000, {{1.0f, 1.0f, 1.0f}, {2.76f, 0.5f, 0.3f}}, 1.0f};
    const auto v = render(b, kRate).samples();
    const auto mag = magnitudes(std::vector<float>(v.begin(), v.begin() + 8192));
    const float binHz = float(kRate) / 8192.0f;
    auto at = [&](float hz) { return mag[size_t(std::round(hz / binHz))]; };
    EXPECT_GT(at(1000), 10 * at(1500));
    EXPECT_GT(at(2760), 10 * at(2000));
    EXPECT_GT(at(1000), at(2760));
    // One T60 of the fundamental later it has fallen by far more than 40 dB.
    EXPECT_LT(rmsOf(v, size_t(0.95 * kRate), size_t(kRate)), 0.01f * rmsOf(v, 0, kRate / 20));
}

TEST(Rotor, StaysOnItsCircleOverAMinute) {
    Rotor r(440, kRate);
    double peak = 0;
    for (int i = 0; i < 60 * kRate; ++i) {
        const double v = r.next();
        if (i > 59 * kRate) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_NEAR(peak, 1.0, 1e-6);
}
