#include <gtest/gtest.h>

#include "UITestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using eng::Button;
using eng::GameObject;
using eng::UIEventSystem;
using eng::Vec2;

namespace {

class PointerDispatch : public UITestWorld {};

TEST_F(PointerDispatch, HitTestPicksTheTopmost) {
    Button* under = button("btnUnder", nullptr, 100, 100, 400, 400);
    Button* over = button("btnOver", nullptr, 200, 200, 100, 100);  // later sibling: drawn on top
    EXPECT_EQ(UIEventSystem::targetAt(world, {250, 250}), over);
    EXPECT_EQ(UIEventSystem::targetAt(world, {150, 150}), under);
    EXPECT_EQ(UIEventSystem::targetAt(world, {900, 900}), nullptr);

    // A child is drawn after its parent, so it is above it.
    Button* child = button("btnChild", under->gameObject(), 10, 10, 50, 50);
    EXPECT_EQ(UIEventSystem::targetAt(world, {120, 120}), child);

    // A later canvas with a higher sorting order wins over everything in the first.
    auto* popup = world.CreateGameObject("Popup")->AddComponent<eng::Canvas>();
    popup->sortingOrder = 10;
    Button* modal = button("btnModal", popup->gameObject(), 0, 0, 1080, 1920);
    EXPECT_EQ(UIEventSystem::targetAt(world, {250, 250}), modal);
    // ...until it is hidden.
    popup->gameObject()->SetActive(false);
    EXPECT_EQ(UIEventSystem::targetAt(world, {250, 250}), over);
    // An inactive widget is never hit; what lies beneath it is.
    over->gameObject()->SetActive(false);
    EXPECT_EQ(UIEventSystem::targetAt(world, {250, 250}), under);
}

TEST_F(PointerDispatch, GraphicsThatAreNotRaycastTargetsLetPressesThrough) {
    int clicks = 0;
    button("btnStart", nullptr, 100, 100, 300, 100, &clicks);
    GameObject* glow = box("imgGlow", nullptr, 0, 0, 1080, 1920);
    eng::Image* img = glow->AddComponent<eng::Image>();
    img->raycastTarget = false;
    // Labels never catch presses unless asked.
    box("txtTips", nullptr, 100, 100, 300, 100)->AddComponent<eng::Text>()->setText("提示");
    tap({150, 150});
    EXPECT_EQ(clicks, 1);

    img->raycastTarget = true;
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UIEventSystem::raycast(world, {150, 150}), glow);
}

TEST_F(PointerDispatch, ClickOnlyWhenReleasedOverTheSameButton) {
    int a = 0, b = 0;
    button("btnA", nullptr, 0, 0, 200, 200, &a);
    button("btnB", nullptr, 400, 0, 200, 200, &b);

    down({100, 100});
    EXPECT_EQ(a, 0) << "a press alone never clicks";
    up({120, 110});
    EXPECT_EQ(a, 1);

    // Pressed on A, released on B: neither.
    down({100, 100});
    moveTo({500, 100});
    up({500, 100});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Pressed on empty space, released on A: nothing.
    down({900, 900});
    up({100, 100});
    EXPECT_EQ(a, 1);

    // Slid off A and back onto it before letting go: a click.
    down({100, 100});
    moveTo({900, 900});
    moveTo({150, 150});
    up({150, 150});
    EXPECT_EQ(a, 2);
}

