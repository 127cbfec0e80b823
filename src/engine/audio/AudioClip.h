#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/SystemPages.h"

namespace eng {

// A sound held in memory: 16-bit PCM, channels interleaved.
class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<int16_t>& samples() const {
        if (render_) make();
        return samples_;
    }
    // Samples per channel.
    size_t frameCount() const {
        if (render_ && knownFrames_ > 0) return knownFrames_;
        return channels_ > 0 ? samples().size() / size_t(channels_) : 0;
    }
    // Seconds.
    float length() const;

    // A mono clip from samples in -1..1 (values outside are clipped); synthesized sounds come
    // this way. nullptr, with an error logged, for a sample rate that is not positive.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::span<const float> monoSamples, int sampleRate);
    static std::shared_ptr<AudioClip> fromSamples(std::string name, const std::vector<float>& monoSamples, int sampleRate) {
        return fromSamples(std::move(name), std::span<const float>(monoSamples), sampleRate);
    }
    // The same from samples that are let go: each part of them is handed back to the system
    // as soon as it is turned into 16-bit samples, so a tune's minutes of floats and its clip
    // are never held whole together.
    static std::shared_ptr<AudioClip> fromSamplesLetGo(std::string name,
                                                       std::vector<float, SystemPagesAllocator<float>>&& monoSamples,
                                                       int sampleRate);
    // A mono clip of frames made a part at a time: nextPart(from) gives the samples in -1..1
    // from frame from on (valid until its next call), and each part is turned into 16-bit
    // samples before the next is asked for, so a long sound's floats are never held whole.
    // nullptr, with an error logged, for a rate that is not positive or a part that is empty
    // before frames are made.
    static std::shared_ptr<AudioClip> fromParts(std::string name, int sampleRate, size_t frames,
                                                const std::function<std::span<const float>(size_t from)>& nextPart);
    // A mono clip whose samples in -1..1 are made by render when first needed (its samples,
    // frames or length asked for): a run without a sound device never makes the long tunes it
    // cannot play. Made on the thread that first asks: keep such clips to the main thread.
    // With frames given (its length known beforehand), its length is told without making it:
    // the silent device needs no more.
    static std::shared_ptr<AudioClip> deferred(std::string name, int sampleRate,
                                               std::function<std::vector<float>()> render, size_t frames = 0);
    // Whether the samples exist yet (always, but for a deferred clip not asked for yet).
    bool ready() const { return !render_; }
    // A clip from a sound file, named after the file without folder and extension unless a name
    // is given. WAV files load at any time; other formats (OGG) need the sound device to be open.
    // The web build reads PCM WAV only (8- or 16-bit, mono or stereo).
    // nullptr, with one error naming the file and the reason, when it cannot be read.
    static std::shared_ptr<AudioClip> load(const std::string& path, std::string name = {});

private:
    void make() const;

    std::string name_;
    int sampleRate_;
    int channels_;
    mutable std::vector<int16_t> samples_;
    mutable std::function<std::vector<float>()> render_;  // until the samples are made
    size_t knownFrames_ = 0;                              // told by a deferred clip's maker
};

}  // namespace eng
