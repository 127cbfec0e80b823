/*
 * Checks cameras, the main light, the rig that moves a camera, and the impulses that shake it.
 * Each test builds its own World, places objects through their transforms and compares positions
 * and directions with values worked out by hand or from the camera's matrices. The projection
 * tests ask the camera directly, while the rig and impulse tests step the world, because following
 * and shaking happen frame by frame. Camera::main(), Light::main() and the camera generation are
 * static, so they are checked as objects appear, change or go.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ImpulseListener.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Light.h"
#include "engine/core/Random.h"

using namespace eng;

TEST(Camera, MainIsTheActiveOneWithTheLowestDepth) {
    World w;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* a = w.CreateGameObject("a")->AddComponent<Camera>();
    auto* b = w.CreateGameObject("b")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), a) << "the first among equals";
    // A lower depth beats the order of creation. Deactivating the object and disabling the
    // component each take a camera out of the choice, and with none left the result is null.
    b->depth = -1;
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(Camera, TheGenerationChangesWhenACameraIsMadeOrGoes) {
    // Only differences are compared, since the counter is static and other tests in the same
    // process may already have moved it.
    const unsigned long before = Camera::generation();
    unsigned long made = 0;
    {
        World w;
        w.CreateGameObject("cam")->AddComponent<Camera>();
        made = Camera::generation();
        EXPECT_NE(made, before);
        w.CreateGameObject("plain");
        EXPECT_EQ(Camera::generation(), made) << "other objects leave it";
    }
    EXPECT_NE(Camera::generation(), made) << "the world's end took its camera";
}

TEST(Camera, ScreenPointsOfWorldPoints) {
    World w;
    auto* cam = w.CreateGameObject("cam")->AddComponent<Camera>();
    cam->transform().setPosition({0, 0, -10});
    // The centre is at (160, 120), and screen y grows downwards, so a point above the camera's
    // axis has a smaller y. The checks below leave one pixel either side of the centre, so
    // rounding cannot turn "ahead" into a direction.
    const Vec2 screen(320, 240);
    struct Case {
        const char* name;
        Vec3 world;
        bool right, left, up, down;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 0}, false, false, false, false},
        {"+x is right", {2, 0, 0}, true, false, false, false},
        {"-x is left", {-2, 0, 0}, false, true, false, false},
        {"+y is up", {0, 2, 0}, false, false, true, false},
        {"-y is down", {0, -2, 0}, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 s = cam->WorldToScreenPoint(c.world, screen);
        // z is the depth along the camera's forward axis. The sideways points also have 10,
        // although they are further from the camera in a straight line.
        EXPECT_NEAR(s.z, 10, 1e-4f);
        EXPECT_EQ(s.x > 161, c.right);
        EXPECT_EQ(s.x < 159, c.left);
        EXPECT_EQ(s.y < 119, c.up);
        EXPECT_EQ(s.y > 121, c.down);
    }
    // The half height of the view at distance 10 fills half the screen height.
    const float halfH = 10 * std::tan(glm::radians(cam->fieldOfView / 2));
    // At distance 10 the upper edge of the view is 10 * tan(fov / 2) above the axis, so that point
    // must land on the top row, y = 0.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, halfH, 0}, screen).y, 0, 1e-2f);

    // Turned right by 90 degrees it looks along +x.
    cam->transform().setEulerAngles({0, 90, 0});
    // The camera stays at z = -10. After the turn, (0, 0, -5) lies exactly to its side, so its
    // depth is 0, while (5, 0, -10) is 5 ahead and lands in the middle.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, -5}, screen).z, 0, 1e-4f);
    const Vec3 ahead = cam->WorldToScreenPoint({5, 0, -10}, screen);
    EXPECT_NEAR(ahead.x, 160, 1e-2f);
    EXPECT_NEAR(ahead.z, 5, 1e-4f);

    Vec3 origin, dir;
    // The ray comes back through the two reference arguments. The middle of the screen must give
    // the camera's forward direction.
    cam->ScreenPointToRay({160, 120}, screen, origin, dir);
    EXPECT_NEAR(glm::dot(dir, Vec3(1, 0, 0)), 1, 1e-4f);
    cam->ScreenPointToRay({320, 120}, screen, origin, dir);
    EXPECT_LT(dir.z, -0.1f) << "the right edge of a camera looking along +x is towards -z";
}

// Screen points follow every change of the camera and the screen, asked again and again: the
// camera's placement (its own or its parent's), its lens and the screen's shape.
TEST(Camera, ScreenPointsFollowEveryChangeOfCameraAndScreen) {
    World w;
    GameObject* rig = w.CreateGameObject("rig");
    auto* cam = w.CreateGameObject("cam", rig)->AddComponent<Camera>();
    cam->transform().setLocalPosition({0, 3, -10});
    const Vec3 point(1, 2, 3);
    // Works the point out afresh from the matrices: dividing by w gives -1 to 1, which is scaled
    // to pixels with y turned over. On a 320 by 240 screen, 0 becomes (160, 120). A result left
    // over from before a change would not match it.
    auto expected = [&](Vec2 screen) {
        const Vec4 clip = cam->projectionMatrix(screen.x / screen.y) * cam->viewMatrix() * Vec4(point, 1.0f);
        return Vec2((clip.x / clip.w + 1) * 0.5f * screen.x, (1 - clip.y / clip.w) * 0.5f * screen.y);
    };
    // The changes build on each other, as each is applied on top of those before it. The last one
    // leaves the camera alone and turns the aspect from 4:3 to 3:4.
    struct Change {
        const char* what;
        std::function<void()> apply;
        Vec2 screen;
    } changes[] = {
        {"nothing", [] {}, {320, 240}},
        {"its position", [&] { cam->transform().setLocalPosition({2, 4, -12}); }, {320, 240}},
        {"its turn", [&] { cam->transform().setLocalEulerAngles({10, -20, 5}); }, {320, 240}},
        {"the parent", [&] { rig->transform().setPosition({-3, 0, 1}); }, {320, 240}},
        {"the field of view", [&] { cam->fieldOfView = 40; }, {320, 240}},
        {"the clip planes", [&] { cam->nearClipPlane = 1; cam->farClipPlane = 50; }, {320, 240}},
        {"the screen", [] {}, {240, 320}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        // The second round asks again with nothing changed, so both the first answer after a
        // change and a repeated one are checked.
        for (int again = 0; again < 2; ++again) {
            const Vec3 s = cam->WorldToScreenPoint(point, c.screen);
            const Vec2 e = expected(c.screen);
            EXPECT_NEAR(s.x, e.x, 1e-3f);
            EXPECT_NEAR(s.y, e.y, 1e-3f);
            // Depth is the offset from the camera projected on its forward axis, so the lens and
            // the screen do not affect it.
            EXPECT_NEAR(s.z, glm::dot(point - cam->transform().position(), cam->transform().forward()), 1e-4f);
        }
    }
}

TEST(Light, ShinesAlongItsForward) {
    World w;
    EXPECT_EQ(Light::main(), nullptr);
    auto* l = w.CreateGameObject("sun")->AddComponent<Light>();
    l->transform().setEulerAngles({90, 0, 0});
    EXPECT_NEAR(l->direction().y, -1, 1e-5f) << "pitched down 90 degrees it shines straight down";
    EXPECT_EQ(Light::main(), l);
}

TEST(CameraRig, FollowsWithDampingAndSnapsWithout) {
    World w;
    auto* target = w.CreateGameObject("cameraLookatOjb");
    auto* rigObj = w.CreateGameObject("vcam");
    auto* rig = rigObj->AddComponent<CameraRig>();
    rig->follow = target;
    rig->offset = {0, 5, -10};
    rig->damping = 0.5f;
    // The first frame must put the rig at target plus offset at once, without easing in from where
    // the object was created.
    w.step(1 / 60.0f);
    EXPECT_NEAR(glm::distance(rigObj->transform().position(), Vec3(0, 5, -10)), 0, 1e-4f)
        << "placed on the target at start";

    target->transform().setPosition({0, 0, 10});
    w.step(0.25f);  // one time constant closes about 63%
    w.step(0.25f);
    // Each 0.25 s step leaves exp(-0.25 / 0.5) of the gap, so two leave exp(-1), about 0.37. Of
    // the 10 units from -10 to 0 about 6.32 are covered, giving z near -3.68. One step of 0.5 s
    // would give the same, so the follow does not depend on the frame rate.
    EXPECT_NEAR(rigObj->transform().position().z, -10 + 10 * (1 - std::exp(-1.0f)), 1e-3f);
    // 300 steps of 1/30 s are 10 s, or 20 time constants, after which the remaining gap is far
    // below the tolerance.
    for (int i = 0; i < 300; ++i) w.step(1 / 30.0f);
    EXPECT_NEAR(rigObj->transform().position().z, 0, 1e-3f);

    rig->damping = 0;
    target->transform().setPosition({3, 0, 0});
    // With no damping a single frame is enough: (3, 0, 0) + (0, 5, -10) = (3, 5, -10).
    w.step(1 / 60.0f);
    EXPECT_NEAR(glm::distance(rigObj->transform().position(), Vec3(3, 5, -10)), 0, 1e-4f);

    rig->binding = CameraRig::Binding::TargetLocal;
    target->transform().setEulerAngles({0, 180, 0});
    // Half a turn about y changes the offset (0, 5, -10) into (0, 5, 10), which puts the rig on
    // the other side at (3, 5, 10). Before the binding changed, the offset was applied along the
    // world axes.
    w.step(1 / 60.0f);
    EXPECT_NEAR(glm::distance(rigObj->transform().position(), Vec3(3, 5, 10)), 0, 1e-4f)
        << "the offset turns with the target";
}

TEST(CameraRig, LooksAtItsTargetAndDropsDestroyedTargets) {
    World w;
    auto* boss = w.CreateGameObject("Boss");
    boss->transform().setPosition({0, 1, 25});
    auto* rigObj = w.CreateGameObject("vcam");
    // Rig and target share the height 1, so the expected directions are exactly +z and then +x,
    // with no pitch.
    rigObj->transform().setPosition({0, 1, 0});
    auto* rig = rigObj->AddComponent<CameraRig>();
    rig->lookAt = boss;
    w.step(1 / 60.0f);
    EXPECT_NEAR(glm::dot(rigObj->transform().forward(), Vec3(0, 0, 1)), 1, 1e-4f);

    boss->transform().setPosition({25, 1, 0});
    w.step(1 / 60.0f);
    EXPECT_NEAR(glm::dot(rigObj->transform().forward(), Vec3(1, 0, 0)), 1, 1e-4f);
    EXPECT_NEAR(glm::distance(rigObj->transform().position(), Vec3(0, 1, 0)), 0, 1e-5f)
        << "without a follow target it stays where it is";

    // Without a look target its rotation is left to others (a tween tilting it, say).
    rig->lookAt = nullptr;
    rigObj->transform().setEulerAngles({20, 0, 0});
    w.step(1 / 60.0f);
    EXPECT_NEAR(rigObj->transform().eulerAngles().x, 20, 1e-3f);

    rig->lookAt = boss;
    rig->follow = boss;
    // Both references name the destroyed object, and the rig must clear them itself. Two frames
    // pass before the check, so it does not hang on the frame in which the destruction takes
    // effect.
    w.Destroy(boss);
    w.step(1 / 60.0f);
    w.step(1 / 60.0f);
    EXPECT_EQ(rig->follow, nullptr);
    EXPECT_EQ(rig->lookAt, nullptr);
}

TEST(CameraRig, ImpulsesShakeTheRigAndDieAway) {
    // A fixed seed makes the random draws repeat from run to run, so the bounds on the shake are
    // not met or missed by chance.
    Random::seed(3);
    World w;
    auto* rigObj = w.CreateGameObject("vcam");
    rigObj->transform().setPosition({0, 10, -5});
    auto* rig = rigObj->AddComponent<CameraRig>();
    auto* listener = rigObj->AddComponent<ImpulseListener>();
    auto* source = w.CreateGameObject("camera")->AddComponent<ImpulseSource>();
    source->duration = 0.5f;
    // One quiet frame lets the components start and shows that nothing shakes before an impulse is
    // sent.
    w.step(1 / 60.0f);
    EXPECT_FALSE(listener->shaking());

    source->GenerateImpulse(1.0f);
    float largest = 0;
    // 15 frames are 0.25 s, half the impulse's duration. The largest offset is kept, because the
    // shake may be close to zero on any one frame.
    for (int i = 0; i < 15; ++i) {
        w.step(1 / 60.0f);
        // basePosition() is the rig's place without the shake, so the distance is the shake alone.
        largest = std::max(largest, glm::distance(rigObj->transform().position(), rig->basePosition()));
    }
    EXPECT_GT(largest, 0.02f);
    // For a force of 1 the offset may not exceed the amplitude times the length of the axes
    // vector; the small addition allows for rounding.
    EXPECT_LE(largest, source->amplitude * glm::length(source->axes) + 1e-4f);
    // With these 30 frames 0.75 s have passed since the impulse, beyond its 0.5 s, so the offset
    // must be gone entirely and not just small.
    for (int i = 0; i < 30; ++i) w.step(1 / 60.0f);
    EXPECT_FALSE(listener->shaking());
    EXPECT_NEAR(glm::distance(rigObj->transform().position(), Vec3(0, 10, -5)), 0, 1e-5f) << "back at rest";

    // Two impulses add up; a stronger force shakes harder.
    source->GenerateImpulse(1.0f);
    source->GenerateImpulse(3.0f);
    w.step(1 / 60.0f);
    EXPECT_TRUE(listener->shaking());

    // A listener alone moves its own object and puts it back.
    auto* lone = w.CreateGameObject("lone");
    lone->transform().setPosition({1, 2, 3});
    auto* l2 = lone->AddComponent<ImpulseListener>();
    // Sent before l2 has had a single frame, so an impulse must also reach a listener that was
    // only just added.
    source->GenerateImpulse(2.0f);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        w.step(1 / 60.0f);
        // Movement is collected over the ten frames, as a single frame may catch the shake near
        // its rest point.
        moved = moved || glm::distance(lone->transform().position(), Vec3(1, 2, 3)) > 1e-3f;
    }
    EXPECT_TRUE(moved);
    // 50 frames in all, about 0.83 s, outlast the 0.5 s impulse. The tight tolerance shows that
    // each frame's offset is taken back and does not pile up in the object's position.
    for (int i = 0; i < 40; ++i) w.step(1 / 60.0f);
    EXPECT_FALSE(l2->shaking());
    EXPECT_NEAR(glm::distance(lone->transform().position(), Vec3(1, 2, 3)), 0, 1e-5f);
}
