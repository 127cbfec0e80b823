// What an earlier Update of the same frame did to a component shows at once: it gets no Update
// once it, its object or a parent was destroyed, disabled or switched off.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"

using namespace eng;

namespace {

struct Counter : Behaviour {
    int updates = 0;
    std::function<void()> onUpdate;
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};

}  // namespace

TEST(UpdatePass, AComponentStoppedEarlierInTheFrameGetsNoUpdateInIt) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject& parent, GameObject& object, Counter& target)> stop;
        int updatesThatFrame;
    } cases[] = {
        {"nothing done to it", [](World&, GameObject&, GameObject&, Counter&) {}, 1},
        {"its object destroyed", [](World& w, GameObject&, GameObject& o, Counter&) { w.Destroy(&o); }, 0},
        {"its parent destroyed", [](World& w, GameObject& p, GameObject&, Counter&) { w.Destroy(&p); }, 0},
        {"the component destroyed", [](World& w, GameObject&, GameObject&, Counter& c) { w.Destroy(&c); }, 0},
        {"the component disabled", [](World&, GameObject&, GameObject&, Counter& c) { c.setEnabled(false); }, 0},
        {"its object switched off", [](World&, GameObject&, GameObject& o, Counter&) { o.SetActive(false); }, 0},
        {"its parent switched off", [](World&, GameObject& p, GameObject&, Counter&) { p.SetActive(false); }, 0},
    };
    for (const Case& c : cases) {
        World w;
        Counter* first = w.CreateGameObject("first")->AddComponent<Counter>();
        GameObject* parent = w.CreateGameObject("parent");
        GameObject* object = w.CreateGameObject("object", parent);
        Counter* target = object->AddComponent<Counter>();
        Counter* last = w.CreateGameObject("last")->AddComponent<Counter>();
        w.step(0.1f);
        ASSERT_EQ(target->updates, 1) << c.what;
        first->onUpdate = [&] { c.stop(w, *parent, *object, *target); };
        // Read within the frame, before its end takes destroyed ones away.
        int seen = -1;
        last->onUpdate = [&] { seen = target->updates - 1; };
        w.step(0.1f);
        EXPECT_EQ(seen, c.updatesThatFrame) << c.what;
    }
}
