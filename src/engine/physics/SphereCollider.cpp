#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

namespace eng {

ColliderShape SphereCollider::worldShape() const {
    const Vec3 s = glm::abs(transform().lossyScale());
    const float scale = glm::max(s.x, glm::max(s.y, s.z));
    return ColliderShape::sphere(transform().TransformPoint(center), glm::abs(radius) * scale);
}

}  // namespace eng
