#pragma once
#include "engine/core/Behaviour.h"

// Removes a one-off effect (a pick-up sparkle, a boss's explosion) once its particles, its own
// and its children's, have all finished, and at the latest after `maxSeconds`. A `pooled`
// effect is switched off instead, for its owner to switch on again; its timer restarts then.
class EffectAutoDestroy : public eng::Behaviour {
public:
    float maxSeconds = 4;
    bool pooled = false;

    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
};
