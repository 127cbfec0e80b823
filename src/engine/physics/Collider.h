#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace eng {

class PhysicsSystem;

// A trigger volume. While active and enabled it takes part in the physics step, which reports
// contact begin to every active and enabled Behaviour of both objects (OnTriggerEnter).
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    // Kept for scene set-up; every collider is a trigger (there is no solid response).
    bool isTrigger = true;

    // The world-space box around the collider, from its current transform.
    Bounds bounds() const { return worldShape().bounds; }
    // The point of bounds() nearest to position; position itself when inside.
    Vec3 ClosestPointOnBounds(const Vec3& position) const;
    // The world-space shape, from its current transform.
    virtual ColliderShape worldShape() const = 0;

    // Creation order across the process; orders contact reports deterministically.
    uint32_t serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    uint32_t serial_;
    PhysicsSystem* system_ = nullptr;  // set while registered
    size_t systemSlot_ = 0;            // index in the system's collider list
};

}  // namespace eng
