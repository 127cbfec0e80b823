/*
 * Tests two shapes by their enclosing boxes first, then by kind, comparing squared distances to
 * spare the root.
 */
#include "engine/physics/ColliderShape.h"

namespace eng {

namespace {
bool sphereTouchesBox(const ColliderShape& sphere, const Bounds& box) {
    // Zero when the centre lies inside the box, which therefore counts as touching.
    const Vec3 d = box.ClosestPoint(sphere.center) - sphere.center;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}
}  // namespace

bool shapesOverlap(const ColliderShape& a, const ColliderShape& b) {
    using K = ColliderShape::Kind;
    if (!a.bounds.Intersects(b.bounds)) return false;
    if (a.kind == K::Box && b.kind == K::Box) return true;
    if (a.kind == K::Sphere && b.kind == K::Sphere) {
        const Vec3 d = a.center - b.center;
        const float r = a.radius + b.radius;
        // Radii 1 and 2 with centres 3 apart touch: 9 <= 9.
        return glm::dot(d, d) <= r * r;
    }
    return a.kind == K::Sphere ? sphereTouchesBox(a, b.bounds) : sphereTouchesBox(b, a.bounds);
}

}  // namespace eng
