#pragma once
#include <cstdint>
#include <vector>

#include "game/content/sound/Score.h"

namespace sound {

// Ways a tune plays a phrase again without playing it the same: the same notes moved in time,
// moved up or down the mode, or varied as a player would.

// The notes moved by beats (a phrase written at beat 32 placed at beat 0, say).
std::vector<Note> moved(const std::vector<Note>& phrase, float beats);
// Every note degrees higher in the mode: the phrase's shape on other notes of the same scale.
std::vector<Note> shifted(const std::vector<Note>& phrase, int degrees);
// An ornamented playing, the same for the same seed: some held notes split into the note and a
// step towards the next one, some take a grace note from above, some short ones leap an octave.
// The last note, the cadence, stays as written.
std::vector<Note> varied(const std::vector<Note>& phrase, uint32_t seed);

}  // namespace sound
