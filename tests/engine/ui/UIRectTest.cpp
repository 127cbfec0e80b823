/*
 * Checks how anchors, pivots, positions, scale and rotation combine into a rectangle in design
 * coordinates. Local positions have y pointing up, while the resulting rectangles measure y
 * downward from the top of the design, so signs flip between input and expectation. Tests change a
 * transform or the screen size and read worldRect straight away, with no frame in between.
 */
#include <gtest/gtest.h>

#include "UITestWorld.h"

using eng::GameObject;
using eng::Rect;
using eng::UIRect;
using eng::Vec2;
using eng::Vec3;

namespace {

class UIRectLayout : public UITestWorld {};

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct AnchorCase {
    const char* what;
    Vec2 anchor, pivot;
    Vec3 position;  // local, y up
    Rect expected;  // design, y down
};

TEST_F(UIRectLayout, AnchorPivotAndPositionTable) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {490, 910, 100, 100}},
        {"up is up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300, 0}, {490, 610, 100, 100}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 0, 0}, {0, 0, 100, 100}},
        {"bottom-right corner", {1, 0}, {1, 0}, {0, 0, 0}, {980, 1820, 100, 100}},
        {"top edge, pivot centre", {0.5f, 1}, {0.5f, 0.5f}, {0, -150, 0}, {490, 100, 100, 100}},
        {"right edge, pulled in", {1, 0.5f}, {1, 0.5f}, {-20, 0, 0}, {960, 910, 100, 100}},
    };
    // One object serves all the cases: each sets anchor, pivot and position anew, so nothing
    // carries over. The size is never set, and the expected 100 by 100 is what a new UIRect has.
    GameObject* o = world.CreateGameObject("img", canvas->gameObject());
    UIRect* r = o->AddComponent<UIRect>();
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(c.what);
        r->setAnchor(c.anchor);
        r->pivot = c.pivot;
        o->transform().setLocalPosition(c.position);
        // In the "pulled in" case the anchor is at (1080, 960) and the pivot is the rectangle's
        // right edge. Moving by -20 puts that edge at 1060 and the left one at 960.
        expectRect(r->worldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(UIRectLayout, StretchFollowsTheDesignHeight) {
    GameObject* bg = world.CreateGameObject("bg", canvas->gameObject());
    UIRect* r = bg->AddComponent<UIRect>();
    r->setStretch();
    expectRect(r->worldRect(), 0, 0, 1080, 1920);
    world.input().setScreenSize({1080, 2340});
    // The design keeps its width of 1080 and grows in height with the taller screen.
    expectRect(r->worldRect(), 0, 0, 1080, 2340);
    r->setStretch(40);
    // The margin comes off both sides: 1080 - 80 = 1000 and 2340 - 80 = 2260.
    expectRect(r->worldRect(), 40, 40, 1000, 2260);
}

TEST_F(UIRectLayout, ParentsMoveAndScaleChildren) {
    GameObject* panel = box("plResult", nullptr, 100, 200, 600, 400);
    GameObject* child = world.CreateGameObject("btnStart", panel);
    UIRect* cr = child->AddComponent<UIRect>();
    cr->setSize(200, 100);  // centred in the panel
    // The panel's centre is (400, 400), less half the child's size.
    expectRect(cr->worldRect(), 300, 350, 200, 100);

    // A pop-in: the panel at half scale shrinks about its pivot (its top-left corner).
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    expectRect(panel->GetComponent<UIRect>()->worldRect(), 100, 200, 300, 200);
    // The child's distance from the panel's corner halves along with its size: (200, 150) becomes
    // (100, 75), which added to (100, 200) gives (200, 275).
    expectRect(cr->worldRect(), 200, 275, 100, 50);

    // Scale 0 hides everything below and nothing can be hit there.
    panel->transform().setLocalScale({0, 0, 1});
    // This point was the child's top-left corner at half scale.
    EXPECT_FALSE(cr->placement().contains({200, 275}));
    EXPECT_EQ(cr->worldRect().width, 0);
}

TEST_F(UIRectLayout, PlainObjectsFillTheirParent) {
    GameObject* panel = box("panel", nullptr, 100, 100, 400, 300);
    GameObject* group = world.CreateGameObject("props", panel);  // no UIRect
    GameObject* card = world.CreateGameObject("prop0", group);
    UIRect* r = card->AddComponent<UIRect>();
    r->setSize(100, 50);
    // The group takes on the panel's rectangle, whose centre is (300, 250), and the card is
    // centred there.
    expectRect(r->worldRect(), 250, 225, 100, 50);
    group->transform().setLocalPosition({50, 20, 0});
    // The group's y of 20 points up, so the card's y falls from 225 to 205.
    expectRect(r->worldRect(), 300, 205, 100, 50);
}

TEST_F(UIRectLayout, RotationTurnsTheRectAboutItsPivot) {
    GameObject* o = box("needle", nullptr, 500, 900, 200, 20);
    UIRect* r = o->GetComponent<UIRect>();
    r->pivot = {0, 0.5f};
    // The new pivot is the middle of the left edge, placed at (500, 910) in the design. The y is
    // negative because local y points up from the top-left anchor.
    o->transform().setLocalPosition({500, -910, 0});
    o->transform().setLocalEulerAngles({0, 0, 90});  // counter-clockwise: points up on screen
    const Rect b = r->worldRect();
    // The 200 length now runs upward from the pivot, from 910 to 710, and the 20 thickness spreads
    // 10 to either side of x = 500.
    expectRect(b, 490, 710, 20, 200);
    EXPECT_TRUE(r->placement().contains({500, 750}));
    EXPECT_FALSE(r->placement().contains({650, 910}));  // where it pointed before turning
}

TEST_F(UIRectLayout, ObjectsOutsideACanvasUseTheScreenDesign) {
    GameObject* root = world.CreateGameObject("loose");
    GameObject* child = world.CreateGameObject("child", root);
    UIRect* r = child->AddComponent<UIRect>();
    r->setAnchor({0, 1});
    r->pivot = {0, 1};
    // With no canvas above it the child still resolves against the design's top-left corner,
    // through a root that has no UIRect.
    expectRect(r->worldRect(), 0, 0, 100, 100);
}

}  // namespace
