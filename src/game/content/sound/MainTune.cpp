#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "game/content/sound/Echo.h"
#include "game/content/sound/Instruments.h"
#include "game/content/sound/NoteCache.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/Oscillator.h"
#include "game/content/sound/Pentatonic.h"
#include "game/content/sound/Phrase.h"
#include "game/content/sound/Rotor.h"
#include "game/content/sound/Score.h"
#include "game/content/sound/Tunes.h"

namespace sound {

namespace {

// D gong mode from D4: 0 D4, 1 E4, 2 F#4, 3 A4, 4 B4, 5 D5 ... -5 D3, -7 A2.
const Pentatonic kScale{62, Pentatonic::Gong};

// Two four-bar phrases, a question that rests on the tonic and its higher answer.
const std::vector<Note> kMelody = {
    {0, 3, 1.5f, 0.9f},   {1.5f, 4, 0.5f, 0.6f},  {2, 5, 2, 0.85f},
    {4, 6, 1, 0.8f},      {5, 5, 0.5f, 0.6f},     {5.5f, 4, 0.5f, 0.6f},  {6, 3, 2, 0.8f},
    {8, 2, 1, 0.75f},     {9, 3, 1, 0.7f},        {10, 4, 1.5f, 0.8f},    {11.5f, 3, 0.5f, 0.55f},
    {12, 2, 1, 0.7f},     {13, 1, 1, 0.65f},      {14, 0, 2, 0.8f},
    {16, 5, 1.5f, 0.9f},  {17.5f, 6, 0.5f, 0.6f}, {18, 7, 1, 0.8f},       {19, 8, 1, 0.85f},
    {20, 7, 1, 0.8f},     {21, 6, 0.5f, 0.6f},    {21.5f, 5, 0.5f, 0.6f}, {22, 4, 2, 0.8f},
    {24, 3, 1, 0.75f},    {25, 4, 0.5f, 0.6f},    {25.5f, 5, 0.5f, 0.6f}, {26, 6, 1, 0.75f},
    {27, 5, 0.5f, 0.6f},  {27.5f, 4, 0.5f, 0.55f},
    {28, 3, 1.5f, 0.8f},  {29.5f, 1, 0.5f, 0.55f}, {30, 0, 2, 0.8f},
};

// The guqin's root and fifth under each bar.
struct Bar {
    int root;
    int fifth;
};
using Bars = Bar[8];
const Bars kBars = {{-5, -2}, {-7, -4}, {-6, -3}, {-5, -2}, {-5, -2}, {-6, -3}, {-4, -1}, {-7, -5}};

// The middle eight: a falling answer from the sixth, over other roots, that leads home.
const std::vector<Note> kContrast = {
    {0, 4, 2, 0.85f},     {2, 3, 1, 0.7f},         {3, 2, 1, 0.65f},
    {4, 3, 3, 0.8f},      {7, 4, 1, 0.6f},
    {8, 5, 1.5f, 0.85f},  {9.5f, 4, 0.5f, 0.6f},   {10, 3, 1, 0.7f},       {11, 2, 1, 0.65f},
    {12, 1, 4, 0.8f},
    {16, 2, 2, 0.8f},     {18, 3, 1, 0.7f},        {19, 4, 1, 0.7f},
    {20, 6, 2, 0.9f},     {22, 5, 1, 0.7f},        {23, 4, 1, 0.65f},
    {24, 3, 1.5f, 0.8f},  {25.5f, 2, 0.5f, 0.6f},  {26, 1, 1, 0.7f},       {27, 2, 1, 0.65f},
    {28, 1, 2, 0.75f},    {30, -1, 2, 0.7f},
};
const Bars kContrastBars = {{-6, -3}, {-4, -1}, {-5, -2}, {-7, -4}, {-6, -3}, {-4, -1}, {-7, -4}, {-7, -5}};

// Eight bars of the tune: its melody, how it is varied, and whether the guqin answers it.
struct Section {
    const std::vector<Note>* melody;
    uint32_t variation;  // 0 as written, else the seed of an ornamented playing
    const Bars* bars;
    bool answered;  // the guqin echoes each held note an octave down, a beat later
};

// A A' B A'': the tune, an ornamented playing, the middle eight, and the tune answered.
const Section kForm[] = {
    {&kMelody, 0, &kBars, false},
    {&kMelody, 7, &kBars, false},
    {&kContrast, 0, &kContrastBars, false},
    {&kMelody, 19, &kBars, true},
};
constexpr int kSections = int(sizeof kForm / sizeof kForm[0]);
constexpr float kSectionBeats = 32;

float hzOf(int degree) { return noteHz(float(kScale.midi(degree))); }

// The drone's voice, one sample at a time from the loop's start: a reed and its fifths
// breathing twice a phrase.
class DroneVoice {
public:
    explicit DroneVoice(const Meter& m)
        : rate_(m.rate),
          swell_(4.0 * kSections / m.loopSeconds(), m.rate),
          d2_(m.loopHz(noteHz(38)), m.rate),
          a2_(m.loopHz(noteHz(45)), m.rate),
          d3_(m.loopHz(noteHz(50)), m.rate),
          reedHz_(m.loopHz(noteHz(38))) {}

