#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A sphere around a local-space center; its radius grows with the largest axis of the object's
// world scale, so it stays a sphere under uneven scale.
class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    ColliderShape worldShape() const override;
};

}  // namespace eng
