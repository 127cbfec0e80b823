/*
 * Drives SimulatedHost, a host transport that answers the game's messages itself, through the same
 * bridge the game uses. A test installs one answer mode with use(), sends a key with
 * bridge->sendMsg and runs the world for a number of seconds. It then counts the events that came
 * back, reads the log or looks for the AdvertOverlay object. The mode has to be installed before
 * the message is sent, because the bridge sends through the current transport.
 */
#include <optional>

#include "HostTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/platform/AdvertOverlay.h"
#include "game/platform/SimulatedHost.h"

using host_test::BridgeWorld;
using host_test::EventTally;
using host_test::LogLines;

namespace {

class SimulatedHostTest : public BridgeWorld {
protected:
    void use(HostAnswer answer) { eng::HostTransport::setCurrent(std::make_unique<SimulatedHost>(answer)); }
    eng::GameObject* overlay() { return world->Find(AdvertOverlay::objectName); }
    // Returns "(none)" when the advert is gone, so a missing countdown shows up as a failed
    // comparison instead of a null dereference.
    std::string countdown() {
        eng::GameObject* o = world->Find("AdvertOverlay/plAdvert/txtAdCountDown");
        return o ? o->GetComponent<eng::Text>()->text() : "(none)";
    }
};

TEST(HostAnswer, ParsesTheThreeModesOnly) {
    EXPECT_EQ(parseHostAnswer("overlay"), HostAnswer::overlay);
    EXPECT_EQ(parseHostAnswer("success"), HostAnswer::success);
    EXPECT_EQ(parseHostAnswer("never"), HostAnswer::never);
    // The match is exact: a capital letter, a trailing space or a message key such as ad_revive
    // gives no mode.
    for (const char* bad : {"", "Overlay", "success ", "yes", "ad_revive"})
        EXPECT_EQ(parseHostAnswer(bad), std::nullopt) << bad;
}

TEST_F(SimulatedHostTest, AdvertRequestsAreAnsweredAsTheModeSays) {
    struct Case {
        HostAnswer mode;
        bool answered;
        const char* logged;
    };
    const Case cases[] = {
        {HostAnswer::success, true, "granted at once"},
        {HostAnswer::never, false, "never answered"},
    };
    for (const Case& c : cases) {
        use(c.mode);
        // Created anew for each mode, so a reward counted in the first pass cannot leak into the
        // second.
        EventTally events;
        LogLines log;
        bridge->sendMsg("ad_revive");
        run(10);
        EXPECT_EQ(events.counts["reviveSuccess"], c.answered ? 1 : 0) << c.logged;
        EXPECT_TRUE(log.has(c.logged)) << c.logged;
        EXPECT_EQ(overlay(), nullptr) << "only the overlay mode shows an advert";
    }
}

// Pages are logged as well as shown by a stand-in; the display notices every result screen
// sends would only fill a newcomer's terminal.
TEST_F(SimulatedHostTest, PageRequestsAreLoggedAndDisplayNoticesPassSilently) {
    for (HostAnswer mode : {HostAnswer::overlay, HostAnswer::success}) {
        use(mode);
        EventTally events;
        LogLines log;
        for (const char* key : {"show_result", "show_prop", "show_adicon", "hide_adicon", "privacy", "agreement",
                                "moregame"})
            bridge->sendMsg(key);
        run(4);
        EXPECT_TRUE(log.has("host: privacy"));
        EXPECT_TRUE(log.has("host: agreement"));
        EXPECT_TRUE(log.has("host: moregame"));
        EXPECT_FALSE(log.has("show_")) << "display notices are not logged";
        EXPECT_FALSE(log.has("hide_")) << "display notices are not logged";
        EXPECT_EQ(events.total(), 0);
        EXPECT_EQ(overlay(), nullptr);
    }
}

TEST_F(SimulatedHostTest, TheStandInAdvertAnswersWhenItHasRunItsCourse) {
    use(HostAnswer::overlay);
    EventTally events;
    bridge->sendMsg("ad_getall");
    // No frame has run yet: the overlay is built during sendMsg itself.
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(countdown(), "3");
    // The seconds left are rounded up: after 1.5 s of 3 the remaining 1.5 reads as 2. The next
    // checks fall on either side of the end, at 2.9 s with the advert still up and at 3.1 s with
    // it gone.
    run(1.5f);
    EXPECT_EQ(countdown(), "2");
    run(1.4f);
    EXPECT_NE(overlay(), nullptr);
    EXPECT_EQ(events.total(), 0) << "no reward before the advert is over";
    run(0.2f);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(events.counts["getAllSuccess"], 1);
    run(3);
    EXPECT_EQ(events.counts["getAllSuccess"], 1) << "one advert, one answer";
}

TEST_F(SimulatedHostTest, ClosingTheAdvertEarlyGrantsNothing) {
    use(HostAnswer::overlay);
    EventTally events;
    bridge->sendMsg("ad_revive");
    run(1);
    eng::GameObject* close = world->Find("AdvertOverlay/plAdvert/btnClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->GetComponent<eng::Button>()->click());
    // Runs past the advert's normal end, so a reward that was only delayed by the closing would
    // still be counted.
    run(5);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(events.total(), 0);
}

TEST_F(SimulatedHostTest, TheAdvertCoversTheGameBelowIt) {
    use(HostAnswer::overlay);
    // A full-screen button of the game, under the advert.
    eng::GameObject* canvas = world->CreateGameObject("GameCanvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* buttonObj = world->CreateGameObject("btnUnder", canvas);
    buttonObj->AddComponent<eng::UIRect>()->setStretch(0);
    buttonObj->AddComponent<eng::Image>();
    int clicks = 0;
    buttonObj->AddComponent<eng::Button>()->onClick.AddListener([&clicks] { ++clicks; });
    frame();

    const eng::Vec2 centre = world->input().screenSize() * 0.5f;
    // Queues down and up at the same point, which lies on both the button and the advert, then
    // runs two frames for the press to take effect.
    auto press = [&] {
        world->input().queue(eng::Input::EventKind::Down, centre);
        world->input().queue(eng::Input::EventKind::Up, centre);
        frame();
        frame();
    };
    press();
    ASSERT_EQ(clicks, 1) << "the button works on its own";
    bridge->sendMsg("ad_revive");
    press();
    EXPECT_EQ(clicks, 1) << "a press on the advert does not reach the game";
    run(3.5f);
    press();
    EXPECT_EQ(clicks, 2) << "the game takes presses again once the advert is over";
}

}  // namespace
