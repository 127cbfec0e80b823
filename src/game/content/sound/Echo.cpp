/*
 * Turns the delay into a line of at least one silent sample, which process() indexes.
 */
#include "game/content/sound/Echo.h"

#include <algorithm>
#include <cmath>

namespace sound {

Echo::Echo(float delaySeconds, float feedback, float wet, int rate)
    : line_(std::max<size_t>(1, size_t(std::lround(delaySeconds * float(rate)))), 0.0f), feedback_(feedback), wet_(wet) {}

}  // namespace sound
