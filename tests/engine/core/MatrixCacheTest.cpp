// The local matrix and the world turn are kept between changes; every way of changing a
// transform must show in the world matrix, the world position and the world turn at once.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/TransformTestSupport.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

void expectNear(const Mat4& a, const Mat4& b, const char* what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

// The world turn by definition: the local turns up the tree, multiplied from the root down.
Quat turnByDefinition(const Transform& t) {
    return t.parent() ? turnByDefinition(t.parent()->transform()) * t.localRotation() : t.localRotation();
}

}  // namespace

// A chain root > mid > leaf and a second tree, other, to move things to.
class MatrixCache : public ::testing::Test {
protected:
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    World w;
    GameObject* root = w.CreateGameObject("root");
    GameObject* mid = w.CreateGameObject("mid", root);
    GameObject* leaf = w.CreateGameObject("leaf", mid);
    GameObject* other = w.CreateGameObject("other");
};

TEST_F(MatrixCache, EveryChangeShowsInTheWorldMatrix) {
    Transform& t = leaf->transform();
    const std::vector<Step> steps{
        {"local position", [&] { t.setLocalPosition({1, 2, 3}); }},
        {"local rotation", [&] { t.setLocalRotation(quatFromEuler({10, 20, 30})); }},
        {"local Euler angles", [&] { t.setLocalEulerAngles({0, 90, 0}); }},
        {"local scale", [&] { t.setLocalScale({2, 2, 2}); }},
        {"a parent moved", [&] { mid->transform().setLocalPosition({0, 5, 0}); }},
        {"the root turned", [&] { root->transform().setLocalEulerAngles({0, 0, 45}); }},
        {"world position", [&] { t.setPosition({7, 8, 9}); }},
        {"world rotation", [&] { t.setRotation(quatFromEuler({0, 45, 0})); }},
        {"a new parent, world kept", [&] {
             other->transform().setLocalScale({0.5f, 0.5f, 0.5f});
             t.SetParent(other, true);
         }},
        {"a new parent, local kept", [&] { t.SetParent(mid, false); }},
    };
    for (const Step& s : steps) {
        // Read first, so that a kept matrix exists to go stale.
        (void)t.localToWorldMatrix();
        s.change();
        expectNear(t.localToWorldMatrix(), worldByDefinition(t), s.what);
        const Vec3 p = t.position();
        const Vec4 e = worldByDefinition(t) * Vec4(0, 0, 0, 1);
        EXPECT_NEAR(glm::distance(p, Vec3(e)), 0.0f, 1e-4f) << s.what;
    }
}

TEST_F(MatrixCache, TheKeptWorldTurnFollowsEveryChangeUpTheTree) {
    // Every transform is asked for its turn before each change, so that kept turns exist to go
    // stale; after the change each must be the product of the local turns as they are now, to
    // the last bit (billboards and particles are drawn from it).
    GameObject* tip = w.CreateGameObject("tip", leaf);
    other->transform().setLocalEulerAngles({0, 0, 30});
    const std::vector<GameObject*> all{root, mid, leaf, tip, other};
    const std::vector<Step> steps{
        {"the leaf turned", [&] { leaf->transform().setLocalEulerAngles({10, 20, 30}); }},
        {"the root turned", [&] { root->transform().setLocalEulerAngles({0, 90, 0}); }},
        {"the middle turned", [&] { mid->transform().setLocalRotation(quatFromEuler({45, 0, 0})); }},
        {"the root and then the middle turned", [&] {
             root->transform().setLocalEulerAngles({0, 0, 60});
             mid->transform().setLocalEulerAngles({5, 0, 0});
         }},
        {"the leaf set to a world turn", [&] { leaf->transform().setRotation(quatFromEuler({0, 45, 0})); }},
        {"the leaf moved to a turned parent, world kept", [&] { leaf->transform().SetParent(other, true); }},
        {"the leaf moved back, local kept", [&] { leaf->transform().SetParent(mid, false); }},
        {"the new parent turned", [&] { other->transform().setLocalEulerAngles({0, 0, -75}); }},
        {"the middle moved under the other", [&] { mid->transform().SetParent(other, false); }},
        {"the middle taken to the top", [&] { mid->transform().SetParent(nullptr, false); }},
        {"the middle turned at the top", [&] { mid->transform().setLocalEulerAngles({0, 30, 0}); }},
        {"the middle put back under the root", [&] { mid->transform().SetParent(root, true); }},
        {"the middle's position and scale changed", [&] {
             mid->transform().setLocalPosition({1, 2, 3});
             mid->transform().setLocalScale({2, 2, 2});
         }},
    };
    for (const Step& s : steps) {
        for (GameObject* o : all) (void)o->transform().rotation();
        s.change();
        for (GameObject* o : all) {
            EXPECT_TRUE(o->transform().rotation() == turnByDefinition(o->transform())) << s.what << ": " << o->name();
        }
    }

    // A child made under a turned parent takes its turn from the start, and one whose parent went
    // is at the top with its own turn.
    GameObject* late = w.CreateGameObject("late", tip);
    late->transform().setLocalEulerAngles({0, 10, 0});
    const Quat lateTurn = turnByDefinition(late->transform());
    EXPECT_TRUE(late->transform().rotation() == lateTurn) << "a new child of a turned tree";
    EXPECT_NE(late->transform().rotation(), late->transform().localRotation()) << "the tree does turn it";
    leaf->transform().SetParent(nullptr, false);
    EXPECT_TRUE(leaf->transform().rotation() == leaf->transform().localRotation()) << "a transform at the top";
    EXPECT_TRUE(tip->transform().rotation() == turnByDefinition(tip->transform())) << "below the one at the top";
}
