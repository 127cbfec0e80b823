#pragma once
#include <cstdint>

#include "game/content/sound/SoundBuffer.h"

namespace sound {

// The voices the game's sounds and tunes are made of; each returns one note from its start.

// A plucked string: a guqin's warm, long note or a pipa's bright, short one.
struct StringVoice {
    float brightness;
    float decay;  // seconds to fall by 60 dB
};
inline constexpr StringVoice kGuqin{0.22f, 4.0f};
inline constexpr StringVoice kPipa{0.72f, 1.1f};
SoundBuffer pluck(int rate, float hz, const StringVoice& voice, float seconds, uint32_t seed);

// A guqin harmonic: the pure, bell-like tone of a string touched lightly.
SoundBuffer harmonic(int rate, float hz, float seconds);
// A bamboo flute (dizi) note held for gate seconds: a breathy tone with a late vibrato.
SoundBuffer flute(int rate, float hz, float gate, uint32_t seed);

// A big drum: a thump that drops in pitch, with the skin's slap on top.
SoundBuffer taiko(int rate, float hz, float seconds, uint32_t seed);
// A small drum's crack: a tight tone in a burst of noise.
SoundBuffer snare(int rate, float seconds, uint32_t seed);
// A closed cymbal tick.
SoundBuffer hat(int rate, float seconds, uint32_t seed);
// A crash cymbal (bo), hissing away over seconds.
SoundBuffer cymbal(int rate, float seconds, uint32_t seed);
// A wooden block's hollow knock.
SoundBuffer woodblock(int rate, float hz, float seconds);
// A small bright bell.
SoundBuffer chime(int rate, float hz, float seconds);
// A gong; glide bends it by semitones as it starts (the opera gong rises).
SoundBuffer gong(int rate, float hz, float seconds, float glide);

// Hz of a MIDI note number (69 is the A at 440 Hz).
float noteHz(float midi);

}  // namespace sound
