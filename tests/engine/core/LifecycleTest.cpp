/*
 * Checks when the hooks of a component run: at creation, on switching, in a frame, on destruction
 * and when the world ends. Recorders write each hook into one journal per test, and the journal is
 * compared between calls to step, which tells what happens at once from what waits for a frame.
 * Creation and switching report inside the call itself. Start and Update come with the next step,
 * and destruction is only marked at first and carried out at the end of the frame. The last test
 * asks components about their state directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

// Records every hook it receives into a shared journal, tagged with its label.
struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Called after the update has been noted, so whatever the action sets off stands behind that
    // entry in the journal.
    std::function<void(Recorder&)> onUpdate;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void note(const char* what) { log->push_back(tag + ":" + what); }
    void Awake() override { note("awake"); }
    void OnEnable() override { note("enable"); }
    void Start() override { note("start"); }
    void Update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { note("disable"); }
    void OnDestroy() override { note("destroy"); }
};

}  // namespace

TEST(Lifecycle, CreationRunsAwakeThenEnableAndStartWaitsForTheFrame) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    GameObject* a = w.CreateGameObject("a");
    a->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
}

TEST(Lifecycle, BuildScopeDefersAwakeUntilFieldsAreSet) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    // Differs from both the field's default 0 and the 7 set later, so it tells "not awake yet"
    // from "awake too early".
    int seenInAwake = -1;
    struct Field : Behaviour {
        int value = 0;
        int* seen;
        explicit Field(int* s) : seen(s) {}
        void Awake() override { *seen = value; }
    };
    {
        // Without the scope, Awake would run inside AddComponent and see 0, before the caller gets
        // the pointer with which to set the value. Closing the scope runs it.
        World::BuildScope scope(w);
        auto* f = w.CreateGameObject("f")->AddComponent<Field>(&seenInAwake);
        f->value = 7;
        EXPECT_EQ(seenInAwake, -1);
    }
    EXPECT_EQ(seenInAwake, 7);
}

TEST(Lifecycle, InactiveObjectAwakesButEnablesOnlyWhenActivated) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    GameObject* parent = w.CreateGameObject("p");
    parent->SetActive(false);
    GameObject* child = w.CreateGameObject("c", parent);
    child->AddComponent<Recorder>(&log, "c");
    // Awake does not wait for the parent to be switched on; OnEnable does.
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake"}));
    w.step(0.1f);
    EXPECT_EQ(log.size(), 1u) << "no start or update while inactive";
    parent->SetActive(true);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable", "c:start", "c:update"}));
}

TEST(Lifecycle, DeactivatingAnAncestorDisablesAndReactivatingEnablesWithoutANewStart) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    GameObject* root = w.CreateGameObject("root");
    GameObject* mid = w.CreateGameObject("mid", root);
    GameObject* leaf = w.CreateGameObject("leaf", mid);
    leaf->AddComponent<Recorder>(&log, "leaf");
    w.step(0.1f);
    log.clear();

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // The object's own switch is untouched; only the answer that takes in its ancestors changes.
    EXPECT_TRUE(leaf->activeSelf());
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf:disable"}));

    log.clear();
    // A child that is itself inactive stays off when the ancestor comes back.
    mid->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(log.empty());
    // The leaf was started in the first frame, so coming back gives it an enable and an update but
    // no second start.
    mid->SetActive(true);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"leaf:enable", "leaf:update"}));
}

TEST(Lifecycle, DisablingAComponentStopsItsUpdatesOnly) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    GameObject* o = w.CreateGameObject("o");
    auto* r1 = o->AddComponent<Recorder>(&log, "r1");
    o->AddComponent<Recorder>(&log, "r2");
    w.step(0.1f);
    log.clear();
    r1->setEnabled(false);
    w.step(0.1f);
    // The disable entry is written by setEnabled itself, before the step. The other component on
    // the same object goes on updating.
    EXPECT_EQ(log, (std::vector<std::string>{"r1:disable", "r2:update"}));
    r1->setEnabled(true);
    EXPECT_EQ(log.back(), "r1:enable");
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    GameObject* victim = w.CreateGameObject("victim");
    GameObject* child = w.CreateGameObject("kid", victim);
    child->AddComponent<Recorder>(&log, "kid");
    // Added after the child's recorder, so the child updates first. Switching off goes by the tree
    // instead, which puts the victim before the child there.
    victim->AddComponent<Recorder>(&log, "victim");
    // Made last so that it updates last: both others have had their update of this frame when the
    // destroy is asked for.
    GameObject* killer = w.CreateGameObject("killer");
    bool stillThere = false;
    bool countedGone = false;
    auto* k = killer->AddComponent<Recorder>(&log, "killer");
    k->onUpdate = [&](Recorder&) {
        // The first frame only gets the starts out of the way. The frame counter has already been
        // raised when updates run, so it reads 2 during the second step.
        if (w.time().frameCount != 2) return;
        w.Destroy(victim);
        // Until the end of the frame the objects can still be found by name, though both already
        // say they are destroyed. Code holding a pointer has to ask isDestroyed, as a successful
        // Find does not settle it.
        stillThere = w.Find("victim") == victim && victim->Find("kid") == child;
        countedGone = victim->isDestroyed() && child->isDestroyed();
    };
    w.step(0.1f);
    log.clear();
    w.step(0.1f);
    EXPECT_TRUE(stillThere);
    EXPECT_TRUE(countedGone);
    EXPECT_EQ(w.Find("victim"), nullptr);
    EXPECT_EQ(w.Find("kid"), nullptr);
    // Updates before the destroy ran; none after; OnDisable down the tree, then OnDestroy children first.
    EXPECT_EQ(log, (std::vector<std::string>{"kid:update", "victim:update", "killer:update", "victim:disable",
                                             "kid:disable", "kid:destroy", "victim:destroy"}));
}

TEST(Lifecycle, ObjectsCreatedDuringUpdateStartBeforeTheirFirstUpdateNextFrame) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    auto* spawner = w.CreateGameObject("spawner")->AddComponent<Recorder>(&log, "spawner");
    bool spawned = false;
    spawner->onUpdate = [&](Recorder&) {
        // Keeps the spawner to a single new object, since its action runs on each update.
        if (spawned) return;
        spawned = true;
        w.CreateGameObject("baby")->AddComponent<Recorder>(&log, "baby");
    };
    log.clear();
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"spawner:start", "spawner:update", "baby:awake", "baby:enable"}));
    log.clear();
    w.step(0.1f);
    // Pending starts run before the frame's updates, so the baby's start comes ahead of the
    // spawner's update even though the spawner is older.
    EXPECT_EQ(log, (std::vector<std::string>{"baby:start", "spawner:update", "baby:update"}));
}

TEST(Lifecycle, DestroyingAComponentLeavesItsObject) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    GameObject* o = w.CreateGameObject("o");
    auto* r = o->AddComponent<Recorder>(&log, "r");
    w.step(0.1f);
    log.clear();
    // The component is hidden from GetComponent at once but stays in memory until the step, so r
    // may be asked here and must not be used after the step.
    w.Destroy(r);
    EXPECT_TRUE(r->isDestroyed());
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a destroyed component counts as gone";
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"r:disable", "r:destroy"}));
    EXPECT_EQ(w.Find("o"), o);
    EXPECT_TRUE(o->components().empty());
}

TEST(Lifecycle, WorldTearDownDestroysEverything) {
    // Declared outside the block because it is read after the world is gone.
    std::vector<std::string> log;
    {
        World w;
        w.CreateGameObject("a")->AddComponent<Recorder>(&log, "a");
    }
    EXPECT_EQ(log.back(), "a:destroy");
}

TEST(Lifecycle, HooksThatDestroyOtherObjectsDuringDestroyAreSafe) {
    std::vector<std::string> log;  // outlives the world, whose tear-down still reports
    World w;
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b");
    struct Chain : Behaviour {
        GameObject* next = nullptr;
        void OnDestroy() override {
            // Runs inside the destroy pass and adds to the work of that same pass. A single step
            // has to remove both objects, so the pass must also take up what its own hooks ask
            // for.
            if (next) world().Destroy(next);
        }
    };
    a->AddComponent<Chain>()->next = b;
    b->AddComponent<Recorder>(&log, "b");
    w.Destroy(a);
    w.step(0.1f);
    EXPECT_EQ(w.Find("a"), nullptr);
    EXPECT_EQ(w.Find("b"), nullptr);
    EXPECT_EQ(log.back(), "b:destroy");
}

// What a component says of itself within the frame in which something happened to it, its
// object or an ancestor (the trigger step, the tweens and the particle phase ask it so).
TEST(Lifecycle, AComponentSaysAtOnceWhetherItIsOnAndWhetherItIsGoing) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject* root, GameObject* mid, Recorder*)> act;
        // Being marked for destruction does not change this answer: a destroyed component still
        // counts as active until the pass runs. Callers that must skip dying components have to
        // check both.
        bool activeAndEnabled;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {"nothing", [](World&, GameObject*, GameObject*, Recorder*) {}, true, false},
        {"the component disabled", [](World&, GameObject*, GameObject*, Recorder* r) { r->setEnabled(false); },
         false, false},
        {"its object switched off",
         [](World&, GameObject*, GameObject*, Recorder* r) { r->gameObject()->SetActive(false); }, false, false},
        {"the root switched off", [](World&, GameObject* root, GameObject*, Recorder*) { root->SetActive(false); },
         false, false},
        {"the root off and on again",
         [](World&, GameObject* root, GameObject*, Recorder*) {
             root->SetActive(false);
             root->SetActive(true);
         },
         true, false},
        {"moved under a switched-off object",
         [](World& w, GameObject*, GameObject*, Recorder* r) {
             GameObject* off = w.CreateGameObject("off");
             off->SetActive(false);
             r->transform().SetParent(off, true);
         },
         false, false},
        {"moved out from under a switched-off parent",
         [](World&, GameObject*, GameObject* mid, Recorder* r) {
             mid->SetActive(false);
             // The leaf's own switch was on all the time, so leaving the inactive parent is enough
             // to make it active again.
             r->transform().SetParent(nullptr, true);
         },
         true, false},
        {"the component destroyed", [](World& w, GameObject*, GameObject*, Recorder* r) { w.Destroy(r); }, true,
         true},
        {"its object destroyed",
         [](World& w, GameObject*, GameObject*, Recorder* r) { w.Destroy(r->gameObject()); }, true, true},
        {"the root destroyed", [](World& w, GameObject* root, GameObject*, Recorder*) { w.Destroy(root); }, true,
         true},
        {"disabled and its parent destroyed",
         [](World& w, GameObject*, GameObject* mid, Recorder* r) {
             r->setEnabled(false);
             w.Destroy(mid);
         },
         false, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;  // outlives the world, whose tear-down still reports
        World w;
        GameObject* root = w.CreateGameObject("root");
        GameObject* mid = w.CreateGameObject("mid", root);
        auto* r = w.CreateGameObject("leaf", mid)->AddComponent<Recorder>(&log, "leaf");
        w.step(0.1f);
        // No step follows before the questions, so the answers must be right within the same
        // frame.
        c.act(w, root, mid, r);
        EXPECT_EQ(r->isActiveAndEnabled(), c.activeAndEnabled) << c.what;
        EXPECT_EQ(r->isDestroyed(), c.destroyed) << c.what;
    }
    std::vector<std::string> log;
    // Built directly and not through AddComponent, so it belongs to no object or world. Both
    // questions must be answered without reaching for either.
    const Recorder loose(&log, "loose");  // on no object
    EXPECT_FALSE(loose.isActiveAndEnabled());
    EXPECT_FALSE(loose.isDestroyed());
}
