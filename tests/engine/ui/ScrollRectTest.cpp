/*
 * Checks a vertical scrolling list: the stacking of its rows, the clamping of its offset and the
 * scroll bar tied to it in both directions. SetUp builds the same list for each test, which then
 * moves it by offset, normalized position, bar value or simulated pointer, and reads back
 * rectangles and click counters. The offset grows from 0 at the top, while the normalized position
 * and the bar's value run the other way, from 1 at the top to 0 at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "UITestWorld.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

using eng::GameObject;
using eng::ScrollRect;
using eng::Scrollbar;
using eng::UIRect;

namespace {

// A leaderboard: a 1000-high viewport over twenty 150-high rows with 10 between them
// (3190 of content), a scroll bar beside it.
class Leaderboard : public UITestWorld {
protected:
    ScrollRect* view = nullptr;
    GameObject* content = nullptr;
    Scrollbar* bar = nullptr;
    // One slot per row; each row's button increments its own slot through a pointer, so a test can
    // tell which row was clicked.
    int rowClicks[20] = {};

    void SetUp() override {
        UITestWorld::SetUp();
        eng::World::BuildScope scope(world);
        GameObject* v = box("Scroll View", nullptr, 40, 400, 900, 1000);
        v->AddComponent<eng::Image>();
        content = world.CreateGameObject("Content", v);
        UIRect* cr = content->AddComponent<UIRect>();
        // Anchored along the viewport's whole top edge, so a width of 0 here means as wide as the
        // viewport. With the pivot also at the top, height gained from the layout extends downward
        // and the first row stays in place.
        cr->anchorMin = {0, 1};
        cr->anchorMax = {1, 1};
        cr->pivot = {0.5f, 1};
        cr->size = {0, 0};
        auto* layout = content->AddComponent<eng::VerticalLayoutGroup>();
        layout->spacing = 10;
        for (int i = 0; i < 20; ++i) {
            GameObject* row = world.CreateGameObject("row" + std::to_string(i), content);
            // Only the height matters here: the rows come out 900 wide although 0 is asked for.
            row->AddComponent<UIRect>()->setSize(0, 150);
            row->AddComponent<eng::Image>();
            // The listener copies this pointer, so it does not refer to the loop's own variables
            // after the iteration ends.
            int* counter = &rowClicks[i];
            row->AddComponent<eng::Button>()->onClick.AddListener([counter] { ++*counter; });
            row->AddComponent<eng::Text>()->setText("txtName");
        }
        GameObject* b = box("Scrollbar", nullptr, 960, 400, 40, 1000);
        b->AddComponent<eng::Image>();
        bar = b->AddComponent<Scrollbar>();
        GameObject* handle = world.CreateGameObject("Handle", b);
        handle->AddComponent<UIRect>();
        handle->AddComponent<eng::Image>();
        bar->handleRect = handle;
        view = v->AddComponent<ScrollRect>();
        view->content = content;
        view->verticalScrollbar = bar;
    }

    // Rows are created in order as the content's only children, so the child index is the row
    // number. The rectangle has y growing downward and moves with the scroll offset.
    eng::Rect rowRect(int i) const {
        return content->transform().GetChild(i)->GetComponent<UIRect>()->worldRect();
    }
};

TEST_F(Leaderboard, RowsAreStackedAndTheContentFitsThem) {
    // No frame has run yet, so the layout is brought up to date by hand before rectangles are
    // read.
    canvas->refreshLayout();
    EXPECT_NEAR(content->GetComponent<UIRect>()->worldRect().height, 20 * 150 + 19 * 10, 1e-3f);
    EXPECT_NEAR(rowRect(0).y, 400, 1e-3f);
    // Rows repeat every 150 + 10 = 160, so row 1 starts at 400 + 160 = 560.
    EXPECT_NEAR(rowRect(1).y, 560, 1e-3f);
    EXPECT_NEAR(rowRect(19).y, 400 + 19 * 160, 1e-3f);
    EXPECT_NEAR(rowRect(5).width, 900, 1e-3f);
    EXPECT_NEAR(view->maxScrollOffset(), 3190 - 1000, 1e-3f);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
}

TEST_F(Leaderboard, ScrollingIsClampedAtBothEnds) {
    // The furthest offset is 3190 - 1000 = 2190, and the normalized position is 1 - offset / 2190:
    // an offset of 500 gives about 0.772. Requests below 0 or above 2190 land on the nearer end.
    const struct {
        float ask, offset, normalized;
    } cases[] = {{500, 500, 1 - 500.0f / 2190}, {-300, 0, 1}, {99999, 2190, 0}, {2190, 2190, 0}};
    for (const auto& c : cases) {
        view->setScrollOffset(c.ask);
        EXPECT_NEAR(view->scrollOffset(), c.offset, 1e-2f) << "asked " << c.ask;
        EXPECT_NEAR(view->verticalNormalizedPosition(), c.normalized, 1e-4f) << "asked " << c.ask;
        EXPECT_NEAR(bar->value(), c.normalized, 1e-4f) << "the bar follows";
    }
    // Clamped to 1, which is the top and so offset 0.
    view->setVerticalNormalizedPosition(1.5f);
    EXPECT_NEAR(view->scrollOffset(), 0, 1e-2f);
    view->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(view->scrollOffset(), 1095, 1e-2f);
    EXPECT_NEAR(rowRect(0).y, 400 - 1095, 1e-2f);
    // The handle's share of the bar is the visible share of the content, about 0.313.
    EXPECT_NEAR(bar->size(), 1000.0f / 3190, 1e-4f);
}

TEST_F(Leaderboard, SettingTheBarScrollsTheList) {
    // Starting at the bottom makes the jump to the top a real change. A value of 0.25 then lies
    // three quarters of the way down, at 1642.5.
    view->setScrollOffset(2190);
    bar->setValue(1);  // "scroll to the top"
    EXPECT_NEAR(view->scrollOffset(), 0, 1e-2f);
    bar->setValue(0.25f);
    EXPECT_NEAR(view->scrollOffset(), 0.75f * 2190, 1e-2f);
}

TEST_F(Leaderboard, DraggingScrollsAndDoesNotClickTheRowUnderTheFinger) {
    frame();
    down({400, 1300});  // on row 5 (y 1200..1350)
    moveTo({400, 1250});
    moveTo({400, 900});  // finger up by 400: content follows it up
    up({400, 900});
    // The whole distance 1300 - 900 counts, including the part covered before the press had become
    // a drag.
    EXPECT_NEAR(view->scrollOffset(), 400, 1e-2f);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rowClicks[i], 0) << "row " << i;
    // Pulled far past the top: stops at the top.
    down({400, 600});
    // Down by 1300 from an offset of 400 would give -900, which is clamped to 0.
    moveTo({400, 1900});
    up({400, 1900});
    EXPECT_NEAR(view->scrollOffset(), 0, 1e-2f);
    // A small jitter under the threshold is still a tap on the row.
    down({400, 1300});
    moveTo({404, 1305});
    up({404, 1305});
    // The list is back at the top, so the press is on row 5 again. This click also shows that the
    // zero counts above come from the dragging and not from rows that cannot be clicked.
    EXPECT_EQ(rowClicks[5], 1);
    EXPECT_NEAR(view->scrollOffset(), 0, 1e-2f);
}

TEST_F(Leaderboard, DraggingTheBarHandleScrolls) {
    frame();
    canvas->refreshLayout();
    // The handle fills the top 1000/3190 of the bar; take it by its middle and pull it down
    // the whole remaining track.
    const eng::Rect handle = bar->handleRect->GetComponent<UIRect>()->worldRect();
    EXPECT_NEAR(handle.y, 400, 1e-2f);
    EXPECT_NEAR(handle.height, 1000.0f * 1000 / 3190, 0.5f);
    const float grabY = handle.center().y;
    down({980, grabY});
    EXPECT_NEAR(view->scrollOffset(), 0, 1e-2f) << "taking the handle does not move it";
    // The handle is about 313.5 high, which leaves 686.5 of track for 2190 of content. One unit of
    // handle travel moves the list by about 3.2, hence the wider tolerance on the offset below.
    moveTo({980, grabY + (1000 - handle.height)});
    up({980, grabY + (1000 - handle.height)});
    EXPECT_NEAR(bar->value(), 0, 1e-3f);
    EXPECT_NEAR(view->scrollOffset(), 2190, 0.5f);
}

TEST_F(Leaderboard, RowsOutsideTheViewportCannotBeHitOrClicked) {
    frame();
    // Row 6 spans y 1360..1510, past the viewport's bottom edge at 1400.
    down({400, 1500});
    up({400, 1500});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rowClicks[i], 0);
}

TEST_F(Leaderboard, RemovedRowsPullTheOffsetBackInRange) {
    view->setScrollOffset(2190);
    // Counting down removes from the end, so the indices still to be visited do not shift.
    for (int i = 19; i >= 10; --i) world.Destroy(content->transform().GetChild(i));
    frame();  // the rows go at the end of this frame
    frame();  // the view notices in its update
    // Ten rows need 10 * 160 - 10 = 1590, so the limit drops to 590 and the old offset of 2190 has
    // to follow it.
    EXPECT_NEAR(view->maxScrollOffset(), 10 * 160 - 10 - 1000, 1e-2f);
    EXPECT_NEAR(view->scrollOffset(), view->maxScrollOffset(), 1e-2f);
}

}  // namespace
