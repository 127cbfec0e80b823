#pragma once
#include <cstdint>

#include "game/content/sound/Envelope.h"
#include "game/content/sound/Oscillator.h"
#include "game/content/sound/SoundBuffer.h"

namespace sound {

// One synthesised note: a wave whose pitch sweeps from startHz to endHz, shaped by an envelope,
// optionally through a low-pass whose cutoff sweeps too, with vibrato and a growl (a fast
// tremble of the loudness, as in a roar).
struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 440;
    // Shape of the sweep over the note: 1 even in pitch (exponential in Hz); above 1 the pitch
    // moves late, below 1 early.
    float sweepCurve = 1;
    // How long the sweep takes; 0 for the whole sounding length.
    float sweepSeconds = 0;
    Envelope envelope;
    float gate = 0;  // seconds held before release
    float volume = 1;
    // 0 leaves the sound unfiltered.
    float lowPassStartHz = 0;
    float lowPassEndHz = 0;
    float highPassHz = 0;
    float vibratoHz = 0;
    float vibratoDepth = 0;  // in semitones
    float growlHz = 0;
    float growlDepth = 0;  // 0..1
    uint32_t seed = 1;
};

// The note from its first sample to the end of its release.
SoundBuffer render(const Tone& tone, int rate);

}  // namespace sound
