#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// Turns its object about its local axes at a steady rate (game time).
class Spinner : public eng::Behaviour {
public:
    eng::Vec3 degreesPerSecond{0, 45, 0};
    // The object also bobs up and down by this much (world units) every bobSeconds.
    float bobHeight = 0;
    float bobSeconds = 2;

    void Start() override;
    void Update() override;

private:
    eng::Vec3 restPosition_{0, 0, 0};
};
