// The main menu around the chest: the floor line, the divination countdown, the desktop
// reward, the host's advert icon and replies that find no menu.
#include <algorithm>

#include "MenuFixture.h"
#include "game/menu/MainUI.h"
#include "game/platform/AndroidSdk.h"

namespace menu_test {
namespace {

// Plays the main menu scene through clicks and fixed frames and checks what it shows, stores and
// tells the host. Stored values and the platform are set before start(), because loading the scene
// and its first frame read them. A click's handler runs at once, while step() or run() lets
// toasts, panels and scene changes take effect. The save store outlives a scene load within one
// test, so calling start() again acts as a new launch.
class MainMenu : public MenuScenes {
protected:
    std::vector<std::string> toasts() {
        std::vector<std::string> out;
        // matching() passes over inactive and destroyed objects, so an expired toast drops out.
        // The list follows the world's object order, which the comparisons below expect to be
        // oldest first.
        for (eng::GameObject* t : matching("adTips")) out.push_back(t->Find("txtTips")->GetComponent<eng::Text>()->text());
        return out;
    }
};

TEST_F(MainMenu, TheFloorLineNamesTheNextFloorToFight) {
    struct Row {
        int won;
        const char* line;
    };
    // The stored value is the last floor won, counted from zero, with -1 for none. The line
    // therefore names floor won + 2 in ordinary counting: 0 gives the second and 8 the tenth. At 9
    // no floor is left and the text changes.
    const Row rows[] = {{-1, "正在挑战第一层"}, {0, "正在挑战第二层"}, {8, "正在挑战第十层"}, {9, "已通关全部十层"}};
    for (const Row& r : rows) {
        eng::KeyValueStore::shared().SetInt(PlayerStorage::PLAYER_CUR_LEVEL, r.won);
        start("main");
        EXPECT_EQ(text("txtLevel"), r.line);
    }
    eng::KeyValueStore::shared().SetInt(PlayerStorage::PLAYER_MAX_TITLE, 5);
    start("main");
    EXPECT_EQ(component<eng::Image>("avator/title")->sprite, MainUI::instance->titleList[5]);
    EXPECT_EQ(text("avator/titleRibbon/txtTitleName"), "炼虚") << "the ribbon names the badge's title";
}

TEST_F(MainMenu, TheGreyedStartHoldsItsPlaceUntilAPropIsTaken) {
    start("main");
    EXPECT_TRUE(active("MainUI/startLocked"));
    EXPECT_FALSE(active("MainUI/btnStart"));
    // click() fails the test unless the button is interactable, so the greyed button must still
    // take clicks in order to explain itself.
    click("MainUI/startLocked");
    step();
    EXPECT_FALSE(active("PanelLevel")) << "no way into battle with an empty hand";
    EXPECT_TRUE(active("MainUI"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"先打开宝箱获得一件宝物"});

    click("btnOpen");
    // Waits out the overlay's fade and two reveal steps, with 0.2 seconds to spare, because
    // btnPropClose has to be clickable next.
    run(MainUI::overlayFadeSeconds + MainUI::stepSeconds * 2 + 0.2f);
    click("btnPropClose");
    step();
    EXPECT_FALSE(active("MainUI/startLocked"));
    EXPECT_TRUE(active("MainUI/btnStart"));
    // Both stand in the same place, so the screen keeps its shape.
    EXPECT_EQ(find("MainUI/startLocked")->transform().localPosition(), find("MainUI/btnStart")->transform().localPosition());
}

// A toast is read, then gone: three seconds on the screen, whatever else happens meanwhile.
TEST_F(MainMenu, AToastStaysThreeSecondsThenGoes) {
    start("main");
    click("MainUI/startLocked");
    step();
    ASSERT_EQ(toasts().size(), 1u);
    // 174 frames plus the step above make 175, just short of the 180 in three seconds; the next 12
    // frames pass that mark.
    run(2.9f);
    EXPECT_EQ(toasts().size(), 1u) << "still there just before its three seconds";
    run(0.2f);
    EXPECT_TRUE(toasts().empty()) << "gone just after them";
}

TEST_F(MainMenu, TheDivinationButtonCountsTheCooldownDown) {
    storage().setDivineSecond(TIMERTYPE::divineTime, 605);
    start("main");
    EXPECT_EQ(text("txtDivineCount"), "10:04");
    // The wall clock stays pinned here, so the shown count has to fall with the frames alone.
    run(1.0f);
    EXPECT_EQ(text("txtDivineCount"), "10:03");
    // Hidden and shown again, it starts over from the stored timer.
    advanceClock(600);
    // The clock has moved 600 of the 605 seconds, leaving 5. Showing the menu again must reread
    // that at once, since no frame runs before the check.
    MainUI::instance->gameObject()->SetActive(false);
    MainUI::instance->gameObject()->SetActive(true);
    EXPECT_EQ(text("txtDivineCount"), "00:04");
    run(5.5f);
    EXPECT_EQ(text("txtDivineCount"), "获得奖励");
}

TEST_F(MainMenu, TheDesktopRewardIsGrantedOnce) {
    start("main");
    EXPECT_TRUE(active("txtDesktop"));
    click("btnDesktop");
    step();
    EXPECT_EQ(storage().getFreeDivineCount(), 5);
    EXPECT_TRUE(storage().getDesktopState());
    EXPECT_FALSE(active("txtDesktop"));
    EXPECT_EQ(toasts(), std::vector<std::string>{"添加成功,奖励已发放"});

    click("btnDesktop");
    step();
    EXPECT_EQ(storage().getFreeDivineCount(), 5);
    // The first toast is only a few frames old, so both are still alive.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"添加成功,奖励已发放", "已领取过奖励"}));
    // Each toast lives three seconds.
    run(3.1f);
    EXPECT_TRUE(toasts().empty());

    // A new launch still knows.
    start("main");
    EXPECT_FALSE(active("txtDesktop"));
}

TEST_F(MainMenu, OnAPhoneTheShortcutWaitsForThePlatform) {
    RuntimePlatform::set(RuntimePlatformKind::Android);
    start("main");
    click("btnDesktop");
    // No host reply is delivered during this second, so nothing may be granted yet.
    run(1);
    EXPECT_FALSE(storage().getDesktopState());
    EXPECT_EQ(storage().getFreeDivineCount(), 0);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(MainMenu, TheHostIsToldWhenTheMenuShowsAndHides) {
    start("main");
    EXPECT_EQ(sentKeys(), std::vector<std::string>{"show_adicon"});
    click("btnQiFu");
    step();
    click("btnMain");
    step();
    click("btnMoreGame");
    // Opening the divination hides the menu and btnMain shows it again, each with its own message.
    // No frame runs after the last click, so "moregame" must be sent within it.
    EXPECT_EQ(sentKeys(), (std::vector<std::string>{"show_adicon", "hide_adicon", "show_adicon", "moregame"}));
    for (const auto& m : host->sent()) EXPECT_EQ(m.args, "");
}

TEST_F(MainMenu, RepliesForTheMenuWhileNoneIsLiveAreIgnored) {
    start("main");
    ASSERT_NE(AndroidSdk::mainMenu, nullptr);
    // The switch happens at the end of a frame, so the step must come before the pointers are
    // checked.
    world->LoadScene("start");
    step();
    EXPECT_EQ(MainUI::instance, nullptr);
    EXPECT_EQ(AndroidSdk::mainMenu, nullptr);
    hostReply("ad_anther");
    hostReply("ad_change");
    step();
    EXPECT_EQ(world->activeSceneName(), "start");
}

TEST_F(MainMenu, TheAgeRatingNoticeOpensAndCloses) {
    start("main");
    click("btnCadpa");
    step();
    EXPECT_TRUE(active("panelCadpa"));
    click("panelCadpaClose");
    step();
    EXPECT_FALSE(active("panelCadpa"));
}

TEST_F(MainMenu, APassDataObjectIsMadeOnceAndSurvivesTheBattle) {
    start("main");
    ASSERT_EQ(matching("PassData").size(), 1u);
    eng::GameObject* carrier = world->Find("PassData");
    world->LoadScene("GameScene");
    step();
    world->LoadScene("main");
    step();
    ASSERT_EQ(matching("PassData").size(), 1u);
    // Comparing the pointer shows that the same object was carried through, not an equal one made
    // anew.
    EXPECT_EQ(world->Find("PassData"), carrier);
}

}  // namespace
}  // namespace menu_test
