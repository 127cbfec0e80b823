/*
 * Checks the geometry that collision rests on, from plain boxes up to colliders placed in a world.
 * The first tests clamp points to a box and intersect boxes. The next ones read a collider's world
 * bounds straight after its transform changes, without stepping the world. The last ones test
 * sphere and box shapes against one another in both orders, with cases just inside and just
 * outside the limit.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {
// Compares axis by axis with an absolute tolerance, so a failure names the axis that is off and
// the test still goes on.
void expectNear(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
}  // namespace

TEST(Bounds, ClosestPointClampsOutsidePointsAndKeepsInsideOnes) {
    // The braces hold the centre and the half size, so y runs from 2 - 2 to 2 + 2.
    const Bounds b{{1, 2, 3}, {1, 2, 3}};  // x 0..2, y 0..4, z 0..6
    struct Case {
        const char* what;
        Vec3 point, closest;
    } cases[] = {
        {"inside", {1, 1, 1}, {1, 1, 1}},
        {"on a face", {2, 2, 3}, {2, 2, 3}},
        {"beyond one face", {5, 2, 3}, {2, 2, 3}},
        {"beyond an edge", {-3, 9, 3}, {0, 4, 3}},
        {"beyond a corner", {-1, -1, -1}, {0, 0, 0}},
        {"beyond the far corner", {10, 10, 10}, {2, 4, 6}},
    };
    for (const Case& c : cases) {
        expectNear(b.ClosestPoint(c.point), c.closest, c.what);
        // A point is inside exactly when it is its own closest point, which makes a point on a
        // face count as contained. Both sides of the comparison come from the table, so rounding
        // cannot disturb it.
        EXPECT_EQ(b.Contains(c.point), c.point == c.closest) << c.what;
    }
}

// The limits are inclusive: a's upper x of 1 meets a lower x of 1 and hits, while 1.01 misses.
// Overlap on two axes is not enough when z runs 0 to 1 against 1.5 to 2.
TEST(Bounds, IntersectsCountsTouchingFacesAndNeedsOverlapOnEveryAxis) {
    const Bounds a = Bounds::fromMinMax({0, 0, 0}, {1, 1, 1});
    struct Case {
        const char* what;
        Vec3 min, max;
        bool hits;
    } cases[] = {
        {"overlapping", {0.5f, 0.5f, 0.5f}, {2, 2, 2}, true},
        {"inside", {0.2f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}, true},
        {"touching a face", {1, 0, 0}, {2, 1, 1}, true},
        {"apart on x", {1.01f, 0, 0}, {2, 1, 1}, false},
        {"overlapping on x and y, apart on z", {0, 0, 1.5f}, {1, 1, 2}, false},
        {"a flat box on the face", {0, 1, 0}, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        const Bounds b = Bounds::fromMinMax(c.min, c.max);
        EXPECT_EQ(a.Intersects(b), c.hits) << c.what;
        // The answer must not depend on which box is asked.
        EXPECT_EQ(b.Intersects(a), c.hits) << c.what << " (swapped)";
    }
}

TEST(ColliderBounds, BoxFollowsPositionScaleRotationAndParent) {
    World w;
    GameObject* parent = w.CreateGameObject("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* o = w.CreateGameObject("box", parent);
    o->transform().setLocalPosition({1, 0, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->center = {0, 1, 0};
    // The size is the full edge length, so an edge of 4 under the parent's scale of 2 gives a half
    // size of 4 / 2 * 2 = 4.
    box->size = {1, 2, 4};
    // World: position (12, 0, 0), scale 2: centre (12, 2, 0), half size (1, 2, 4).
    expectNear(box->bounds().center, {12, 2, 0}, "centre");
    expectNear(box->bounds().extents, {1, 2, 4}, "extents");

    // A quarter turn about y swaps the x and z extents of the enclosing box.
    o->transform().setLocalEulerAngles({0, 90, 0});
    // Read again without a step in between: the bounds must follow the transform at once. The
    // centre's offset lies along y, so a turn about y leaves it in place.
    expectNear(box->bounds().extents, {4, 2, 1}, "turned extents");
    // 45 degrees: the box's corners reach (half.x + half.z) / sqrt(2) along x and z.
    o->transform().setLocalEulerAngles({0, 45, 0});
    // With half sizes 1 and 4 this is 5 / 1.414, about 3.54, on both x and z, while y keeps its 2.
    const float reach = (1 + 4) / std::sqrt(2.0f);
    expectNear(box->bounds().extents, {reach, 2, reach}, "diagonal extents");
}

// The radius grows by the largest scale taken without its sign: 0.5 * 3 = 1.5. The centre's offset
// is scaled per axis instead, so 1 along x stays 1.
TEST(ColliderBounds, SphereScalesByTheLargestAxisAndClosestPointUsesItsBox) {
    World w;
    GameObject* o = w.CreateGameObject("ball");
    o->transform().setLocalPosition({0, 5, 0});
    o->transform().setLocalScale({1, -3, 2});  // a mirrored axis still scales by its size
    auto* s = o->AddComponent<SphereCollider>();
    s->radius = 0.5f;
    s->center = {1, 0, 0};
    expectNear(s->bounds().center, {1, 5, 0}, "centre");
    expectNear(s->bounds().extents, {1.5f, 1.5f, 1.5f}, "extents");
    // The nearest point of the bounding box, not of the ball: a corner from a diagonal.
    expectNear(s->ClosestPointOnBounds({10, 10, 10}), {2.5f, 6.5f, 1.5f}, "corner");
    // A point within the box comes back unchanged rather than being pushed out to the surface.
    expectNear(s->ClosestPointOnBounds({1, 5, 0.2f}), {1, 5, 0.2f}, "inside");
}

// What decides is the distance from the ball's centre to the nearest point of the box. Off the
// edge at 2.75 that is 0.75 * 1.414 = 1.06, beyond the radius of 1; at 2.7 it is 0.99 and hits. At
// the corner, 0.8 on three axes gives 1.39 and misses.
TEST(ShapesOverlap, SphereAgainstBoxIsExactAtEdgesCornersAndFaces) {
    const ColliderShape box = ColliderShape::box(Bounds::fromMinMax({0, 0, 0}, {2, 2, 2}));
    // Moving by this much on all three axes puts the centre at distance 1 from the corner. The
    // case that uses it has a radius of 1.0001, so that rounding cannot turn the touch into a
    // miss.
    const float d = 1.0f / std::sqrt(3.0f);  // a unit step along the corner's diagonal, per axis
    struct Case {
        const char* what;
        Vec3 center;
        float radius;
        bool hits;
    } cases[] = {
        {"centre inside", {1, 1, 1}, 0.1f, true},
        {"bigger than the box", {1, 1, 1}, 10, true},
        {"touching a face", {3, 1, 1}, 1, true},
        {"short of a face", {3.01f, 1, 1}, 1, false},
        // Its bounding box overlaps the box, but the ball misses the corner.
        {"off a corner, boxes overlap", {2.8f, 2.8f, 2.8f}, 1, false},
        {"touching a corner", {2 + d, 2 + d, 2 + d}, 1.0001f, true},
        {"off an edge", {2.75f, 2.75f, 1}, 1, false},
        {"reaching an edge", {2.7f, 2.7f, 1}, 1, true},
        {"zero radius on the surface", {2, 1, 1}, 0, true},
    };
    for (const Case& c : cases) {
        const ColliderShape ball = ColliderShape::sphere(c.center, c.radius);
        EXPECT_EQ(shapesOverlap(ball, box), c.hits) << c.what;
        EXPECT_EQ(shapesOverlap(box, ball), c.hits) << c.what << " (swapped)";
    }
}

// Two spheres touch when their centres are no further apart than the sum of the radii. On the
// diagonal the distance is 1.5 * 1.414 = 2.12 against a sum of 2, so they miss although their
// boxes overlap from 0.5 to 1 on x and y.
TEST(ShapesOverlap, SpheresUseTheirDistanceBoxesTheirBounds) {
    struct Case {
        const char* what;
        ColliderShape a, b;
        bool hits;
    } cases[] = {
        {"spheres touching", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({2, 0, 0}, 1), true},
        {"spheres apart", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({2.01f, 0, 0}, 1), false},
        // Their boxes overlap on the diagonal; the balls do not.
        {"spheres on a diagonal", ColliderShape::sphere({0, 0, 0}, 1), ColliderShape::sphere({1.5f, 1.5f, 0}, 1),
         false},
        {"boxes overlapping", ColliderShape::box({{0, 0, 0}, {1, 1, 1}}), ColliderShape::box({{1.5f, 1.5f, 1.5f}, {1, 1, 1}}),
         true},
        {"boxes apart", ColliderShape::box({{0, 0, 0}, {1, 1, 1}}), ColliderShape::box({{0, 3, 0}, {1, 1, 1}}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shapesOverlap(c.a, c.b), c.hits) << c.what;
        // Swapping matters for mixed kinds above all, but like kinds must agree both ways too.
        EXPECT_EQ(shapesOverlap(c.b, c.a), c.hits) << c.what << " (swapped)";
    }
}
