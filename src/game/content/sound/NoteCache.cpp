/*
 * Looks a note up by instrument kind, pitch, shape and length in frames, and renders it only on a
 * miss. The public methods each build a key and a maker, and note() does the rest.
 */
#include "game/content/sound/NoteCache.h"

#include <cstring>

#include "game/content/sound/Tone.h"

namespace sound {

namespace {
// A seed of the note itself, so that the same note always sounds the same.
uint32_t seedOf(float hz, size_t frames) {
    uint32_t bits = 0;
    // Copies the float's bits, so even a tiny change of pitch changes the seed.
    std::memcpy(&bits, &hz, sizeof bits);
    return (bits * 2654435761u) ^ uint32_t(frames * 40503u) ^ 0x5bd1e995u;
}
}  // namespace

template <class Make>
const SoundBuffer& NoteCache::note(const Key& key, Make make) {
    // std::map never moves its elements on insertion, so references handed out earlier stay valid
    // while the cache lives.
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, make()).first;
    return it->second;
}

const SoundBuffer& NoteCache::pluck(float hz, const StringVoice& voice, float seconds) {
    // Lengths that round to the same frame count share one note.
    const size_t frames = SoundBuffer::ofSeconds(rate_, seconds).size();
    return note({0, hz, voice.brightness, voice.decay, frames},
                [&] { return sound::pluck(rate_, hz, voice, seconds, seedOf(hz, frames)); });
}

const SoundBuffer& NoteCache::flute(float hz, float gate) {
    const size_t frames = SoundBuffer::ofSeconds(rate_, gate).size();
    return note({1, hz, 0, 0, frames}, [&] { return sound::flute(rate_, hz, gate, seedOf(hz, frames)); });
}

const SoundBuffer& NoteCache::sub(float hz, float seconds) {
    const size_t frames = SoundBuffer::ofSeconds(rate_, seconds).size();
    return note({2, hz, 0, 0, frames}, [&] {
        Tone t;
        t.wave = Wave::Triangle;
        // A 110 Hz bass note gets a 55 Hz sub.
        t.startHz = t.endHz = 0.5f * hz;
        t.envelope = {0.004f, seconds, 0.0f, 0.02f};
        t.gate = seconds;
        return render(t, rate_);
    });
}

}  // namespace sound
