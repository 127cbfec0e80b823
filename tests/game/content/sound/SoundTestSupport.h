#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace sound_test {

inline std::vector<float> floats(const eng::AudioClip& clip) {
    std::vector<float> out(clip.samples().size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(clip.samples()[i]) / 32767.0f;
    return out;
}

inline float peakOf(std::span<const float> s, size_t from = 0, size_t to = size_t(-1)) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

inline float meanOf(std::span<const float> s) {
    double sum = 0;
    for (float v : s) sum += v;
    return s.empty() ? 0.0f : float(sum / double(s.size()));
}

inline float rmsOf(std::span<const float> s, size_t from = 0, size_t to = size_t(-1)) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(to - from)));
}

// Rising zero crossings per second: the pitch of a clean periodic tone.
inline float crossingsPerSecond(std::span<const float> s, int rate, size_t from = 0, size_t to = size_t(-1)) {
    to = std::min(to, s.size());
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return float(n) * float(rate) / float(to - from);
}

// The period of a tone by autocorrelation, searched within 30% of a guess so that overtones
// cannot win, refined between lags by a parabola: precise to a few cents.
inline float pitchHz(std::span<const float> s, int rate, float guessHz) {
    const size_t lo = size_t(float(rate) / (guessHz * 1.3f)), hi = size_t(float(rate) / (guessHz / 1.3f)) + 1;
    const size_t n = std::min<size_t>(s.size() - hi - 1, 8192);
    auto corr = [&](size_t lag) {
        double c = 0;
        for (size_t i = 0; i < n; ++i) c += double(s[i]) * s[i + lag];
        return c;
    };
    size_t best = lo;
    double bestC = corr(lo);
    for (size_t lag = lo + 1; lag <= hi; ++lag) {
        const double c = corr(lag);
        if (c > bestC) {
            bestC = c;
            best = lag;
        }
    }
    const double a = corr(best - 1), b = bestC, c = corr(best + 1);
    const double shift = (a - c) / (2.0 * (a - 2.0 * b + c));
    return float(double(rate) / (double(best) + shift));
}

// What a phone's small speaker gives out: the sound above about 400 Hz (two one-pole
// high-passes), as loud as its loudest 50 ms.
inline float loudestAbove400Hz(std::span<const float> s, int rate) {
    const float c = 1.0f - std::exp(-6.2831853f * 400.0f / float(rate));
    std::vector<float> high(s.size());
    float low1 = 0, low2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        low1 += c * (s[i] - low1);
        const float once = s[i] - low1;
        low2 += c * (once - low2);
        high[i] = once - low2;
    }
    const size_t w = std::min(s.size(), size_t(rate / 20));
    float best = 0;
    for (size_t at = 0; at + w <= s.size(); at += w / 8) best = std::max(best, rmsOf(high, at, at + w));
    return best;
}

// Magnitudes of an in-place radix-2 FFT of a Hann-windowed frame (its size a power of two).
inline std::vector<float> magnitudes(std::vector<float> frame) {
    const size_t n = frame.size();
    std::vector<std::complex<double>> a(n);
    for (size_t i = 0; i < n; ++i) a[i] = frame[i] * (0.5 - 0.5 * std::cos(6.283185307179586 * double(i) / double(n)));
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -6.283185307179586 / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    std::vector<float> mag(n / 2);
    for (size_t i = 0; i < n / 2; ++i) mag[i] = float(std::abs(a[i]));
    return mag;
}

// Power per frequency bin, averaged over frames of 2048 samples, hopping by half a frame.
inline std::vector<float> averagePower(std::span<const float> s) {
    constexpr size_t n = 2048;
    std::vector<float> sum(n / 2, 0.0f);
    std::vector<float> padded(s.begin(), s.end());
    if (padded.size() < n) padded.resize(n, 0.0f);
    for (size_t at = 0; at + n <= padded.size(); at += n / 2) {
        const auto mag = magnitudes(std::vector<float>(padded.begin() + long(at), padded.begin() + long(at + n)));
        for (size_t k = 0; k < mag.size(); ++k) sum[k] += mag[k] * mag[k];
    }
    return sum;
}

