#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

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
    eng::Vec3 rest_{0, 0, 0};
    float time_ = 0;
    // The turn of one frame, kept while the frame time and the speed stay the same (a fixed
    // step makes every frame alike): it costs a sine and a cosine to make.
    eng::Quat step_{1, 0, 0, 0};
    float stepDt_ = -1;
    eng::Vec3 stepDegrees_{0, 0, 0};
};
