/*
 * Point queries on a box, worked from corners rebuilt out of center and extents each call.
 */
#include "engine/physics/Bounds.h"

namespace eng {

bool Bounds::Contains(const Vec3& p) const {
    const Vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Vec3 Bounds::ClosestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }


}  // namespace eng
