// A collider's world shape is worked out without matrices while nothing up its tree is rotated.
// Every change of the tree must still show in the shape at once, and the shortcut must give
// the very numbers the world matrix gives, or a seed would play another game.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "engine/core/TransformTestSupport.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {

// The box around the eight corners of a box collider placed by a world matrix.
Bounds cornersThrough(const Mat4& m, const BoxCollider& box) {
    // size holds full edge lengths, and the corners lie half of that to either side of the centre.
    const Vec3 half = box.size * 0.5f;
    // Starts inside out, so the first corner replaces both limits. The lower bound for hi is
    // -max() because min() of a float type is the smallest positive normal number, not the most
    // negative one.
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (int corner = 0; corner < 8; ++corner) {
        // Each of the three low bits of corner picks the sign on one axis: corner 5 is binary 101
        // and gives +x, -y, +z.
        const Vec3 local = box.center + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                             corner & 4 ? half.z : -half.z);
        // The fourth component 1 makes the matrix's translation apply to the point.
        const Vec3 world = Vec3(m * Vec4(local, 1.0f));
        lo = glm::min(lo, world);
        // Taking the minimum and maximum over all corners also covers mirrored scales, where the
        // corner that is lowest locally ends up highest in the world.
        hi = glm::max(hi, world);
    }
    return Bounds::fromMinMax(lo, hi);
}

// For trees that are or have been turned, where sines, cosines and a different order of operations
// may round differently. The tolerance is absolute, on each axis.
void expectNear(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Exact comparison, with no tolerance: a difference in the last bit fails. Only the two zeros, 0
// and -0, count as equal.
void expectSame(const Vec3& got, const Vec3& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
}

}  // namespace

// One tree is changed step by step, and after each change the box, the ball and the ball object's
// position are compared with values computed afresh. The block and the bullet share the parent
// mid, so a change to mid or root has to reach both.
TEST(WorldShape, EveryChangeUpTheTreeMovesTheShapesAtOnce) {
    World w;
    GameObject* root = w.CreateGameObject("root");
    GameObject* mid = w.CreateGameObject("mid", root);
    GameObject* block = w.CreateGameObject("block", mid);
    GameObject* bulletObject = w.CreateGameObject("bullet", mid);
    GameObject* other = w.CreateGameObject("other");
    auto* box = block->AddComponent<BoxCollider>();
    box->center = {0, 0.5f, 0};
    box->size = {2, 1, 4};
    auto* ball = bulletObject->AddComponent<SphereCollider>();
    ball->center = {0, 0, 1};
    ball->radius = 0.25f;
    Transform& t = block->transform();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other: each starts from the tree the previous one left, so their
    // order is part of the test. They capture by reference and act on the objects above.
    const std::vector<Step> steps{
        {"the block moved", [&] { t.setLocalPosition({1, 2, 3}); }},
        {"a parent moved", [&] { mid->transform().setLocalPosition({0, 5, -2}); }},
        {"the root scaled", [&] { root->transform().setLocalScale({2, 2, 2}); }},
        {"the root scaled unevenly and mirrored", [&] { root->transform().setLocalScale({-1, 3, 0.5f}); }},
        {"the block turned", [&] { t.setLocalEulerAngles({0, 90, 0}); }},
        {"the block turned back", [&] { t.setLocalRotation(Quat(1, 0, 0, 0)); }},
        {"a parent turned", [&] { mid->transform().setLocalEulerAngles({0, 0, 45}); }},
        {"the parent turned back, the root turned", [&] {
             // Quat takes w first, so (1, 0, 0, 0) is no rotation. The turn moves from the parent
             // to the root within one step, so the tree is rotated both before and after it.
             mid->transform().setLocalRotation(Quat(1, 0, 0, 0));
             root->transform().setLocalEulerAngles({30, 0, 0});
         }},
        {"the root turned back", [&] { root->transform().setLocalEulerAngles({0, 0, 0}); }},
        {"the block placed in the world", [&] { t.setPosition({7, 8, 9}); }},
        {"a new turned parent, world kept", [&] {
             // The new parent is turned before the two objects join it, and keeping their world
             // placement means their local values have to be worked out against that turn.
             other->transform().setLocalEulerAngles({0, 30, 0});
             t.SetParent(other, true);
             bulletObject->transform().SetParent(other, true);
         }},
        {"a new scaled parent, local kept", [&] {
             // The block goes back under mid with its local values unchanged. The bullet already
             // hangs under other, so its shape changes because other is turned back and halved in
             // size, not because of a new parent.
             other->transform().setLocalRotation(Quat(1, 0, 0, 0));
             other->transform().setLocalScale({0.5f, 0.5f, 0.5f});
             t.SetParent(mid, false);
             bulletObject->transform().SetParent(other, false);
         }},
        {"to the top level", [&] {
             // The block keeps its world placement, while the bullet keeps its local one, which
             // from here on is its world placement.
             t.SetParent(nullptr, true);
             bulletObject->transform().SetParent(nullptr, false);
         }},
        {"the collider itself changed", [&] {
             // No transform changes here, so a shape kept until the next transform change would be
             // out of date.
             box->center = {1, 0, 0};
             box->size = {3, 3, 3};
             ball->center = {0, 0, 0};
         }},
    };
    for (const Step& s : steps) {
        // Read first, so that anything kept from the last reading could go stale.
        (void)box->worldShape();
        (void)ball->worldShape();
        s.change();
        // The wanted values go through worldByDefinition, not the transform's own
        // localToWorldMatrix(), and are worked out after the change.
        const Bounds want = cornersThrough(worldByDefinition(t), *box);
        const Bounds got = box->bounds();
        expectNear(got.center, want.center, std::string(s.what) + ": box centre");
        expectNear(got.extents, want.extents, std::string(s.what) + ": box extents");
        const Vec3 ballCentre(worldByDefinition(bulletObject->transform()) * Vec4(ball->center, 1.0f));
        expectNear(ball->worldShape().center, ballCentre, std::string(s.what) + ": ball centre");
        // The object's position is checked apart from the ball's centre: until the last step the
        // centre lies one local unit along z, so the two differ.
        expectNear(bulletObject->transform().position(),
                   Vec3(worldByDefinition(bulletObject->transform()) * Vec4(0, 0, 0, 1)),
                   std::string(s.what) + ": ball position");
    }
}

