/*
 * Writes mono samples to both stereo channels, and when doubling the rate adds an interpolated
 * frame after each input frame. The whole-sound overload is the stretch overload run from frame 0.
 */
#include "engine/audio/MonoToStereo.h"

#include <algorithm>

namespace eng {

namespace {
int16_t between(int before, int a, int b, int after) {
    // Neighbours 0, 100, 200, 300 give (900 + 1800 - 300) / 16 = 150. The curve can overshoot its
    // inputs near full scale, so the result is clamped before narrowing.
    return int16_t(std::clamp((-before + 9 * a + 9 * b - after) / 16, -32768, 32767));
}
}  // namespace

void monoToStereo(const int16_t* in, size_t frames, bool doubleRate, int16_t* out) {
    monoToStereo(in, frames, 0, frames, doubleRate, out);
}

void monoToStereo(const int16_t* in, size_t frames, size_t first, size_t count, bool doubleRate, int16_t* out) {
    const size_t end = std::min(frames, first + count);
    if (!doubleRate) {
        for (size_t i = first; i < end; ++i) out[2 * (i - first)] = out[2 * (i - first) + 1] = in[i];
        return;
    }
    auto at = [&](size_t i, long offset) { return int(in[size_t(std::clamp(long(i) + offset, 0L, long(frames) - 1))]); };
    auto spread = [&](size_t i, int16_t mid) {
        int16_t* o = out + 4 * (i - first);
        o[0] = o[1] = in[i];
        o[2] = o[3] = mid;
    };
    // The ends of the sound, where the neighbours are held, apart: the long middle runs without a check.
    const size_t inner = std::clamp<size_t>(first, 1, std::max<size_t>(frames, 1));
    // The middle reads i + 2, so it stops two frames early: of 10 frames it covers 1 to 7. The
    // test on frames keeps the unsigned subtraction from wrapping.
    const size_t innerEnd = std::max(inner, std::min(end, frames >= 2 ? frames - 2 : 0));
    for (size_t i = first; i < std::min(inner, end); ++i) spread(i, between(at(i, -1), at(i, 0), at(i, 1), at(i, 2)));
    for (size_t i = inner; i < innerEnd; ++i) spread(i, between(in[i - 1], in[i], in[i + 1], in[i + 2]));
    for (size_t i = std::max(first, innerEnd); i < end; ++i) spread(i, between(at(i, -1), at(i, 0), at(i, 1), at(i, 2)));
}

}  // namespace eng
