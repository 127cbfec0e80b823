#pragma once
#include "engine/core/Math.h"

namespace eng {

// An axis-aligned box in world space. Faces count as inside: touching boxes intersect.
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};  // half the size along each axis

    // Inline: every box collider makes one every step.
    static Bounds fromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& point) const;
    // The point of the box nearest to point; the point itself when inside.
    Vec3 ClosestPoint(const Vec3& point) const;
    bool Intersects(const Bounds& other) const {
        const Vec3 d = glm::abs(center - other.center);
        const Vec3 reach = extents + other.extents;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }
};

}  // namespace eng
