#pragma once

namespace sound {

// A five-note Chinese mode: gong (do re mi sol la), shang, jue, zhi or yu (la do re mi sol),
// counted from its own first note. Degree 0 is the tonic; 5 is the tonic an octave up,
// -1 the note below it.
struct Pentatonic {
    enum Mode { Gong, Shang, Jue, Zhi, Yu };

    int tonic;  // MIDI note of degree 0
    Mode mode = Gong;

    int midi(int degree) const {
        static constexpr int gong[5] = {0, 2, 4, 7, 9};
        const int octave = degree >= 0 ? degree / 5 : -((-degree + 4) / 5);
        const int step = degree - 5 * octave;
        const int first = int(mode);
        // Rotating the gong row gives the mode's steps from its own tonic.
        const int index = first + step;
        const int semis = gong[index % 5] + 12 * (index / 5) - gong[first];
        return tonic + 12 * octave + semis;
    }
};

}  // namespace sound
