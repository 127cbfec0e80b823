/*
 * Checks the flat node list a canvas produces from its object tree, and the lookup of root
 * canvases by name. The list's order is the draw order, and each node carries the alpha, clip and
 * interactable state gathered from its ancestors, so the tests build small trees and compare whole
 * lists or single nodes. The lookup tests use two worlds to show that matches stay within the
 * world asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestWorld.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace {

class DrawOrder : public UITestWorld {};

std::vector<std::string> names(const std::vector<eng::UINode>& nodes) {
    std::vector<std::string> out;
    for (const eng::UINode& n : nodes) out.push_back(n.object->name());
    return out;
}

TEST_F(DrawOrder, ParentsBeforeChildrenSiblingsInOrderInactiveSkipped) {
    eng::GameObject* a = box("a", nullptr, 0, 0, 10, 10);
    box("a1", a, 0, 0, 10, 10);
    eng::GameObject* a2 = box("a2", a, 0, 0, 10, 10);
    box("a2x", a2, 0, 0, 10, 10);
    eng::GameObject* hidden = box("hidden", nullptr, 0, 0, 10, 10);
    box("underHidden", hidden, 0, 0, 10, 10);
    box("b", nullptr, 0, 0, 10, 10);
    // Only the parent is switched off, yet underHidden must vanish too, since an inactive object
    // takes its whole subtree out of the list.
    hidden->SetActive(false);
    EXPECT_EQ(names(canvas->nodes()), (std::vector<std::string>{"a", "a1", "a2", "a2x", "b"}));

    // Moving a2 carries its child along: a2x stays right behind a2, and both now come before a1.
    a2->transform().SetAsFirstSibling();
    EXPECT_EQ(names(canvas->nodes()), (std::vector<std::string>{"a", "a2", "a2x", "a1", "b"}));
}

TEST_F(DrawOrder, GroupAlphaMultipliesAndMasksNest) {
    eng::GameObject* panel = box("panel", nullptr, 0, 0, 500, 500);
    panel->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<eng::RectMask>();
    eng::GameObject* inner = box("inner", panel, 100, 100, 600, 600);
    auto* g = inner->AddComponent<eng::CanvasGroup>();
    g->alpha = 0.5f;
    g->interactable = false;
    inner->AddComponent<eng::RectMask>();
    box("leaf", inner, 0, 0, 10, 10);

    // The nodes come as panel, inner, leaf. The leaf's alpha is 0.5 * 0.5 = 0.25, and its clip is
    // the overlap of both masks: inner spans 100 to 700 on each axis but panel ends at 500, which
    // leaves 400 by 400.
    const std::vector<eng::UINode> nodes = canvas->nodes();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_FLOAT_EQ(nodes[0].alpha, 0.5f);
    EXPECT_FALSE(nodes[0].clipped) << "a mask clips what is below it, not itself";
    EXPECT_TRUE(nodes[0].interactable);
    EXPECT_FLOAT_EQ(nodes[2].alpha, 0.25f);
    EXPECT_FALSE(nodes[2].interactable);
    ASSERT_TRUE(nodes[2].clipped);
    EXPECT_EQ(nodes[2].clip, (eng::Rect{100, 100, 400, 400}));
    EXPECT_EQ(nodes[2].depth, 2);
    EXPECT_FLOAT_EQ(eng::CanvasGroup::alphaAt(*nodes[2].object), 0.25f);
}

}  // namespace

namespace {
// An overlay is found by its object's name only while it is an active root canvas of the world.
TEST(RootCanvasByName, OnlyActiveRootCanvasesOfTheWorldCount) {
    eng::World w, other;
    eng::GameObject* overlay = w.CreateGameObject("Overlay");
    auto* c = overlay->AddComponent<eng::Canvas>();
    eng::GameObject* nested = w.CreateGameObject("Nested", overlay);
    nested->AddComponent<eng::Canvas>();
    other.CreateGameObject("Elsewhere")->AddComponent<eng::Canvas>();
    w.CreateGameObject("Plain");

    EXPECT_EQ(eng::Canvas::activeRootNamed(w, "Overlay"), c);
    EXPECT_EQ(eng::Canvas::activeRootNamed(w, "Nested"), nullptr) << "a canvas inside another is no root";
    EXPECT_EQ(eng::Canvas::activeRootNamed(w, "Elsewhere"), nullptr) << "another world's";
    EXPECT_EQ(eng::Canvas::activeRootNamed(w, "Plain"), nullptr) << "no canvas on it";
    overlay->SetActive(false);
    EXPECT_EQ(eng::Canvas::activeRootNamed(w, "Overlay"), nullptr);
    // Overlay is made active again first, so that the null after Destroy comes from the pending
    // destruction and not from the inactive state. No step runs in between, so the lookup must
    // refuse the object before it is really gone.
    overlay->SetActive(true);
    w.Destroy(overlay);
    EXPECT_EQ(eng::Canvas::activeRootNamed(w, "Overlay"), nullptr) << "going at the end of the frame";
}
}  // namespace
