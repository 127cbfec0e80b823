/*
 * Plays tween sequences in worlds stepped by hand and compares positions and callback logs with
 * values worked out from the timeline. A sequence is filled with tweens, intervals and callbacks
 * first, and the world's steps then drive it. Steps are 0.1 s long, so something due at 1.5 s
 * shows up in frame 15. The logs record order, and where timing matters the frame as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "TweenTestKit.h"

using namespace eng;
using tweentest::run;

namespace {
// Adds the world's frame number to the entry, so one comparison checks order and timing: "out"
// logged in frame 10 becomes "out@10".
std::string at(World& w, const std::string& what) { return what + "@" + std::to_string(w.time().frameCount); }
}  // namespace

TEST(Sequence, PlaysTweensIntervalsAndCallbacksOneAfterAnother) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    Transform& t = o->transform();
    std::vector<std::string> log;
    Sequence s = Sequence::create(o);
    // The pieces fill 0 to 1 s, 1 to 1.5 s and 1.5 to 2.5 s, with the callback at 1.5 s taking no
    // time itself.
    s.Append(DOMoveX(t, 1, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back(at(w, "out")); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back(at(w, "turn")); })
        .Append(DOMoveX(t, 0, 1).SetEase(Ease::Linear).OnComplete([&] { log.push_back(at(w, "back")); }));
    // Runs in the same frame as the last tween's own completion but after it, when x is already
    // back at 0.
    s.OnComplete([&] { log.push_back(at(w, "sequence x=" + std::to_string(int(t.position().x)))); });
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    std::vector<float> xs;
    // xs[i] is the position after frame i + 1. Five frames run past the end, to show that the last
    // value holds.
    run(w, 30, 0.1f, [&](long long) { xs.push_back(t.position().x); });
    EXPECT_NEAR(xs[4], 0.5f, 1e-4);   // frame 5
    EXPECT_NEAR(xs[12], 1.0f, 1e-4);  // the interval holds
    EXPECT_NEAR(xs[19], 0.5f, 1e-4);  // frame 20: the second tween started from 1
    EXPECT_EQ(xs[29], 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"out@10", "turn@15", "back@25", "sequence x=0@25"}));
    EXPECT_TRUE(s.IsComplete());
}

TEST(Sequence, JoinAndInsertPlaceTweensAlongsideOthers) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    Transform& t = o->transform();
    Sequence s = Sequence::create(o);
    // Join starts the scale together with the move before it, at 0 s. Insert takes a time on the
    // timeline, so the z move spans 0.2 to 0.5 s. Neither reaches past the first move, so the
    // duration stays 1 s.
    s.Append(DOMoveX(t, 2, 1).SetEase(Ease::Linear))
        .Join(DOScale(t, 3.0f, 0.5f).SetEase(Ease::Linear))
        .Insert(0.2f, DOMoveZ(t, 3, 0.3f).SetEase(Ease::Linear));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    run(w, 3, 0.1f);
    EXPECT_NEAR(t.position().x, 0.6f, 1e-4);
    // At 0.3 s the scale is 1 + 2 * 0.3 / 0.5 = 2.2, and the z move, 0.1 s into its 0.3 s, stands
    // at 1.
    EXPECT_NEAR(t.localScale().x, 2.2f, 1e-4);
    EXPECT_NEAR(t.position().z, 1.0f, 1e-4);
    run(w, 3, 0.1f);
    EXPECT_NEAR(t.localScale().x, 3.0f, 1e-4);
    EXPECT_NEAR(t.position().z, 3.0f, 1e-4);
    run(w, 4, 0.1f);
    EXPECT_FLOAT_EQ(t.position().x, 2.0f);
    EXPECT_TRUE(s.IsComplete());
}

TEST(Sequence, ItsTweensAreDrivenByItAloneAndReadTheirStartWhenReached) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    Transform& t = o->transform();
    Sequence s = Sequence::create(o);
    Tween inside = DOMoveY(t, 4, 0.4f).SetEase(Ease::Linear);
    // The delay belongs to the whole sequence: 0.2 s of delay and 0.3 s of interval put the start
    // of the inner tween at 0.5 s.
    s.AppendInterval(0.3f).Append(inside).SetDelay(0.2f);
    run(w, 4, 0.1f);
    EXPECT_EQ(t.position().y, 0);  // 0.2 s delay + 0.2 s of the interval
    EXPECT_FALSE(inside.IsPlaying());
    t.setPosition({0, 2, 0});
    run(w, 2, 0.1f);  // reached at 0.5 s: starts from 2
    // One frame into the tween, y is 2 + (4 - 2) * 0.1 / 0.4 = 2.5. A start value read at creation
    // would give 1 instead.
    EXPECT_NEAR(t.position().y, 2.5f, 1e-4);
    EXPECT_TRUE(inside.IsPlaying());
    run(w, 4, 0.1f);
    EXPECT_FLOAT_EQ(t.position().y, 4.0f);
    EXPECT_TRUE(inside.IsComplete());
    EXPECT_TRUE(s.IsComplete());
}

TEST(Sequence, LoopsReplayTheTimelineAndYoyoCrossesCallbacksBackwards) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<std::string> log;
        float endX;
    };
    // "middle" sits at 0.45 s, between two frames, so it is logged in the first frame past it:
    // frame 5 going out, and frame 16 coming back, where it is crossed at 2 - 0.45 = 1.55 s.
    const Case cases[] = {
        // The second pass begins the moment the first ends (frame 10 holds both).
        {LoopType::Restart, 2, {"start@1", "middle@5", "start@10", "middle@15", "done@20"}, 1},
        // The way back crosses "middle" and then reaches "start" again.
        {LoopType::Yoyo, 2, {"start@1", "middle@5", "middle@16", "start@20", "done@20"}, 0},
        {LoopType::Yoyo, 3, {"start@1", "middle@5", "middle@16", "start@20", "middle@25", "done@30"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        World w;
        GameObject* o = w.CreateGameObject("o");
        Transform& t = o->transform();
        std::vector<std::string> log;
        Sequence s = Sequence::create(o);
        s.AppendCallback([&] { log.push_back(at(w, "start")); })
            .Append(DOMoveX(t, 1, 1).SetEase(Ease::Linear))
            .InsertCallback(0.45f, [&] { log.push_back(at(w, "middle")); });
        s.SetLoops(c.loops, c.type).OnComplete([&] { log.push_back(at(w, "done")); });
        std::vector<float> xs;
        // Three extra frames would reveal a callback or a completion that ran once too often.
        run(w, c.loops * 10 + 3, 0.1f, [&](long long) { xs.push_back(t.position().x); });
        EXPECT_EQ(log, c.log);
        EXPECT_FLOAT_EQ(t.position().x, c.endX);
        // Loop 2: a restart plays from the start value again, a yoyo comes back.
        EXPECT_NEAR(xs[12], c.type == LoopType::Restart ? 0.3f : 0.7f, 1e-4);
    }
}

TEST(Sequence, EndlessLoopsKeepReplayingUntilKilled) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    int passes = 0;
    Sequence s = Sequence::create(o);
    // One pass lasts two frames, so 20 frames make 10 passes. A loop count of -1 never runs out,
    // which leaves Kill as the way to stop it.
    s.AppendInterval(0.2f).AppendCallback([&] { ++passes; }).SetLoops(-1);
    run(w, 20, 0.1f);
    EXPECT_EQ(passes, 10);
    EXPECT_TRUE(s.IsActive());
    s.Kill();
    // Long enough for two more passes, had the kill not taken hold.
    run(w, 4, 0.1f);
    EXPECT_EQ(passes, 10);
}

TEST(Sequence, ACallbackMayEndTheSequenceOrStartNewTweens) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    Transform& t = o->transform();
    std::vector<std::string> log;
    Sequence s = Sequence::create(o);
    Tween follower;
    s.AppendInterval(0.2f)
        .AppendCallback([&] {
            log.push_back(at(w, "stop"));
            // The sequence is killed from inside its own callback. The next callback is due at
            // this same moment and must still not run, nor may the move after it start.
            s.Kill();
            // Made during frame 2, the follower first moves in frame 3 and, being 0.1 s long,
            // completes there.
            follower = DOMoveZ(t, 1, 0.1f).OnComplete([&] { log.push_back(at(w, "follower")); });
        })
        .AppendCallback([&] { log.push_back("never"); })
        .Append(DOMoveX(t, 5, 1));
    s.OnComplete([&] { log.push_back("never complete"); });
    run(w, 15, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"stop@2", "follower@3"}));
    EXPECT_EQ(t.position().x, 0);
}

TEST(Sequence, KillWithCompletionAppliesEveryEndAndRunsEachCallbackOnce) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    Transform& t = o->transform();
    std::vector<std::string> log;
    Sequence s = Sequence::create(o);
    s.Append(DOMoveX(t, 1, 1).OnComplete([&] { log.push_back("x"); }))
        .AppendCallback([&] { log.push_back("cb"); })
        .Append(DOMoveY(t, 2, 1))
        .OnComplete([&] { log.push_back("done"); });
    run(w, 3, 0.1f);
    // At 0.3 s the x move is under way and the y move has not begun. Both are brought to their
    // ends, and the callbacks run in timeline order, the sequence's own completion last.
    s.Kill(true);
    // Covers the rest of the 2 s timeline, so a callback run a second time would show in the log.
    run(w, 25, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"x", "cb", "done"}));
    EXPECT_EQ(t.position(), Vec3(1, 2, 0));
}

TEST(Sequence, ATargetDestroyedKillsItSilentlyAndATweenWhoseTargetGoesIsSkipped) {
    World w;
    GameObject* holder = w.CreateGameObject("holder");
    GameObject* mover = w.CreateGameObject("mover");
    GameObject* spinner = w.CreateGameObject("spinner");
    std::vector<std::string> log;
    // The sequence is bound to holder, while its tweens act on two other objects. Losing one of
    // those drops just its tween; losing holder ends the whole sequence.
    Sequence s = Sequence::create(holder);
    s.Append(DOMoveX(mover->transform(), 1, 0.3f))
        .Join(DOScale(spinner->transform(), 2.0f, 0.3f))
        .AppendCallback([&] { log.push_back("after both"); })
        .Append(DOMoveY(mover->transform(), 1, 0.3f))
        .OnComplete([&] { log.push_back("done"); });
    w.step(0.1f);
    w.Destroy(spinner);
    run(w, 3, 0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"after both"});  // the sequence went on without it
    EXPECT_EQ(mover->transform().position().x, 1);
    // Frame 4 has just begun the y move, which needs 0.3 s. It stops part-way, and "done" is not
    // logged.
    w.Destroy(holder);
    run(w, 5, 0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"after both"});
    EXPECT_FALSE(s.IsActive());
    EXPECT_LT(mover->transform().position().y, 1);
}

TEST(Sequence, SequencesNestAndAnUnboundOneLivesOnItsOwn) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    Transform& t = o->transform();
    std::vector<std::string> log;
    Sequence inner = Sequence::create(o);
    inner.Append(DOMoveX(t, 1, 0.2f).SetEase(Ease::Linear)).AppendCallback([&] { log.push_back(at(w, "inner")); });
    Sequence outer = DOTweenSequence();
    // The inner sequence is placed like a tween, from 0.1 to 0.3 s, and its callback runs again in
    // the second pass. The outer one is bound to no object.
    outer.AppendInterval(0.1f).Append(inner).Append(DOMoveX(t, 3, 0.2f).SetEase(Ease::Linear));
    outer.SetLoops(2).OnComplete([&] { log.push_back(at(w, "outer")); });
    // Passing false asks for one pass without the loops: 0.1 + 0.2 + 0.2 s.
    EXPECT_FLOAT_EQ(outer.Duration(false), 0.5f);
    std::vector<float> xs;
    run(w, 10, 0.1f, [&](long long) { xs.push_back(t.position().x); });
    EXPECT_EQ(log, (std::vector<std::string>{"inner@3", "inner@8", "outer@10"}));
    EXPECT_NEAR(xs[1], 0.5f, 1e-4);  // frame 2: half-way through the inner move
    EXPECT_NEAR(xs[3], 2.0f, 1e-4);  // frame 4: half-way from 1 to 3
    // The first pass left x at 3, so the inner move has to go back to the start value it read
    // then, which was 0.
    EXPECT_NEAR(xs[5], 0.0f, 1e-4);  // frame 6: the second pass starts over
    EXPECT_FLOAT_EQ(xs[9], 3.0f);
}

TEST(Sequence, ATweenCanBePlacedInOnlyOneSequence) {
    std::vector<std::string> warnings;
    // The sink writes into the local warnings list, so the previous one must be put back before
    // the test returns. The checks in between are EXPECT macros, which carry on after a failure,
    // so that line is still reached.
    Debug::Sink previous = Debug::setSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Warning) warnings.emplace_back(m);
    });
    World w;
    GameObject* o = w.CreateGameObject("o");
    Tween move = DOMoveX(o->transform(), 1, 0.5f);
    Sequence a = Sequence::create(o);
    Sequence b = Sequence::create(o);
    a.Append(move);
    b.Append(move);  // refused with a warning
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
    // The refused tween adds nothing to b, whose timeline stays empty, and it keeps its place in
    // a.
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    EXPECT_EQ(warnings.size(), 1u);
    Debug::setSink(previous);
}
