// Whether an object is active in the tree, as the frame reads it, after every kind of change:
// its own switch, an ancestor's, a move under another parent, a hook that switches others.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {

// Active in the tree by definition: this object and every ancestor switched on.
bool walkedActive(const GameObject* o) {
    for (; o; o = o->transform().parent())
        if (!o->activeSelf()) return false;
    return true;
}

struct OnEnableDo : Behaviour {
    std::function<void()> action;
    void OnEnable() override {
        if (action) action();
    }
};

}  // namespace

TEST(Activity, FollowsSwitchesAndMovesThroughTheWholeTree) {
    World w;
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b", a);
    GameObject* c = w.CreateGameObject("c", b);
    GameObject* d = w.CreateGameObject("d", c);
    GameObject* other = w.CreateGameObject("other");
    const std::vector<GameObject*> all{a, b, c, d, other};
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"the root off", [&] { a->SetActive(false); }},
        {"a middle one off under an inactive root", [&] { c->SetActive(false); }},
        {"the root on again, the middle still off", [&] { a->SetActive(true); }},
        {"the middle on", [&] { c->SetActive(true); }},
        {"an inactive parent for a subtree", [&] { other->SetActive(false); b->transform().SetParent(other); }},
        {"a move to the top level", [&] { c->transform().SetParent(nullptr, false); }},
        {"the leaf back under an inactive parent", [&] { d->transform().SetParent(other, true); }},
        {"the parent on", [&] { other->SetActive(true); }},
        {"the leaf off, then its parent off and on", [&] {
             d->SetActive(false);
             other->SetActive(false);
             other->SetActive(true);
         }},
    };
    for (const Step& s : steps) {
        s.change();
        for (GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), walkedActive(o)) << s.what << ": " << o->name();
    }
}

TEST(Activity, AHookSeesTheTreeAsItIsNow) {
    // Switching an object on runs OnEnable below it; a hook that switches other objects (or its
    // own parent) must find every answer already right.
    World w;
    GameObject* root = w.CreateGameObject("root");
    GameObject* child = w.CreateGameObject("child", root);
    GameObject* elsewhere = w.CreateGameObject("elsewhere");
    GameObject* below = w.CreateGameObject("below", elsewhere);
    std::vector<std::string> seen;
    child->AddComponent<OnEnableDo>()->action = [&] {
        seen.push_back(std::string("child ") + (child->activeInHierarchy() ? "on" : "off"));
        elsewhere->SetActive(false);
        seen.push_back(std::string("below ") + (below->activeInHierarchy() ? "on" : "off"));
        root->SetActive(false);
        seen.push_back(std::string("child ") + (child->activeInHierarchy() ? "on" : "off"));
    };
    root->SetActive(false);
    seen.clear();
    root->SetActive(true);
    EXPECT_EQ(seen, (std::vector<std::string>{"child on", "below off", "child off"}));
    EXPECT_FALSE(root->activeInHierarchy());
    EXPECT_FALSE(child->activeInHierarchy());
}

namespace {
struct CountUpdates : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};
}  // namespace

TEST(Activity, TheFrameUpdatesExactlyTheObjectsActiveInTheTree) {
    // The update pass tells switched-off objects apart without looking at them; whatever way an
    // object comes on again, its Update must run from the next frame, and never while it is off.
    World w;
    // Components without an Update leave the pass after their first frame: the list closes
    // their gaps (more than half of it, past 64) while some of the objects below are off.
    for (int i = 0; i < 100; ++i) w.CreateGameObject("quiet")->AddComponent<Behaviour>();
    // A pool of switched-off objects, of which single ones come on: the pass skips runs of them.
    std::vector<GameObject*> pool;
    for (int i = 0; i < 30; ++i) {
        pool.push_back(w.CreateGameObject("pooled " + std::to_string(i)));
        pool.back()->SetActive(false);
    }
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b", a);
    GameObject* c = w.CreateGameObject("c", b);
    GameObject* other = w.CreateGameObject("other");
    std::vector<GameObject*> all{a, b, c, other};
    all.insert(all.end(), pool.begin(), pool.end());
    std::vector<CountUpdates*> counters;
    for (GameObject* o : all) counters.push_back(o->AddComponent<CountUpdates>());
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    GameObject* late = nullptr;
    const std::vector<Step> steps{
        {"the root off, while the list closes its gaps", [&] { a->SetActive(false); }},
        {"the root on again", [&] { a->SetActive(true); }},
        {"a middle one off, then the root off and on", [&] {
             b->SetActive(false);
             a->SetActive(false);
             a->SetActive(true);
         }},
        {"the leaf moved out from under the inactive middle", [&] { c->transform().SetParent(other, false); }},
        {"the middle on", [&] { b->SetActive(true); }},
        {"a subtree moved under an inactive parent", [&] {
             other->SetActive(false);
             b->transform().SetParent(other);
         }},
        {"the parent on", [&] { other->SetActive(true); }},
        {"an object made under an inactive parent", [&] {
             other->SetActive(false);
             late = w.CreateGameObject("late", other);
             counters.push_back(late->AddComponent<CountUpdates>());
         }},
        {"the parent on again", [&] { other->SetActive(true); }},
        {"one of the pool on, deep in a run of others", [&] { pool[13]->SetActive(true); }},
        {"the pool's last two on, the first off again", [&] {
             pool[28]->SetActive(true);
             pool[29]->SetActive(true);
             pool[13]->SetActive(false);
         }},
        {"a pooled one moved under an active parent and on", [&] {
             pool[20]->transform().SetParent(a);
             pool[20]->SetActive(true);
         }},
    };
    auto stepAndCheck = [&](const std::string& what) {
        std::vector<GameObject*> objects = all;
        if (late) objects.push_back(late);
        std::vector<int> before;
        for (CountUpdates* k : counters) before.push_back(k->updates);
        w.step(1.0f / 60);
        for (size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(counters[i]->updates - before[i], walkedActive(objects[i]) ? 1 : 0)
                << what << ": " << objects[i]->name();
    };
    for (const Step& s : steps) {
        s.change();
        stepAndCheck(s.what);
    }
    // Each place of a run of switched-off ones, alone on among them.
    for (GameObject* o : pool) o->SetActive(false);
    for (GameObject* o : pool) {
        o->SetActive(true);
        stepAndCheck("alone on in the pool");
        o->SetActive(false);
    }
}
