#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

// A mono 16-bit sound as interleaved stereo, at its own rate or at twice it, in one pass: the
// sound device's usual format. SDL's converter takes a third of a second, and a buffer eight
// times the sound's size, to double the rate of a tune of three minutes.
// out holds frames * 2 samples, or frames * 4 when doubling: each new sample lies between two
// of the input, from the four around it (the ends held), so a straight line stays straight.
void monoToStereo(const int16_t* in, size_t frames, bool doubleRate, int16_t* out);

}  // namespace eng
