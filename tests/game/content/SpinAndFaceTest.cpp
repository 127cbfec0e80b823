#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/content/Billboard.h"
#include "game/content/Turntable.h"

using eng::Quat;
using eng::Vec3;

namespace {
// Whether a and b are the same turn (q and -q are).
bool sameTurn(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }

// A ring placed at `at`, turned by `degrees`, with a turntable on it.
Turntable* turntableOn(eng::World& w, eng::GameObject*& ring, Vec3 at, Vec3 degrees) {
    eng::World::BuildScope scope(w);
    ring = w.CreateGameObject("ring");
    ring->transform().setLocalPosition(at);
    ring->transform().setLocalEulerAngles(degrees);
    return ring->AddComponent<Turntable>();
}
}  // namespace

// A billboard faces the camera whatever turned last: the camera, its parent or one above it,
// or somebody setting its own rotation, also when its turn was read again before the frame; and
// it stays put while nothing turns.
TEST(Billboards, FaceTheCameraAfterEveryKindOfTurn) {
    eng::World w;
    eng::GameObject* cam = nullptr;
    eng::GameObject* holder = nullptr;
    eng::GameObject* parent = nullptr;
    eng::GameObject* glow = nullptr;
    {
        eng::World::BuildScope scope(w);
        cam = w.CreateGameObject("camera");
        cam->AddComponent<eng::Camera>();
        cam->transform().setEulerAngles(Vec3(50, 0, 0));
        holder = w.CreateGameObject("block");
        parent = w.CreateGameObject("orb", holder);
        parent->transform().setEulerAngles(Vec3(0, 30, 0));
        glow = w.CreateGameObject("glow", parent);
        glow->AddComponent<Billboard>();
    }
    auto faces = [&] { return sameTurn(glow->transform().rotation(), cam->transform().rotation()); };
    w.step(1 / 60.0f);
    EXPECT_TRUE(faces());
    const Quat still = glow->transform().localRotation();
    w.step(1 / 60.0f);
    EXPECT_EQ(glow->transform().localRotation(), still);

    struct Turn {
        const char* what;
        std::function<void()> apply;
    } turns[] = {
        {"the camera", [&] { cam->transform().setEulerAngles(Vec3(35, 10, 0)); }},
        {"the parent", [&] { parent->transform().setEulerAngles(Vec3(0, -80, 15)); }},
        {"the parent's parent", [&] { holder->transform().setLocalEulerAngles(Vec3(0, 0, -40)); }},
        {"the parent, its own turn read before the frame", [&] {
             parent->transform().setLocalEulerAngles(Vec3(20, 60, 0));
             (void)glow->transform().rotation();
         }},
        {"the camera and back in one frame", [&] {
             const Quat was = cam->transform().rotation();
             cam->transform().setEulerAngles(Vec3(0, 90, 0));
             cam->transform().setRotation(was);
         }},
        {"its own rotation", [&] { glow->transform().setLocalEulerAngles(Vec3(0, 0, 90)); }},
        {"its own rotation, read before the frame", [&] {
             glow->transform().setLocalEulerAngles(Vec3(90, 0, 0));
             (void)glow->transform().rotation();
         }},
        {"a new parent", [&] { glow->transform().SetParent(cam, false); }},
    };
    for (const Turn& t : turns) {
        t.apply();
        w.step(1 / 60.0f);
        EXPECT_TRUE(faces()) << "after turning " << t.what;
    }

    // Another camera takes over when the first goes.
    glow->transform().SetParent(parent, false);
    w.Destroy(cam);
    w.step(1 / 60.0f);
    {
        eng::World::BuildScope scope(w);
        cam = w.CreateGameObject("camera2");
        cam->AddComponent<eng::Camera>();
        cam->transform().setEulerAngles(Vec3(20, 70, 0));
    }
    w.step(1 / 60.0f);
    EXPECT_TRUE(faces()) << "the new camera";
}

// A turntable turns by its speed times the time passed, with steady and with changing frames
// and speeds, and bobs about where it started.
TEST(Turntables, TurnByTheTimePassedAndBobAboutTheirRest) {
    eng::World w;
    eng::GameObject* o = nullptr;
    Turntable* spin = turntableOn(w, o, Vec3(1, 2, 3), Vec3(0));
    spin->degreesPerSecond = Vec3(0, 90, 0);
    spin->bobHeight = 0.5f;
    spin->bobSeconds = 2;
    auto yaw = [&] { return o->transform().localRotation(); };
    w.step(0.25f);  // half a second at 90 degrees a second
    w.step(0.25f);
    EXPECT_TRUE(sameTurn(yaw(), eng::quatFromEuler(Vec3(0, 45, 0))));
    EXPECT_NEAR(o->transform().localPosition().y, 2 + 0.5f, 1e-4f) << "a quarter of a bob: at the top";
    for (float dt : {0.25f, 0.25f, 0.1f, 0.3f, 0.1f}) w.step(dt);  // one second more, frames of all lengths
    EXPECT_TRUE(sameTurn(yaw(), eng::quatFromEuler(Vec3(0, 135, 0))));
    EXPECT_NEAR(o->transform().localPosition().y, 2 - 0.5f, 1e-4f) << "three quarters: at the bottom";
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 1);

    spin->degreesPerSecond = Vec3(0, 0, 180);  // a new speed is heeded at once
    w.step(0.25f);
    w.step(0.25f);
    EXPECT_TRUE(sameTurn(yaw(), eng::quatFromEuler(Vec3(0, 135, 0)) * eng::quatFromEuler(Vec3(0, 0, 90))));
    spin->degreesPerSecond = Vec3(0);
    const Quat held = yaw();
    w.step(0.25f);
    EXPECT_EQ(yaw(), held) << "no speed, no turn";
}

// A turntable's turn is the product of its turn and the frame's, to the last bit, with steady
// and changing frames, speeds about y and about other axes (the ring of every orb turns so).
TEST(Turntables, TurnByTheFullProductOfEveryFramesTurnToTheLastBit) {
    eng::World w;
    eng::GameObject* o = nullptr;
    Turntable* spin = turntableOn(w, o, Vec3(0), Vec3(70, 0, 20));
    Quat expected = o->transform().localRotation();
    auto same = [](const Quat& a, const Quat& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const struct {
        Vec3 speed;
        float dt;
        int frames;
    } legs[] = {
        {Vec3(0, 220, 0), 1.0f / 60, 600}, {Vec3(0, -70, 0), 1.0f / 60, 300}, {Vec3(0, 220, 0), 1.0f / 30, 50},
        {Vec3(30, 0, 0), 1.0f / 60, 50},   {Vec3(0, 40, 10), 1.0f / 60, 50},  {Vec3(0, 0, 0), 1.0f / 60, 5},
        {Vec3(0, 18, 0), 0.013f, 200},
    };
    for (const auto& leg : legs) {
        spin->degreesPerSecond = leg.speed;
        for (int i = 0; i < leg.frames; ++i) {
            w.step(leg.dt);
            if (leg.speed != Vec3(0)) expected = expected * eng::quatFromEuler(leg.speed * leg.dt);
            ASSERT_TRUE(same(o->transform().localRotation(), expected))
                << "speed (" << leg.speed.x << ", " << leg.speed.y << ", " << leg.speed.z << "), frame " << i;
        }
    }
}