TEST(WorldShape, WithoutRotationTheNumbersAreTheWorldMatrixsToTheLastBit) {
    // Positions and scales whose products round: any other order of the sums or products
    // than the matrix's would show in the last bit.
    struct Case {
        const char* what;
        // The root values matter only in rows with parented set; the other rows leave the root
        // unscaled at the origin and do not hang the object under it.
        Vec3 rootPosition, rootScale, position, scale, center, size;
        bool parented;
    } cases[] = {
        {"top level", {}, {1, 1, 1}, {0.1f, -3.7f, 12.3f}, {1, 1, 1}, {0, 0.3f, 0}, {1.1f, 0.7f, 1.3f}, false},
        {"top level, scaled", {}, {1, 1, 1}, {5.5f, 0.2f, -0.9f}, {0.3f, 1.7f, 2.9f}, {0.1f, 0.2f, 0.3f},
         {10.5f, 7, 2.5f}, false},
        {"under a moved parent", {0.7f, 1.9f, -41.3f}, {1, 1, 1}, {-2.1f, 0.05f, 33.3f}, {1, 1, 1}, {0, 2.5f, 0},
         {10.5f, 7, 2.5f}, true},
        {"under a scaled parent, mirrored", {3.3f, -0.1f, 7.7f}, {0.7f, -1.3f, 2.1f}, {1.1f, 2.2f, -3.3f},
         {-0.9f, 1.1f, 0.6f}, {0.25f, -0.5f, 0.75f}, {1.3f, 2.6f, 0.9f}, true},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* root = w.CreateGameObject("root");
        root->transform().setLocalPosition(c.rootPosition);
        root->transform().setLocalScale(c.rootScale);
        GameObject* o = w.CreateGameObject("o", c.parented ? root : nullptr);
        o->transform().setLocalPosition(c.position);
        o->transform().setLocalScale(c.scale);
        // In the last row the world scale comes to about (-0.63, -1.43, 1.26), for example 0.7 *
        // -0.9 on x, so two axes are mirrored and the corners change places there.
        auto* box = o->AddComponent<BoxCollider>();
        box->center = c.center;
        box->size = c.size;
        auto* ball = o->AddComponent<SphereCollider>();
        ball->center = c.center;
        // Nothing in these trees is rotated, so this matrix is the exact yardstick: both the box
        // corners and the ball's centre are sent through it.
        const Mat4 world = o->transform().localToWorldMatrix();
        const Bounds want = cornersThrough(world, *box);
        expectSame(box->bounds().center, want.center, std::string(c.what) + ": box centre");
        expectSame(box->bounds().extents, want.extents, std::string(c.what) + ": box extents");
        expectSame(ball->worldShape().center, Vec3(world * Vec4(c.center, 1.0f)), std::string(c.what) + ": ball");
        // The object's own scale has no part in its position, so the local position goes through
        // the parent's matrix alone, or through the identity at the top level.
        const Mat4 parentWorld = c.parented ? root->transform().localToWorldMatrix() : Mat4(1.0f);
        expectSame(o->transform().position(), Vec3(parentWorld * Vec4(c.position, 1.0f)),
                   std::string(c.what) + ": position");
    }
}

