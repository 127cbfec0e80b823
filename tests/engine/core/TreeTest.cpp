/*
 * Builds small object trees, each in a World of its own, and checks what follows from the links
 * between parent and child: world placement, sibling order, lookups by name and by component type,
 * prefab copies, and what outlives a scene change. Many lookups are repeated after an object is
 * switched off or a component destroyed, because those states decide what may be found.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace eng;

namespace {
// The tolerance is absolute and per axis, as turns go through sines and cosines and rarely land on
// exact values.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Neither marker is final, so a lookup cannot assume that only this exact type matches.
struct Marker : Behaviour {};
struct OtherMarker : Behaviour {};
// Classes no other derives from, which GetComponent knows by their exact type, beside a class
// with a subclass, which it finds by what they derive from.
struct Sealed final : Behaviour {};
struct OtherSealed final : Behaviour {};
struct Base : Behaviour {};
struct Derived final : Base {};
}  // namespace

TEST(Tree, WorldTransformsComposeParentTranslationRotationAndScale) {
    World w;
    GameObject* parent = w.CreateGameObject("parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = w.CreateGameObject("child", parent);
    child->transform().setLocalPosition({0, 0, 1});
    // +Z of the parent points along world +X after a 90 degree turn about Y; scale 2 doubles it.
    expectNear(child->transform().position(), {12, 0, 0});
    expectNear(child->transform().lossyScale(), {2, 2, 2});

    // Setting a world position has to undo the parent's placement. The offset from the parent is
    // (0, 0, -4); the parent's +X points along world -Z after its turn, so that is 4 along local
    // X, and scale 2 halves it to 2.
    child->transform().setPosition({10, 0, -4});
    expectNear(child->transform().localPosition(), {2, 0, 0});
    expectNear(child->transform().position(), {10, 0, -4});
}

TEST(Tree, SetParentKeepsWorldPlacementOrLocalValues) {
    World w;
    GameObject* a = w.CreateGameObject("a");
    a->transform().setLocalPosition({5, 5, 5});
    GameObject* b = w.CreateGameObject("b");
    b->transform().setLocalPosition({1, 2, 3});

    // With true the world position stays and the local one is worked out again: (1, 2, 3) less the
    // parent's (5, 5, 5) is (-4, -3, -2).
    b->transform().SetParent(a, true);
    expectNear(b->transform().position(), {1, 2, 3});
    expectNear(b->transform().localPosition(), {-4, -3, -2});

    // With false the local values stay, and at the top they are the world position.
    b->transform().SetParent(nullptr, false);
    expectNear(b->transform().position(), {-4, -3, -2});
}

TEST(Tree, ReparentingUnderItsOwnDescendantIsRefused) {
    World w;
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b", a);
    // Accepting this would make a ring of a and b, and a walk up the parents would never end. The
    // refusal leaves both links as they were.
    a->transform().SetParent(b);
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), a);
}

TEST(Tree, ChildrenKeepTheirOrderAndSiblingMovesWork) {
    World w;
    GameObject* p = w.CreateGameObject("p");
    GameObject* c0 = w.CreateGameObject("c0", p);
    GameObject* c1 = w.CreateGameObject("c1", p);
    GameObject* c2 = w.CreateGameObject("c2", p);
    EXPECT_EQ(p->transform().GetChild(0), c0);
    EXPECT_EQ(p->transform().GetChild(2), c2);
    // An index past the last child gives null.
    EXPECT_EQ(p->transform().GetChild(3), nullptr);
    // The others close up: c0, c1, c2 becomes c1, c2, c0, so c0 now has index 2.
    c0->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(0), c1);
    EXPECT_EQ(c0->transform().GetSiblingIndex(), 2);
    c2->transform().SetAsFirstSibling();
    EXPECT_EQ(p->transform().GetChild(0), c2);
}

TEST(Find, ByNameSkipsInactiveButChildLookupDoesNot) {
    World w;
    GameObject* ui = w.CreateGameObject("Canvas");
    GameObject* panel = w.CreateGameObject("PanelLevel", ui);
    GameObject* btn = w.CreateGameObject("btnStart", panel);
    EXPECT_EQ(w.Find("btnStart"), btn);
    // A path may begin at any object in the tree, not just one at the top.
    EXPECT_EQ(w.Find("PanelLevel/btnStart"), btn);
    EXPECT_EQ(w.Find("Canvas/PanelLevel/btnStart"), btn);
    // Each part of a path must be a direct child of the part before it, and btnStart is a
    // grandchild of Canvas.
    EXPECT_EQ(w.Find("Canvas/btnStart"), nullptr);

    // The button's own switch is untouched; it drops out of the world search because an object
    // above it is off.
    panel->SetActive(false);
    EXPECT_EQ(w.Find("btnStart"), nullptr);
    EXPECT_EQ(w.Find("PanelLevel/btnStart"), nullptr);
    EXPECT_EQ(ui->Find("PanelLevel/btnStart"), btn) << "child lookup sees inactive children";
    EXPECT_EQ(panel->Find("btnStart"), btn);
    EXPECT_EQ(panel->Find("missing"), nullptr);
}

TEST(Find, ByComponentType) {
    World w;
    GameObject* a = w.CreateGameObject("a");
    GameObject* b = w.CreateGameObject("b", a);
    GameObject* c = w.CreateGameObject("c", b);
    auto* mb = b->AddComponent<Marker>();
    auto* mc = c->AddComponent<Marker>();
    c->AddComponent<OtherMarker>();

    EXPECT_EQ(w.FindObjectOfType<Marker>(), mb);
    EXPECT_EQ(w.FindObjectsOfType<Marker>().size(), 2u);
    // The search runs down through b, as a itself has no Marker.
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), mb);
    // The upward search begins at the object itself, so c's own Marker comes before the one on b.
    EXPECT_EQ(c->GetComponentInParent<Marker>(), mc);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_NE(c->GetComponent<OtherMarker>(), nullptr);
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);

    // Switching b off takes c below it out as well, so neither Marker is left for the searches
    // that skip inactive objects.
    b->SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true), mb);
    EXPECT_EQ(a->GetComponentsInChildren<Marker>(true).size(), 2u);

    // Into a kept list: cleared first, then the same components in the same order, depth first.
    std::vector<Marker*> kept{mc, mc, mc};
    // The list starts with three stale entries, so a call that only appended would show here.
    a->GetComponentsInChildren(kept, true);
    EXPECT_EQ(kept, (std::vector<Marker*>{mb, mc}));
    a->GetComponentsInChildren(kept);
    EXPECT_TRUE(kept.empty()) << "b is switched off";
    b->SetActive(true);
    // No step follows, so the Marker must drop out of lookups as soon as it is marked for
    // destruction. b is on again, so being inactive cannot be the cause.
    w.Destroy(mb);
    a->GetComponentsInChildren(kept);
    EXPECT_EQ(kept, (std::vector<Marker*>{mc})) << "a component on its way out is left out";
}

TEST(Prefab, InstantiateBuildsAFreshCopyUnderTheParent) {
    World w;
    // A prefab here is a function that builds its objects under the given parent and returns the
    // root of what it made.
    Prefab rock = [](World& world, GameObject* parent) {
        GameObject* root = world.CreateGameObject("prop", parent);
        world.CreateGameObject("rock", root);
        return root;
    };
    GameObject* holder = w.CreateGameObject("holder");
    GameObject* one = w.Instantiate(rock, holder);
    GameObject* two = w.Instantiate(rock, holder);
    EXPECT_NE(one, two);
    EXPECT_EQ(holder->transform().childCount(), 2);
    // Each copy has a rock of its own. Two failed lookups would both be null and so fail this too.
    EXPECT_NE(one->Find("rock"), two->Find("rock"));
}

TEST(Scenes, LoadingHappensAfterTheFrameAndKeepsSurvivors) {
    World w;
    int menuBuilds = 0;
    // The counter shows at the end that main was built once and that the refused load did not
    // build it again.
    w.registerScene("main", [&](World& world) {
        ++menuBuilds;
        world.CreateGameObject("menu");
    });
    w.registerScene("GameScene", [](World& world) { world.CreateGameObject("battle"); });
    ASSERT_TRUE(w.LoadSceneNow("main"));
    GameObject* pass = w.CreateGameObject("PassData");
    // Only pass is marked; the object below it is kept because it hangs from a survivor.
    pass->DontDestroyOnLoad();
    GameObject* under = w.CreateGameObject("carried", pass);

    // The load is only accepted here. The switch comes within the next step, so the menu can still
    // be found until then.
    EXPECT_TRUE(w.LoadScene("GameScene"));
    EXPECT_NE(w.Find("menu"), nullptr) << "nothing changes before the frame ends";
    w.step(0.1f);
    EXPECT_EQ(w.activeSceneName(), "GameScene");
    EXPECT_EQ(w.Find("menu"), nullptr);
    EXPECT_NE(w.Find("battle"), nullptr);
    EXPECT_EQ(w.Find("PassData"), pass);
    EXPECT_EQ(pass->Find("carried"), under);

    // An unknown name is refused at once and leaves nothing waiting, so the next step stays in
    // GameScene.
    EXPECT_FALSE(w.LoadScene("nowhere"));
    w.step(0.1f);
    EXPECT_EQ(w.activeSceneName(), "GameScene");
    EXPECT_EQ(menuBuilds, 1);
}

TEST(Scenes, DontDestroyOnLoadMovesAChildToTheTop) {
    World w;
    GameObject* p = w.CreateGameObject("p");
    GameObject* c = w.CreateGameObject("c", p);
    // Marking a child also cuts its link to p, so it no longer depends on what happens to its old
    // parent.
    c->DontDestroyOnLoad();
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_TRUE(c->survivesSceneLoad());
}

TEST(Find, AFinalClassIsFoundByItsExactTypeAndOthersByWhatTheyDeriveFrom) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    // In order on the object: a Sealed about to go, a Derived, an OtherSealed, a live Sealed.
    auto* gone = o->AddComponent<Sealed>();
    auto* derived = o->AddComponent<Derived>();
    auto* other = o->AddComponent<OtherSealed>();
    auto* sealed = o->AddComponent<Sealed>();
    // No step runs after this, so a lookup that simply took the first Sealed on the object would
    // return the one going.
    w.Destroy(gone);
    struct Case {
        const char* what;
        Behaviour* found;
        Behaviour* expected;
        size_t count;
        size_t expectedCount;
    };
    // Pointers are held as Behaviour so that lookups of different types fit one table. The single
    // and the list lookup are checked side by side, since both must skip the one going and match
    // subclasses alike.
    for (const Case& c : {
             Case{"the live Sealed, past the one going", o->GetComponent<Sealed>(), sealed,
                  o->GetComponents<Sealed>().size(), 1},
             Case{"the OtherSealed, not a Sealed before it", o->GetComponent<OtherSealed>(), other,
                  o->GetComponents<OtherSealed>().size(), 1},
             Case{"the Derived as itself", o->GetComponent<Derived>(), derived, o->GetComponents<Derived>().size(), 1},
             Case{"the Derived as its Base", o->GetComponent<Base>(), derived, o->GetComponents<Base>().size(), 1},
             Case{"no Marker", o->GetComponent<Marker>(), nullptr, o->GetComponents<Marker>().size(), 0},
         }) {
        EXPECT_EQ(c.found, c.expected) << c.what;
        EXPECT_EQ(c.count, c.expectedCount) << c.what;
    }
    // An object without a Sealed among several other components.
    GameObject* p = w.CreateGameObject("p", o);
    p->AddComponent<Derived>();
    p->AddComponent<OtherSealed>();
    EXPECT_EQ(p->GetComponent<Sealed>(), nullptr);
    // p has no Sealed, so the search climbs to o, where it must again pass over the one being
    // destroyed.
    EXPECT_EQ(p->GetComponentInParent<Sealed>(), sealed);
    // Both o and p hold an OtherSealed; the search starts at o itself, so its own comes first.
    EXPECT_EQ(o->GetComponentInChildren<OtherSealed>(), other);
}
