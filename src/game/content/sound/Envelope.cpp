/*
 * Gives a note's level: at() follows held() up to the gate, then scales the level held there by
 * fall(), so a note cut short releases without a jump.
 */
#include "game/content/sound/Envelope.h"

#include <algorithm>

namespace sound {

namespace {

// 1 at x = 0 falling to 0 at x = 1, steep at first.
float fall(float x) {
    const float r = 1.0f - std::clamp(x, 0.0f, 1.0f);
    return r * r;
}

float held(const Envelope& e, float t) {
    if (t < 0) return 0;
    if (t < e.attack) return t / e.attack;
    const float d = t - e.attack;
    // Returning early also keeps a zero decay out of the division.
    if (e.decay <= 0 || d >= e.decay) return e.sustain;
    return e.sustain + (1.0f - e.sustain) * fall(d / e.decay);
}

}  // namespace

float Envelope::at(float t, float gate) const {
    if (t < 0) return 0;
    if (t < gate) return held(*this, t);
    if (release <= 0) return 0;
    return held(*this, gate) * fall((t - gate) / release);
}

}  // namespace sound
