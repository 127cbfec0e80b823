#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/TurnAboutY.h"

// Turns its object steadily and lets it bob: glow rings, halos, floating swords, and the
// models on the gallery's turntables.
class Turntable : public eng::Behaviour {
public:
    eng::Vec3 degreesPerSecond{0, 40, 0};  // about the object's own axes
    float bobHeight = 0;                   // units up and down from where it started
    float bobSeconds = 2;                  // one bob
    float bobPhase = 0;                    // fraction of a bob to start at

    // Nothing of the game hangs below a turntable's object or reads where it has turned to.
    bool changesOnlyTheLook() const override { return true; }
    void Start() override;
    void Update() override;

private:
    // Makes the turn of a frame when the frame time or the speed is not the one it was made for.
    void keepStep(float dt);

    eng::Vec3 rest_{0, 0, 0};
    float time_ = 0;
    // The turn of one frame, kept while the frame time and the speed stay the same (a fixed
    // step makes every frame alike): it costs a sine and a cosine to make. Kept for the bits of
    // these numbers: the same bits make the same turn (and a speed equal in other bits, a zero of
    // the other sign, makes the same turn again). At first what keepStep keeps for a frame of
    // -1 s at no speed: no turn.
    uint32_t stepDtBits_ = 0xbf800000u;  // -1.0f
    eng::Vec3 stepDegrees_{0, 0, 0};
    bool turns_ = false;   // the speed is not 0
    bool aboutY_ = false;  // the turn is about the y axis alone: yStep_ multiplies by it
    eng::Quat step_{1, 0, 0, 0};
    eng::TurnAboutY yStep_{eng::Quat(1, 0, 1, 0)};
};
