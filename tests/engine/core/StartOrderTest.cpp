// The start pass looks only at components not started yet; it must still start them in
// creation order, however long they waited, and never touch one that went before its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

struct Starter : Behaviour {
    std::vector<std::string>* log;
    std::string tag;
    Starter(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Start() override { log->push_back(tag); }
};

}  // namespace

TEST(StartOrder, LateStartersKeepCreationOrderAndDestroyedOnesNeverStart) {
    std::vector<std::string> log;
    World w;
    GameObject* early = w.CreateGameObject("early");
    early->SetActive(false);
    early->AddComponent<Starter>(&log, "early");
    w.CreateGameObject("now")->AddComponent<Starter>(&log, "now");
    GameObject* gone = w.CreateGameObject("gone");
    gone->SetActive(false);
    gone->AddComponent<Starter>(&log, "gone");
    GameObject* late = w.CreateGameObject("late");
    late->SetActive(false);
    late->AddComponent<Starter>(&log, "late");
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"now"}));

    w.Destroy(gone);
    w.step(0.1f);
    // Switched on in the opposite order, started in the order they were made.
    late->SetActive(true);
    early->SetActive(true);
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "early", "late"}));
}

namespace {

struct Ticker : Behaviour {
    std::vector<std::string>* log;
    std::string tag;
    Ticker(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Update() override { log->push_back(tag); }
};

struct Quiet : Behaviour {};  // no Update of its own

}  // namespace

TEST(UpdateOrder, ComponentsWithoutAnUpdateLeaveThePassAndTheRestKeepTheirOrder) {
    std::vector<std::string> log;
    World w;
    GameObject* o = w.CreateGameObject("o");
    // Enough silent ones around the ticking ones for the pass to drop them and close the gaps.
    for (int i = 0; i < 100; ++i) o->AddComponent<Quiet>();
    o->AddComponent<Ticker>(&log, "a");
    for (int i = 0; i < 100; ++i) w.CreateGameObject("q")->AddComponent<Quiet>();
    GameObject* later = w.CreateGameObject("later");
    later->SetActive(false);
    later->AddComponent<Ticker>(&log, "b");
    o->AddComponent<Ticker>(&log, "c");
    w.step(0.1f);
    w.step(0.1f);
    later->SetActive(true);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "a", "c", "a", "b", "c"}));
}

TEST(StartOrder, AComponentEnabledLaterStartsInTheNextFrame) {
    std::vector<std::string> log;
    World w;
    auto* s = w.CreateGameObject("o")->AddComponent<Starter>(&log, "s");
    s->setEnabled(false);
    for (int i = 0; i < 3; ++i) w.step(0.1f);
    EXPECT_TRUE(log.empty());
    s->setEnabled(true);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"s"}));
}