TEST(WorldShape, AnyDepthOfTreeAndACentredBallGiveTheWorldMatrixsNumbers) {
    // The walk up the tree lists a few transforms and goes on by recursion past them; a centred
    // ball takes its centre and scale from one walk. Depths on both sides of the list's length,
    // with a turn near the top or none, against the matrices to the last bit (or, turned, to
    // the definition).
    struct Case {
        const char* what;
        int depth;
        // Counted from the root, which is level 0. In the row of depth 8 the object itself is
        // level 7, so level 6 is its parent.
        int turnedLevel;  // -1: nothing turned
    } cases[] = {
        {"top level", 1, -1},          {"under one parent", 2, -1},     {"eight deep", 8, -1},
        {"nine deep", 9, -1},          {"twenty deep", 20, -1},         {"nine deep, root turned", 9, 0},
        {"twelve deep, root turned", 12, 0}, {"twelve deep, turned past the list", 12, 2},
        {"eight deep, the parent turned", 8, 6},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* parent = nullptr;
        GameObject* o = nullptr;
        // Builds a single chain, each object under the one before, and leaves o as the deepest.
        for (int level = 0; level < c.depth; ++level) {
            o = w.CreateGameObject("level", parent);
            // Makes position and scale differ from level to level: level 0 gets scale (0.7, 0.9,
            // 1.01) and level 1 gets (1.1, -1.3, 1.02). Such uneven factors round when multiplied,
            // so a different order of products can show.
            const float f = float(level + 1);
            o->transform().setLocalPosition({0.1f * f, -3.7f / f, 1.3f + f});
            o->transform().setLocalScale({level % 2 ? 1.1f : 0.7f, level % 3 ? -1.3f : 0.9f, 1.0f + 0.01f * f});
            if (level == c.turnedLevel) o->transform().setLocalEulerAngles({0, 0, 30});
            parent = o;
        }
        auto* box = o->AddComponent<BoxCollider>();
        box->center = {0.25f, -0.5f, 0.75f};
        box->size = {1.3f, 2.6f, 0.9f};
        // The centre is left as made, and the checks below rely on it being the local origin.
        auto* ball = o->AddComponent<SphereCollider>();
        ball->radius = 0.3f;
        const Transform& t = o->transform();
        const Mat4 parentWorld = t.parent() ? t.parent()->transform().localToWorldMatrix() : Mat4(1.0f);
        // The world scale as the product of the local scales, root first.
        Vec3 scale(1);
        std::vector<const Transform*> up;
        for (const Transform* at = &t; at; at = at->parent() ? &at->parent()->transform() : nullptr) up.push_back(at);
        // up runs from the object to the root, hence the reverse walk. Float products depend on
        // their grouping, and the radius below is compared exactly, so the order matters.
        for (auto at = up.rbegin(); at != up.rend(); ++at) scale = scale * (*at)->localScale();
        // The largest axis by size sets the radius, sign ignored. Two deep, the scale is about
        // (0.77, -1.17, 1.03): the radius is 0.3 * 1.17 = 0.351, where without abs the z axis
        // would win.
        const Vec3 s = glm::abs(scale);
        // Exact even in the turned cases, because the expected radius uses only the local scales
        // and no rotation.
        EXPECT_EQ(ball->worldShape().radius, 0.3f * glm::max(s.x, glm::max(s.y, s.z))) << c.what;
        if (c.turnedLevel < 0) {
            const Bounds want = cornersThrough(t.localToWorldMatrix(), *box);
            expectSame(box->bounds().center, want.center, std::string(c.what) + ": box centre");
            expectSame(box->bounds().extents, want.extents, std::string(c.what) + ": box extents");
            // A centred ball sits at the object's position, so its own scale does not enter and
            // the parent's matrix is enough.
            expectSame(ball->worldShape().center, Vec3(parentWorld * Vec4(t.localPosition(), 1.0f)),
                       std::string(c.what) + ": ball centre");
        } else {
            // With a turn in the chain the comparison is with the definition and within a
            // tolerance, not to the last bit.
            const Bounds want = cornersThrough(worldByDefinition(t), *box);
            expectNear(box->bounds().center, want.center, std::string(c.what) + ": box centre");
            expectNear(box->bounds().extents, want.extents, std::string(c.what) + ": box extents");
            expectNear(ball->worldShape().center, Vec3(worldByDefinition(t) * Vec4(0, 0, 0, 1)),
                       std::string(c.what) + ": ball centre");
        }
    }
}
