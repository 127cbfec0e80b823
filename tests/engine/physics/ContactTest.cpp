/*
 * Steps small worlds of box and sphere colliders and checks who is told that a contact has begun,
 * in what order and on which step. Scene puts a collider and an Ear on each object it builds;
 * world.step() drives the physics, which calls OnTriggerEnter, and the Ears write to one shared
 * list that Scene::step() empties beforehand and returns. An Ear's onHit lets a test change the
 * world in the middle of a report. The expected lists are compared in order, and they have pairs
 * of earlier-made objects first and, within a pair, the earlier-made object first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

using namespace eng;

namespace {

// "receiver<-other" for every contact begin heard, in order.
using Heard = std::vector<std::string>;

// Listener whose entries make up the expected lists. It does not own the list it writes to, so the
// list must live as long as the Ear can still be called.
struct Ear : Behaviour {
    Heard* heard;
    // Optional; left empty, the Ear only records.
    std::function<void(Ear&, Collider*)> onHit;
    explicit Ear(Heard* h) : heard(h) {}
    void OnTriggerEnter(Collider* other) override {
        // Recorded before onHit runs, so the entry stands even when the hook destroys or disables
        // this very object.
        heard->push_back(gameObject()->name() + "<-" + other->gameObject()->name());
        if (onHit) onHit(*this, other);
    }
};

struct Scene {
    Heard heard;  // outlives the world, whose tear-down may still call hooks
    World world;

    // size is the full edge length: the default box at the origin reaches from -0.5 to 0.5 on each
    // axis. With a parent given, the position is local to that parent.
    GameObject* box(const std::string& name, Vec3 at, Vec3 size = {1, 1, 1}, GameObject* parent = nullptr) {
        GameObject* o = world.CreateGameObject(name, parent);
        o->transform().setLocalPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        o->AddComponent<Ear>(&heard);
        return o;
    }
    GameObject* ball(const std::string& name, Vec3 at, float radius) {
        GameObject* o = world.CreateGameObject(name);
        o->transform().setLocalPosition(at);
        o->AddComponent<SphereCollider>()->radius = radius;
        o->AddComponent<Ear>(&heard);
        return o;
    }
    // Clearing first means a result covers one frame only; anything heard between two steps is
    // dropped. The list is returned by value, so a later step cannot change it.
    Heard step() {
        heard.clear();
        world.step(1.0f / 60);
        return heard;
    }
};

}  // namespace

// The ball spans x 0.4 to 1.4 and the box ends at 0.5, so they overlap by 0.1. Moved to 0.2 the
// box ends at 0.7: the overlap grows, but it is still the same contact and nothing new is
// reported.
TEST(Contacts, BeginIsHeardByBothSidesOnceWhileTheyOverlap) {
    Scene s;
    GameObject* a = s.box("a", {0, 0, 0});
    s.ball("b", {0.9f, 0, 0}, 0.5f);
    s.box("far", {5, 0, 0});
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(s.step(), (Heard{"a<-b", "b<-a"}));
    EXPECT_EQ(s.step(), Heard{});
    a->transform().setLocalPosition({0.2f, 0, 0});  // moving while still overlapping
    EXPECT_EQ(s.step(), Heard{});
}

TEST(Contacts, SeparatingAndTouchingAgainBeginsANewContact) {
    Scene s;
    GameObject* bullet = s.box("bullet", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    s.box("prop1", {0, 0, 3});
    EXPECT_EQ(s.step(), Heard{});
    // The bullet now spans z 2.4 to 2.6 and the prop starts at 2.5, so they overlap by 0.1.
    bullet->transform().setLocalPosition({0, 0, 2.5f});
    EXPECT_EQ(s.step(), (Heard{"bullet<-prop1", "prop1<-bullet"}));
    bullet->transform().setLocalPosition({0, 0, -5});
    EXPECT_EQ(s.step(), Heard{});
    bullet->transform().setLocalPosition({0, 0, 2.5f});
    EXPECT_EQ(s.step(), (Heard{"bullet<-prop1", "prop1<-bullet"}));
}

// Object a carries three Ears, the last one disabled, so the single contact gives two entries for
// a and one for b.
TEST(Contacts, EveryActiveEnabledBehaviourOfTheObjectHearsIt) {
    Scene s;
    GameObject* a = s.box("a", {0, 0, 0});
    a->AddComponent<Ear>(&s.heard);
    a->AddComponent<Ear>(&s.heard)->setEnabled(false);
    s.box("b", {0.5f, 0, 0});
    EXPECT_EQ(s.step(), (Heard{"a<-b", "a<-b", "b<-a"}));
}

TEST(Contacts, CollidersThatAreNotTakingPartNeverTouch) {
    struct Case {
        const char* what;
        std::function<void(GameObject* a, Scene&)> leave;
    } cases[] = {
        {"collider disabled", [](GameObject* a, Scene&) { a->GetComponent<Collider>()->setEnabled(false); }},
        {"object inactive", [](GameObject* a, Scene&) { a->SetActive(false); }},
        {"parent inactive", [](GameObject* a, Scene&) { a->transform().parent()->SetActive(false); }},
        {"object destroyed", [](GameObject* a, Scene& s) { s.world.Destroy(a); }},
        {"collider destroyed", [](GameObject* a, Scene& s) { s.world.Destroy(a->GetComponent<Collider>()); }},
    };
    // Object a leaves before the first step, so its pair with b never begins. The second step
    // catches a removal that takes effect late and lets the pair through one frame afterwards.
    for (const Case& c : cases) {
        Scene s;
        GameObject* holder = s.world.CreateGameObject("holder");
        GameObject* a = s.box("a", {0, 0, 0}, {1, 1, 1}, holder);
        s.box("b", {0.5f, 0, 0});
        c.leave(a, s);
        EXPECT_EQ(s.step(), Heard{}) << c.what;
        EXPECT_EQ(s.step(), Heard{}) << c.what << ", next frame";
    }
}

TEST(Contacts, LeavingAndComingBackWhileOverlappingBeginsANewContact) {
    struct Case {
        const char* what;
        std::function<void(GameObject*, bool back)> toggle;
    } cases[] = {
        {"deactivated", [](GameObject* a, bool back) { a->SetActive(back); }},
        {"collider disabled", [](GameObject* a, bool back) { a->GetComponent<Collider>()->setEnabled(back); }},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* a = s.box("a", {0, 0, 0});
        s.box("b", {0.5f, 0, 0});
        EXPECT_EQ(s.step().size(), 2u) << c.what;
        c.toggle(a, false);
        EXPECT_EQ(s.step(), Heard{}) << c.what;
        c.toggle(a, true);
        EXPECT_EQ(s.step(), (Heard{"a<-b", "b<-a"})) << c.what;

        // Off and on again between two steps (a pooled object handed straight back out).
        c.toggle(a, false);
        // At both steps the pair overlaps and a is active, so comparing overlaps from step to step
        // would see no change. The test demands a new begin all the same, so the interruption
        // itself has to be noticed.
        c.toggle(a, true);
        EXPECT_EQ(s.step(), (Heard{"a<-b", "b<-a"})) << c.what << ", same frame";
    }
}

TEST(Contacts, CollidersOfOneObjectIgnoreEachOtherAndChildrenReportOnTheirOwnObject) {
    Scene s;
    GameObject* player = s.box("player", {0, 0, 0});
    // Radius 2 reaches z = 2, far short of the child at z = 10, so the silence below concerns only
    // the two colliders on the player itself.
    player->AddComponent<SphereCollider>()->radius = 2;  // overlaps the box on the same object
    s.box("playerController", {0, 0, 10}, {1, 1, 1}, player);
    EXPECT_EQ(s.step(), Heard{});

    s.box("Boss", {0, 0, 10.5f});
    // Only the child hears the boss, and the boss hears the child's collider.
    EXPECT_EQ(s.step(), (Heard{"playerController<-Boss", "Boss<-playerController"}));
}

// Contacts belong to pairs of colliders, not of objects: box with b and sphere with b are two
// pairs, and each calls both sides, giving four entries.
TEST(Contacts, TwoCollidersOnOneObjectEachBeginTheirOwnContact) {
    Scene s;
    GameObject* a = s.box("a", {0, 0, 0});
    a->AddComponent<SphereCollider>()->radius = 1;
    s.box("b", {0.5f, 0, 0});
    EXPECT_EQ(s.step(), (Heard{"a<-b", "b<-a", "a<-b", "b<-a"}));
}

TEST(Contacts, AnObjectLeavingInAnEarlierCallbackMissesItsLaterContacts) {
    // A bullet overlapping two blocks: it reaches the first, returns itself (destroyed or
    // deactivated as a pool would), and must not reach the second in the same frame. The block
    // it reached still hears it.
    struct Case {
        const char* what;
        std::function<void(GameObject*)> leave;
    } cases[] = {
        {"destroyed", [](GameObject* o) { o->world().Destroy(o); }},
        {"deactivated", [](GameObject* o) { o->SetActive(false); }},
        {"destroyed at once", [](GameObject* o) { o->world().DestroyImmediate(o); }},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* bullet = s.box("bullet", {0, 0, 0});
        s.box("prop1", {0.5f, 0, 0});
        s.box("prop2", {-0.6f, 0, 0});  // clear of prop1
        // In the "destroyed at once" case prop1's Ear still reads the bullet's name through the
        // collider afterwards, so both must stay readable until this pair has been reported to
        // both sides.
        bullet->GetComponent<Ear>()->onHit = [&](Ear& me, Collider*) { c.leave(me.gameObject()); };
        EXPECT_EQ(s.step(), (Heard{"bullet<-prop1", "prop1<-bullet"})) << c.what;
        EXPECT_EQ(s.step(), Heard{}) << c.what << ", next frame";
    }
}

TEST(Contacts, AnObjectRemovedByAnotherCallbackIsSkippedAndCanBeRemovedAtOnce) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject*)> remove;
    } cases[] = {
        {"destroyed", [](World& w, GameObject* o) { w.Destroy(o); }},
        {"destroyed at once", [](World& w, GameObject* o) { w.DestroyImmediate(o); }},
        {"deactivated", [](World&, GameObject* o) { o->SetActive(false); }},
        {"collider disabled", [](World&, GameObject* o) { o->GetComponent<Collider>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        Scene s;
        GameObject* first = s.box("first", {0, 0, 0});
        GameObject* victim = s.box("victim", {0.5f, 0, 0});
        // It starts at x = 0.7, past the end of first at 0.5 but inside the victim, which spans 0
        // to 1.
        s.box("third", {1.2f, 0, 0});  // touches the victim only
        // The first block removes the victim while hearing it: the victim, already in this
        // pair's report, hears nothing; its pair with the third block is skipped.
        first->GetComponent<Ear>()->onHit = [&](Ear&, Collider* other) {
            if (other->gameObject() == victim) c.remove(s.world, victim);
        };
        EXPECT_EQ(s.step(), Heard{"first<-victim"}) << c.what;
        EXPECT_EQ(s.step(), Heard{}) << c.what << ", next frame";
    }
}

TEST(Contacts, CollidersMadeOrMovedInACallbackCountFromTheNextStep) {
    Scene s;
    GameObject* a = s.box("a", {0, 0, 0});
    GameObject* b = s.box("b", {0.5f, 0, 0});
    GameObject* c = s.box("c", {10, 0, 0});
    bool done = false;
    a->GetComponent<Ear>()->onHit = [&](Ear&, Collider*) {
        // Without this guard the new contacts of the second step would spawn further boxes and
        // spoil its expected list.
        if (done) return;
        done = true;
        s.box("spawned", {0, 0, 0});
        c->transform().setLocalPosition({0, 0, 0});
    };
    EXPECT_EQ(s.step(), (Heard{"a<-b", "b<-a"}));
    // c and the new collider each touch a, b and each other; a and b stay in their contact.
    EXPECT_EQ(s.step(), (Heard{"a<-c", "c<-a", "a<-spawned", "spawned<-a", "b<-c", "c<-b", "b<-spawned",
                               "spawned<-b", "c<-spawned", "spawned<-c"}));
    // The lists show only beginnings, so silence about a and b cannot tell a kept contact from a
    // lost one; the system is asked directly.
    EXPECT_TRUE(s.world.systemOf<PhysicsSystem>(FramePhase::Triggers)
                    .inContact(*a->GetComponent<Collider>(), *b->GetComponent<Collider>()));
}

TEST(Contacts, ABehaviourDisabledByAnEarlierOneOnTheSameObjectHearsNothing) {
    Scene s;
    GameObject* a = s.box("a", {0, 0, 0});
    Ear* second = a->AddComponent<Ear>(&s.heard);
    // GetComponent has to give the Ear that box() added first; it records, then disables the
    // second before that one's turn.
    a->GetComponent<Ear>()->onHit = [&](Ear&, Collider*) { second->setEnabled(false); };
    s.box("b", {0.5f, 0, 0});
    EXPECT_EQ(s.step(), (Heard{"a<-b", "b<-a"}));
}

TEST(Contacts, ObjectsAtANonFinitePositionTouchNothing) {
    Scene s;
    // Comparisons with NaN are false, so an overlap test written as "not apart on any axis" would
    // call this a touch with everything. The later move shows that the bad position leaves no
    // lasting mark.
    GameObject* a = s.box("a", {std::nanf(""), 0, 0});
    s.box("b", {0, 0, 0});
    EXPECT_EQ(s.step(), Heard{});
    a->transform().setLocalPosition({0, 0, 0});
    EXPECT_EQ(s.step(), (Heard{"a<-b", "b<-a"}));
}

TEST(Contacts, TheSystemForgetsCollidersThatGo) {
    Scene s;
    GameObject* a = s.box("a", {0, 0, 0});
    s.box("b", {0.5f, 0, 0});
    s.step();
    auto& physics = s.world.systemOf<PhysicsSystem>(FramePhase::Triggers);
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.contactCount(), 1u);
    // The counts are read only after another step, which gives the system its chance to drop a and
    // the pair it was in.
    s.world.Destroy(a);
    s.step();
    EXPECT_EQ(physics.colliderCount(), 1u);
    EXPECT_EQ(physics.contactCount(), 0u);
}
