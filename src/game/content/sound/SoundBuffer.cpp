#include "game/content/sound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace sound {

SoundBuffer SoundBuffer::ofSeconds(int rate, float seconds) {
    return SoundBuffer(rate, size_t(std::max(0.0, std::round(double(seconds) * rate))));
}

size_t SoundBuffer::frameAt(float seconds) const {
    return size_t(std::max(0.0, std::round(double(seconds) * rate_)));
}

void SoundBuffer::mix(const SoundBuffer& other, float atSeconds, float gain) {
    const size_t at = frameAt(atSeconds);
    if (at >= samples_.size()) return;
    const size_t n = std::min(other.size(), samples_.size() - at);
    for (size_t i = 0; i < n; ++i) samples_[at + i] += gain * other.samples_[i];
}

void SoundBuffer::mixWrapped(const SoundBuffer& other, float atSeconds, float gain) {
    if (samples_.empty()) return;
    size_t at = frameAt(atSeconds) % samples_.size();
    // In runs up to the end of the loop, each a plain loop the compiler can vectorise.
    for (size_t from = 0; from < other.size();) {
        const size_t n = std::min(other.size() - from, samples_.size() - at);
        float* to = samples_.data() + at;
        const float* in = other.samples_.data() + from;
        for (size_t i = 0; i < n; ++i) to[i] += gain * in[i];
        from += n;
        at = 0;
    }
}

void SoundBuffer::mixSlice(const LoopSlice& slice) {
    if (slice.from() >= samples_.size()) return;
    const Samples& in = slice.samples().samples();
    const size_t n = std::min(in.size(), samples_.size() - slice.from());
    float* to = samples_.data() + slice.from();
    for (size_t i = 0; i < n; ++i) to[i] += in[i];
}

LoopSlice::LoopSlice(int rate, size_t loopFrames, size_t from, size_t frames)
    : samples_(rate, from < loopFrames ? std::min(frames, loopFrames - from) : 0), loopFrames_(loopFrames), from_(from) {}

void LoopSlice::mixWrapped(const SoundBuffer& other, float atSeconds, float gain) {
    if (samples_.size() == 0) return;
    size_t at = samples_.frameAt(atSeconds) % loopFrames_;
    // The runs of SoundBuffer::mixWrapped, each cut to the part of it this slice holds.
    for (size_t from = 0; from < other.size();) {
        const size_t n = std::min(other.size() - from, loopFrames_ - at);
        const size_t lo = std::max(at, from_);
        const size_t hi = std::min(at + n, from_ + samples_.size());
        if (lo < hi) {
            float* to = &samples_[lo - from_];
            const float* in = other.samples().data() + from + (lo - at);
            for (size_t i = 0; i < hi - lo; ++i) to[i] += gain * in[i];
        }
        from += n;
        at = 0;
    }
}

bool LoopSlice::reaches(float atSeconds, size_t frames) const {
    if (samples_.size() == 0 || frames == 0) return false;
    if (frames >= loopFrames_) return true;
    const size_t at = samples_.frameAt(atSeconds) % loopFrames_;
    const size_t end = from_ + samples_.size();
    // [at, at + frames), and the part past the loop's end again from its start.
    const bool first = at < end && from_ < at + frames;
    const bool wrapped = at + frames > loopFrames_ && from_ < at + frames - loopFrames_;
    return first || wrapped;
}

void SoundBuffer::scale(float gain) {
    for (float& v : samples_) v *= gain;
}

void SoundBuffer::normalize(float target) {
    const float p = peak();
    if (p > 0) scale(target / p);
}

void SoundBuffer::fadeIn(float seconds) {
    const size_t n = std::min(samples_.size(), frameAt(seconds));
    for (size_t i = 0; i < n; ++i) samples_[i] *= float(i) / float(n);
}

void SoundBuffer::fadeOut(float seconds) {
    const size_t n = std::min(samples_.size(), frameAt(seconds));
    const size_t start = samples_.size() - n;
    // The very last sample lands on zero.
    for (size_t i = 0; i < n; ++i) samples_[start + i] *= float(n - 1 - i) / float(n);
}

namespace {
// tanh as a rational function, within 5e-5 of it up to |x| = 4.5 and within 3e-4 of 1 beyond:
// a tune's minutes of samples go through it, and the library's tanh is most of that time.
float fastTanh(float x) {
    if (x > 4.5f) return 1.0f;
    if (x < -4.5f) return -1.0f;
    const float x2 = x * x;
    return x * (135135.0f + x2 * (17325.0f + x2 * (378.0f + x2))) / (135135.0f + x2 * (62370.0f + x2 * (3150.0f + 28.0f * x2)));
}
}  // namespace

void SoundBuffer::drive(float gain) {
    for (float& v : samples_) v = fastTanh(gain * v);
}

float SoundBuffer::peak() const {
    float p = 0;
    for (float v : samples_) p = std::max(p, std::fabs(v));
    return p;
}

float SoundBuffer::mean() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float v : samples_) sum += v;
    return float(sum / double(samples_.size()));
}

float SoundBuffer::rms() const {
    if (samples_.empty()) return 0;
    double sum = 0;
    for (float v : samples_) sum += double(v) * v;
    return float(std::sqrt(sum / double(samples_.size())));
}

}  // namespace sound
