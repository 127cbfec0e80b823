// The pieces of the divination table: the incense burner, the mat and the blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ContentTestSupport.h"
#include "game/content/DivinationAltar.h"

using namespace contenttest;

namespace {

// Starts inside out, with lo at 1e9 and hi at -1e9, so the first vertex sets both corners. If
// nothing is added the box stays inverted.
struct Bounds {
    eng::Vec3 lo{1e9f}, hi{-1e9f};
};

// Every vertex is carried into world space before it is compared. Turning only the corners of a
// local box would give too large a result for a tilted mesh. The renderer must have a mesh.
void grow(Bounds& b, eng::MeshRenderer* r) {
    const eng::Mat4 m = r->transform().localToWorldMatrix();
    for (const eng::Vec3& p : r->mesh->positions) {
        const eng::Vec3 q(m * eng::Vec4(p, 1.0f));
        b.lo = glm::min(b.lo, q);
        b.hi = glm::max(b.hi, q);
    }
}

// World-space box of every mesh under root.
Bounds worldBounds(eng::GameObject* root) {
    Bounds b;
    for (eng::MeshRenderer* r : renderers(root)) grow(b, r);
    return b;
}

// World-space box of the object's own mesh, its children left out.
Bounds ownBounds(eng::GameObject* o) {
    Bounds b;
    grow(b, o->GetComponent<eng::MeshRenderer>());
    return b;
}

// How many separate groups the angles (degrees round the y axis) fall into, groups being
// more than `gap` degrees apart.
int angleGroups(std::vector<float> angles, float gap) {
    // No angles means no groups, which the floor of one at the end would otherwise hide.
    if (angles.empty()) return 0;
    std::sort(angles.begin(), angles.end());
    int groups = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        // Each group is counted at its last angle, where a wide gap follows. The last angle is
        // compared with the first one a full turn on, so a group lying across the 180 degree seam
        // is not split. With gap 60, the angles -170, -60, 60 and 175 leave gaps of 110, 120, 115
        // and 15, which makes three groups.
        const float next = i + 1 < angles.size() ? angles[i + 1] : angles.front() + 360.0f;
        if (next - angles[i] > gap) ++groups;
    }
    // Angles spread all round with no wide gap would count zero, yet they form one ring.
    return std::max(groups, 1);
}

}  // namespace

TEST(Censer, StandsOnThreeLegsWithAnEarOnEachSide) {
    eng::World w;
    eng::GameObject* censer = make(w, DivinationAltar::censer());
    EXPECT_EQ(censer->name(), "censer");
    EXPECT_NEAR(worldBounds(censer).lo.y, 0.0f, 0.01f) << "rests on what it stands on";

    eng::GameObject* body = censer->Find("body");
    ASSERT_NE(body, nullptr);
    // These positions are in the body's own space, so the heights and the x and z tests below are
    // measured from the body's origin, not the world's.
    auto* mesh = body->GetComponent<eng::MeshRenderer>()->mesh.get();
    std::vector<float> feet;
    bool leftEar = false, rightEar = false;
    for (const eng::Vec3& p : mesh->positions) {
        if (p.y < 0.03f) {
            EXPECT_GT(std::hypot(p.x, p.z), 0.1f) << "only the legs reach the ground, not the bowl";
            // A foot has many vertices, so only their directions are kept, and angleGroups joins
            // those of one leg.
            feet.push_back(glm::degrees(std::atan2(p.z, p.x)));
        }
    }
    // The sign of x alone tells the ears apart; one vertex above 0.35 on a side is enough.
    for (const eng::Vec3& p : mesh->positions)
        if (p.y > 0.35f) (p.x < 0 ? leftEar : rightEar) = true;
    EXPECT_EQ(angleGroups(feet, 60), 3) << "a tripod";
    EXPECT_TRUE(leftEar && rightEar) << "an ear stands above the rim on either side";
}

