#include "engine/audio/MonoToStereo.h"

#include <algorithm>

namespace eng {

namespace {
int16_t between(int before, int a, int b, int after) {
    return int16_t(std::clamp((-before + 9 * a + 9 * b - after) / 16, -32768, 32767));
}
}  // namespace

void monoToStereo(const int16_t* in, size_t frames, bool doubleRate, int16_t* out) {
    if (!doubleRate) {
        for (size_t i = 0; i < frames; ++i) out[2 * i] = out[2 * i + 1] = in[i];
        return;
    }
    auto at = [&](size_t i, long offset) { return int(in[size_t(std::clamp(long(i) + offset, 0L, long(frames) - 1))]); };
    auto spread = [&](size_t i, int16_t mid) {
        out[4 * i] = out[4 * i + 1] = in[i];
        out[4 * i + 2] = out[4 * i + 3] = mid;
    };
    // The ends, where the neighbours are held, apart: the long middle runs without a check.
    const size_t edge = std::min<size_t>(frames, 2);
    for (size_t i = 0; i < edge; ++i) spread(i, between(at(i, -1), at(i, 0), at(i, 1), at(i, 2)));
    for (size_t i = edge; i + 2 < frames; ++i) spread(i, between(in[i - 1], in[i], in[i + 1], in[i + 2]));
    for (size_t i = std::max(edge, frames >= 2 ? frames - 2 : 0); i < frames; ++i)
        spread(i, between(at(i, -1), at(i, 0), at(i, 1), at(i, 2)));
}

}  // namespace eng
