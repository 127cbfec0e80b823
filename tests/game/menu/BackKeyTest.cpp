// The back key in the menu scene: it closes the topmost panel the way its button does, and
// on the bare main menu it asks before quitting.
#include "MenuFixture.h"
#include "game/menu/MainUI.h"

namespace menu_test {
namespace {

class BackKey : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        start("main");
        run(0.5f);
    }
    void pressBack() {
        world->input().queueBack();
        step();
    }
};

TEST_F(BackKey, OnTheMainMenuItAsksFirstAndCancelKeepsTheGame) {
    ASSERT_FALSE(active("panelQuit"));
    pressBack();
    ASSERT_TRUE(active("panelQuit"));
    EXPECT_EQ(text("panelQuit/quitFrame/txtQuit"), "确定退出游戏吗？");
    EXPECT_FALSE(world->quitRequested());

    // The key again answers "cancel", as the button does.
    pressBack();
    EXPECT_FALSE(active("panelQuit"));
    EXPECT_TRUE(active("MainUI"));
    click("MainUI/btnSetting");
    step();
    click("btnClose");
    pressBack();
    click("btnQuitCancel");
    step();
    EXPECT_FALSE(active("panelQuit"));
    EXPECT_FALSE(world->quitRequested());
}

TEST_F(BackKey, ConfirmingTheQuestionQuits) {
    pressBack();
    click("btnQuitOk");
    EXPECT_TRUE(world->quitRequested());
}

TEST_F(BackKey, ItLeavesTheTopmostPanelOneAtATime) {
    click("MainUI/btnSetting");
    step();
    click("showContactPanel");
    step();
    ASSERT_TRUE(active("panelContact"));

    pressBack();
    EXPECT_FALSE(active("panelContact"));
    EXPECT_TRUE(active("panelSetting"));
    pressBack();
    EXPECT_FALSE(active("panelSetting"));
    EXPECT_FALSE(active("panelQuit")) << "closing a panel must not also ask to quit";

    struct Case {
        const char* opener;
        const char* panel;
    };
    for (const Case& c : {Case{"MainUI/btnRank", "panelRank"}, Case{"MainUI/btnCadpa", "panelCadpa"},
                          Case{"MainUI/btnBaoXiang", "PanelOpenBaoxiang"}}) {
        SCOPED_TRACE(c.panel);
        click(c.opener);
        step();
        ASSERT_TRUE(active(c.panel));
        pressBack();
        EXPECT_FALSE(active(c.panel));
        EXPECT_TRUE(active("MainUI"));
        EXPECT_FALSE(active("panelQuit"));
    }
}

TEST_F(BackKey, TheChestOverlayKeepsTheKeyUntilItsPropIsShownThenTakesIt) {
    click("MainUI/btnOpen");
    step();
    ASSERT_TRUE(active("PanelOpenBox"));
    pressBack();
    EXPECT_TRUE(active("PanelOpenBox")) << "the chest is still opening";
    EXPECT_FALSE(active("panelQuit"));
    run(1.2f);
    ASSERT_TRUE(active("panelProp"));
    pressBack();
    EXPECT_FALSE(active("PanelOpenBox"));
    EXPECT_EQ(MainUI::instance->passPropEntity.size(), 1u);

    // With a prop in hand the level select opens; the key brings the menu back.
    click("MainUI/btnStart");
    step();
    ASSERT_TRUE(active("PanelLevel"));
    pressBack();
    run(0.5f);
    EXPECT_FALSE(active("PanelLevel"));
    EXPECT_TRUE(active("MainUI"));
}

}  // namespace
}  // namespace menu_test
