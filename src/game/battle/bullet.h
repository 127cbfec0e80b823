#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/foundation/GameConst.h"

// A pooled bullet: it flies straight along its forward axis, goes back to the pool past its
// range (an absolute z) or on hitting a block or the boss, and leaves a hit effect there.
// Damage is dealt by what it hits.
class bullet : public eng::Behaviour {
public:
    GAMEOBJ hitEffect = GAMEOBJ::hit0;
    float bulletRange = 20;
    float bulletSpeed = 0.2f;

    // Back to the pool.
    void destoryObject();
    // A hit effect of kind hitEffect at pos.
    void hit(eng::Vec3 pos);

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;
};
