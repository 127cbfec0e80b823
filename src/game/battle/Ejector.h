#pragma once
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/foundation/GameConst.h"

// One of the character's guns: while the run is on it takes a bullet of its kind from the
// pool every firingRate seconds and places it at its muzzle. Each gun keeps its own clock.
class Ejector : public eng::Behaviour {
public:
    GAMEOBJ gbm = GAMEOBJ::bullet0;

    void Start() override;

    // The firing routine, running for the gun's life.
    eng::Routine fire();
};
