// The frame's short snapshots (an object's components and children while hooks run, the
// pointer events waiting for the next frame) kept without the heap: past their inline room
// and across frames nothing may be lost or repeated.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

struct Counter : Behaviour {
    int* enables;
    int* disables;
    Counter(int* e, int* d) : enables(e), disables(d) {}
    void OnEnable() override { ++*enables; }
    void OnDisable() override { ++*disables; }
};

}  // namespace

TEST(Snapshot, EveryComponentAndChildHearsOfActivationWhateverTheirNumber) {
    // Below, at and above the room the snapshots keep on the stack.
    for (const int n : {1, 16, 17, 40}) {
        int enables = 0, disables = 0;
        World w;
        GameObject* root = w.CreateGameObject("root");
        for (int i = 0; i < n; ++i) root->AddComponent<Counter>(&enables, &disables);
        for (int i = 0; i < n; ++i)
            w.CreateGameObject("child", root)->AddComponent<Counter>(&enables, &disables);
        enables = 0;
        root->SetActive(false);
        EXPECT_EQ(disables, 2 * n) << n;
        root->SetActive(true);
        EXPECT_EQ(enables, 2 * n) << n;
    }
}

TEST(Snapshot, AClickEveryFrameIsSeenEveryOtherFrameAndNoneIsLost) {
    // A press and its release queued together take two frames, so a click queued every frame
    // leaves a backlog that must neither grow into lost clicks nor repeat old ones.
    World w;
    int downs = 0, ups = 0;
    for (int frame = 0; frame < 200; ++frame) {
        if (frame < 100) {
            w.input().queue(Input::EventKind::Down, {float(frame), 0});
            w.input().queue(Input::EventKind::Up, {float(frame), 0});
        }
        w.step(0.016f);
        downs += w.input().GetMouseButtonDown();
        ups += w.input().GetMouseButtonUp();
    }
    EXPECT_EQ(downs, 100);
    EXPECT_EQ(ups, 100);
    EXPECT_EQ(w.input().mousePosition(), Vec2(99, 0)) << "the last click is the last one applied";
}
