#include "engine/physics/ColliderShape.h"

namespace eng {

ColliderShape ColliderShape::box(const Bounds& b) {
    ColliderShape s;
    s.kind = Kind::Box;
    s.bounds = b;
    s.center = b.center;
    return s;
}

ColliderShape ColliderShape::sphere(const Vec3& center, float radius) {
    ColliderShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = radius;
    s.bounds = {center, Vec3(radius)};
    return s;
}

namespace {
bool sphereTouchesBox(const ColliderShape& sphere, const Bounds& box) {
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
        return glm::dot(d, d) <= r * r;
    }
    return a.kind == K::Sphere ? sphereTouchesBox(a, b.bounds) : sphereTouchesBox(b, a.bounds);
}

}  // namespace eng
