#pragma once
#include "engine/core/Behaviour.h"

namespace eng {
class Routine;
}

// On an effect template: once the effect's particles (its own and its children's) have all
// finished, hands the object back to ObjectPooler::Instance, or only deactivates it.
class ParticleRecycling : public eng::Behaviour {
public:
    bool OnlyDeactivate = false;

    // Seconds between the checks.
    static constexpr float checkInterval = 0.5f;

    void OnEnable() override;

private:
    eng::Routine CheckIfAlive();
};
