#pragma once

#include "game/content/sound/SoundBuffer.h"

namespace sound {

// The looping background tunes. Each buffer is exactly one loop long, and every note that
// rings past the end is carried round to the start, so the tune repeats without a seam.

// The menus: calm guqin and pipa plucks in the gong mode over a drone, 72 beats a minute,
// thirty-two bars in the form A A' B A'' (about 107 s).
SoundBuffer mainTune(int rate);
// The battle: drums, bass and a pipa and dizi melody in the yu mode, 126 beats a minute,
// ninety-six bars (about 183 s, longer than most floors): a verse, a refrain, a bridge and a
// break, which come back on other instruments, notes of the mode and ornaments each time.
SoundBuffer battleTune(int rate);

}  // namespace sound
