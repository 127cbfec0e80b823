/*
 * Builds small box rigs in code and checks where their parts go. The first two tests set turns on
 * a RigPose, apply them and measure the posed vertices part by part against positions worked out
 * from the pivots. The others give CreatureMotion and HeroMotion a rig whose limbs have roles and
 * pivots but no geometry, and read the angles and offsets written for each part.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "game/content/CreatureMotion.h"
#include "game/content/HeroMotion.h"
#include "game/content/RigBuilder.h"
#include "game/content/RigPose.h"

using eng::MeshBuilder;
using eng::Vec3;

namespace {

// A trunk box at the origin, an arm box at x = 1 turning about (0.5, 0, 0), a hand box at
// x = 2 on the arm.
struct Puppet {
    std::shared_ptr<RigModel> model;
    int arm = 0, hand = 0;
};

// Part 0, the trunk, is there without an addPart call. The arm goes in before the hand because the
// hand names the arm's index as its parent. Pivots and boxes are both placed in design space, not
// relative to the parent.
Puppet puppet(float scale = 1.0f) {
    RigBuilder b;
    Puppet p;
    p.arm = b.addPart({Vec3(0.5f, 0, 0), 0, PartRole::ArmRight});
    p.hand = b.addPart({Vec3(1.5f, 0, 0), p.arm, PartRole::Fixed});
    b.add(0, MeshBuilder::box(Vec3(0.2f)));
    b.add(p.arm, MeshBuilder::box(Vec3(0.2f)), MeshBuilder::translate(1, 0, 0));
    b.add(p.hand, MeshBuilder::box(Vec3(0.2f)), MeshBuilder::translate(2, 0, 0));
    p.model = b.build(scale);
    return p;
}

// Averages the part's vertices, which for a symmetric box gives its centre. A part without
// vertices yields the origin, the same answer as a trunk at rest.
Vec3 centreOf(const eng::Mesh& m, const RigModel& model, int part) {
    Vec3 s(0);
    int n = 0;
    for (size_t i = 0; i < m.positions.size(); ++i)
        if (model.partOf[i] == part) {
            s += m.positions[i];
            ++n;
        }
    return n ? s / float(n) : s;
}

}  // namespace

TEST(Rig, PartsTurnAboutTheirPivotsAndChildrenFollow) {
    Puppet p = puppet();
    RigPose pose(p.model);
    // Only the arm is turned. Its centre lies 0.5 from the pivot at x = 0.5, so it ends at (0.5,
    // ±0.5); the hand lies 1.5 away and ends at (0.5, ±1.5).
    pose.local[size_t(p.arm)].euler = Vec3(0, 0, 90);
    pose.apply();
    const RigModel& m = pose.model();
    EXPECT_NEAR(glm::length(centreOf(*pose.mesh, m, 0)), 0.0f, 1e-4f) << "the trunk stays";
    const Vec3 arm = centreOf(*pose.mesh, m, p.arm), hand = centreOf(*pose.mesh, m, p.hand);
    EXPECT_NEAR(arm.x, 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(arm.y), 0.5f, 1e-4f) << "a quarter turn about the shoulder";
    EXPECT_NEAR(hand.x, 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(hand.y), 1.5f, 1e-4f) << "the hand goes with the arm";
    // Normals turn with their part and stay unit length.
    for (size_t i = 0; i < pose.mesh->normals.size(); ++i) ASSERT_NEAR(glm::length(pose.mesh->normals[i]), 1.0f, 1e-4f);

    // The second apply must start from the rest shape, not the turned vertices, for the hand to
    // return to x = 2.
    pose.reset();
    pose.apply();
    EXPECT_NEAR(centreOf(*pose.mesh, m, p.hand).x, 2.0f, 1e-4f) << "back at rest";
}

TEST(Rig, ScaleTurnsDesignSpaceIntoModelUnits) {
    Puppet p = puppet(10.0f);
    RigPose pose(p.model);
    // No apply has run, so a new pose must already hold the scaled rest mesh: 2 * 10 = 20.
    EXPECT_NEAR(centreOf(*pose.mesh, pose.model(), p.hand).x, 20.0f, 1e-3f);
    EXPECT_NEAR(pose.pivotNow(p.arm).x, 5.0f, 1e-4f);
}

// Parts move by their role: legs stride when running and not when standing; a dying body
// leans back and sinks; wings beat in opposite directions.
TEST(CreatureMotion, RolesMoveInTheirStates) {
    RigBuilder b;
    const int left = b.addPart({Vec3(-0.2f, 0.5f, 0), 0, PartRole::LegLeft});
    const int right = b.addPart({Vec3(0.2f, 0.5f, 0), 0, PartRole::LegRight});
    const int wl = b.addPart({Vec3(-0.3f, 1, 0), 0, PartRole::WingLeft});
    const int wr = b.addPart({Vec3(0.3f, 1, 0), 0, PartRole::WingRight});
    b.add(0, MeshBuilder::box(Vec3(0.2f)));
    auto model = b.build();
    std::vector<PartPose> out;

    CreatureMotion::pose(*model, "idle", 0.25f, 0, out);
    EXPECT_FLOAT_EQ(out[size_t(left)].euler.x, 0.0f);
    CreatureMotion::pose(*model, "run", 0.25f, 0, out);
    EXPECT_GT(std::abs(out[size_t(left)].euler.x), 10.0f);
    // The product is negative only when the two angles have opposite signs.
    EXPECT_LT(out[size_t(left)].euler.x * out[size_t(right)].euler.x, 0.0f) << "the legs swing in turn";
    EXPECT_NEAR(out[size_t(wl)].euler.z, -out[size_t(wr)].euler.z, 1e-4f);

    // The third argument is 0 here, so the lean and the drop must come from the fourth.
    CreatureMotion::pose(*model, "die", 0, 1.0f, out);
    EXPECT_GT(out[0].euler.x, 20.0f);
    EXPECT_LT(out[0].offset.y, 0.0f);
}

// The battle retimes the attack clips by speed; the sword arm must move within a clip.
TEST(HeroMotion, AttackClipsMoveTheSwordArm) {
    RigBuilder b;
    const int armR = b.addPart({Vec3(0.25f, 1.2f, 0), 0, PartRole::ArmRight});
    const int armL = b.addPart({Vec3(-0.25f, 1.2f, 0), 0, PartRole::ArmLeft});
    b.add(0, MeshBuilder::box(Vec3(0.2f)));
    auto model = b.build();
    std::vector<PartPose> rest, strike;
    for (const char* state : {"attack0", "attack1"}) {
        HeroMotion::pose(*model, state, 0.0f, rest);
        HeroMotion::pose(*model, state, 0.3f, strike);
        // The bound is relative: an arm starting at -10 degrees must get below -55.
        EXPECT_LT(strike[size_t(armR)].euler.x, rest[size_t(armR)].euler.x - 45.0f) << state << ": the arm thrusts forward";
    }
    HeroMotion::pose(*model, "attack1", 0.8f, strike);
    EXPECT_LT(strike[size_t(armL)].euler.x, -45.0f) << "with two guns the other hand strikes half a beat later";
}
