#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/SystemPages.h"

namespace sound {

// A sound's samples. A tune's minutes of working samples are made on a thread and let go once
// its clip is made: taken from the system's pages, they go back to it then.
using Samples = std::vector<float, eng::SystemPagesAllocator<float>>;

class LoopSlice;

// Mono samples in -1..1 at a fixed rate: the canvas sounds are mixed on.
class SoundBuffer {
public:
    SoundBuffer(int rate, size_t frames) : rate_(rate), samples_(frames, 0.0f) {}
    static SoundBuffer ofSeconds(int rate, float seconds);

    int rate() const { return rate_; }
    size_t size() const { return samples_.size(); }
    float seconds() const { return float(double(samples_.size()) / rate_); }
    size_t frameAt(float seconds) const;
    float& operator[](size_t i) { return samples_[i]; }
    float operator[](size_t i) const { return samples_[i]; }
    const Samples& samples() const { return samples_; }
    Samples release() && { return std::move(samples_); }

    // Adds other times gain from atSeconds on; what falls past the end is dropped.
    void mix(const SoundBuffer& other, float atSeconds, float gain = 1.0f);
    // The same, but what falls past the end comes round to the start: the tail of a note near
    // the end of a looping tune rings on into its beginning, so the loop has no seam.
    void mixWrapped(const SoundBuffer& other, float atSeconds, float gain = 1.0f);
    // Adds a slice of this buffer's loop at its place, as mix(the whole part, 0) would.
    void mixSlice(const LoopSlice& slice);
    void scale(float gain);
    // Scales so the loudest sample is at peak (a silent buffer stays silent).
    void normalize(float peak);
    // Linear ramps from and to silence over the first / last seconds.
    void fadeIn(float seconds);
    void fadeOut(float seconds);
    // Soft saturation: gain, then tanh, for growl and punch without hard clipping.
    void drive(float gain);
    // Runs fn over every sample in order, replacing it by fn's result. Templates, so that a
    // filter's step is inlined into the loop over minutes of samples.
    template <class Fn>
    void process(Fn&& fn) {
        for (float& v : samples_) v = fn(v);
    }
    // Runs fn over the last warmFrames samples (all of them by default), then over every sample
    // keeping the results, so a filter or echo enters the loop with the state it has when the
    // loop comes round: no seam at the join. A filter forgets in a few seconds: warming it on
    // the loop's last seconds costs less than a whole pass over a long tune.
    template <class Fn>
    void processLoop(Fn&& fn, size_t warmFrames = size_t(-1)) {
        warmUp(fn, warmFrames);
        process(fn);
    }
    // processLoop's first half: runs fn over the last warmFrames samples, dropping its results.
    // A tune that keeps the state fn then has can make its loop again later, in order.
    template <class Fn>
    void warmUp(Fn&& fn, size_t warmFrames) const {
        for (size_t i = samples_.size() - std::min(warmFrames, samples_.size()); i < samples_.size(); ++i) fn(samples_[i]);
    }

    float peak() const;
    float mean() const;
    float rms() const;

private:
    int rate_;
    Samples samples_;
};

// Frames [from, from + frames) of a loop of loopFrames: mixWrapped places a sound by the loop's
// time and keeps what falls in the slice, each sample taking the same sums in the same order as
// in a SoundBuffer of the whole loop. A part of a long tune is made a slice at a time this way,
// without minutes of working samples.
class LoopSlice {
public:
    LoopSlice(int rate, size_t loopFrames, size_t from, size_t frames);

    size_t from() const { return from_; }
    const SoundBuffer& samples() const { return samples_; }
    SoundBuffer& samples() { return samples_; }
    void mixWrapped(const SoundBuffer& other, float atSeconds, float gain = 1.0f);
    // Whether a sound of up to frames placed at atSeconds (coming round the loop's end) has a
    // sample in this slice: one that has none need not be made for it.
    bool reaches(float atSeconds, size_t frames) const;

private:
    SoundBuffer samples_;
    size_t loopFrames_;
    size_t from_;
};

}  // namespace sound
