#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

// An experience orb released by a broken block: it hops out of the rubble for a second, then
// homes in on the player and, on arrival, adds merit to the title bar and goes back to the
// pool. It ignores the run state.
class ExpController : public eng::Behaviour {
public:
    eng::Vec3 initialPosition{0, 0, 0};
    eng::Vec3 jumpPosition{0, 0, 0};
    eng::Vec3 targetPosition{0, 0, 0};
    float speed = 15;
    bool ifMoveToTarget = false;

    // Starts an orb taken from the pool at pos.
    void setPos(eng::Vec3 pos);
    void beginToTarget();

    void Awake() override;
    void Update() override;
    void OnDisable() override;
};
