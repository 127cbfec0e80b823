#include "engine/physics/BoxCollider.h"

#include <limits>

#include "engine/core/Transform.h"

namespace eng {

ColliderShape BoxCollider::worldShape() const {
    const Vec3 half = size * 0.5f;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    Vec3 scale, translation;
    if (transform().axisAlignedToWorld(scale, translation)) {
        // Unrotated up the tree (every block and boss): two opposite corners span the box, each
        // placed with the products the world matrix would make, so the bounds are the same.
        for (const Vec3& local : {center - half, center + half}) {
            const Vec3 world = scale * local + translation;
            lo = glm::min(lo, world);
            hi = glm::max(hi, world);
        }
        return ColliderShape::box(Bounds::fromMinMax(lo, hi));
    }
    const Mat4 m = transform().localToWorldMatrix();
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local = center + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                         corner & 4 ? half.z : -half.z);
        const Vec3 world = Vec3(m * Vec4(local, 1.0f));
        lo = glm::min(lo, world);
        hi = glm::max(hi, world);
    }
    return ColliderShape::box(Bounds::fromMinMax(lo, hi));
}

}  // namespace eng
