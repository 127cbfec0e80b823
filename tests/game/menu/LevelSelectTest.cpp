// The level select: floors open in order, won floors can be fought again, locked ones only
// browsed; the start button carries the held props and the floor into the battle.
#include "MenuFixture.h"
#include "game/foundation/PassData.h"
#include "game/menu/MainUI.h"
#include "game/menu/PanelLevel.h"

namespace menu_test {
namespace {

// Opens the level select on stored progress and checks what it offers on each floor. The stored
// current level is the last floor won, counted from 0, and the panel opens on the floor after it,
// or on the last floor when all are won. It has to be stored before the panel opens, since the
// starting floor is chosen then. Browsing from there changes the caption, badge, status line and
// boss model together, and the start button hands floor and props to the battle through PassData.
class LevelSelect : public MenuScenes {
protected:
    void openWithEmptyHand() {
        start("main");
        MainUI::instance->btnStartClick();
        step();
    }
    PanelLevel& level() { return *component<PanelLevel>("PanelLevel"); }
    std::string status() { return text("txtXiangFu"); }
    size_t bossesOf(int floor) { return DataManager::Instance().getLevelData(floor).size(); }
    // Has to match the label to the character, including the two spaces before the bracket and the
    // one after it.
    std::string beaten(int best, int floor) {
        return "已击败小妖 ( " + std::to_string(best) + "/" + std::to_string(bossesOf(floor)) + "  ) ";
    }
    // Index 0 is the badge of a won floor; 1 is shown both for the floor to fight next and for a
    // locked one.
    bool badgeIs(size_t index) { return component<eng::Image>("imgXiangfu")->sprite == level().xfList[index]; }
};

TEST_F(LevelSelect, AFreshPlayerOpensOnTheFirstFloorReadyToFight) {
    openWithEmptyHand();
    ASSERT_TRUE(active("PanelLevel"));
    EXPECT_FALSE(active("MainUI"));
    EXPECT_EQ(level().levelIndex, 0);
    EXPECT_EQ(text("txtCengShu"), "第一层");
    EXPECT_EQ(text("txtBossName"), DataManager::Instance().levelsList[0].levelBossName);
    EXPECT_EQ(text("PanelLevel/btnStart/Text"), "开始挑战");
    EXPECT_TRUE(badgeIs(1));
    EXPECT_EQ(status(), beaten(0, 0));
    EXPECT_FALSE(active("btnPrev"));
    EXPECT_TRUE(active("btnNext"));
    ASSERT_NE(level().objEnemy, nullptr);
    EXPECT_EQ(level().objEnemy->transform().parent(), level().cjLevel);
}

TEST_F(LevelSelect, WonFloorsReplayTheNextFightsAndLaterOnesAreLocked) {
    // Floors 0 and 1 are won, and floor 2 is under way with one boss beaten.
    storage().setCurLevel(1);
    storage().setBossCount(2, 1);
    openWithEmptyHand();
    EXPECT_EQ(level().levelIndex, 2) << "the next floor to fight";
    EXPECT_EQ(text("PanelLevel/btnStart/Text"), "开始挑战");
    EXPECT_EQ(status(), beaten(1, 2));

    struct Row {
        const char* button;
        int floor;
        const char* caption;  // nullptr: no start button
        size_t badge;
    };
    // One walk, not separate cases: it starts on floor 2, and each row presses on from where the
    // last one stopped, so the order matters.
    const Row rows[] = {
        {"btnPrev", 1, "重新挑战", 0},
        {"btnPrev", 0, "重新挑战", 0},
        {"btnNext", 1, "重新挑战", 0},
        {"btnNext", 2, "开始挑战", 1},
        {"btnNext", 3, nullptr, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.floor);
        click(r.button);
        step();
        EXPECT_EQ(level().levelIndex, r.floor);
        // getCNNumber takes the floor counted from 0: floor 0 reads "第一层".
        EXPECT_EQ(text("txtCengShu"), "第" + GameConst::getCNNumber(r.floor) + "层");
        EXPECT_EQ(active("PanelLevel/btnStart"), r.caption != nullptr);
        if (r.caption) {
            EXPECT_EQ(text("PanelLevel/btnStart/Text"), r.caption);
        }
        EXPECT_TRUE(badgeIs(r.badge));
        // A locked floor shares its badge with the next one to fight, so the missing button and
        // this line tell them apart.
        EXPECT_EQ(status(), r.caption ? beaten(storage().getBossCount(r.floor), r.floor) : "先完成上一关卡");
        // The boss of the floor just left has to be gone one frame after the press.
        EXPECT_EQ(matching("cjLevel/boss").size(), 1u) << "one boss model on the stage at a time";
    }
}

TEST_F(LevelSelect, BrowsingStopsAtBothEnds) {
    storage().setCurLevel(8);
    openWithEmptyHand();
    EXPECT_EQ(level().levelIndex, 9);
    EXPECT_FALSE(active("btnNext"));
    // The button is hidden here, so the handler is called directly: it has to stop at floor 9 by
    // itself.
    level().btnNextClick();
    EXPECT_EQ(level().levelIndex, 9);

    // With every floor won the last one is offered again rather than a floor that is not there.
    storage().setCurLevel(9);
    // Going back and opening again makes the panel choose its floor from the new progress; 9 + 1
    // would be past the end, so it stays on 9.
    click("btnBack");
    step();
    EXPECT_TRUE(active("MainUI"));
    EXPECT_EQ(find("Main Camera")->transform().localPosition(), eng::Vec3(0, 2.63f, -5)) << "the menu's view";
    MainUI::instance->btnStartClick();
    step();
    EXPECT_EQ(level().levelIndex, 9);
    EXPECT_EQ(text("PanelLevel/btnStart/Text"), "重新挑战");
}

TEST_F(LevelSelect, StartCarriesTheHeldPropsAndTheFloorIntoTheBattle) {
    storage().setCurLevel(0);
    start("main");
    PropEntity held = GameConst::getPropRandom();
    MainUI::instance->passPropEntity = {held};
    MainUI::instance->setMainUIInfo();
    click("MainUI/btnStart");
    step();
    EXPECT_EQ(find("Main Camera")->transform().localPosition(), MainUI::levelViewPosition);
    click("PanelLevel/btnStart");
    step();
    EXPECT_EQ(world->activeSceneName(), "GameScene");
    // Found after the change to GameScene, so the carrier has to outlive the menu scene.
    eng::GameObject* carrier = world->Find("PassData");
    ASSERT_NE(carrier, nullptr);
    const PassData* pass = carrier->GetComponent<PassData>();
    // Floor 0 is won, so the panel opened on floor 1, and that index is passed on counted from 0.
    EXPECT_EQ(pass->SelectLevel, 1);
    ASSERT_EQ(pass->passPropEntity.size(), 1u);
    EXPECT_EQ(pass->passPropEntity[0], held);
}

}  // namespace
}  // namespace menu_test
