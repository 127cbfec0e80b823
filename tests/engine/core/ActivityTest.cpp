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
