#pragma once

#include "game/content/sound/SoundBuffer.h"

namespace sound {

// The game's sound effects, raw: levels are set and edges faded when they become clips.

// A small wooden knock for every button.
SoundBuffer buttonSound(int rate);
// The chest's lid thumps open and treasure sparkles out.
SoundBuffer openBoxSound(int rate);
// A shimmering rise as a prop card is shown.
SoundBuffer showPropSound(int rate);
// A gun's shot: the light flying-sword swish fired with every bullet (heavy = false), and
// a heavier bolt (heavy = true).
SoundBuffer shootSound(int rate, bool heavy);
// A bullet striking rock; variant 1..5 differ in pitch and grain so a stream of hits does not drone.
SoundBuffer hitSound(int rate, int variant);
// A bullet striking the boss's hide; variant 0..2.
SoundBuffer bossHitSound(int rate, int variant);
// Bamboo lots rattling in their tube, one falling out, and a bell.
SoundBuffer divineSound(int rate);
// Taking a prop: a rising arpeggio that climbs higher, lasts longer and shines brighter with
// the prop's level 0..4.
SoundBuffer powerUpSound(int rate, int level);
// The boss's roar.
SoundBuffer bossRoarSound(int rate);
// The warning before the boss: two gong strokes over a drum.
SoundBuffer bossComingSound(int rate);
// The player falls: a sad, sinking phrase.
SoundBuffer dieSound(int rate);
// A rock block bursting.
SoundBuffer explosionSound(int rate);
// The boss's end: a deep blast, a dying roar and a gong.
SoundBuffer bossDieSound(int rate);
// A call to battle: a drum roll into a brass-like stab.
SoundBuffer bossFightSound(int rate);

}  // namespace sound
