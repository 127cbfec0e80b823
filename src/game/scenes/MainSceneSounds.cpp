// Short synthesised sounds for the menu scene and a slow pentatonic loop for its background.
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "game/foundation/GameConst.h"
#include "game/scenes/MainSceneParts.h"

namespace MainSceneParts {

namespace {

// Samples per second. tone() uses it for both length and pitch and gameClips() hands it to the
// clips, so a clip built with another rate would play at the wrong speed and pitch.
constexpr int kRate = 22050;

// A sweep from f0 to f1 with some noise, shaped by a quick attack and a falling tail.
std::vector<float> tone(float seconds, float f0, float f1, float noise, float volume) {
    std::vector<float> s(size_t(seconds * kRate));
    // Counted in cycles and added up sample by sample, so the wave stays continuous while the
    // frequency slides. The sine below turns cycles into radians.
    float phase = 0;
    unsigned seed = 2024;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(s.size());
        phase += (f0 + (f1 - f0) * t) / kRate;
        seed = seed * 1103515245u + 12345u;
        // Fifteen bits of the seed, 0 to 32767, become a value from -1 to just under 1.
        const float n = float((seed >> 16) & 0x7fff) / 16384.0f - 1.0f;
        // The gain starts at 0, rises over 60 samples (about 2.7 ms) and falls as a square towards
        // 0, so tones joined by append() meet without a click.
        const float env = (1 - t) * (1 - t) * std::min(1.0f, float(i) / 60.0f);
        s[i] = volume * env * ((1 - noise) * std::sin(phase * 6.2831853f) + noise * n);
    }
    return s;
}

void append(std::vector<float>& to, const std::vector<float>& part) { to.insert(to.end(), part.begin(), part.end()); }

std::vector<float> samplesFor(const std::string& name) {
    if (name == GameConst::AU_BUTTON) return tone(0.08f, 1100, 900, 0.05f, 0.3f);
    if (name == GameConst::AU_OPENBOX) {
        std::vector<float> s = tone(0.18f, 180, 120, 0.5f, 0.45f);
        append(s, tone(0.5f, 660, 1320, 0.0f, 0.3f));
        return s;
    }
    if (name == GameConst::AU_SHOW_PROP) {
        std::vector<float> s;
        for (float f : {784.0f, 988.0f, 1175.0f}) append(s, tone(0.12f, f, f, 0.0f, 0.28f));
        return s;
    }
    if (name == GameConst::AU_DIVINE) {
        // Bamboo sticks rattling in the tube.
        std::vector<float> s;
        // The starting pitch drops from 1500 to 960 over the ten rattles, while each ends at 900.
        for (int i = 0; i < 10; ++i) append(s, tone(0.06f, 1500 - 60.0f * float(i), 900, 0.55f, 0.35f));
        return s;
    }
    if (name == GameConst::AU_BGM_MAIN || name == GameConst::AU_BGM_GAME) {
        static const float notes[] = {293.66f, 329.63f, 392.0f, 440.0f, 392.0f, 329.63f, 293.66f, 261.63f,
                                      293.66f, 392.0f, 440.0f, 587.33f, 523.25f, 440.0f, 392.0f, 329.63f};
        std::vector<float> s;
        // Sixteen notes of 0.6 s make a loop of about 9.6 s.
        for (float f : notes) append(s, tone(0.6f, f, f, 0.0f, 0.16f));
        return s;
    }
    // Names without a case above get this short blip, so gameClips() has samples for each listed
    // name.
    return tone(0.15f, 520, 380, 0.3f, 0.3f);
}

}  // namespace

std::vector<std::shared_ptr<eng::AudioClip>> gameClips() {
    std::vector<std::shared_ptr<eng::AudioClip>> clips;
    for (const std::string& name : GameConst::allAudioNames())
        clips.push_back(eng::AudioClip::fromSamples(name, samplesFor(name), kRate));
    return clips;
}

}  // namespace MainSceneParts
