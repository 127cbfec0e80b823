#pragma once
#include <memory>

#include "game/content/sound/Echo.h"
#include "game/content/sound/OnePoleFilter.h"
#include "game/content/sound/SoundBuffer.h"

namespace sound {

// The looping background tunes. Each buffer is exactly one loop long, and every note that
// rings past the end is carried round to the start, so the tune repeats without a seam.

// The menus: calm guqin and pipa plucks in the gong mode over a drone, 72 beats a minute,
// thirty-two bars in the form A A' B A'' (about 107 s).
SoundBuffer mainTune(int rate);

// What the menu tune's echo and filters hold as its loop starts, each warmed on the loop's end.
// Kept from the tune's first making, it lets the tune be made again a slice at a time.
struct MainTuneStart {
    Echo hall;           // on the strings
    OnePoleFilter soft;  // on the drone
    OnePoleFilter dc;    // on the whole
};
struct MadeMainTune {
    SoundBuffer tune;
    MainTuneStart start;
};
// mainTune, and its start.
MadeMainTune makeMainTune(int rate);

// The menu tune made again from its start, a slice at a time in the loop's order: each sample
// takes the same sums in the same order as in makeMainTune, so it is the same tune, but only
// one slice of working samples and that slice's notes exist at once, not minutes of them.
class MainTuneSlices {
public:
    MainTuneSlices(int rate, const MainTuneStart& start);
    ~MainTuneSlices();
    // The loop's frames.
    size_t frames() const;
    // Four bars: the slice to make the tune in, the notes of one held at a time.
    size_t sliceFrames() const;
    // The next slice of the loop, of frames (fewer at the loop's end, none after it), from where
    // the last ended; valid until the next call, and the caller's to finish in place.
    SoundBuffer& next(size_t frames);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The battle: drums, bass and a pipa and dizi melody in the yu mode, 126 beats a minute,
// ninety-six bars (about 183 s, longer than most floors): a verse, a refrain, a bridge and a
// break, which come back on other instruments, notes of the mode and ornaments each time.
SoundBuffer battleTune(int rate);

}  // namespace sound
