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
// The same for the stretch [first, first + count) of a sound of frames frames, reading its
// neighbours outside the stretch: a sound streamed a stretch at a time comes out as the whole
// converted at once. out holds count * 2 samples, or count * 4 when doubling.
void monoToStereo(const int16_t* in, size_t frames, size_t first, size_t count, bool doubleRate, int16_t* out);

}  // namespace eng
