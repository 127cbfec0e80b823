#include <cmath>
#include <future>
#include <vector>

#include "engine/core/Concurrency.h"
#include "game/content/sound/Echo.h"
#include "game/content/sound/Instruments.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/Pentatonic.h"
#include "game/content/sound/Score.h"
#include "game/content/sound/Tone.h"
#include "game/content/sound/Tunes.h"

namespace sound {

namespace {

// A yu mode from A4: 0 A4, 1 C5, 2 D5, 3 E5, 4 G5, 5 A5, 6 C6, 7 D6, 8 E6; -1 G4, -10 A2.
const Pentatonic kScale{69, Pentatonic::Yu};

// Bars 1-8 on the pipa: a running figure and its answer.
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

// Bars 9-16 on the dizi, higher and broader.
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

// The bass root of each bar.
const int kRoots[16] = {-10, -11, -9, -7, -10, -11, -8, -7, -9, -8, -7, -10, -9, -8, -7, -10};

float hzOf(int degree) { return noteHz(float(kScale.midi(degree))); }

bool chorus(int bar) { return bar >= 8; }

SoundBuffer drums(const Meter& m) {
    SoundBuffer out(m.rate, m.loopFrames());
    uint32_t seed = 2000;
    auto hit = [&](const SoundBuffer& s, float beat, float gain) { out.mixWrapped(s, m.seconds(beat), gain); };
    const SoundBuffer kick = taiko(m.rate, 58, 0.4f, 2001);
    const SoundBuffer crack = snare(m.rate, 0.16f, 2002);
    const SoundBuffer tick = hat(m.rate, 0.035f, 2003);
    const SoundBuffer openTick = hat(m.rate, 0.12f, 2004);
    for (int bar = 0; bar < 16; ++bar) {
        const float b = 4.0f * float(bar);
        const bool fill = bar == 7 || bar == 15;
        hit(kick, b, 0.7f);
        hit(kick, b + 2, 0.65f);
        hit(kick, b + 2.5f, 0.45f);
        if (chorus(bar)) hit(kick, b + 1.5f, 0.4f);
        hit(crack, b + 1, 0.45f);
        if (!fill) hit(crack, b + 3, 0.45f);
        // Hats on every eighth (every sixteenth in the chorus), leaning on the off-beats.
        const int perBeat = chorus(bar) ? 4 : 2;
        for (int k = 0; k < 4 * perBeat; ++k) {
            const float at = b + float(k) / float(perBeat);
            const bool off = (k * 2 / perBeat) % 2 == 1;
            hit(off && k % (perBeat / 2) == 0 ? openTick : tick, at, off ? 0.16f : 0.09f);
        }
        if (bar % 2 == 1) hit(woodblock(m.rate, 1250, 0.08f), b + 3.5f, 0.3f);
        if (chorus(bar)) hit(woodblock(m.rate, 1700, 0.06f), b + 1.75f, 0.22f);
        if (fill) {
            // The last bar of each half rolls into the next: toms falling in pitch.
            for (int k = 0; k < 4; ++k) hit(taiko(m.rate, 150.0f - 22.0f * float(k), 0.22f, ++seed), b + 3 + 0.25f * float(k), 0.45f + 0.1f * float(k));
        }
    }
    // A crash and a small rising gong at the top of each half.
    for (float beat : {0.0f, 32.0f}) {
        hit(cymbal(m.rate, 1.6f, ++seed), beat, 0.28f);
        hit(gong(m.rate, 320, 1.0f, 1.5f), beat, 0.12f);
    }
    return out;
}

SoundBuffer bass(const Meter& m) {
    SoundBuffer out(m.rate, m.loopFrames());
    uint32_t seed = 3000;
    const StringVoice voice{0.35f, 1.0f};
    struct Hit {
        float beat;
        int octave;
        float gain;
    };
    const Hit pattern[] = {{0, 0, 0.9f}, {0.5f, 0, 0.5f}, {1.5f, 1, 0.6f}, {2, 0, 0.85f}, {2.5f, 0, 0.5f}, {3.5f, 1, 0.6f}};
    for (int bar = 0; bar < 16; ++bar) {
        const int root = kRoots[bar];
        for (const Hit& h : pattern) {
            const float hz = hzOf(root + 5 * h.octave);
            out.mixWrapped(pluck(m.rate, hz, voice, m.seconds(0.45f), ++seed), m.seconds(4.0f * float(bar) + h.beat), 0.6f * h.gain);
            // A soft triangle an octave below gives the bass its weight.
            Tone sub;
            sub.wave = Wave::Triangle;
            sub.startHz = sub.endHz = 0.5f * hz;
            sub.envelope = {0.004f, m.seconds(0.4f), 0.0f, 0.02f};
            sub.gate = m.seconds(0.4f);
            sub.volume = 0.35f * h.gain;
            out.mixWrapped(render(sub, m.rate), m.seconds(4.0f * float(bar) + h.beat));
        }
    }
    return out;
}

// A pipa note; held notes become a tremolo of quick re-plucks, the pipa's signature.
void pipaNote(SoundBuffer& out, const Meter& m, const Note& n, float gain, uint32_t& seed) {
    const float hz = hzOf(n.degree);
    if (n.beats < 1.5f) {
        out.mixWrapped(pluck(m.rate, hz, kPipa, m.seconds(n.beats + 0.25f), ++seed), m.seconds(n.beat), gain * n.velocity);
        return;
    }
    const float step = 0.125f;
    const int count = int(n.beats / step) - 1;
    for (int k = 0; k < count; ++k) {
        const float v = (k == 0 ? 1.0f : (k % 2 ? 0.55f : 0.7f)) * (1.0f - 0.2f * float(k) / float(count));
        const float length = k == count - 1 ? 2.5f * step : 1.6f * step;
        out.mixWrapped(pluck(m.rate, hz, kPipa, m.seconds(length), ++seed), m.seconds(n.beat + step * float(k)), gain * n.velocity * v);
    }
}

SoundBuffer melody(const Meter& m) {
    SoundBuffer out(m.rate, m.loopFrames());
    uint32_t seed = 4000;
    for (const Note& n : kVerse) pipaNote(out, m, n, 0.85f, seed);
    for (const Note& n : kChorus) {
        out.mixWrapped(flute(m.rate, hzOf(n.degree), m.seconds(n.beats * 0.92f), ++seed), m.seconds(n.beat), 0.42f * n.velocity);
        // The pipa follows an octave down, for bite.
        Note low = n;
        low.degree -= 5;
        pipaNote(out, m, low, 0.4f, seed);
    }
    Echo room(m.seconds(0.75f), 0.25f, 0.22f, m.rate);
    out.processLoop([&](float x) { return room.process(x); });
    return out;
}

}  // namespace

SoundBuffer battleTune(int rate) {
    const Meter m = Meter::of(rate, 126, 64);
    // The three parts are independent; each is rendered on its own thread.
    auto drumPart = eng::runBeside(drums, m);
    auto bassPart = eng::runBeside(bass, m);
    SoundBuffer out = melody(m);
    out.mix(drumPart.get(), 0);
    out.mix(bassPart.get(), 0);
    OnePoleFilter dc(OnePoleFilter::Mode::HighPass, 20, rate);
    out.processLoop([&](float x) { return dc.process(x); });
    return out;
}

}  // namespace sound
