#pragma once
#include "engine/physics/Bounds.h"

namespace eng {

// A collider's world-space shape for one frame: what the overlap tests work on.
struct ColliderShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    Bounds bounds;             // the box itself, or the sphere's enclosing box
    Vec3 center{0, 0, 0};      // sphere only
    float radius = 0;          // sphere only

    // Inline: every collider makes one every step.
    static ColliderShape box(const Bounds& b) {
        ColliderShape s;
        s.kind = Kind::Box;
        s.bounds = b;
        s.center = b.center;
        return s;
    }
    static ColliderShape sphere(const Vec3& center, float radius) {
        ColliderShape s;
        s.kind = Kind::Sphere;
        s.center = center;
        s.radius = radius;
        s.bounds = {center, Vec3(radius)};
        return s;
    }
};

// Whether two shapes touch or overlap. Boxes are tested as their world boxes; a sphere against a
// box is exact against that box.
bool shapesOverlap(const ColliderShape& a, const ColliderShape& b);

}  // namespace eng
