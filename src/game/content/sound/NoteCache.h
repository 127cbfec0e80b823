#pragma once
#include <cstdint>
#include <map>
#include <tuple>

#include "game/content/sound/Instruments.h"
#include "game/content/sound/SoundBuffer.h"

namespace sound {

// Notes made once and mixed wherever they recur. A long tune plays the same note of the same
// instrument many times over; each is the same sound (its pluck's noise seeded from the note
// itself), so it is made the first time and reused after. One cache to a thread.
class NoteCache {
public:
    explicit NoteCache(int rate) : rate_(rate) {}

    const SoundBuffer& pluck(float hz, const StringVoice& voice, float seconds);
    const SoundBuffer& flute(float hz, float gate);
    // A soft triangle an octave under a bass note, for its weight.
    const SoundBuffer& sub(float hz, float seconds);

private:
    using Key = std::tuple<int, float, float, float, size_t>;  // kind, hz, two shapes, frames
    template <class Make>
    const SoundBuffer& note(const Key& key, Make make);

    int rate_;
    std::map<Key, SoundBuffer> notes_;
};

}  // namespace sound