    float next() {
        // The drone breathes twice per phrase; a whole number of swells fits the loop.
        const double level = 0.75 + 0.25 * swell_.next();
        const double tone = 0.08 * d2_.next() + 0.045 * a2_.next() + 0.025 * d3_.next() + 0.018 * reed_.next(reedHz_, rate_);
        return float(level * tone);
    }

private:
    int rate_;
    Rotor swell_, d2_, a2_, d3_;
    Oscillator reed_{Wave::Saw};
    float reedHz_;
};

OnePoleFilter droneFilter(const Meter& m) { return {OnePoleFilter::Mode::LowPass, 600, m.rate}; }
Echo hallEcho(const Meter& m) { return {m.seconds(0.75f), 0.35f, 0.32f, m.rate}; }
OnePoleFilter dcFilter(const Meter& m) { return {OnePoleFilter::Mode::HighPass, 20, m.rate}; }
// The seconds each filter and the echo are warmed on at the loop's end.
constexpr float kFilterWarmSeconds = 1;
constexpr float kHallWarmSeconds = 8;
size_t warmFrames(const Meter& m, float seconds) { return size_t(m.rate) * size_t(seconds); }
// Four bars (13.3 s, 1.2 MB of floats): the slice the tune is made again in.
size_t sliceFrames(const Meter& m) { return size_t(m.samplesPerBeat) * 16; }

// Whether a sound of seconds placed at atSeconds has a sample in out: always in the whole loop;
// in a slice only when it falls there, so that a slice makes only the notes it holds.
bool reaches(const SoundBuffer&, float, float) { return true; }
bool reaches(const LoopSlice& out, float atSeconds, float seconds) {
    return out.reaches(atSeconds, size_t(std::ceil(double(seconds) * out.samples().rate())) + 1);
}

// The strings' notes, placed into the whole loop or into a slice of it.
template <class Out>
void placeStrings(Out& out, const Meter& m, NoteCache& notes) {
    const auto pluck = [&](float hz, const StringVoice& voice, float seconds, float at, float gain) {
        if (reaches(out, at, seconds)) out.mixWrapped(notes.pluck(hz, voice, seconds), at, gain);
    };
    const auto bell = [&](float hz, float seconds, float at, float gain) {
        if (reaches(out, at, seconds)) out.mixWrapped(harmonic(m.rate, hz, seconds), at, gain);
    };
    for (int s = 0; s < kSections; ++s) {
        const Section& section = kForm[s];
        const float top = float(s) * kSectionBeats;
        std::vector<Note> melody = moved(*section.melody, top);
        if (section.variation) melody = varied(melody, section.variation);
        for (const Note& n : melody) {
            // Long notes ring out; short ones are damped by the next.
            const float ring = m.seconds(n.beats + (n.beats >= 2 ? 2.0f : 0.6f));
            pluck(hzOf(n.degree), {0.55f, 2.2f}, ring, m.seconds(n.beat), 0.7f * n.velocity);
            // A guqin harmonic an octave up colours the held notes.
            if (n.beats >= 2) bell(hzOf(n.degree + 5), m.seconds(3), m.seconds(n.beat + 0.02f), 0.12f);
            if (section.answered && n.beats >= 1.5f)
                pluck(hzOf(n.degree - 5), kGuqin, m.seconds(n.beats + 1), m.seconds(n.beat + 1), 0.3f * n.velocity);
        }
        for (int bar = 0; bar < 8; ++bar) {
            const Bar& chord = (*section.bars)[bar];
            const float b = top + 4.0f * float(bar);
            pluck(hzOf(chord.root), kGuqin, m.seconds(4), m.seconds(b), 0.55f);
            pluck(hzOf(chord.fifth), kGuqin, m.seconds(3), m.seconds(b + 2), 0.35f);
            pluck(hzOf(chord.root + 5), kGuqin, m.seconds(2), m.seconds(b + 3), 0.22f);
        }
        // Harmonics at the phrase starts, like a player's signature.
        for (float beat : {top, top + 16.0f}) {
            bell(hzOf(10), m.seconds(4), m.seconds(beat + 0.5f), 0.1f);
            bell(hzOf(8), m.seconds(4), m.seconds(beat + 1.0f), 0.08f);
        }
    }
}

// The drone added into out, its filter first warmed on the loop's last second: the voice runs
// through the loop twice instead of being held as another minutes-long buffer.
void addDrone(SoundBuffer& out, const Meter& m, OnePoleFilter& soft) {
    const size_t warmFrom = out.size() - std::min(out.size(), warmFrames(m, kFilterWarmSeconds));
    DroneVoice ahead(m);
    for (size_t i = 0; i < out.size(); ++i) {
        const float x = ahead.next();
        if (i >= warmFrom) soft.process(x);
    }
    const OnePoleFilter warmed = soft;
    DroneVoice voice(m);
    for (size_t i = 0; i < out.size(); ++i) out[i] += soft.process(voice.next());
    soft = warmed;
}

SoundBuffer strings(const Meter& m, Echo& hall) {
    SoundBuffer out(m.rate, m.loopFrames());
    {
        NoteCache notes(m.rate);
        placeStrings(out, m, notes);
    }
    // A wide, soft echo: a hall.
    out.warmUp([&](float x) { return hall.process(x); }, warmFrames(m, kHallWarmSeconds));
    const Echo warmed = hall;
    out.process([&](float x) { return hall.process(x); });
    hall = warmed;
    return out;
}

Meter menuMeter(int rate) { return Meter::of(rate, 72, int(kSections * kSectionBeats)); }

}  // namespace

MadeMainTune makeMainTune(int rate) {
    const Meter m = menuMeter(rate);
    MainTuneStart start{hallEcho(m), droneFilter(m), dcFilter(m)};
    // One part after the other, for the memory they hold while they are made; each filter's
    // state as the loop starts is kept for the making again.
    SoundBuffer out = strings(m, start.hall);
    addDrone(out, m, start.soft);
    out.warmUp([&](float x) { return start.dc.process(x); }, warmFrames(m, kFilterWarmSeconds));
    OnePoleFilter dc = start.dc;
    out.process([&](float x) { return dc.process(x); });
    return {std::move(out), std::move(start)};
}

SoundBuffer mainTune(int rate) { return makeMainTune(rate).tune; }

struct MainTuneSlices::State {
    Meter meter;
    MainTuneStart filters;
    DroneVoice drone;
    size_t at = 0;
    SoundBuffer slice{meter.rate, 0};
};

MainTuneSlices::MainTuneSlices(int rate, const MainTuneStart& start)
    : state_(std::make_unique<State>(State{menuMeter(rate), start, DroneVoice(menuMeter(rate))})) {}

MainTuneSlices::~MainTuneSlices() = default;

size_t MainTuneSlices::frames() const { return state_->meter.loopFrames(); }

size_t MainTuneSlices::sliceFrames() const { return sound::sliceFrames(state_->meter); }

SoundBuffer& MainTuneSlices::next(size_t frames) {
    State& st = *state_;
    st.slice = SoundBuffer(st.meter.rate, 0);  // the last slice's samples go before the next's are made
    LoopSlice part(st.meter.rate, st.meter.loopFrames(), st.at, frames);
    {
        // The notes of this slice alone: a note that recurs in another slice is made again there.
        NoteCache notes(st.meter.rate);
        placeStrings(part, st.meter, notes);
    }
    // As makeMainTune's passes do over the whole loop, a sample at a time in the loop's order:
    // the hall on the strings, the drone through its filter added, then the DC filter.
    SoundBuffer& out = part.samples();
    for (size_t i = 0; i < out.size(); ++i) {
        const float strings = st.filters.hall.process(out[i]);
        const float drone = st.filters.soft.process(st.drone.next());
        out[i] = st.filters.dc.process(strings + drone);
    }
    st.at += out.size();
    st.slice = std::move(out);
    return st.slice;
}

}  // namespace sound