// Where the power of the sound sits, in Hz: higher for brighter or higher-pitched sounds.
inline float centroidHz(std::span<const float> s, int rate) {
    const auto power = averagePower(s);
    double weighted = 0, total = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        weighted += double(k) * power[k];
        total += power[k];
    }
    return float(weighted / total * double(rate) / 2048.0);
}

// A sound's fingerprint: how its power spreads over 24 bands from 40 Hz to 16 kHz, and how
// its loudness runs over 16 equal slices of its length, each part scaled to unit length.
struct Signature {
    std::vector<float> bands;
    std::vector<float> envelope;
    float seconds;
};

inline void unitLength(std::vector<float>& v) {
    double sum = 0;
    for (float x : v) sum += double(x) * x;
    const float len = float(std::sqrt(sum));
    if (len > 0)
        for (float& x : v) x /= len;
}

inline Signature signatureOf(const std::vector<float>& s, int rate) {
    Signature sig;
    const auto power = averagePower(s);
    sig.bands.assign(24, 0.0f);
    for (size_t k = 1; k < power.size(); ++k) {
        const float hz = float(k) * float(rate) / 2048.0f;
        const int band = int(std::floor(24.0 * std::log(hz / 40.0) / std::log(16000.0 / 40.0)));
        if (band >= 0 && band < 24) sig.bands[size_t(band)] += power[k];
    }
    // Each band's share of the power, on a log scale so quiet bands count too; the sound's
    // loudness drops out.
    double total = 0;
    for (float b : sig.bands) total += b;
    for (float& b : sig.bands) b = 5.0f + std::log10(1e-5f + float(b / std::max(total, 1e-30)));
    unitLength(sig.bands);
    for (size_t i = 0; i < 16; ++i) sig.envelope.push_back(rmsOf(s, s.size() * i / 16, s.size() * (i + 1) / 16));
    unitLength(sig.envelope);
    sig.seconds = float(s.size()) / float(rate);
    return sig;
}

// 0 for the same sound; grows with differences in colour, shape and length.
inline float distance(const Signature& a, const Signature& b) {
    double d = 0;
    for (size_t i = 0; i < a.bands.size(); ++i) d += double(a.bands[i] - b.bands[i]) * (a.bands[i] - b.bands[i]);
    for (size_t i = 0; i < a.envelope.size(); ++i) d += double(a.envelope[i] - b.envelope[i]) * (a.envelope[i] - b.envelope[i]);
    const float lengthRatio = std::fabs(std::log(a.seconds / b.seconds));
    return float(std::sqrt(d)) + lengthRatio;
}

// How a loop joins: the share of steps between neighbouring samples in the clip that are
// smaller than the step from its last sample back to its first. A seamless join is an
// ordinary step (well below 0.99); a cut shows as one of the largest steps of all.
inline float seamRank(const std::vector<float>& s) {
    const float seam = std::fabs(s.front() - s.back());
    size_t below = 0;
    for (size_t i = 1; i < s.size(); ++i) below += std::fabs(s[i] - s[i - 1]) < seam;
    return float(below) / float(s.size() - 1);
}

// Collects the debug log while alive.
struct LogCapture {
    struct Line {
        eng::LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    eng::Debug::Sink previous;
    LogCapture() {
        previous = eng::Debug::setSink([this](eng::LogLevel l, std::string_view m) { lines.push_back({l, std::string(m)}); });
    }
    ~LogCapture() { eng::Debug::setSink(std::move(previous)); }
    size_t count(eng::LogLevel level) const {
        size_t n = 0;
        for (const Line& l : lines) n += l.level == level;
        return n;
    }
};

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sound-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace sound_test
