#pragma once

namespace sound {

// Attack, decay, sustain, release, in seconds (sustain is a level 0..1). The note is held for
// a gate time; release starts from wherever the envelope is at the gate. Decay and release
// fall on a curve (fast first, then slow), as struck and plucked sounds do.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.0f;
    float release = 0.05f;

    // Level 0..1 at time t of a note held for gate seconds.
    float at(float t, float gate) const;
    // When the level has reached zero for a note held for gate seconds.
    float end(float gate) const { return gate + release; }
};

}  // namespace sound
