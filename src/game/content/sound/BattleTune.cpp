#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "game/content/sound/Echo.h"
#include "game/content/sound/Instruments.h"
#include "game/content/sound/NoteCache.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/Pentatonic.h"
#include "game/content/sound/Phrase.h"
#include "game/content/sound/Score.h"
#include "game/content/sound/Tunes.h"

namespace sound {

namespace {

// A yu mode from A4: 0 A4, 1 C5, 2 D5, 3 E5, 4 G5, 5 A5, 6 C6, 7 D6, 8 E6; -1 G4, -10 A2.
const Pentatonic kScale{69, Pentatonic::Yu};

// The verse: a running figure and its answer.
const std::vector<Note> kVerse = {
    {0, 0, 0.5f, 0.9f},    {0.5f, 1, 0.5f, 0.6f},  {1, 2, 0.5f, 0.7f},    {1.5f, 3, 0.5f, 0.6f},  {2, 4, 1, 0.9f},
    {3, 3, 0.5f, 0.6f},    {3.5f, 2, 0.5f, 0.6f},
    {4, 3, 1, 0.85f},      {5, 2, 0.5f, 0.6f},     {5.5f, 1, 0.5f, 0.6f},  {6, 0, 1.5f, 0.85f},    {7.5f, -1, 0.5f, 0.6f},
    {8, 0, 0.5f, 0.9f},    {8.5f, 1, 0.5f, 0.6f},  {9, 2, 0.5f, 0.7f},     {9.5f, 3, 0.5f, 0.6f},  {10, 5, 1, 0.9f},
    {11, 4, 0.5f, 0.6f},   {11.5f, 3, 0.5f, 0.6f},
    {12, 4, 1, 0.85f},     {13, 3, 0.5f, 0.6f},    {13.5f, 2, 0.5f, 0.6f}, {14, 3, 2, 0.85f},
    {16, 0, 0.5f, 0.9f},   {16.5f, 1, 0.5f, 0.6f}, {17, 2, 0.5f, 0.7f},    {17.5f, 3, 0.5f, 0.6f}, {18, 4, 1, 0.9f},
    {19, 3, 0.5f, 0.6f},   {19.5f, 2, 0.5f, 0.6f},
    {20, 3, 1, 0.85f},     {21, 4, 0.5f, 0.6f},    {21.5f, 5, 0.5f, 0.7f}, {22, 6, 1.5f, 0.9f},    {23.5f, 5, 0.5f, 0.6f},
    {24, 4, 0.5f, 0.8f},   {24.5f, 3, 0.5f, 0.6f}, {25, 2, 0.5f, 0.6f},    {25.5f, 3, 0.5f, 0.6f}, {26, 4, 0.5f, 0.8f},
    {26.5f, 3, 0.5f, 0.6f}, {27, 2, 0.5f, 0.6f},   {27.5f, 1, 0.5f, 0.6f},
    {28, 0, 2, 0.9f},
};

// The refrain, written from beat 32: higher and broader.
const std::vector<Note> kChorus = {
    {32, 5, 1, 0.9f},     {33, 4, 0.5f, 0.7f},    {33.5f, 3, 0.5f, 0.7f}, {34, 4, 1, 0.8f},       {35, 5, 1, 0.85f},
    {36, 6, 1.5f, 0.95f}, {37.5f, 5, 0.5f, 0.7f}, {38, 4, 1, 0.8f},       {39, 3, 1, 0.8f},
    {40, 2, 0.5f, 0.7f},  {40.5f, 3, 0.5f, 0.7f}, {41, 4, 0.5f, 0.75f},   {41.5f, 5, 0.5f, 0.8f}, {42, 4, 1, 0.8f},
    {43, 3, 1, 0.75f},
    {44, 2, 1, 0.8f},     {45, 1, 0.5f, 0.7f},    {45.5f, 2, 0.5f, 0.7f}, {46, 3, 2, 0.85f},
    {48, 5, 1, 0.9f},     {49, 4, 0.5f, 0.7f},    {49.5f, 5, 0.5f, 0.75f}, {50, 6, 1, 0.85f},     {51, 7, 1, 0.9f},
    {52, 8, 1.5f, 1.0f},  {53.5f, 7, 0.5f, 0.75f}, {54, 6, 1, 0.85f},     {55, 5, 1, 0.85f},
    {56, 4, 0.5f, 0.75f}, {56.5f, 5, 0.5f, 0.75f}, {57, 4, 0.5f, 0.7f},   {57.5f, 3, 0.5f, 0.7f}, {58, 2, 0.5f, 0.7f},
    {58.5f, 3, 0.5f, 0.7f}, {59, 4, 0.5f, 0.75f}, {59.5f, 3, 0.5f, 0.7f},
    {60, 5, 2, 0.95f},    {62, 3, 0.5f, 0.7f},    {62.5f, 2, 0.5f, 0.7f}, {63, 1, 0.5f, 0.7f},    {63.5f, -1, 0.5f, 0.75f},
};

// The bridge: lower, in long notes that the pipa holds as tremolos.
const std::vector<Note> kBridge = {
    {0, -1, 2, 0.85f},    {2, 0, 1, 0.7f},        {3, 1, 1, 0.75f},       {4, 2, 3, 0.9f},        {7, 1, 1, 0.7f},
    {8, 0, 2, 0.85f},     {10, -1, 1, 0.7f},      {11, -2, 1, 0.7f},      {12, -1, 4, 0.85f},
    {16, 1, 2, 0.85f},    {18, 2, 1, 0.7f},       {19, 3, 1, 0.75f},      {20, 4, 3, 0.95f},      {23, 3, 1, 0.7f},
    {24, 2, 1.5f, 0.8f},  {25.5f, 1, 0.5f, 0.6f}, {26, 0, 1, 0.75f},      {27, 1, 1, 0.75f},      {28, 0, 4, 0.9f},
};

// The break: a sparse call and answer over the woodblocks.
const std::vector<Note> kBreak = {
    {0, 0, 1, 0.8f},      {1.5f, 2, 0.5f, 0.6f},  {2, 3, 2, 0.85f},       {6, 2, 1, 0.7f},        {7, 1, 1, 0.7f},
    {8, 0, 3, 0.85f},     {12, -1, 1, 0.7f},      {13, 0, 1, 0.7f},       {14, 1, 2, 0.8f},
    {16, 3, 1, 0.8f},     {17.5f, 4, 0.5f, 0.6f}, {18, 5, 2, 0.9f},       {22, 4, 1, 0.7f},       {23, 3, 1, 0.7f},
    {24, 2, 2, 0.8f},     {26, 1, 1, 0.7f},       {27, -1, 1, 0.7f},      {28, 0, 4, 0.85f},
};

// The bass roots of a section's eight bars.
using Roots = int[8];
const Roots kVerseRoots = {-10, -11, -9, -7, -10, -11, -8, -7};
const Roots kChorusRoots = {-9, -8, -7, -10, -9, -8, -7, -10};
const Roots kBridgeRoots = {-9, -9, -10, -10, -8, -8, -7, -7};
const Roots kBreakRoots = {-10, -10, -9, -9, -11, -11, -7, -7};

enum class Lead { Pipa, Dizi, DiziOverPipa, Guqin };
// The drums: the verse's beat, the refrain's busier one, half time, and woodblocks alone.
enum class Kit { Full, Drive, Half, Light };

// Eight bars of the tune: a phrase, where in the mode it lies, how it is played and over what.
struct Section {
    const std::vector<Note>* phrase;
    float writtenAt;  // the beat the phrase's table starts on
    int shift;        // degrees up the mode, phrase and roots alike
    uint32_t variation;  // 0 as written, else the seed of an ornamented playing
    Lead lead;
    Kit kit;
    const Roots* roots;
    bool crash;  // a crash and a small gong at its top
};

// Three minutes without a phrase played the same way twice: the verse and the refrain come back
// on other instruments, other notes of the mode and with other ornaments, between a bridge and
// a break.
const Section kForm[] = {
    {&kVerse, 0, 0, 0, Lead::Pipa, Kit::Full, &kVerseRoots, true},
    {&kChorus, 32, 0, 0, Lead::DiziOverPipa, Kit::Drive, &kChorusRoots, true},
    {&kVerse, 0, 0, 11, Lead::Dizi, Kit::Full, &kVerseRoots, false},
    {&kBridge, 0, 0, 0, Lead::Pipa, Kit::Half, &kBridgeRoots, true},
    {&kChorus, 32, 1, 0, Lead::Pipa, Kit::Drive, &kChorusRoots, true},
    {&kBreak, 0, 0, 0, Lead::Guqin, Kit::Light, &kBreakRoots, false},
    {&kVerse, 0, -1, 23, Lead::Pipa, Kit::Full, &kVerseRoots, true},
    {&kChorus, 32, 2, 37, Lead::DiziOverPipa, Kit::Full, &kChorusRoots, false},
    {&kBridge, 0, 2, 41, Lead::Dizi, Kit::Half, &kBridgeRoots, true},
    {&kVerse, 0, 1, 0, Lead::DiziOverPipa, Kit::Full, &kVerseRoots, false},
    {&kChorus, 32, -2, 53, Lead::DiziOverPipa, Kit::Drive, &kChorusRoots, true},
    {&kBreak, 0, 1, 67, Lead::Pipa, Kit::Half, &kBreakRoots, false},
};
constexpr int kSections = int(sizeof kForm / sizeof kForm[0]);
// The drums and the bass are made a sixteenth of the loop at a time (11 s, 1 MB of floats).
constexpr size_t kPartSlices = 16;
constexpr float kSectionBeats = 32;

float hzOf(int degree) { return noteHz(float(kScale.midi(degree))); }

// The phrase of a section as it is played there, at its place in the tune.
std::vector<Note> notesOf(const Section& s, int index) {
    std::vector<Note> notes = shifted(moved(*s.phrase, index * kSectionBeats - s.writtenAt), s.shift);
    return s.variation ? varied(notes, s.variation) : notes;
}

struct Drums {
    SoundBuffer kick, crack, tick, openTick, block, highBlock;
};

void drumBar(LoopSlice& out, const Meter& m, const Drums& d, Kit kit, int bar, float b, bool fill, uint32_t& seed) {
    auto hit = [&](const SoundBuffer& s, float beat, float gain) { out.mixWrapped(s, m.seconds(beat), gain); };
    switch (kit) {
        case Kit::Full:
        case Kit::Drive: {
            const bool drive = kit == Kit::Drive;
            hit(d.kick, b, 0.7f);
            hit(d.kick, b + 2, 0.65f);
            hit(d.kick, b + 2.5f, 0.45f);
            if (drive) hit(d.kick, b + 1.5f, 0.4f);
            hit(d.crack, b + 1, 0.45f);
            if (!fill) hit(d.crack, b + 3, 0.45f);
            // Hats on every eighth (every sixteenth when driving), leaning on the off-beats.
            const int perBeat = drive ? 4 : 2;
            for (int k = 0; k < 4 * perBeat; ++k) {
                const float at = b + float(k) / float(perBeat);
                const bool off = (k * 2 / perBeat) % 2 == 1;
                hit(off && k % (perBeat / 2) == 0 ? d.openTick : d.tick, at, off ? 0.16f : 0.09f);
            }
            if (bar % 2 == 1) hit(d.block, b + 3.5f, 0.3f);
            if (drive) hit(d.highBlock, b + 1.75f, 0.22f);
            break;
        }
        case Kit::Half:
            hit(d.kick, b, 0.7f);
            hit(d.kick, b + 2.5f, 0.4f);
            if (!fill) hit(d.crack, b + 2, 0.5f);
            for (int k = 0; k < 4; ++k) hit(k % 2 ? d.openTick : d.tick, b + float(k) + 0.5f, 0.12f);
            hit(d.block, b + 1.5f, 0.25f);
            break;
        case Kit::Light:
            hit(d.kick, b, 0.45f);
            if (bar % 2 == 1) hit(d.kick, b + 2, 0.3f);
            hit(d.block, b + 1.5f, 0.25f);
            hit(d.block, b + 3, 0.22f);
            hit(d.highBlock, b + 2.5f, 0.18f);
            break;
    }
    if (fill) {
        // The last bar of a section rolls into the next: toms falling in pitch.
        const float loud = kit == Kit::Light ? 0.5f : 1.0f;
        for (int k = 0; k < 4; ++k) {
            const float at = b + 3 + 0.25f * float(k);
            ++seed;  // each tom its own, made or not
            // A tom is made only for the slice it sounds in (it lasts well under a second).
            if (out.reaches(m.seconds(at), size_t(m.rate)))
                hit(taiko(m.rate, 150.0f - 22.0f * float(k), 0.22f, seed), at, loud * (0.45f + 0.1f * float(k)));
        }
    }
}

void bassBar(LoopSlice& out, const Meter& m, NoteCache& notes, Kit kit, int root, float b) {
    struct Hit {
        float beat;
        int octave;
        float gain;
        float beats;
    };
    // Constant arrays, never destroyed: the tune may still be in the making on its thread while
    // the process exits.
    static constexpr Hit running[] = {{0, 0, 0.9f, 0.95f}, {0.5f, 0, 0.5f, 0.95f}, {1.5f, 1, 0.6f, 0.95f},
                                      {2, 0, 0.85f, 0.95f}, {2.5f, 0, 0.5f, 0.95f}, {3.5f, 1, 0.6f, 0.95f}};
    static constexpr Hit half[] = {{0, 0, 0.9f, 1.5f}, {2, 0, 0.8f, 1.0f}, {3, 1, 0.5f, 0.95f}};
    static constexpr Hit held[] = {{0, 0, 0.8f, 3.0f}, {3, 1, 0.45f, 0.95f}};
    const std::span<const Hit> pattern = kit == Kit::Half ? std::span<const Hit>(half)
                                         : kit == Kit::Light ? std::span<const Hit>(held)
                                                             : std::span<const Hit>(running);
    const StringVoice voice{0.35f, 1.0f};
    for (const Hit& h : pattern) {
        const float hz = hzOf(root + 5 * h.octave);
        const float at = m.seconds(b + h.beat);
        const float ring = m.seconds(h.beats);
        out.mixWrapped(notes.pluck(hz, voice, ring), at, 0.6f * h.gain);
        out.mixWrapped(notes.sub(hz, 0.9f * ring), at, 0.35f * h.gain);
    }
}

// The drums' sounds, made once for every slice of the part.
struct DrumSounds {
    Drums d;
    SoundBuffer crash, smallGong;
};

DrumSounds drumSounds(const Meter& m) {
    return {{taiko(m.rate, 58, 0.4f, 2001), snare(m.rate, 0.16f, 2002), hat(m.rate, 0.035f, 2003), hat(m.rate, 0.12f, 2004),
             woodblock(m.rate, 1250, 0.08f), woodblock(m.rate, 1700, 0.06f)},
            cymbal(m.rate, 1.6f, 2005),
            gong(m.rate, 320, 1.0f, 1.5f)};
}

// The drums into a slice of the tune's loop.
void drums(LoopSlice& out, const Meter& m, const DrumSounds& kit) {
    uint32_t seed = 2000;
    for (int s = 0; s < kSections; ++s) {
        const Section& section = kForm[s];
        const float top = float(s) * kSectionBeats;
        if (section.crash) {
            out.mixWrapped(kit.crash, m.seconds(top), 0.28f);
            out.mixWrapped(kit.smallGong, m.seconds(top), 0.12f);
        }
        for (int bar = 0; bar < 8; ++bar) drumBar(out, m, kit.d, section.kit, bar, top + 4.0f * float(bar), bar == 7, seed);
    }
}

void bass(LoopSlice& out, const Meter& m, NoteCache& notes) {
    for (int s = 0; s < kSections; ++s)
        for (int bar = 0; bar < 8; ++bar)
            bassBar(out, m, notes, kForm[s].kit, (*kForm[s].roots)[bar] + kForm[s].shift, float(s) * kSectionBeats + 4.0f * float(bar));
}

// Adds the part make(slice) writes into out a slice of out's loop at a time, in kPartSlices.
template <class Make>
void mixInSlices(SoundBuffer& out, Make make) {
    const size_t slice = (out.size() + kPartSlices - 1) / kPartSlices;
    for (size_t from = 0; from < out.size(); from += slice) {
        LoopSlice part(out.rate(), out.size(), from, slice);
        make(part);
        out.mixSlice(part);
    }
}

// A pipa note; held notes become a tremolo of quick re-plucks, the pipa's signature.
void pipaNote(SoundBuffer& out, const Meter& m, NoteCache& notes, const Note& n, float gain) {
    const float hz = hzOf(n.degree);
    if (n.beats < 1.5f) {
        out.mixWrapped(notes.pluck(hz, kPipa, m.seconds(n.beats + 0.25f)), m.seconds(n.beat), gain * n.velocity);
        return;
    }
    const float step = 0.125f;
    const int count = int(n.beats / step) - 1;
    const SoundBuffer& pick = notes.pluck(hz, kPipa, m.seconds(1.6f * step));
    for (int k = 0; k < count; ++k) {
        const float v = (k == 0 ? 1.0f : (k % 2 ? 0.55f : 0.7f)) * (1.0f - 0.2f * float(k) / float(count));
        const SoundBuffer& s = k == count - 1 ? notes.pluck(hz, kPipa, m.seconds(2.5f * step)) : pick;
        out.mixWrapped(s, m.seconds(n.beat + step * float(k)), gain * n.velocity * v);
    }
}

void leadNote(SoundBuffer& out, const Meter& m, NoteCache& notes, Lead lead, const Note& n) {
    switch (lead) {
        case Lead::Pipa:
            pipaNote(out, m, notes, n, 0.85f);
            break;
        case Lead::Dizi:
            out.mixWrapped(notes.flute(hzOf(n.degree), m.seconds(n.beats * 0.92f)), m.seconds(n.beat), 0.5f * n.velocity);
            break;
        case Lead::DiziOverPipa: {
            out.mixWrapped(notes.flute(hzOf(n.degree), m.seconds(n.beats * 0.92f)), m.seconds(n.beat), 0.42f * n.velocity);
            // The pipa follows an octave down, for bite.
            Note low = n;
            low.degree -= 5;
            pipaNote(out, m, notes, low, 0.4f);
            break;
        }
        case Lead::Guqin: {
            const float ring = m.seconds(n.beats + (n.beats >= 2 ? 2.0f : 0.6f));
            out.mixWrapped(notes.pluck(hzOf(n.degree - 5), kGuqin, ring), m.seconds(n.beat), 0.8f * n.velocity);
            if (n.beats >= 2) out.mixWrapped(harmonic(m.rate, hzOf(n.degree + 5), m.seconds(2)), m.seconds(n.beat + 0.02f), 0.12f);
            break;
        }
    }
}

SoundBuffer melody(const Meter& m) {
    SoundBuffer out(m.rate, m.loopFrames());
    NoteCache notes(m.rate);
    for (int s = 0; s < kSections; ++s)
        for (const Note& n : notesOf(kForm[s], s)) leadNote(out, m, notes, kForm[s].lead, n);
    Echo room(m.seconds(0.75f), 0.25f, 0.22f, m.rate);
    out.processLoop([&](float x) { return room.process(x); }, size_t(m.rate) * 8);
    return out;
}

}  // namespace

SoundBuffer battleTune(int rate) {
    const Meter m = Meter::of(rate, 126, int(kSections * kSectionBeats));
    // Three minutes of a part are 16 MB of working samples. The melody is made whole (its echo
    // runs over the loop), then the drums and the bass a slice of the loop at a time, each slice
    // mixed in and let go before the next: a whole part beside the melody was the start's
    // memory peak. Each sample takes the same sums in the same order as from whole parts.
    SoundBuffer out = melody(m);
    {
        const DrumSounds kit = drumSounds(m);
        mixInSlices(out, [&](LoopSlice& part) { drums(part, m, kit); });
    }
    {
        NoteCache notes(m.rate);
        mixInSlices(out, [&](LoopSlice& part) { bass(part, m, notes); });
    }
    OnePoleFilter dc(OnePoleFilter::Mode::HighPass, 20, rate);
    out.processLoop([&](float x) { return dc.process(x); }, size_t(rate));
    return out;
}

}  // namespace sound
