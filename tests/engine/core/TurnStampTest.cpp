// The stamp of a kept world turn: a reader that saw a stamp and sees it again knows the turn
// has not changed, without asking for it (billboards skip their work by it every frame).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

// A chain root, mid, leaf, tip with other standing apart, built anew for each test. The members
// are initialised in the order they are declared, so the world must come first and each object
// after its parent.
class TurnStamp : public ::testing::Test {
protected:
    World w;
    GameObject* root = w.CreateGameObject("root");
    GameObject* mid = w.CreateGameObject("mid", root);
    GameObject* leaf = w.CreateGameObject("leaf", mid);
    GameObject* tip = w.CreateGameObject("tip", leaf);
    GameObject* other = w.CreateGameObject("other");
    // Must stay below the five pointers, since it copies their values when it is built.
    std::vector<GameObject*> all{root, mid, leaf, tip, other};
};

}  // namespace

// The steps share one tree and add up, so their order matters: turning other is expected to touch
// leaf and tip only because an earlier step moved leaf beneath it.
TEST_F(TurnStamp, MovesOnForEveryTurnUpTheTreeAndStaysForEverythingElse) {
    // Gives other a turn of its own, so that leaf's world turn really differs once it hangs there
    // with its local turn kept.
    other->transform().setLocalEulerAngles({0, 0, 30});
    struct Step {
        const char* what;
        std::function<void()> change;
        // A stamp may be dropped without need: setting the same turn again, or moving leaf back
        // with its world turn kept, still counts here.
        std::set<GameObject*> turned;  // whose world turn may have changed
    } steps[] = {
        {"the tip turned", [&] { tip->transform().setLocalEulerAngles({0, 10, 0}); }, {tip}},
        {"the leaf turned", [&] { leaf->transform().setLocalEulerAngles({10, 20, 30}); }, {leaf, tip}},
        {"the root turned", [&] { root->transform().setLocalEulerAngles({0, 90, 0}); }, {root, mid, leaf, tip}},
        {"the middle set to a world turn", [&] { mid->transform().setRotation(quatFromEuler({0, 45, 0})); },
         {mid, leaf, tip}},
        {"the same turn set again", [&] { leaf->transform().setLocalRotation(leaf->transform().localRotation()); },
         {leaf, tip}},
        {"the leaf moved under the other, local kept", [&] { leaf->transform().SetParent(other, false); },
         {leaf, tip}},
        {"the other turned", [&] { other->transform().setLocalEulerAngles({0, 0, -75}); }, {other, leaf, tip}},
        {"the leaf moved back, world kept", [&] { leaf->transform().SetParent(mid, true); }, {leaf, tip}},
        {"the leaf taken to the top", [&] { leaf->transform().SetParent(nullptr, false); }, {leaf, tip}},
        {"positions and scales changed", [&] {
             root->transform().setLocalPosition({1, 2, 3});
             mid->transform().setLocalScale({2, 2, 2});
             tip->transform().setPosition({4, 5, 6});
         }, {}},
        {"nothing changed", [] {}, {}},
    };
    for (const Step& s : steps) {
        std::vector<unsigned> before;
        // Asking for the turn makes the object keep it. Without this the stamp could be 0 and the
        // comparison with it would show nothing.
        for (GameObject* o : all) {
            (void)o->transform().rotation();
            before.push_back(o->transform().keptRotationStamp());
            EXPECT_NE(before.back(), 0u) << s.what << ": a kept turn has a stamp, " << o->name();
        }
        s.change();
        for (size_t i = 0; i < all.size(); ++i) {
            // Read the stamp before anything asks for a turn again, as asking would replace the 0
            // that marks a dropped one.
            const Transform& t = all[i]->transform();
            if (s.turned.count(all[i])) {
                EXPECT_EQ(t.keptRotationStamp(), 0u) << s.what << ": " << all[i]->name() << " keeps its old turn";
            } else {
                EXPECT_EQ(t.keptRotationStamp(), before[i]) << s.what << ": " << all[i]->name() << " did not turn";
            }
        }
        // Asked for again (by anyone), a turn is kept under another stamp than before the change.
        for (size_t i = 0; i < all.size(); ++i) {
            const Transform& t = all[i]->transform();
            (void)t.rotation();
            EXPECT_NE(t.keptRotationStamp(), 0u) << s.what << ": " << all[i]->name();
            // Objects that did not turn were already compared with their old stamp above, so here
            // they only need one that is not 0.
            if (s.turned.count(all[i])) {
                EXPECT_NE(t.keptRotationStamp(), before[i]) << s.what << ": " << all[i]->name();
            }
        }
    }
    // A new object keeps nothing until asked.
    GameObject* late = w.CreateGameObject("late", tip);
    // Its parent tip has just been asked and keeps a turn, yet the new child does not take over
    // that stamp.
    EXPECT_EQ(late->transform().keptRotationStamp(), 0u);
}
