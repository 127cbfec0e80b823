#pragma once
#include "engine/core/Behaviour.h"

// Removes a one-off effect (copied, not pooled: a pick-up sparkle, a boss's explosion) once
// its particles, its own and its children's, have all finished, and at the latest after
// `maxSeconds`.
class EffectAutoDestroy : public eng::Behaviour {
public:
    float maxSeconds = 4;

    void Update() override;

private:
    float age_ = 0;
};
