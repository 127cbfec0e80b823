#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

namespace eng {

ColliderShape SphereCollider::worldShape() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    const float scale = glm::max(s.x, glm::max(s.y, s.z));
    // A centred sphere (every bullet) sits at the object's position: the same point without
    // building the object's matrix.
    const Vec3 c = center == Vec3(0) ? transform().position() : transform().TransformPoint(center);
    return ColliderShape::sphere(c, glm::abs(radius) * scale);
}

}  // namespace eng
