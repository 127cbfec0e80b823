// The local matrix is kept between changes; every way of changing a transform must show in
// the world matrix and the world position at once.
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

}  // namespace

TEST(MatrixCache, EveryChangeShowsInTheWorldMatrix) {
    World w;
    GameObject* root = w.CreateGameObject("root");
    GameObject* mid = w.CreateGameObject("mid", root);
    GameObject* leaf = w.CreateGameObject("leaf", mid);
    GameObject* other = w.CreateGameObject("other");
    Transform& t = leaf->transform();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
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
