#include <cmath>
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

SoundBuffer drone(const Meter& m) {
    SoundBuffer out(m.rate, m.loopFrames());
    // The drone breathes twice per phrase; a whole number of swells fits the loop.
    Rotor swell(4.0 * kSections / m.loopSeconds(), m.rate);
    Rotor d2(m.loopHz(noteHz(38)), m.rate), a2(m.loopHz(noteHz(45)), m.rate), d3(m.loopHz(noteHz(50)), m.rate);
    Oscillator reed(Wave::Saw);
    const float reedHz = m.loopHz(noteHz(38));
    for (size_t i = 0; i < out.size(); ++i) {
        const double level = 0.75 + 0.25 * swell.next();
        const double tone = 0.08 * d2.next() + 0.045 * a2.next() + 0.025 * d3.next() + 0.018 * reed.next(reedHz, m.rate);
        out[i] = float(level * tone);
    }
    OnePoleFilter soft(OnePoleFilter::Mode::LowPass, 600, m.rate);
    out.processLoop([&](float x) { return soft.process(x); }, size_t(m.rate));
    return out;
}

SoundBuffer strings(const Meter& m) {
    SoundBuffer out(m.rate, m.loopFrames());
    NoteCache notes(m.rate);
    for (int s = 0; s < kSections; ++s) {
        const Section& section = kForm[s];
        const float top = float(s) * kSectionBeats;
        std::vector<Note> melody = moved(*section.melody, top);
        if (section.variation) melody = varied(melody, section.variation);
        for (const Note& n : melody) {
            // Long notes ring out; short ones are damped by the next.
            const float ring = m.seconds(n.beats + (n.beats >= 2 ? 2.0f : 0.6f));
            out.mixWrapped(notes.pluck(hzOf(n.degree), {0.55f, 2.2f}, ring), m.seconds(n.beat), 0.7f * n.velocity);
            // A guqin harmonic an octave up colours the held notes.
            if (n.beats >= 2) out.mixWrapped(harmonic(m.rate, hzOf(n.degree + 5), m.seconds(3)), m.seconds(n.beat + 0.02f), 0.12f);
            if (section.answered && n.beats >= 1.5f)
                out.mixWrapped(notes.pluck(hzOf(n.degree - 5), kGuqin, m.seconds(n.beats + 1)), m.seconds(n.beat + 1), 0.3f * n.velocity);
        }
        for (int bar = 0; bar < 8; ++bar) {
            const Bar& chord = (*section.bars)[bar];
            const float b = top + 4.0f * float(bar);
            out.mixWrapped(notes.pluck(hzOf(chord.root), kGuqin, m.seconds(4)), m.seconds(b), 0.55f);
            out.mixWrapped(notes.pluck(hzOf(chord.fifth), kGuqin, m.seconds(3)), m.seconds(b + 2), 0.35f);
            out.mixWrapped(notes.pluck(hzOf(chord.root + 5), kGuqin, m.seconds(2)), m.seconds(b + 3), 0.22f);
        }
        // Harmonics at the phrase starts, like a player's signature.
        for (float beat : {top, top + 16.0f}) {
            out.mixWrapped(harmonic(m.rate, hzOf(10), m.seconds(4)), m.seconds(beat + 0.5f), 0.1f);
            out.mixWrapped(harmonic(m.rate, hzOf(8), m.seconds(4)), m.seconds(beat + 1.0f), 0.08f);
        }
    }
    // A wide, soft echo: a hall.
    Echo hall(m.seconds(0.75f), 0.35f, 0.32f, m.rate);
    out.processLoop([&](float x) { return hall.process(x); }, size_t(m.rate) * 8);
    return out;
}

}  // namespace

SoundBuffer mainTune(int rate) {
    const Meter m = Meter::of(rate, 72, int(kSections * kSectionBeats));
    // One part after the other, for the memory they hold while they are made.
    SoundBuffer out = strings(m);
    out.mix(drone(m), 0);
    OnePoleFilter dc(OnePoleFilter::Mode::HighPass, 20, rate);
    out.processLoop([&](float x) { return dc.process(x); }, size_t(rate));
    return out;
}

}  // namespace sound
