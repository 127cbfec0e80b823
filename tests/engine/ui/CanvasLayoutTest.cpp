/*
 * Checks how a window size becomes a design area, a scale and side bars, first on CanvasLayout
 * alone and then through a canvas living in a world. A table pins the numbers forScreen gives, and
 * point tests send positions through toScreen and toDesign to show that one undoes the other. The
 * fixture tests change the world's screen size and query the canvas again, then cover canvas
 * ordering and the one event system the canvases share.
 */
#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "engine/ui/CanvasLayout.h"

using eng::CanvasLayout;
using eng::Vec2;

namespace {

struct LayoutCase {
    Vec2 screen;
    Vec2 design;
    float scale;
    Vec2 offset;
};

class CanvasLayoutCases : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CanvasLayoutCases, DesignSizeScaleAndBars) {
    const LayoutCase& c = GetParam();
    const CanvasLayout l = CanvasLayout::forScreen(c.screen);
    EXPECT_NEAR(l.design.x, c.design.x, 1e-3f);
    EXPECT_NEAR(l.design.y, c.design.y, 1e-2f);
    EXPECT_NEAR(l.scale, c.scale, 1e-5f);
    EXPECT_NEAR(l.offset.x, c.offset.x, 1e-3f);
    EXPECT_NEAR(l.offset.y, c.offset.y, 1e-3f);
    EXPECT_EQ(l.letterboxed(), c.offset.x > 0);
    // An empty window falls back to the plain design at scale 1, whose height of 1920 can't match
    // a screen height of 0, so the sums below don't hold for it.
    if (c.screen.x <= 0) return;
    // The design area fills the window's height always, and its width unless pillarboxed.
    EXPECT_NEAR(l.design.y * l.scale, c.screen.y, 1e-2f);
    EXPECT_NEAR(l.design.x * l.scale + 2 * l.offset.x, c.screen.x, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasLayoutCases,
    ::testing::Values(LayoutCase{{1080, 1920}, {1080, 1920}, 1.0f, {0, 0}},     // the design itself
                      LayoutCase{{1080, 2340}, {1080, 2340}, 1.0f, {0, 0}},     // tall phone, 1080 wide
                      LayoutCase{{540, 1170}, {1080, 2340}, 0.5f, {0, 0}},      // tall phone, half size
                      LayoutCase{{720, 1280}, {1080, 1920}, 2.0f / 3, {0, 0}},  // exactly 9:16
                      LayoutCase{{1920, 1080}, {1080, 1920}, 0.5625f, {656.25f, 0}},  // landscape desktop
                      LayoutCase{{1200, 1920}, {1080, 1920}, 1.0f, {60, 0}},    // slightly wide
                      LayoutCase{{0, 0}, {1080, 1920}, 1.0f, {0, 0}}));         // no window yet

TEST(CanvasLayout, ScreenAndDesignRoundTrip) {
    for (Vec2 screen : {Vec2{1080, 2340}, Vec2{720, 1280}, Vec2{1920, 1080}, Vec2{800, 600}}) {
        const CanvasLayout l = CanvasLayout::forScreen(screen);
        for (Vec2 d : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1080, 1920}, Vec2{13.5f, 1777}}) {
            const Vec2 back = l.toDesign(l.toScreen(d));
            EXPECT_NEAR(back.x, d.x, 1e-3f);
            EXPECT_NEAR(back.y, d.y, 1e-3f);
        }
    }
}

TEST(CanvasLayout, WideWindowCentresTheDesign) {
    const CanvasLayout l = CanvasLayout::forScreen({1920, 1080});
    // The design's centre is the window's centre; its left edge sits after the left bar.
    const Vec2 centre = l.toScreen({540, 960});
    EXPECT_NEAR(centre.x, 960, 1e-3f);
    EXPECT_NEAR(centre.y, 540, 1e-3f);
    EXPECT_NEAR(l.toScreen({0, 0}).x, 656.25f, 1e-3f);
    // A click in the left bar lands left of the design.
    EXPECT_LT(l.toDesign({100, 500}).x, 0);
}

class CanvasMapping : public UITestWorld {};

TEST_F(CanvasMapping, FollowsTheWorldScreenSize) {
    world.input().setScreenSize({540, 1170});
    EXPECT_EQ(canvas->designSize(), Vec2(1080, 2340));
    EXPECT_EQ(canvas->designToScreen({1080, 2340}), Vec2(540, 1170));
    EXPECT_EQ(canvas->screenToDesign({270, 585}), Vec2(540, 1170));

    // The canvas is asked again with no world step in between, so its mapping has to follow the
    // new size at once.
    world.input().setScreenSize({1920, 1080});
    EXPECT_EQ(canvas->designSize(), Vec2(1080, 1920));
    const Vec2 s = canvas->designToScreen({0, 1920});
    EXPECT_NEAR(s.x, 656.25f, 1e-3f);
    EXPECT_NEAR(s.y, 1080, 1e-3f);
}

TEST_F(CanvasMapping, CanvasesOrderedBySortingOrderThenCreation) {
    auto* top = world.CreateGameObject("Top")->AddComponent<eng::Canvas>();
    top->sortingOrder = 5;
    auto* back = world.CreateGameObject("Back")->AddComponent<eng::Canvas>();
    back->sortingOrder = -1;
    auto* tie = world.CreateGameObject("Tie")->AddComponent<eng::Canvas>();
    // A canvas inside another is a group of the outer one, not a canvas of its own.
    world.CreateGameObject("Nested", top->gameObject())->AddComponent<eng::Canvas>();
    // Neither the fixture's canvas nor tie is given a sortingOrder here, so both land between -1
    // and 5, and the fixture's comes first because it was created earlier.
    const std::vector<eng::Canvas*> order = eng::Canvas::ordered(world);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], back);
    EXPECT_EQ(order[1], canvas);
    EXPECT_EQ(order[2], tie);
    EXPECT_EQ(order[3], top);
    EXPECT_EQ(eng::Canvas::main(world), back);

    // The main canvas is the first in sorted order, so switching off back hands the role to the
    // next one.
    back->gameObject()->SetActive(false);
    EXPECT_EQ(eng::Canvas::main(world), canvas);
}

TEST_F(CanvasMapping, OneEventSystemForAllCanvasesSurvivingSceneLoads) {
    world.CreateGameObject("Second")->AddComponent<eng::Canvas>();
    int systems = 0;
    // Counting over the roots, instead of looking up one name, catches a second system arriving
    // with the second canvas.
    for (eng::GameObject* root : world.rootObjects())
        if (root->GetComponent<eng::UIEventSystem>()) ++systems;
    EXPECT_EQ(systems, 1);
    ASSERT_NE(world.Find("EventSystem"), nullptr);
    EXPECT_TRUE(world.Find("EventSystem")->survivesSceneLoad());
}

}  // namespace
