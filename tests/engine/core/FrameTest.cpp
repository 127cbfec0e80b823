/*
 * Steps small worlds frame by frame and checks the order of work within a frame, pointer input,
 * time, pausing and who hears of switched-off objects. Probes installed as systems, components or
 * renderer write into a log owned by the test, which compares the list as a whole, so an extra,
 * missing or misplaced call fails alike. The pause tests use counters in place of a log. The tests
 * of Time, random numbers, log sink, colours and angles mostly call those directly, without a
 * world.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace eng;

namespace {
struct PhaseProbe : FrameSystem {
    std::vector<std::string>* log;
    std::string name;
    PhaseProbe(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    void step(World&, float) override { log->push_back(name); }
};
struct UpdateProbe : Behaviour {
    std::vector<std::string>* log;
    explicit UpdateProbe(std::vector<std::string>* l) : log(l) {}
    void Start() override { log->push_back("start"); }
    void Update() override { log->push_back("update"); }
    void OnDestroy() override { log->push_back("destroy"); }
};
// Notes each object whose switch-off it hears of.
struct DeactivationEar : FrameSystem {
    std::vector<std::string>* heard;
    std::string name;
    // The flag goes to the base class, and the ear itself filters nothing: if a system that did
    // not ask were told all the same, its entry would show up in the list.
    DeactivationEar(std::vector<std::string>* h, std::string n, bool takes)
        : FrameSystem(takes), heard(h), name(std::move(n)) {}
    void step(World&, float) override {}
    void objectDeactivated(GameObject& o) override { heard->push_back(name + ":" + o.name()); }
};
struct Renderer : FrameRenderer {
    std::vector<std::string>* log;
    explicit Renderer(std::vector<std::string>* l) : log(l) {}
    void render(World&) override { log->push_back("render"); }
};
}  // namespace

TEST(Frame, PhasesRunInTheDocumentedOrder) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    // Installed in another order than the expected one (tweens come first here but run fourth), so
    // only the phase can account for the result.
    w.installSystem(FramePhase::Tweens, std::make_unique<PhaseProbe>(&log, "tweens"));
    w.installSystem(FramePhase::Triggers, std::make_unique<PhaseProbe>(&log, "triggers"));
    w.installSystem(FramePhase::DelayedCalls, std::make_unique<PhaseProbe>(&log, "delayed"));
    w.installSystem(FramePhase::Routines, std::make_unique<PhaseProbe>(&log, "routines"));
    w.installSystem(FramePhase::Particles, std::make_unique<PhaseProbe>(&log, "particles"));
    Renderer r(&log);
    w.setRenderer(&r);
    w.registerScene("next", [&](World& world) {
        log.push_back("scene");
        world.CreateGameObject("built")->AddComponent<UpdateProbe>(&log);
    });
    GameObject* o = w.CreateGameObject("o");
    o->AddComponent<UpdateProbe>(&log);
    // Destroyed before its first frame, the object reports "destroy" without a "start" or "update"
    // before it.
    w.Destroy(o);
    // Only asks for the scene. The builder registered above runs inside step, after the destroy
    // pass, which is why "scene" follows "destroy" in the log.
    w.LoadScene("next");
    w.step(0.1f);
    // Destroyed objects get no update; the destroy pass runs after the modules, then the scene
    // switch and the new scene's starts, then rendering: a scene is never drawn unstarted.
    EXPECT_EQ(log, (std::vector<std::string>{"triggers", "routines", "delayed", "tweens", "particles", "destroy",
                                             "scene", "start", "render"}));
    log.clear();
    w.step(0.1f);
    // Started once, it updates from the next frame as any component does.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "triggers", "routines", "delayed", "tweens", "particles",
                                             "render"}));
}

TEST(Frame, UpdatesRunInCreationOrder) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    struct Named : Behaviour {
        std::vector<std::string>* log;
        std::string n;
        Named(std::vector<std::string>* l, std::string s) : log(l), n(std::move(s)) {}
        void Update() override { log->push_back(n); }
    };
    // The objects are made in one order and their components in another, alternating between the
    // two. The expected result follows the components: neither the age of an object nor grouping
    // by object plays a part.
    GameObject* late = w.CreateGameObject("late");
    GameObject* early = w.CreateGameObject("early");
    early->AddComponent<Named>(&log, "first");
    late->AddComponent<Named>(&log, "second");
    early->AddComponent<Named>(&log, "third");
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Frame, PointerPressHoldsForExactlyOneFrameAndAQuickClickIsNotLost) {
    World w;
    w.input().queue(Input::EventKind::Down, {100, 200});
    // Press and release are both queued before one frame. The first step applies only the press
    // and the release waits for the second; applied together, they would leave no frame in which
    // the button is seen held.
    w.input().queue(Input::EventKind::Up, {100, 200});
    w.step(0.016f);
    EXPECT_TRUE(w.input().GetMouseButtonDown());
    EXPECT_TRUE(w.input().GetMouseButton());
    EXPECT_FALSE(w.input().GetMouseButtonUp());
    EXPECT_EQ(w.input().mousePosition(), Vec2(100, 200));
    w.step(0.016f);
    EXPECT_FALSE(w.input().GetMouseButtonDown());
    EXPECT_FALSE(w.input().GetMouseButton());
    EXPECT_TRUE(w.input().GetMouseButtonUp());
    w.step(0.016f);
    EXPECT_FALSE(w.input().GetMouseButtonUp());
}

TEST(Frame, DragMovesThePointerWhileHeld) {
    World w;
    w.input().queue(Input::EventKind::Down, {10, 10});
    w.step(0.016f);
    // The step before has used up the press, so this frame sees the button held but no longer
    // newly pressed.
    w.input().queue(Input::EventKind::Move, {30, 10});
    w.step(0.016f);
    EXPECT_TRUE(w.input().GetMouseButton());
    EXPECT_FALSE(w.input().GetMouseButtonDown());
    EXPECT_EQ(w.input().mousePosition(), Vec2(30, 10));
}

TEST(Time, FrameTimeSmoothingAndClamping) {
    Time t;
    t.advance(0.02f);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.02f);
    EXPECT_FLOAT_EQ(t.smoothDeltaTime, 0.02f) << "the first frame seeds the average";
    // Enough equal frames for the average to settle from 0.02 to within 1e-4 of 0.01.
    for (int i = 0; i < 200; ++i) t.advance(0.01f);
    EXPECT_NEAR(t.smoothDeltaTime, 0.01f, 1e-4f);
    t.advance(0.05f);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.05f);
    EXPECT_GT(t.smoothDeltaTime, 0.01f);
    EXPECT_LT(t.smoothDeltaTime, 0.05f) << "one long frame moves the average only part way";
    t.advance(5.0f);
    EXPECT_FLOAT_EQ(t.deltaTime, t.maximumDeltaTime) << "a stall is clamped";
    // 1 + 200 + 1 + 1 calls; the clamped frame counts like the others.
    EXPECT_EQ(t.frameCount, 203);
}

TEST(Time, FixedStepAccumulatesGameTime) {
    World w;
    for (int i = 0; i < 60; ++i) w.step(1.0f / 60.0f);
    // Compared with a tolerance because 1/60 has no exact binary form and the sum of 60 steps
    // carries the rounding.
    EXPECT_NEAR(w.time().time, 1.0, 1e-5);
    EXPECT_EQ(w.time().frameCount, 60);
    EXPECT_EQ(w.time().targetFrameRate, 60);
}

TEST(RandomSource, IntegersAreHalfOpenAndFloatsClosed) {
    Random::seed(42);
    std::set<int> ints;
    // Start at the opposite ends of the range 0 to 1, so the first draw already replaces or equals
    // both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        ints.insert(Random::Range(1, 5));
        const float f = Random::Range(2.0f, 3.0f);
        lo = std::min(lo, f - 2.0f);
        hi = std::max(hi, f - 2.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_EQ(ints, (std::set<int>{1, 2, 3, 4}));
    // With 20000 draws, the chance that none falls into the lowest thousandth is about 2 in a
    // billion. The fixed seed makes the outcome the same on each run.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range gives its start";
    // The end is left out, so -2 is the only value in this range.
    EXPECT_EQ(Random::Range(-2, -1), -2);
}

TEST(RandomSource, SeedingMakesRunsReproducible) {
    Random::seed(7);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 1000));
    Random::seed(7);
    std::vector<int> b;
    for (int i = 0; i < 10; ++i) b.push_back(Random::Range(0, 1000));
    EXPECT_EQ(a, b);
}

TEST(RandomSource, IntegerDrawsAreUniform) {
    Random::seed(3);
    std::map<int, int> counts;
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 6)];
    // Expects 10000 of each value, give or take 1000. The usual spread for a fair draw is about
    // 91, so the limit catches a skewed mapping and not plain chance.
    for (auto& [k, c] : counts) EXPECT_NEAR(c, n / 6, n / 60) << "value " << k;
}

TEST(DebugLog, LevelsReachTheSink) {
    std::vector<std::pair<LogLevel, std::string>> lines;
    auto old = Debug::setSink([&](LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
    Debug::Log("hello");
    Debug::LogWarning("careful");
    // Put back before the assertions: the sink refers to the local lines, and a failing ASSERT
    // returns from the test at once, which would leave later messages going to a dead vector.
    Debug::setSink(old);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, LogLevel::Info);
    EXPECT_EQ(lines[1].first, LogLevel::Warning);
    EXPECT_EQ(lines[1].second, "careful");
}

TEST(ColorText, HexColoursParseAndMalformedOnesFallBackToWhite) {
    // Each pair of digits is divided by 255: BE is 190 and 51 is 81. Without a fourth pair, alpha
    // is 1.
    EXPECT_EQ(Color::fromHex("FFBE51"), Color(1.0f, 190 / 255.0f, 81 / 255.0f, 1.0f));
    EXPECT_EQ(Color::fromHex("#60FF8B").g, 1.0f);
    EXPECT_FLOAT_EQ(Color::fromHex("00000080").a, 128 / 255.0f);
    // Wrong lengths, letters that are not hex digits and a null pointer all end in white, not in
    // an error.
    for (const char* bad : std::vector<const char*>{"", "FFF", "GGGGGG", "12345", nullptr}) EXPECT_EQ(Color::fromHex(bad), Color::white());
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
    for (Vec3 e : {Vec3(0, 90, 0), Vec3(30, 45, 10), Vec3(0, 180, 0), Vec3(10, 350, 0)}) {
        const Vec3 back = eulerFromQuat(quatFromEuler(e));
        const Quat a = quatFromEuler(e), b = quatFromEuler(back);
        // Compares rotations and not angles, since different angles can describe one rotation: (0,
        // 180, 0) equals (180, 0, 180). A quaternion and its negative are also the same rotation,
        // hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

namespace {
// Counts its updates and the game time it has seen; optionally updates while paused.
struct Ticker : Behaviour {
    bool whilePaused = false;
    int updates = 0;
    // Grows by deltaTime, which is 0 in a paused frame, so updates can rise while this stands
    // still.
    float seen = 0;
    explicit Ticker(bool paused = false) : whilePaused(paused) {}
    void Update() override {
        ++updates;
        seen += world().time().deltaTime;
    }
    bool updatesWhilePaused() const override { return whilePaused; }
};
struct PhaseCounter : FrameSystem {
    int steps = 0;
    void step(World&, float) override { ++steps; }
};
}  // namespace

TEST(Pause, APausedWorldStepsFramesWithoutGameTimeAndRunsOnlyWhatAskedTo) {
    World w;
    // Kept as a raw pointer to read the counter later; the world owns the system, so the pointer
    // is good only while the world keeps it installed.
    auto* phases = new PhaseCounter;
    w.installSystem(FramePhase::Routines, std::unique_ptr<FrameSystem>(phases));
    auto* game = w.CreateGameObject("game")->AddComponent<Ticker>();
    auto* panel = w.CreateGameObject("panel")->AddComponent<Ticker>(true);
    for (int i = 0; i < 30; ++i) w.step(0.1f);
    ASSERT_EQ(game->updates, 30);
    ASSERT_EQ(phases->steps, 30);

    w.setPaused(true);
    for (int i = 0; i < 50; ++i) w.step(0.1f);
    EXPECT_NEAR(w.time().time, 3.0, 1e-5) << "game time stands still";
    EXPECT_EQ(w.time().deltaTime, 0.0f);
    // 80 frames of 0.1 make 8.0, while game time holds only the 30 that ran before the pause, 3.0.
    EXPECT_NEAR(w.time().unscaledTime, 8.0, 1e-4) << "frames' own time goes on";
    EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, 0.1f);
    EXPECT_EQ(w.time().frameCount, 80);
    EXPECT_EQ(game->updates, 30) << "a game component waits";
    EXPECT_EQ(phases->steps, 30) << "and so do the frame's modules";
    EXPECT_EQ(panel->updates, 80) << "a component that asked to runs every frame";
    EXPECT_FLOAT_EQ(panel->seen, 3.0f) << "with no game time";

    w.setPaused(false);
    for (int i = 0; i < 10; ++i) w.step(0.1f);
    EXPECT_EQ(game->updates, 40);
    EXPECT_EQ(phases->steps, 40);
    EXPECT_NEAR(w.time().time, 4.0, 1e-5) << "game time goes on from where it stood";
    EXPECT_NEAR(game->seen, 4.0f, 1e-4f);
}

TEST(Pause, APauseAskedForDuringAFrameHoldsFromTheNextAndASceneLoadEndsIt) {
    World w;
    w.registerScene("menu", [](World&) {});
    struct Pauser : Behaviour {
        void Update() override { world().setPaused(true); }
    };
    auto* phases = new PhaseCounter;
    w.installSystem(FramePhase::Tweens, std::unique_ptr<FrameSystem>(phases));
    w.CreateGameObject("pauser")->AddComponent<Pauser>();
    // The pause is set during the updates, and the Tweens phase comes later in the same frame;
    // that it still runs shows that a pause takes hold between frames.
    w.step(0.1f);
    EXPECT_TRUE(w.paused());
    EXPECT_EQ(phases->steps, 1) << "the frame that asked ends whole";
    EXPECT_NEAR(w.time().time, 0.1, 1e-6);
    w.step(0.1f);
    EXPECT_EQ(phases->steps, 1);
    EXPECT_NEAR(w.time().time, 0.1, 1e-6);

    w.LoadScene("menu");
    // The frame that switches scenes is itself still a paused one and leaves the phase count at 1.
    // The frame after it brings the count to 2.
    w.step(0.1f);
    EXPECT_FALSE(w.paused()) << "the next scene is not paused";
    w.step(0.1f);
    EXPECT_EQ(phases->steps, 2);
}

TEST(Pause, ALossOfFocusHoldsForExactlyOneFrame) {
    World w;
    w.input().queueFocusLost();
    EXPECT_TRUE(w.input().focusLossQueued());
    EXPECT_FALSE(w.input().focusLost()) << "not before the frame applies it";
    w.step(0.016f);
    EXPECT_TRUE(w.input().focusLost());
    EXPECT_FALSE(w.input().focusLossQueued());
    w.step(0.016f);
    EXPECT_FALSE(w.input().focusLost());
}

TEST(Frame, OnlySystemsThatTakeDeactivationsHearOfThemForEveryObjectSwitchedOff) {
    // A tree of three, switched off at its root, then its middle; systems installed in any
    // order, one phase's system replaced by another kind.
    struct Case {
        const char* what;
        std::vector<std::pair<FramePhase, bool>> installs;  // in turn: phase, takes deactivations
        std::vector<std::string> heard;
    };
    const std::vector<Case> cases{
        {"none takes them", {{FramePhase::Triggers, false}, {FramePhase::Particles, false}}, {}},
        {"one among others, installed first",
         {{FramePhase::Routines, true}, {FramePhase::Triggers, false}, {FramePhase::Tweens, false}},
         {"Routines:root", "Routines:middle", "Routines:leaf", "Routines:middle", "Routines:leaf"}},
        {"two, told in phase order whatever the install order",
         {{FramePhase::Tweens, true}, {FramePhase::DelayedCalls, false}, {FramePhase::Triggers, true}},
         {"Triggers:root", "Tweens:root", "Triggers:middle", "Tweens:middle", "Triggers:leaf", "Tweens:leaf",
          "Triggers:middle", "Tweens:middle", "Triggers:leaf", "Tweens:leaf"}},
        {"a taker replaced by one that does not take them",
         {{FramePhase::Routines, true}, {FramePhase::Particles, true}, {FramePhase::Routines, false}},
         {"Particles:root", "Particles:middle", "Particles:leaf", "Particles:middle", "Particles:leaf"}},
        {"one that did not take them replaced by a taker",
         {{FramePhase::Routines, false}, {FramePhase::Routines, true}},
         {"Routines:root", "Routines:middle", "Routines:leaf", "Routines:middle", "Routines:leaf"}},
    };
    // Indexed by the value of FramePhase, so the names must stand in the order of that enum.
    const char* phaseNames[] = {"Triggers", "Routines", "DelayedCalls", "Tweens", "Particles"};
    for (const Case& c : cases) {
        std::vector<std::string> heard;
        World w;
        for (const auto& [phase, takes] : c.installs)
            w.installSystem(phase, std::make_unique<DeactivationEar>(&heard, phaseNames[size_t(phase)], takes));
        GameObject* root = w.CreateGameObject("root");
        GameObject* middle = w.CreateGameObject("middle");
        GameObject* leaf = w.CreateGameObject("leaf");
        middle->transform().SetParent(root, false);
        leaf->transform().SetParent(middle, false);
        // Reports root, middle and leaf. Switching the root on again reports nothing, and
        // switching the middle off adds middle and leaf, which makes five entries for each system
        // that listens. With two listeners, both hear of one object before either hears of the
        // next.
        root->SetActive(false);
        root->SetActive(true);
        middle->SetActive(false);
        leaf->SetActive(false);  // already off in the tree: nothing to hear
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}
