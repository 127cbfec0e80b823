/*
 * Builds clips from float samples and keeps them as 16-bit PCM. Each factory checks the sample
 * rate before doing anything else, then converts through toPcm and hands the finished vector to
 * the constructor. A deferred clip skips the conversion and keeps its render function instead.
 * samples() then calls make(), which runs that function once and fills the mutable sample vector
 * of a clip that is otherwise const.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

// Divided in double and narrowed last: 66150 frames at 44100 give 1.5. Goes through frameCount(),
// so a deferred clip of unknown length is rendered here.
float AudioClip::length() const { return sampleRate_ > 0 ? float(double(frameCount()) / sampleRate_) : 0.0f; }

namespace {
void toPcm(std::span<const float> monoSamples, int16_t* pcm) {
    for (size_t i = 0; i < monoSamples.size(); ++i) {
        // NaN is tested first because std::clamp would let it through, and turning it into an int
        // is undefined. It becomes silence.
        const float v = std::isnan(monoSamples[i]) ? 0.0f : std::clamp(monoSamples[i], -1.0f, 1.0f);
        // std::lround without the library call (clips are made from samples at every scene
        // build): half away from zero, exact in double for every float up to 32767.
        const float scaled = v * 32767.0f;
        // The cast cuts off the fraction, so adding a half first rounds: 0.5 scales to 16383.5 and
        // becomes 16384, -0.5 becomes -16384. The lowest result is -32767, never -32768.
        const int magnitude = int(std::abs(double(scaled)) + 0.5);
        pcm[i] = int16_t(scaled < 0 ? -magnitude : magnitude);
    }
}

std::vector<int16_t> toPcm(std::span<const float> monoSamples) {
    std::vector<int16_t> pcm(monoSamples.size());
    toPcm(monoSamples, pcm.data());
    return pcm;
}

bool rateIsValid(const std::string& name, int sampleRate) {
    if (sampleRate > 0) return true;
    Debug::LogError("Sound '" + name + "': sample rate " + std::to_string(sampleRate) + " is not positive");
    return false;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::span<const float> monoSamples, int sampleRate) {
    if (!rateIsValid(name, sampleRate)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, toPcm(monoSamples));
}

std::shared_ptr<AudioClip> AudioClip::fromSamplesLetGo(std::string name,
                                                       std::vector<float, SystemPagesAllocator<float>>&& monoSamples,
                                                       int sampleRate) {
    // Refused before the move below, so the caller still has its samples after a bad rate.
    if (!rateIsValid(name, sampleRate)) return nullptr;
    // Taken into a local so that the floats' storage is freed on return, whatever the caller does
    // with its moved-from vector.
    std::vector<float, SystemPagesAllocator<float>> floats = std::move(monoSamples);
    // Reserved, not filled: the clip's pages become resident only as its parts are written.
    std::vector<int16_t> pcm;
    pcm.reserve(floats.size());
    // 16384 floats a part: 40000 samples are converted as 16384, 16384 and 7232.
    constexpr size_t kPart = 64 * 1024 / sizeof(float);  // whole pages of floats
    for (size_t from = 0; from < floats.size(); from += kPart) {
        const size_t to = std::min(floats.size(), from + kPart);
        // Stays within the reserved capacity, so the samples already written are never moved to a
        // second buffer.
        pcm.resize(to);
        toPcm(std::span<const float>(floats).subspan(from, to - from), pcm.data() + from);
        // Must follow the conversion: the range, given in bytes, is not read again after this.
        SystemPages::handBack(floats.data(), floats.capacity() * sizeof(float), from * sizeof(float), to * sizeof(float));
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::fromParts(std::string name, int sampleRate, size_t frames,
                                                const std::function<std::span<const float>(size_t from)>& nextPart) {
    if (!rateIsValid(name, sampleRate)) return nullptr;
    std::vector<int16_t> pcm;
    pcm.reserve(frames);
    while (pcm.size() < frames) {
        // The count made so far is also the next frame to ask for. With frames 0 nextPart is never
        // called and the clip is empty.
        const std::span<const float> part = nextPart(pcm.size());
        // An empty part would leave the size unchanged and the loop without an end.
        if (part.empty()) {
            Debug::LogError("Sound '" + name + "': its samples end after " + std::to_string(pcm.size()) + " of " +
                            std::to_string(frames) + " frames");
            return nullptr;
        }
        const size_t from = pcm.size();
        // A part may run past the end and is cut: parts of 400 for 1000 frames add 400, 400 and
        // 200.
        const size_t n = std::min(part.size(), frames - from);
        pcm.resize(from + n);
        toPcm(part.first(n), pcm.data() + from);
    }
    return std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::deferred(std::string name, int sampleRate,
                                               std::function<std::vector<float>()> render, size_t frames) {
    if (!rateIsValid(name, sampleRate)) return nullptr;
    auto clip = std::make_shared<AudioClip>(std::move(name), sampleRate, 1, std::vector<int16_t>{});
    clip->render_ = std::move(render);
    // Should equal what render returns: frameCount() tells this number only until the clip is
    // made, then counts the samples. 0 means not known.
    clip->knownFrames_ = frames;
    return clip;
}

void AudioClip::make() const {
    // Taken out first: a render that asked its own clip for its length would come back here.
    const std::function<std::vector<float>()> render = std::move(render_);
    // A moved-from std::function may still hold something, so it is emptied explicitly: samples(),
    // frameCount() and ready() all test it.
    render_ = nullptr;
    if (render) samples_ = toPcm(render());
}

}  // namespace eng