TEST_F(PointerDispatch, PressAndReleaseQueuedInOneFrameStillClick) {
    int clicks = 0;
    button("btnStart", nullptr, 0, 0, 200, 200, &clicks);
    world.input().queue(eng::Input::EventKind::Down, {50, 50});
    world.input().queue(eng::Input::EventKind::Up, {50, 50});
    frame();
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, InactiveOrNonInteractableButtonsNeverFire) {
    struct Case {
        const char* what;
        void (*setUp)(Button&, GameObject& panel);
        bool scriptMayClick = false;  // only the pointer is kept out
    };
    const Case cases[] = {
        {"not interactable", [](Button& b, GameObject&) { b.interactable = false; }},
        {"component disabled", [](Button& b, GameObject&) { b.setEnabled(false); }},
        {"object inactive", [](Button& b, GameObject&) { b.gameObject()->SetActive(false); }},
        {"panel inactive", [](Button&, GameObject& p) { p.SetActive(false); }},
        {"group not interactable", [](Button&, GameObject& p) { p.AddComponent<eng::CanvasGroup>()->interactable = false; }},
        {"group blocks no raycasts",
         [](Button&, GameObject& p) { p.AddComponent<eng::CanvasGroup>()->blocksRaycasts = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* panel = box("plPanel", nullptr, 0, 0, 1080, 1920);
        int clicks = 0;
        Button* b = button("btnOk", panel, 100, 100, 200, 200, &clicks);
        c.setUp(*b, *panel);
        tap({150, 150});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(b->click(), c.scriptMayClick);
        EXPECT_EQ(clicks, c.scriptMayClick ? 1 : 0);
        world.DestroyImmediate(panel);
    }
}

TEST_F(PointerDispatch, ButtonHiddenWhileHeldDoesNotClick) {
    int clicks = 0;
    Button* b = button("btnOk", nullptr, 0, 0, 200, 200, &clicks);
    down({50, 50});
    EXPECT_TRUE(b->pressed());
    b->gameObject()->SetActive(false);
    frame();
    b->gameObject()->SetActive(true);
    up({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(b->pressed());
}

TEST_F(PointerDispatch, HeldButtonShowsPressFeedbackWithoutTouchingItsScale) {
    Button* b = button("btnOk", nullptr, 0, 0, 200, 200);
    b->transform().setLocalScale({2, 2, 1});
    down({50, 50});
    EXPECT_FLOAT_EQ(b->gameObject()->GetComponent<eng::UIRect>()->feedbackScale, 0.95f);
    EXPECT_NEAR(b->gameObject()->GetComponent<eng::UIRect>()->worldRect().width, 380, 1e-3f);
    up({50, 50});
    EXPECT_FLOAT_EQ(b->gameObject()->GetComponent<eng::UIRect>()->feedbackScale, 1.0f);
    EXPECT_EQ(b->transform().localScale(), eng::Vec3(2, 2, 1));
}

TEST_F(PointerDispatch, PointerOverUIForGestureThatBeganOnAWidget) {
    button("btnPause", nullptr, 300, 300, 200, 200);
    EXPECT_FALSE(UIEventSystem::pointerOverUI(world));

    down({400, 400});
    EXPECT_TRUE(UIEventSystem::pointerOverUI(world));
    // The drag leaves the button but still began on it.
    moveTo({600, 1200});
    EXPECT_TRUE(UIEventSystem::pointerOverUI(world));
    up({600, 1200});
    EXPECT_TRUE(UIEventSystem::pointerOverUI(world));
    frame();

    // A drag begun on the battle field stays the game's even when it crosses the button.
    down({600, 1200});
    EXPECT_FALSE(UIEventSystem::pointerOverUI(world));
    moveTo({400, 400});
    EXPECT_FALSE(UIEventSystem::pointerOverUI(world));
    up({400, 400});
    frame();
    // With no finger down, the idle pointer over a widget counts (a mouse hovering it).
    EXPECT_TRUE(UIEventSystem::pointerOverUI(world));
}

// A component updated before the event system in the same frame sees this frame's press.
class DragReader : public eng::Behaviour {
public:
    bool sawDownOverUI = false, sawDownOffUI = false;
    void Update() override {
        if (!world().input().GetMouseButtonDown()) return;
        (UIEventSystem::pointerOverUI() ? sawDownOverUI : sawDownOffUI) = true;
    }
};

TEST(PointerDispatchOrder, ComponentsUpdatedBeforeTheEventSystemSeeThisFramesPress) {
    eng::World world;
    DragReader* reader = world.CreateGameObject("player")->AddComponent<DragReader>();
    auto* canvas = world.CreateGameObject("Canvas")->AddComponent<eng::Canvas>();
    GameObject* b = world.CreateGameObject("btn", canvas->gameObject());
    b->AddComponent<eng::UIRect>()->setStretch();
    b->AddComponent<eng::Button>();
    world.input().queue(eng::Input::EventKind::Down, {540, 960});
    world.step(1 / 60.0f);
    EXPECT_TRUE(reader->sawDownOverUI);
    EXPECT_FALSE(reader->sawDownOffUI);
}

TEST_F(PointerDispatch, MaskedChildrenAreHitOnlyInsideTheMask) {
    GameObject* view = box("viewport", nullptr, 0, 0, 500, 500);
    view->AddComponent<eng::RectMask>();
    int clicks = 0;
    button("btnRow", view, 0, 400, 500, 300, &clicks);  // sticks out below the mask
    tap({250, 450});
    EXPECT_EQ(clicks, 1);
    tap({250, 650});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UIEventSystem::raycast(world, {250, 650}), nullptr);
}

TEST_F(PointerDispatch, PressesMapThroughThePillarboxOfAWideWindow) {
    world.input().setScreenSize({1920, 1080});  // design 1080x1920 at scale 0.5625, bars of 656.25
    int clicks = 0;
    button("btnStart", nullptr, 0, 0, 200, 200, &clicks);
    tap({656.25f + 50, 50});
    EXPECT_EQ(clicks, 1);
    tap({600, 50});  // in the left bar
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerDispatch, DestroyedWhileHeldIsForgotten) {
    int clicks = 0;
    Button* b = button("btnOk", nullptr, 0, 0, 200, 200, &clicks);
    down({50, 50});
    world.Destroy(b->gameObject());
    frame();
    up({50, 50});
    EXPECT_EQ(clicks, 0);
}

}  // namespace
