// The main menu's treasure chest: the first prop free, further props and re-rolls for an
// advert answered by the host, three props at most.
#include <algorithm>

#include "MenuFixture.h"
#include "engine/render/Animator.h"
#include "game/menu/MainUI.h"

namespace menu_test {
namespace {

// Starts each test on the main menu with an empty hand. The host's side is played by the test:
// count reads the keys the menu has sent, and hostReply answers one of them.
class Chest : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        start("main");
        ui = MainUI::instance;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use ui
        // without checking it again.
        ASSERT_NE(ui, nullptr);
    }

    // From the chest button to the offer card: 0.5 s of fade, 0.5 s of opening, and the card.
    void openUntilOffer() {
        run(MainUI::overlayFadeSeconds + MainUI::stepSeconds + 0.1f);
    }
    void takeOffer() {
        // ASSERT leaves this helper but not the test that called it; a missing offer is reported,
        // the click is skipped and the test goes on.
        ASSERT_TRUE(active("PanelOpenBox/panelProp")) << "no offer on the card";
        click("btnPropClose");
        step();
    }
    // Counts over everything sent since the test began, so a second offer makes "show_prop" 2, not
    // 1.
    int count(const std::string& key) const {
        const auto keys = sentKeys();
        return int(std::count(keys.begin(), keys.end(), key));
    }

    MainUI* ui = nullptr;
};

TEST_F(Chest, FirstPropIsFreeAndFurtherOnesWaitForTheAdvertAnswer) {
    EXPECT_FALSE(active("MainUI/btnStart"));
    EXPECT_EQ(text("btnOpen/Text"), "获得宝物");

    click("btnOpen");
    step();
    EXPECT_EQ(count("ad_anther"), 0);
    EXPECT_TRUE(active("PanelOpenBox"));
    EXPECT_FALSE(active("PanelOpenBox/panelProp")) << "the card waits for the chest to open";
    openUntilOffer();
    ASSERT_TRUE(ui->propEntity.has_value());
    EXPECT_EQ(count("show_prop"), 1);
    // A copy, so the checks after takeOffer do not depend on what propEntity holds by then.
    const PropEntity first = *ui->propEntity;
    EXPECT_EQ(text("prop/txtName"), "《" + first.propName + "》");
    takeOffer();
    EXPECT_FALSE(active("PanelOpenBox"));
    ASSERT_EQ(ui->passPropEntity.size(), 1u);
    EXPECT_EQ(ui->passPropEntity[0], first);
    EXPECT_EQ(text("bgMyProp0/txtPropTitle"), "《" + first.propName + "》");
    EXPECT_FALSE(active("bgMyProp1/txtPropTitle"));
    EXPECT_TRUE(active("MainUI/btnStart"));
    EXPECT_EQ(text("btnOpen/Text"), "再来一个");
    EXPECT_EQ(component<eng::Image>("btnOpen/Image")->sprite, ui->btnOpenBoxSprite[1]);

    // A second prop costs an advert: the button only asks the host.
    click("btnOpen");
    // Two seconds is longer than the whole fade and opening, so a chest that opened without the
    // grant would be seen.
    run(2);
    EXPECT_EQ(count("ad_anther"), 1);
    EXPECT_FALSE(active("PanelOpenBox"));
    EXPECT_EQ(ui->passPropEntity.size(), 1u);
    hostReply("ad_anther");
    step();
    EXPECT_TRUE(active("PanelOpenBox"));
    openUntilOffer();
    takeOffer();

    click("btnOpen");
    hostReply("ad_anther");
    step();
    openUntilOffer();
    takeOffer();
    EXPECT_EQ(ui->passPropEntity.size(), 3u);
    EXPECT_FALSE(active("btnOpen")) << "three props fill the hand";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(text("bgMyProp" + std::to_string(i) + "/txtPropTitle"), "《" + ui->passPropEntity[size_t(i)].propName + "》");

    // A stray grant with a full hand pays nothing.
    hostReply("ad_anther");
    run(2);
    EXPECT_FALSE(active("PanelOpenBox"));
    EXPECT_EQ(ui->passPropEntity.size(), 3u);
}

