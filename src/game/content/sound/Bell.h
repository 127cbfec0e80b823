#pragma once
#include <vector>

#include "game/content/sound/SoundBuffer.h"

namespace sound {

// One overtone of a struck bell, gong or wooden block: its frequency as a multiple of the
// struck pitch, its loudness and the seconds it takes to fall by 60 dB.
struct Partial {
    float ratio;
    float amp;
    float decay;
};

// A struck body: partials that start together and die away each at its own rate. glide bends
// every partial by that many semitones over the first half second (a Chinese opera gong rises).
struct Bell {
    float hz = 880;
    std::vector<Partial> partials;
    float seconds = 1;
    float glide = 0;
    float attack = 0.002f;
};

SoundBuffer render(const Bell& bell, int rate);

}  // namespace sound
