/*
 * Plays small automation scripts into a bare World and checks what a game in it would see: how
 * many frames pass, the pointer, the Back key, the focus and which objects are active. A script
 * runs either through playHeadless or, where no frame is needed, by a single beforeFrame call.
 * beforeFrame has to come before step, because the input it sets is read by the recorders' Update
 * within that step. The recorders keep one history for the whole run, and the tests examine it
 * afterwards. Path matching is tested on SceneQuery directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/SceneQuery.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// Seconds in a script turn into frames at this step: 0.5 s is 30 frames.
constexpr float kStep = 1.0f / 60.0f;

// What the pointer looked like to the game in each frame.
struct PointerFrame {
    // down and up hold for the one frame of the change, held for the frames from the press until
    // the release.
    bool down, held, up;
    eng::Vec2 position;
    double time;
};

class PointerRecorder : public eng::Behaviour {
public:
    std::vector<PointerFrame> frames;
    void Update() override {
        const eng::Input& in = world().input();
        frames.push_back({in.GetMouseButtonDown(), in.GetMouseButton(), in.GetMouseButtonUp(), in.mousePosition(),
                          world().time().time});
    }
};

// A script that does not parse fails the test with the parser's message, and an empty one is
// returned so that the absent value is never moved from.
Script scriptOf(const std::string& text) {
    Script::Parsed p = Script::parse(text, "t.txt");
    EXPECT_TRUE(p.script) << p.error;
    return p.script ? std::move(*p.script) : Script{};
}

// Steps the world the way the headless loop does until the runner ends the run; returns the
// number of frames stepped.
int playHeadless(eng::World& world, ScriptRunner& runner, int limit = 10000) {
    int frames = 0;
    // The limit ends the loop for a script that never finishes; the limit itself is then returned
    // as the frame count.
    while (frames < limit) {
        runner.beforeFrame(world);
        // Checked between beforeFrame and step, so the call in which the runner asks to quit adds
        // no frame to the count.
        if (world.quitRequested()) break;
        world.step(kStep);
        ++frames;
    }
    return frames;
}

TEST(ScriptRunner, WaitsCountGameTimeAndTakeAtLeastOneFrame) {
    // Waits add up: 1 s and 0.5 s give 60 + 30 = 90 frames. A wait of 0 still costs one frame,
    // while quit ends the run before the wait behind it starts.
    const struct {
        const char* script;
        int frames;
    } cases[] = {
        {"wait 0", 1},
        {"wait 0.5", 30},
        {"wait 1\nwait 0.5", 90},
        {"quit\nwait 5", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        // The quit request and the exit code belong to the world, so each case needs a new one.
        eng::World world;
        ScriptRunner runner(scriptOf(c.script), nullptr);
        EXPECT_EQ(playHeadless(world, runner), c.frames) << c.script;
        EXPECT_TRUE(runner.finished());
        EXPECT_FALSE(runner.failed());
        EXPECT_EQ(world.exitCode(), 0);
    }
}

TEST(ScriptRunner, DragMovesThePointerSteadilyAcrossTheLowerScreen) {
    eng::World world;
    world.input().setScreenSize({540, 960});  // half the design size: screen = design / 2
    auto* rec = world.CreateGameObject("recorder")->AddComponent<PointerRecorder>();
    ScriptRunner runner(scriptOf("drag 100 900 0.5"), nullptr);
    playHeadless(world, runner);
    ASSERT_FALSE(rec->frames.empty());

    std::vector<PointerFrame> f = rec->frames;
    ASSERT_TRUE(f.front().down);
    // Design x 100 is 50 on this half-size screen, and the end at 900 is 450.
    EXPECT_FLOAT_EQ(f.front().position.x, 50);
    EXPECT_FLOAT_EQ(f.front().position.y, ScriptRunner::kDragHeight / 2);
    // Zero means no release seen yet; frame 0 holds the press, so it cannot be a real answer.
    size_t upAt = 0;
    for (size_t i = 1; i < f.size(); ++i) {
        EXPECT_FALSE(f[i].down) << "one press for the whole drag, frame " << i;
        EXPECT_GE(f[i].position.x, f[i - 1].position.x) << "the finger never goes back, frame " << i;
        EXPECT_FLOAT_EQ(f[i].position.y, ScriptRunner::kDragHeight / 2);
        if (f[i].up && !upAt) upAt = i;
        // upAt is set just above, so the release frame itself is already exempt from the held
        // check.
        if (!upAt) {
            EXPECT_TRUE(f[i].held) << "held until released, frame " << i;
        }
    }
    ASSERT_NE(upAt, 0u) << "the drag ends with a release";
    EXPECT_FLOAT_EQ(f[upAt].position.x, 450);
    EXPECT_NEAR(f[upAt].time - f.front().time, 0.5, 2 * kStep);
    // Half-way through, the finger is about half-way across.
    const PointerFrame& mid = f[upAt / 2];
    // The middle of 50 and 450 is 250. At about 30 frames the finger moves some 13 pixels a frame,
    // so 20 allows for one frame either way.
    EXPECT_NEAR(mid.position.x, 250, 20);
}

TEST(ScriptRunner, PressIsADownAndARelease) {
    eng::World world;
    auto* rec = world.CreateGameObject("recorder")->AddComponent<PointerRecorder>();
    ScriptRunner runner(scriptOf("press 300 700"), nullptr);
    playHeadless(world, runner);
    ASSERT_GE(rec->frames.size(), 2u);
    EXPECT_TRUE(rec->frames[0].down);
    EXPECT_TRUE(rec->frames[1].up);
    EXPECT_EQ(rec->frames[1].position, eng::Vec2(300, 700));  // headless: design size screen
    // A press and its release must fall in different frames.
    for (const PointerFrame& p : rec->frames) EXPECT_FALSE(p.down && p.up);
}

TEST(ScriptRunner, ExpectActiveSearchesInactiveObjectsToo) {
    eng::World world;
    eng::GameObject* panel = world.CreateGameObject("plResult");
    world.CreateGameObject("btnClose", panel);
    panel->SetActive(false);

    // btnClose is never switched off itself but counts as inactive through its parent. An object
    // that does not exist also passes as not active.
    const struct {
        const char* script;
        bool passes;
    } cases[] = {
        {"expect-active plResult false", true},
        {"expect-active plResult/btnClose false", true},
        {"expect-active plResult true", false},
        {"expect-active btnClose true", false},
        {"expect-active plMissing false", true},
    };
    for (const auto& c : cases) {
        eng::World& w = world;
        ScriptRunner runner(scriptOf(c.script), nullptr);
        // An expectation is settled here without stepping the world, and a failed one finishes the
        // run too.
        runner.beforeFrame(w);
        EXPECT_TRUE(runner.finished()) << c.script;
        EXPECT_EQ(runner.failed(), !c.passes) << c.script;
    }
    panel->SetActive(true);
    ScriptRunner shown(scriptOf("expect-active btnClose true\nexpect-active plResult/btnClose true"), nullptr);
    shown.beforeFrame(world);
    EXPECT_FALSE(shown.failed());
}

TEST(SceneQuery, PathsMatchFromTheEnd) {
    eng::World world;
    eng::GameObject* canvas = world.CreateGameObject("Canvas");
    eng::GameObject* level = world.CreateGameObject("PanelLevel", canvas);
    eng::GameObject* start = world.CreateGameObject("btnStart", level);
    eng::GameObject* other = world.CreateGameObject("btnStart", canvas);

    // Each part must equal a whole name, and a pattern may not reach above the root. An empty
    // pattern or a leading slash matches nothing.
    const struct {
        const char* pattern;
        const eng::GameObject* object;
        bool matches;
    } cases[] = {
        {"btnStart", start, true},
        {"PanelLevel/btnStart", start, true},
        {"Canvas/PanelLevel/btnStart", start, true},
        {"PanelLevel/btnStart", other, false},
        {"Canvas/btnStart", other, true},
        {"Canvas/btnStart", start, false},
        {"Root/Canvas/btnStart", other, false},
        {"anelLevel/btnStart", start, false},
        {"btnStar", start, false},
        {"", start, false},
        {"/btnStart", start, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SceneQuery::pathEndsWith(*c.object, c.pattern), c.matches) << c.pattern;

    // Comparing vectors fixes the order as well: start comes before other.
    EXPECT_EQ(SceneQuery::matching(world, "btnStart", false), (std::vector<eng::GameObject*>{start, other}));
    level->SetActive(false);
    EXPECT_EQ(SceneQuery::matching(world, "btnStart", false), (std::vector<eng::GameObject*>{other}));
    EXPECT_EQ(SceneQuery::matching(world, "btnStart", true).size(), 2u);
    // No step follows, so the object must be gone from the search at once; start is still hidden
    // by its inactive parent.
    world.Destroy(other);
    EXPECT_TRUE(SceneQuery::matching(world, "btnStart", false).empty()) << "a destroyed object counts as gone";
}

// What the game saw of the Back key and of the focus, frame by frame.
class KeyRecorder : public eng::Behaviour {
public:
    std::vector<long long> backs, focusLosses;
    void Update() override {
        const eng::Input& in = world().input();
        if (in.backPressed()) backs.push_back(world().time().frameCount);
        if (in.focusLost()) focusLosses.push_back(world().time().frameCount);
    }
    // The test pauses the world for its whole run, and the recorder has to go on updating in it.
    bool updatesWhilePaused() const override { return true; }
};

TEST(ScriptRunner, BackAndLoseFocusReachTheGameInTheNextFrameAndWaitsPassInAPause) {
    eng::World world;
    auto* keys = world.CreateGameObject("keys")->AddComponent<KeyRecorder>();
    world.setPaused(true);
    // The first back is seen in frame 1, and the wait takes frames 1 to 30. The lost focus is seen
    // in frame 31, which the first wait 0 uses up, and the second back in frame 32.
    ScriptRunner runner(scriptOf("back\nwait 0.5\nlose-focus\nwait 0\nback\nwait 0"), nullptr);
    const int frames = playHeadless(world, runner);
    EXPECT_FALSE(runner.failed());
    EXPECT_EQ(keys->backs, (std::vector<long long>{1, 32})) << "frames count on in the pause";
    EXPECT_EQ(keys->focusLosses, (std::vector<long long>{31}));
    EXPECT_EQ(frames, 32);
    EXPECT_EQ(world.time().time, 0.0) << "not one moment of game time";
}

}  // namespace
