// On the desktop the stand-in host shows what the phone's host would open, so that the share,
// privacy and agreement buttons are seen to work.
#include "MenuFixture.h"
#include "game/platform/HostPageOverlay.h"
#include "game/platform/SimulatedHost.h"

namespace menu_test {
namespace {

class StandInPages : public MenuScenes {
protected:
    void SetUp() override {
        MenuScenes::SetUp();
        eng::HostTransport::setCurrent(std::make_unique<SimulatedHost>(HostAnswer::never));
        start("main");
    }
    bool pageUp() const { return active(HostPageOverlay::objectName); }
};

// Both buttons are tried in one scene, so each round must put the menu back as it found it. The
// check before the click proves that the page of the round before is really gone.
TEST_F(StandInPages, ThePrivacyAndAgreementButtonsOpenTheirPages) {
    const std::pair<const char*, const char*> buttons[] = {{"btnPrivacy", "隐私政策"}, {"btnAgreement", "用户协议"}};
    for (const auto& [button, title] : buttons) {
        click("btnSetting");
        step();
        ASSERT_FALSE(pageUp());
        click(button);
        step();
        ASSERT_TRUE(pageUp()) << button;
        EXPECT_EQ(text("plHostPage/txtPageTitle"), title);
        EXPECT_NE(text("plHostPage/txtPageInfo").find(title), std::string::npos) << "says what the phone opens";
        // The page and the settings panel both have a btnClose. The path picks the page's button
        // here, and the plain name below then closes the settings for the next round.
        click("plHostPage/btnClose");
        step();
        EXPECT_FALSE(pageUp()) << "closed with its button";
        click("btnClose");
        step();
    }
}

TEST_F(StandInPages, TheShareButtonOpensTheShareSheet) {
    click("btnShare");
    step();
    ASSERT_TRUE(pageUp());
    EXPECT_EQ(text("plHostPage/txtPageTitle"), "分享");
    EXPECT_EQ(text("plHostPage/txtPageInfo"), "手机上这里会弹出分享给好友的面板");
    click("plHostPage/btnClose");
    step();
    EXPECT_FALSE(pageUp());
    EXPECT_TRUE(active("MainUI"));
}

// The keys are first put to openFor itself, where null means no page. One of them is then sent
// through the current transport, and a frame is run, to cover the whole way from message to
// screen.
TEST_F(StandInPages, DisplayNoticesAndAdvertsOpenNoPage) {
    for (const char* key : {"show_result", "show_adicon", "hide_adicon", "ad_revive"})
        EXPECT_EQ(HostPageOverlay::openFor(*world, key), nullptr) << key;
    eng::HostTransport::current().send("show_adicon", "");
    step();
    EXPECT_FALSE(pageUp());
}

}  // namespace
}  // namespace menu_test
