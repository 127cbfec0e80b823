#pragma once

#include "game/content/sound/SoundBuffer.h"

namespace sound {

// The looping background tunes. Each buffer is exactly one loop long, and every note that
// rings past the end is carried round to the start, so the tune repeats without a seam.

// The menus: calm guqin and pipa plucks in the gong mode over a drone, 72 beats a minute,
// eight bars (about 27 s).
SoundBuffer mainTune(int rate);
// The battle: drums, bass and a pipa (then dizi) melody in the yu mode, 126 beats a minute,
// sixteen bars (about 30 s).
SoundBuffer battleTune(int rate);

}  // namespace sound
