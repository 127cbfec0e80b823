/*
 * Makes new phrases from old ones; the input is left untouched. varied() walks the notes once,
 * drawing a pick for each from a small seeded generator.
 */
#include "game/content/sound/Phrase.h"

namespace sound {

std::vector<Note> moved(const std::vector<Note>& phrase, float beats) {
    std::vector<Note> out = phrase;
    for (Note& n : out) n.beat += beats;
    return out;
}

std::vector<Note> shifted(const std::vector<Note>& phrase, int degrees) {
    std::vector<Note> out = phrase;
    for (Note& n : out) n.degree += degrees;
    return out;
}

std::vector<Note> varied(const std::vector<Note>& phrase, uint32_t seed) {
    uint32_t state = seed * 2654435761u + 1;
    auto draw = [&state](uint32_t choices) {
        // The high bits are used because the low bits of such a generator repeat quickly.
        state = state * 1664525u + 1013904223u;
        return (state >> 16) % choices;
    };
    std::vector<Note> out;
    out.reserve(phrase.size() * 2);
    for (size_t i = 0; i < phrase.size(); ++i) {
        const Note& n = phrase[i];
        // Drawn for every note, even one too short or long to use it, so editing a note's length
        // leaves later picks alone.
        const uint32_t pick = draw(5);
        if (i + 1 == phrase.size()) {
            out.push_back(n);
        } else if (n.beats >= 1 && pick == 0) {
            // The note, then a step towards where the line goes next.
            const int next = phrase[i + 1].degree;
            const int step = next > n.degree ? 1 : next < n.degree ? -1 : 1;
            // A 2-beat note of degree 3 at beat 4, before a higher one, becomes degree 3 at 4 and
            // degree 4 at 5, one beat each.
            out.push_back({n.beat, n.degree, 0.5f * n.beats, n.velocity});
            out.push_back({n.beat + 0.5f * n.beats, n.degree + step, 0.5f * n.beats, 0.8f * n.velocity});
        } else if (n.beats >= 1 && pick == 1) {
            // The grace note takes its quarter beat from the main note, so the total length is
            // unchanged.
            out.push_back({n.beat, n.degree + 1, 0.25f, 0.6f * n.velocity});
            out.push_back({n.beat + 0.25f, n.degree, n.beats - 0.25f, n.velocity});
        } else if (n.beats <= 0.5f && pick == 2) {
            out.push_back({n.beat, n.degree + 5, n.beats, 0.75f * n.velocity});
        } else {
            out.push_back(n);
        }
    }
    return out;
}

}  // namespace sound