TEST(Censer, EachStickGlowsAtItsTipAndSmokesUpwardsInAThinStream) {
    eng::World w;
    eng::GameObject* censer = make(w, DivinationAltar::censer());
    // Only the body's own mesh is measured. A box that took in its children could include things
    // standing higher than the bowl.
    const float bowlTop = ownBounds(censer->Find("body")).hi.y;
    for (int i = 0; i < DivinationAltar::kIncenseCount; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* stick = censer->Find("incense" + std::to_string(i));
        ASSERT_NE(stick, nullptr);
        const Bounds b = ownBounds(stick);
        EXPECT_GT(b.hi.y, bowlTop + 0.1f) << "stands well out of the bowl";
        EXPECT_LT(b.hi.x - b.lo.x, 0.1f) << "nearly upright";
        eng::GameObject* ember = stick->Find("ember");
        ASSERT_NE(ember, nullptr);
        EXPECT_NEAR(ember->transform().position().y, b.hi.y, 0.02f) << "the glow sits on the burning end";
        ASSERT_NE(stick->Find("smoke"), nullptr);
        ASSERT_NE(stick->Find("smoke")->GetComponent<eng::ParticleSystem>(), nullptr);
    }

    // Three seconds are simulated once for all the sticks, so the streams have built up before
    // they are measured.
    for (int f = 0; f < 180; ++f) w.step(1.0f / 60);
    for (int i = 0; i < DivinationAltar::kIncenseCount; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* smoke = censer->Find("incense" + std::to_string(i) + "/smoke");
        const eng::Vec3 from = smoke->transform().position();
        auto* ps = smoke->GetComponent<eng::ParticleSystem>();
        ASSERT_GT(ps->particleCount(), 2) << "keeps rising while the stage is shown";
        // Starting at the emitter keeps the value meaningful if no particle has risen; the check
        // for a climb of 0.2 then fails.
        float highest = from.y;
        for (const eng::Particle& p : ps->particles()) {
            EXPECT_GT(p.position.y, from.y - 0.01f) << "smoke never sinks into the bowl";
            EXPECT_LT(std::hypot(p.position.x - from.x, p.position.z - from.z), 0.25f) << "a thin column";
            highest = std::max(highest, p.position.y);
        }
        EXPECT_GT(highest, from.y + 0.2f);
        EXPECT_LT(highest, from.y + 1.2f) << "it thins out before it climbs over the lot tube's words";
    }
}

TEST(AltarMat, TakesTheAskedSizeAndLiesFlat) {
    eng::World w;
    const struct {
        float width, depth;
    } sizes[] = {{1.7f, 1.0f}, {1.2f, 0.8f}, {0.6f, 0.6f}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.width);
        eng::GameObject* mat = make(w, DivinationAltar::mat(s.width, s.depth));
        EXPECT_EQ(mat->name(), "altarMat");
        const Bounds b = worldBounds(mat);
        // The mat must be centred on its root: a width of 1.7 has to run from -0.85 to 0.85.
        EXPECT_NEAR(b.lo.x, -s.width / 2, 1e-3f);
        EXPECT_NEAR(b.hi.x, s.width / 2, 1e-3f);
        EXPECT_NEAR(b.lo.z, -s.depth / 2, 1e-3f);
        EXPECT_NEAR(b.hi.z, s.depth / 2, 1e-3f);
        EXPECT_NEAR(b.lo.y, 0.0f, 1e-4f);
        EXPECT_GE(b.hi.y, DivinationAltar::kMatTop);
        EXPECT_LT(b.hi.y, DivinationAltar::kMatTop + 0.005f) << "what stands at kMatTop stands on the cloth";
    }
}

TEST(DivinationBlocks, APairLyingApartOnTheGround) {
    eng::World w;
    eng::GameObject* pair = make(w, DivinationAltar::blocks());
    EXPECT_EQ(pair->name(), "jiaobei");
    eng::GameObject* a = pair->Find("block0");
    eng::GameObject* b = pair->Find("block1");
    ASSERT_TRUE(a && b);
    const Bounds ba = worldBounds(a), bb = worldBounds(b);
    for (const Bounds& k : {ba, bb}) {
        EXPECT_GT(k.hi.y, 0.025f) << "shows above the mat";
        EXPECT_LT(k.hi.y, 0.08f) << "lying down, not standing";
        // The longer of the two ground extents is used, so a block may be turned to lie along
        // either axis.
        EXPECT_GT(std::max(k.hi.x - k.lo.x, k.hi.z - k.lo.z), 0.25f) << "big enough to read at phone size";
    }
    // One clear gap along x or z is enough, and height is ignored. The boxes follow the axes, so
    // two slanting blocks whose boxes overlap fail even if the blocks themselves do not touch.
    const bool apart = ba.hi.x < bb.lo.x || bb.hi.x < ba.lo.x || ba.hi.z < bb.lo.z || bb.hi.z < ba.lo.z;
    EXPECT_TRUE(apart) << "two blocks, not one heap";
}