TEST_F(Chest, ReRollKeepsTheOverlayAndDrawsAboveThePreviousLevel) {
    click("btnOpen");
    openUntilOffer();
    ASSERT_TRUE(ui->propEntity.has_value());
    // Setting level 3 by hand leaves 4 as the one level above it, which makes the random draw
    // predictable.
    ui->propEntity->propLevel = 3;

    click("btnPropChange");
    step();
    EXPECT_EQ(count("ad_change"), 1);
    EXPECT_TRUE(active("PanelOpenBox/panelProp")) << "nothing changes before the advert is granted";
    EXPECT_EQ(ui->propEntity->propLevel, 3);

    hostReply("ad_change");
    step();
    EXPECT_FALSE(active("PanelOpenBox/panelProp"));
    EXPECT_TRUE(active("PanelOpenBox"));
    // The overlay is already up, so there is no fade this time: one step passes before the chest
    // opens, and a second before the card returns.
    run(MainUI::stepSeconds + 0.05f);
    EXPECT_EQ(ui->animtor->currentState(), "BoxOpen") << "the chest opens again";
    run(MainUI::stepSeconds + 0.05f);
    ASSERT_TRUE(active("PanelOpenBox/panelProp"));
    EXPECT_EQ(ui->propEntity->propLevel, 4) << "a re-roll from level 3 always rises";
    EXPECT_FALSE(active("txtChangeTips")) << "nothing is above the highest level";
    EXPECT_EQ(count("show_prop"), 2);
}

TEST_F(Chest, AGrantWithoutAnOpenOfferChangesNothing) {
    hostReply("ad_change");
    run(2);
    EXPECT_FALSE(active("PanelOpenBox"));
    EXPECT_FALSE(ui->propEntity.has_value());
    EXPECT_TRUE(ui->passPropEntity.empty());
}

TEST_F(Chest, AWeaponOfferedAfterABookSaysWhatItGivesAndItsSlotShowsTheWeapon) {
    click("btnOpen");
    openUntilOffer();
    ASSERT_TRUE(ui->propEntity.has_value());
    // Re-rolls until a book is on the card, then until a weapon follows it.
    const auto reRollUntil = [&](int wantedType) {
        // Each round asks, grants and waits out both steps, so a new offer is on the card before
        // its type is read. The bound of 200 lets the test fail instead of looping forever if the
        // wanted type does not come up.
        for (int i = 0; i < 200 && ui->propEntity->propType != wantedType; ++i) {
            click("btnPropChange");
            hostReply("ad_change");
            step();
            run(2 * MainUI::stepSeconds + 0.1f);
        }
        ASSERT_EQ(ui->propEntity->propType, wantedType);
    };
    reRollUntil(1);
    // The book must show a bonus line first, or the weapon's line below could pass without the
    // card having been rewritten.
    ASSERT_NE(text("prop/txtInfo"), "无属性加成");
    reRollUntil(0);
    const PropEntity sword = *ui->propEntity;
    EXPECT_EQ(text("prop/txtName"), "《" + sword.propName + "》");
    EXPECT_EQ(text("prop/txtInfo"), "无属性加成") << "not the line of the book before it";

    takeOffer();
    ASSERT_EQ(ui->passPropEntity.size(), 1u);
    EXPECT_EQ(component<eng::Image>("bgMyProp0/iconProp")->sprite, ui->weaponIconList[size_t(sword.propLevel)]);
    // Both lists are indexed by level, so this rules out a slot that took the right level from the
    // book list.
    EXPECT_NE(component<eng::Image>("bgMyProp0/iconProp")->sprite, ui->bookIconList[size_t(sword.propLevel)]);
    EXPECT_EQ(text("bgMyProp0/txtPropInfo"), "无属性加成");
}

}  // namespace
}  // namespace menu_test
