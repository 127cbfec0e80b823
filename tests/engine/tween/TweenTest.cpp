/*
 * Steps small worlds by hand and checks what tweens write to transforms and plain values, and when
 * their callbacks run. A DO function makes the tween, setters chained on the returned handle shape
 * it, and the world's steps drive it, whether or not the handle is kept. Expected frames follow
 * from the step length: at 0.1 s a step, a 1 s tween made before the first step completes in frame
 * 10. Where run is given a lambda, it gets the frame number and sees the values that frame left
 * behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "TweenTestKit.h"

using namespace eng;
using tweentest::degreesBetween;
using tweentest::near;
using tweentest::run;

namespace {

// A child under a parent at (10, 0, 0) turned 30 degrees about y, so that world and local
// values differ.
struct Rig {
    // The order of these members matters: the world has to exist before objects are made in it,
    // and t refers to the transform of obj.
    World w;
    GameObject* parent = w.CreateGameObject("parent");
    GameObject* obj = w.CreateGameObject("obj", parent);
    Transform& t = obj->transform();
    Rig() {
        parent->transform().setLocalPosition({10, 0, 0});
        parent->transform().setLocalEulerAngles({0, 30, 0});
    }
};

}  // namespace

TEST(Tween, EachMoveAndScaleKindPassesItsMidpointAndEndsOnItsEnd) {
    using Make = std::function<Tween(Transform&)>;
    using Read = std::function<Vec3(Transform&)>;
    // Each case names the space it is read in. Under the moved and turned parent, a world move
    // checked through localPosition would show other numbers.
    const Read world = [](Transform& t) { return t.position(); };
    const Read local = [](Transform& t) { return t.localPosition(); };
    const Read scale = [](Transform& t) { return t.localScale(); };
    struct Case {
        const char* name;
        Make make;
        Read read;
        Vec3 half, end;
    };
    // The object starts at local (0,0,0), world (10,0,0), scale (1,1,1).
    const Case cases[] = {
        {"DOMove", [](Transform& t) { return DOMove(t, {20, 4, 0}, 1); }, world, {15, 2, 0}, {20, 4, 0}},
        {"DOMoveX", [](Transform& t) { return DOMoveX(t, 14, 1); }, world, {12, 0, 0}, {14, 0, 0}},
        {"DOMoveY", [](Transform& t) { return DOMoveY(t, 4, 1); }, world, {10, 2, 0}, {10, 4, 0}},
        {"DOMoveZ", [](Transform& t) { return DOMoveZ(t, -4, 1); }, world, {10, 0, -2}, {10, 0, -4}},
        {"DOLocalMove", [](Transform& t) { return DOLocalMove(t, {2, 4, 6}, 1); }, local, {1, 2, 3}, {2, 4, 6}},
        {"DOLocalMoveX", [](Transform& t) { return DOLocalMoveX(t, 2, 1); }, local, {1, 0, 0}, {2, 0, 0}},
        {"DOLocalMoveY", [](Transform& t) { return DOLocalMoveY(t, 2, 1); }, local, {0, 1, 0}, {0, 2, 0}},
        {"DOLocalMoveZ", [](Transform& t) { return DOLocalMoveZ(t, 2, 1); }, local, {0, 0, 1}, {0, 0, 2}},
        {"DOScale vector", [](Transform& t) { return DOScale(t, Vec3{3, 5, 1}, 1); }, scale, {2, 3, 1}, {3, 5, 1}},
        {"DOScale uniform", [](Transform& t) { return DOScale(t, 3.0f, 1); }, scale, {2, 2, 2}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The ease is set after creation but before the first step, so it shapes the whole move.
        // With the default ease the tween would be three quarters of the way at half time.
        Tween tween = c.make(rig.t);
        tween.SetEase(Ease::Linear);
        run(rig.w, 5, 0.1f);
        EXPECT_TRUE(near(c.read(rig.t), c.half)) << tweentest::show(c.read(rig.t));
        run(rig.w, 5, 0.1f);
        EXPECT_TRUE(near(c.read(rig.t), c.end)) << tweentest::show(c.read(rig.t));
        EXPECT_TRUE(tween.IsComplete());
    }
}

TEST(Tween, RotationsEndOnTheirOrientationInWorldOrLocalSpace) {
    Rig rig;  // world yaw 30 at the start, local yaw 0
    // The turn goes from world yaw 30 to 90, which puts the midpoint at 60. Under the parent's yaw
    // of 30 it ends at local yaw 60, where the next tween begins.
    Tween turn = DORotate(rig.t, {0, 90, 0}, 1).SetEase(Ease::Linear);
    run(rig.w, 5, 0.1f);
    EXPECT_LT(degreesBetween(rig.t.rotation(), quatFromEuler({0, 60, 0})), 0.1f);
    run(rig.w, 5, 0.1f);
    EXPECT_LT(degreesBetween(rig.t.rotation(), quatFromEuler({0, 90, 0})), 0.1f);

    Tween tilt = DOLocalRotate(rig.t, {-30, 0, 0}, 1).SetEase(Ease::Linear);
    run(rig.w, 5, 0.1f);  // from local yaw 60 to local pitch -30: half-way on the shortest arc
    // The midpoint is taken between orientations. Averaging the Euler angles would give (-15, 30,
    // 0), which is a different orientation.
    const Quat mid = glm::slerp(quatFromEuler({0, 60, 0}), quatFromEuler({-30, 0, 0}), 0.5f);
    EXPECT_LT(degreesBetween(rig.t.localRotation(), mid), 0.1f);
    run(rig.w, 5, 0.1f);
    EXPECT_LT(degreesBetween(rig.t.localRotation(), quatFromEuler({-30, 0, 0})), 0.1f);
}

TEST(Tween, RotationTakesTheShortWayRound) {
    struct Case {
        float from, to, half;  // yaw in degrees
    };
    // From 350 to 10 is 20 degrees through 0, not 340 back. From 0 to 270 is 90 degrees backwards,
    // so the midpoint is 315.
    const Case cases[] = {{350, 10, 0}, {10, 350, 0}, {170, -170, 180}, {0, 270, 315}, {-30, 40, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        World w;
        Transform& t = w.CreateGameObject("o")->transform();
        t.setLocalEulerAngles({0, c.from, 0});
        // The returned handle is dropped, and the tween plays on regardless.
        DOLocalRotate(t, {0, c.to, 0}, 1).SetEase(Ease::Linear);
        float widest = 0;  // the largest turn away from the start seen on the way
        run(w, 10, 0.1f, [&](long long frame) {
            // Checked over the whole way, since a tween going the long way round would still end
            // on the right orientation but swing further out.
            widest = std::max(widest, degreesBetween(t.localRotation(), quatFromEuler({0, c.from, 0})));
            if (frame == 5) {
                EXPECT_LT(degreesBetween(t.localRotation(), quatFromEuler({0, c.half, 0})), 0.1f);
            }
        });
        // remainder brings the difference into -180..180: 10 - 350 = -340 becomes 20, and 270 - 0
        // becomes -90, whose size is 90.
        const float shortArc = std::abs(std::remainder(c.to - c.from, 360.0f));
        EXPECT_NEAR(widest, shortArc, 0.1f);
    }
}

TEST(Tween, HopsTooManyForAFloatToTellApartStayOnTheStraightPath) {
    // 2^24 hops in one second: from 2^23 on, progress times the hop count is a whole float, so
    // every frame lands between two hops, on the straight path.
    World w;
    Transform& t = w.CreateGameObject("orb")->transform();
    // 1 << 24 is 16777216, the first power of two past which a float can no longer hold each whole
    // number.
    DOJump(t, {0, 10, 0}, 2.0f, 1 << 24, 1.0f).SetEase(Ease::Linear);
    run(w, 95, 0.01f, [&](long long frame) {
        // Progress 0.5, where the product reaches 2^23, falls at frame 50. Starting at 60 keeps
        // clear of that edge. A stray hop could lift y by up to 2, far beyond the tolerance.
        if (frame >= 60) {
            EXPECT_NEAR(t.position().y, 0.1f * float(frame), 1e-3f) << frame;
        }
    });
}

TEST(Tween, JumpsMoveEvenlyAcrossAndHopTheGivenHeightTheGivenNumberOfTimes) {
    for (int jumps : {1, 2, 3}) {
        SCOPED_TRACE(jumps);
        World w;
        Transform& t = w.CreateGameObject("orb")->transform();
        t.setPosition({0, 1, 0});
        const Vec3 end{4, 3, 8};
        // No ease is set: the jump has to cross evenly as it is. 1.2 s in steps of 0.01 s gives
        // 120 frames, which divide evenly by 1, 2 and 3 hops.
        Tween hop = DOJump(t, end, 2.0f, jumps, 1.2f);
        std::vector<float> rise;  // height over the straight path, per frame
        run(w, 120, 0.01f, [&](long long frame) {
            const float p = float(frame) / 120;
            EXPECT_NEAR(t.position().x, 4 * p, 1e-3);  // across: linear
            EXPECT_NEAR(t.position().z, 8 * p, 1e-3);
            // The straight path climbs from y = 1 to y = 3, so taking away 1 + 2 * p leaves the
            // hop alone.
            rise.push_back(t.position().y - (1 + 2 * p));
        });
        EXPECT_TRUE(near(t.position(), end));
        EXPECT_TRUE(hop.IsComplete());
        int peaks = 0;
        // Strictly above the frame before and at least level with the one after, so a top spread
        // over two equal frames counts once.
        for (size_t i = 1; i + 1 < rise.size(); ++i)
            if (rise[i] > rise[i - 1] && rise[i] >= rise[i + 1]) {
                ++peaks;
                EXPECT_NEAR(rise[i], 2.0f, 0.01f);
            }
        EXPECT_EQ(peaks, jumps);
        // Each hop's fall mirrors its rise, and it lands on the path between hops.
        const size_t hopFrames = 120 / size_t(jumps);
        // rise[k - 1] belongs to frame k. With three hops of 40 frames, frame 1 is compared with
        // frame 39, frame 2 with 38, and so on.
        for (size_t k = 1; k < hopFrames / 2; ++k)
            EXPECT_NEAR(rise[k - 1], rise[hopFrames - k - 1], 1e-3) << k;
        // Landings between hops fall on frames j * hopFrames: 40 and 80 for three hops, 60 for
        // two.
        for (int j = 1; j < jumps; ++j) EXPECT_NEAR(rise[size_t(j) * hopFrames - 1], 0, 1e-3);
        // Together the two bounds say that the lowest point lies on the straight path: the hop
        // does come down to it and does not dip below.
        EXPECT_LE(*std::min_element(rise.begin(), rise.end()), 1e-3);
        EXPECT_GE(*std::min_element(rise.begin(), rise.end()), -1e-3);
    }
}

TEST(Tween, ValueTweensDriveFloatsVectorsAndColoursThroughTheirAccessors) {
    World w;
    GameObject* o = w.CreateGameObject("panel");
    float alpha = 1;
    Vec3 offset{0, 0, 0};
    Color tint{1, 0, 0, 0};
    // The first accessor supplies the start value and the second receives each new one. The object
    // passed in is the tween's target; the values themselves are locals of the test.
    DOFloat(o, [&] { return alpha; }, [&](float v) { alpha = v; }, 0, 1).SetEase(Ease::Linear);
    DOVec3(o, [&] { return offset; }, [&](Vec3 v) { offset = v; }, {2, -2, 4}, 1).SetEase(Ease::Linear);
    DOColorValue(o, [&] { return tint; }, [&](Color c) { tint = c; }, {0, 1, 0.5f, 1}, 1).SetEase(Ease::Linear);
    run(w, 5, 0.1f);
    EXPECT_NEAR(alpha, 0.5f, 1e-4);
    EXPECT_TRUE(near(offset, {1, -1, 2}));
    EXPECT_NEAR(tint.r, 0.5f, 1e-4);
    EXPECT_NEAR(tint.g, 0.5f, 1e-4);
    EXPECT_NEAR(tint.b, 0.25f, 1e-4);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4);
    run(w, 5, 0.1f);
    // The float and the colour are compared exactly, so the end value has to be reached without
    // rounding left over from the steps.
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_TRUE(near(offset, {2, -2, 4}, 1e-6f));
    EXPECT_EQ(tint, (Color{0, 1, 0.5f, 1}));
}

TEST(Tween, TheDefaultEaseIsOutQuad) {
    World w;
    Transform& t = w.CreateGameObject("o")->transform();
    DOMoveX(t, 1, 1);
    run(w, 5, 0.1f);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
    EXPECT_NEAR(t.position().x, 0.75f, 1e-4);
}

TEST(Tween, ItFirstMovesInTheFrameAfterItsCreationAndReadsItsStartThen) {
    World w;
    struct Mover : Behaviour {
        Tween tween;
        long long completedIn = -1;
        // Works from inside a frame, unlike the tests that make their tweens between steps: frame
        // 1 creates the tween, and frame 2 moves the object before the tween has read its start.
        void Update() override {
            const long long frame = world().time().frameCount;
            if (frame == 1) {
                tween = DOMoveX(transform(), 1, 1).SetEase(Ease::Linear);
                tween.OnComplete([this] { completedIn = world().time().frameCount; });
            }
            // Moved by something else before the tween has started: it starts from here.
            if (frame == 2) transform().setPosition({5, 0, 0});
        }
    };
    Mover* m = w.CreateGameObject("o")->AddComponent<Mover>();
    w.step(0.1f);
    EXPECT_EQ(m->transform().position().x, 0);
    EXPECT_FALSE(m->tween.IsPlaying());
    EXPECT_EQ(m->tween.Elapsed(), 0);
    w.step(0.1f);
    // The move made in this frame's Update is already seen as the start, so x goes from 5 a tenth
    // of the way towards 1 and stands at 4.6.
    EXPECT_NEAR(m->transform().position().x, 5 + (1 - 5) * 0.1f, 1e-4);
    // Brings the world to frame 10. The tween's ten frames are 2 to 11, so one is still to come.
    run(w, 8, 0.1f);
    EXPECT_EQ(m->completedIn, -1);
    w.step(0.1f);
    EXPECT_EQ(m->completedIn, 11);
    EXPECT_EQ(m->transform().position().x, 1);
}

TEST(Tween, ADelayHoldsTheTweenAndItsStartValueIsReadWhenTheDelayIsOver) {
    World w;
    Transform& t = w.CreateGameObject("o")->transform();
    Tween tween = DOMoveX(t, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    run(w, 3, 0.1f);
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    // Falls inside the delay, so the tween must start from 3 and not from the 0 it was created at.
    t.setPosition({3, 0, 0});
    run(w, 2, 0.1f);
    // After exactly 0.5 s the delay is over and the tween counts as playing, but it has not yet
    // moved from its start.
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(t.position().x, 3, 1e-4);
    run(w, 5, 0.1f);
    // Half-way from 3 to 10. Elapsed gives 0.5 and not 1, because the delay is left out.
    EXPECT_NEAR(t.position().x, 6.5f, 1e-4);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4);
    run(w, 4, 0.1f);
    EXPECT_FALSE(tween.IsComplete());
    w.step(0.1f);
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_EQ(t.position().x, 10);
}

TEST(Tween, LoopsRestartOrYoyoAndAnEvenYoyoCountEndsAtTheStart) {
    struct Sample {
        int frame;
        float x;
    };
    // Holds one loop setting with positions to check on the way. In "yoyo 2", frame 13 is 0.3 s
    // into the way back, so x is 1 - 0.3 = 0.7. An even number of yoyo legs ends at 0, an odd one
    // at 1.
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        Ease ease;
        std::vector<Sample> samples;
        int completeFrame;
        float endX;
    };
    // From 0 to 1 over 1 s, frames of 0.1 s.
    const Case cases[] = {
        {"restart 2", LoopType::Restart, 2, Ease::Linear, {{5, 0.5f}, {13, 0.3f}, {19, 0.9f}}, 20, 1},
        {"restart 3", LoopType::Restart, 3, Ease::Linear, {{22, 0.2f}}, 30, 1},
        {"yoyo 1", LoopType::Yoyo, 1, Ease::Linear, {{5, 0.5f}}, 10, 1},
        {"yoyo 2", LoopType::Yoyo, 2, Ease::Linear, {{5, 0.5f}, {13, 0.7f}, {19, 0.1f}}, 20, 0},
        {"yoyo 3", LoopType::Yoyo, 3, Ease::Linear, {{13, 0.7f}, {25, 0.5f}}, 30, 1},
        {"yoyo 6", LoopType::Yoyo, 6, Ease::Linear, {{55, 0.5f}}, 60, 0},
        // The way back plays the curve in reverse: OutQuad(1 - 0.2) two frames into leg 2.
        {"yoyo eased", LoopType::Yoyo, 2, Ease::OutQuad, {{2, 0.36f}, {12, 0.96f}}, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Transform& t = w.CreateGameObject("o")->transform();
        int completions = 0;
        long long completedIn = -1;
        Tween tween = DOMoveX(t, 1, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
            completedIn = w.time().frameCount;
        });
        size_t next = 0;
        run(w, c.completeFrame + 5, 0.1f, [&](long long frame) {
            // Walks the samples in step with the frames, so they must be listed in rising frame
            // order. One that is out of order blocks those after it, which the check on next after
            // the run brings to light.
            if (next < c.samples.size() && c.samples[next].frame == frame) {
                EXPECT_NEAR(t.position().x, c.samples[next].x, 1e-4) << "frame " << frame;
                ++next;
            }
        });
        EXPECT_EQ(next, c.samples.size());
        // The run goes five frames past the end, so a completion that came again would change both
        // the frame and the count.
        EXPECT_EQ(completedIn, c.completeFrame);
        EXPECT_EQ(completions, 1);
        EXPECT_FLOAT_EQ(t.position().x, c.endX);
        EXPECT_EQ(tween.CompletedLoops(), c.loops);
    }
}

TEST(Tween, ALoopThatEndsOnAFramesEdgeHandsOverToTheNextThere) {
    // Frames of a quarter second add up exactly: the frame at 1 s is the second loop's start
    // (Restart jumps back to 0; Yoyo's way back begins at 1), not the first loop's end.
    struct Case {
        LoopType type;
        // Two loops of four frames fill eight entries, and the ninth shows the end holding. At 2 s
        // no further loop takes over, so the last Restart pass does finish at 1.
        std::vector<float> xs;  // after each frame once the tween moves
    } cases[] = {
        {LoopType::Restart, {0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1, 1}},
        {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0, 0}},
    };
    for (const Case& c : cases) {
        World w;
        Transform& t = w.CreateGameObject("o")->transform();
        DOMoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(2, c.type);
        std::vector<float> xs;
        run(w, int(c.xs.size()), 0.25f, [&](long long) { xs.push_back(t.position().x); });
        EXPECT_EQ(xs, c.xs) << (c.type == LoopType::Yoyo ? "yoyo" : "restart");
    }
}

TEST(Tween, EndlessLoopsNeverCompleteAndKillWithCompletionFinishesTheCurrentLoop) {
    struct Case {
        LoopType type;
        int frames;
        float x;
        int completedLoops;
        float xAfterKill;
    };
    // 105 frames are 10 whole loops and half of the next. After 113 frames 11 loops are done and
    // the twelfth runs backwards, 0.3 s in, so x is 0.7 and finishing that loop leads to 0.
    const Case cases[] = {
        {LoopType::Restart, 105, 0.5f, 10, 1},
        {LoopType::Yoyo, 103, 0.3f, 10, 1},
        {LoopType::Yoyo, 113, 0.7f, 11, 0},  // on a way back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        World w;
        Transform& t = w.CreateGameObject("o")->transform();
        int completions = 0;
        Tween tween =
            DOMoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(-1, c.type).OnComplete([&] { ++completions; });
        run(w, c.frames, 0.1f);
        EXPECT_TRUE(tween.IsActive());
        EXPECT_EQ(completions, 0);
        // An endless tween has no total length, and reports -1 instead.
        EXPECT_EQ(tween.Duration(), -1);
        // Wider tolerance than in the shorter tests, as rounding adds up over more than a hundred
        // steps.
        EXPECT_NEAR(t.position().x, c.x, 1e-3);
        EXPECT_EQ(tween.CompletedLoops(), c.completedLoops);
        // The end value and the completion both come from within this call; no step follows it.
        tween.Kill(true);
        EXPECT_FLOAT_EQ(t.position().x, c.xAfterKill);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(tween.IsComplete());
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST(Tween, CompletionRunsOnceAfterTheFinalValueIsApplied) {
    World w;
    Transform& t = w.CreateGameObject("o")->transform();
    std::vector<float> seenInCallback;
    Tween tween = DOMoveY(t, 2, 0.3f).OnComplete([&] { seenInCallback.push_back(t.position().y); });
    run(w, 10, 0.1f);
    // The callback reads y itself: it must find 2, not the value of the frame before.
    EXPECT_EQ(seenInCallback, std::vector<float>{2});
    tween.Kill(true);  // no longer active: nothing more
    EXPECT_EQ(seenInCallback.size(), 1u);
}

TEST(Tween, KillLeavesTheValueWhereItIsAndKillWithCompletionJumpsToTheEnd) {
    World w;
    Transform& t = w.CreateGameObject("o")->transform();
    int completions = 0;
    Tween a = DOMoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tween b = DOLocalMoveZ(t, 4, 1).SetDelay(5).OnComplete([&] { ++completions; });
    run(w, 3, 0.1f);
    // A plain kill writes nothing and runs no completion, so the single completion counted below
    // is b's.
    a.Kill();
    b.Kill(true);  // still in its delay: it reads its start and lands on the end
    // Three more frames would carry a on to 0.6 if it were still running.
    run(w, 3, 0.1f);
    EXPECT_NEAR(t.position().x, 0.3f, 1e-4);
    EXPECT_EQ(t.position().z, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(a.IsComplete());
    EXPECT_TRUE(b.IsComplete());
    b.Kill(true);
    EXPECT_EQ(completions, 1);
    // An empty handle takes the whole chain of calls without effect and stays inactive.
    Tween none;
    none.SetLoops(3).SetDelay(1).Kill(true);
    EXPECT_FALSE(none.IsActive());
}

TEST(Tween, DestroyingTheTargetKillsItsTweensSilently) {
    // Covers removal by a pending destroy, through the parent, and at once.
    enum class Way { Destroy, DestroyParent, DestroyNow };
    for (Way way : {Way::Destroy, Way::DestroyParent, Way::DestroyNow}) {
        SCOPED_TRACE(int(way));
        World w;
        GameObject* parent = w.CreateGameObject("parent");
        GameObject* o = w.CreateGameObject("o", parent);
        int completions = 0, writes = 0;
        float value = 0;
        Tween move = DOMoveX(o->transform(), 1, 0.3f).OnComplete([&] { ++completions; });
        // The value is a local that outlives o, so a write after the destruction would show up in
        // the count instead of being lost with the object.
        Tween fade = DOFloat(o, [&] { return value; },
                             [&](float v) {
                                 value = v;
                                 ++writes;
                             },
                             1, 0.3f)
                         .OnComplete([&] { ++completions; });
        // Stops at 0.2 s of 0.3 s, with both tweens one frame short of completing.
        run(w, 2, 0.1f);
        const int writesBefore = writes;
        if (way == Way::Destroy) w.Destroy(o);
        if (way == Way::DestroyParent) w.Destroy(parent);
        if (way == Way::DestroyNow) w.DestroyImmediate(o);
        // The frame in which both would have completed: the pending destruction already counts.
        run(w, 3, 0.1f);
        EXPECT_EQ(writes, writesBefore);
        EXPECT_EQ(completions, 0);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(fade.IsActive());
        EXPECT_FALSE(move.IsComplete());
        // The handle outlives its target: it can still be asked and killed, and reports no target.
        EXPECT_EQ(move.target(), nullptr);
        move.Kill(true);  // the target is gone: nothing to apply
        EXPECT_EQ(completions, 0);
    }
}

TEST(Tween, KillTweensKillsEveryTweenOfOneTargetOnly) {
    World w;
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b");
    int completions = 0;
    DOMoveX(a->transform(), 1, 1).OnComplete([&] { ++completions; });
    DOScale(a->transform(), 2.0f, 1).OnComplete([&] { ++completions; });
    Sequence s = Sequence::create(a);
    // The sequence has a as its target while the tween within it has b, so each is counted under
    // its own object.
    s.Append(DOMoveY(b->transform(), 3, 1));  // a sequence of a's, moving b
    Tween other = DOMoveZ(b->transform(), 1, 1);
    // Two tweens and the sequence make 3 for a. The tween inside the sequence and the free one
    // make 2 for b.
    EXPECT_EQ(CountTweens(a), 3);
    EXPECT_EQ(CountTweens(b), 2);
    w.step(0.1f);
    // Counts the sequence as one. The tween it held dies with it but is not part of the result,
    // since its target is b.
    EXPECT_EQ(KillTweens(a), 3);
    EXPECT_EQ(CountTweens(a), 0);
    EXPECT_EQ(CountTweens(b), 1);  // the one in a's sequence went with it
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(completions, 0);

    DOMoveX(a->transform(), 7, 1).OnComplete([&] { ++completions; });
    // The tween has had no step yet, and still lands on its end and runs its completion.
    EXPECT_EQ(KillTweens(a, true), 1);
    EXPECT_EQ(a->transform().position().x, 7);
    EXPECT_EQ(completions, 1);
    // No target matches nothing, so nothing is killed.
    EXPECT_EQ(KillTweens(nullptr), 0);
}

TEST(Tween, ACompletionMayKillTheTweensOfAnotherTargetInTheMiddleOfAKill) {
    // KillTweens(a, true) runs a's completions while it walks every tween; each of them kills
    // b's tweens (completing them) and destroys c, whose tweens go too: walks within a walk.
    World w;
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b");
    GameObject* c = w.CreateGameObject("c");
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i)
        DOMoveX(a->transform(), float(i + 1), 1).OnComplete([&, i] {
            log.push_back("a" + std::to_string(i));
            KillTweens(b, true);
            if (i == 0) w.DestroyImmediate(c);
        });
    DOMoveY(b->transform(), 2, 1).OnComplete([&] { log.push_back("b move"); });
    DOScale(b->transform(), 3.0f, 1).OnComplete([&] { log.push_back("b scale"); });
    DOMoveZ(c->transform(), 1, 1).OnComplete([&] { log.push_back("c, never"); });
    w.step(0.1f);
    // Killing the first tween completes both of b's and takes c's silently, so the next two
    // completions find nothing left to kill. The result counts a's own three and not the ones
    // killed in between.
    EXPECT_EQ(KillTweens(a, true), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b move", "b scale", "a1", "a2"}));
    EXPECT_EQ(CountTweens(a), 0);
    EXPECT_EQ(CountTweens(b), 0);
    // The three moves are finished in the order they were made, writing 1, 2 and 3, and the last
    // one stays.
    EXPECT_EQ(a->transform().position().x, 3);
    EXPECT_EQ(b->transform().localScale(), Vec3(3));
}

TEST(Tween, KeepsPlayingWhileTheTargetIsInactive) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    Tween t = DOLocalMoveY(o->transform(), 1, 0.5f);
    // An inactive object still exists, so its tween runs its 0.5 s as usual; destroying the target
    // is what would end it.
    o->SetActive(false);
    run(w, 5, 0.1f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(o->transform().localPosition().y, 1);
}

TEST(Tween, CallbacksMayKillOthersDestroyTheirTargetAndMakeNewTweens) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    GameObject* gone = w.CreateGameObject("gone");
    std::vector<std::string> log;
    // Declared ahead of the callbacks that refer to them, since the first completion kills one and
    // fills in the other.
    Tween later, chained;
    DOMoveX(o->transform(), 1, 0.2f).OnComplete([&] {
        log.push_back("first@" + std::to_string(w.time().frameCount));
        // later would complete in this same frame, as would the tween on gone. Both come after the
        // first in creation order, so they are stopped before their turn.
        later.Kill();
        w.Destroy(gone);
        chained = DOMoveY(o->transform(), 1, 0.2f).SetEase(Ease::Linear).OnComplete([&] {
            log.push_back("chained@" + std::to_string(w.time().frameCount));
        });
    });
    later = DOMoveZ(o->transform(), 1, 0.2f).OnComplete([&] { log.push_back("later"); });
    Tween destroyedBySibling = DOScale(gone->transform(), 2.0f, 0.2f).OnComplete([&] { log.push_back("gone"); });
    Tween selfKill = DOScale(o->transform(), 3.0f, 0.2f);
    // The handle is captured by value, and the copy still names the same tween. Killing with
    // completion from inside the completion must not start it over; mutable lets Kill be called on
    // the copy.
    selfKill.OnComplete([&, selfKill]() mutable { selfKill.Kill(true); });
    run(w, 2, 0.1f);
    EXPECT_EQ(o->transform().position().y, 0);  // made in frame 2: waits for frame 3
    EXPECT_EQ(o->transform().localScale().x, 3);
    // The chained tween takes frames 3 and 4, and frame 5 shows that nothing follows.
    run(w, 3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"first@2", "chained@4"}));
    EXPECT_FALSE(later.IsComplete());
    EXPECT_FALSE(destroyedBySibling.IsComplete());
    // Completed, killed and orphaned tweens are all gone from the system, not merely quiet.
    EXPECT_EQ(TweenSystem::of(w).activeCount(), 0u);
}

TEST(Tween, ElapsedAndDurationCountPlayTimeWithoutTheDelay) {
    World w;
    Transform& t = w.CreateGameObject("o")->transform();
    Tween tween = DOMoveX(t, 1, 0.4f).SetDelay(0.2f).SetLoops(3);
    // Three loops of 0.4 s. With false the loops are left out, and the 0.2 s delay is in neither
    // figure.
    EXPECT_FLOAT_EQ(tween.Duration(), 1.2f);
    EXPECT_FLOAT_EQ(tween.Duration(false), 0.4f);
    run(w, 8, 0.1f);
    // 0.8 s less the delay is 0.6 s of play: one whole loop and 0.2 s of the second, which is what
    // Elapsed(false) reports.
    EXPECT_NEAR(tween.Elapsed(), 0.6f, 1e-4);
    EXPECT_NEAR(tween.Elapsed(false), 0.2f, 1e-4);
    EXPECT_EQ(tween.CompletedLoops(), 1);
    EXPECT_EQ(Tween().Elapsed(), 0);
}

TEST(Tween, AValueTweenWithNoTargetRunsInTheCurrentWorld) {
    World w;
    float v = 0;
    // Nothing here names a world, so the tween has to find w by itself. Its target stays null
    // throughout, which in this case does not mean that a target was destroyed.
    Tween t = DOFloat(nullptr, [&] { return v; }, [&](float x) { v = x; }, 5, 0.2f);
    run(w, 2, 0.1f);
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(t.target(), nullptr);
}
