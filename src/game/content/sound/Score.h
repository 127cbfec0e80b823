#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sound {

// A note of a tune: when it starts and how long it lasts in beats, which degree of the mode
// it plays, how hard.
struct Note {
    float beat;
    int degree;
    float beats;
    float velocity = 1.0f;
};

// Beats to seconds for a tune whose beat is a whole number of samples, so bars line up with
// samples exactly and the loop length is exact.
struct Meter {
    int rate;
    int samplesPerBeat;
    int beats;  // in the loop

    static Meter of(int rate, int bpm, int beats) { return {rate, rate * 60 / bpm, beats}; }
    float seconds(float beat) const { return beat * float(samplesPerBeat) / float(rate); }
    size_t loopFrames() const { return size_t(samplesPerBeat) * size_t(beats); }
    float loopSeconds() const { return float(double(loopFrames()) / rate); }
    // The nearest frequency that fits a whole number of cycles into the loop, so a held tone
    // or a slow swell joins up at the seam.
    float loopHz(float hz) const {
        const double cycles = std::max(1.0, std::round(double(hz) * loopSeconds()));
        return float(cycles / loopSeconds());
    }
};

}  // namespace sound
