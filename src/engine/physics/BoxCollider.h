#pragma once
#include "engine/physics/Collider.h"

namespace eng {

// A box in the object's local space (center and size), placed by the object's world transform.
// Its bounds enclose the transformed box.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    ColliderShape worldShape() const override;
};

}  // namespace eng
