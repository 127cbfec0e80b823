/*
 * Exercises the bridge between the game and its host in both directions. Outgoing keys pass
 * through sendMsg to a transport that records them. Replies come in either straight through
 * ReceiveAndroidMsg or through HostTransport::deliver, which leaves them waiting until the
 * main-thread queue is drained. A granted reply ends as an event or as a call on the menu held in
 * AndroidSdk::mainMenu, so the tests count both and notice one that lands in the wrong place.
 */
#include "HostTestSupport.h"
#include "engine/platform/RecordingTransport.h"

using host_test::BridgeWorld;
using host_test::EventTally;
using host_test::LogLines;
using host_test::MenuSpy;

TEST_F(BridgeWorld, EveryKeyGoesOutOnceWithAnEmptyArgument) {
    eng::RecordingTransport& host = eng::RecordingTransport::install();
    const std::vector<std::string> keys{"moregame",    "privacy",   "agreement", "show_prop",
                                        "show_result", "show_adicon", "hide_adicon", "ad_divine",
                                        "ad_change",   "ad_anther", "ad_getall", "ad_revive"};
    for (const std::string& k : keys) bridge->sendMsg(k);
    // The sizes must agree before the loop indexes the sent messages, so a mismatch ends the test
    // here.
    ASSERT_EQ(host.sent().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(host.sent()[i], (eng::SentHostMessage{keys[i], ""}));
}

TEST_F(BridgeWorld, EachGrantedAdvertReachesItsListener) {
    struct Case {
        const char* reply;
        const char* event;  // nullptr: a call on the main menu
        int changes, anthers;
    };
    const Case cases[] = {
        {"ad_divine", "divineSuccess", 0, 0}, {"ad_getall", "getAllSuccess", 0, 0},
        {"ad_revive", "reviveSuccess", 0, 0}, {"ad_change", nullptr, 1, 0},
        {"ad_anther", nullptr, 0, 1},         {"app_background", "appBackground", 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh tally and spy for each case start the counts at zero. A total of 1 together with
        // 1 for the named event means that no other event fired.
        EventTally events;
        MenuSpy menu;
        AndroidSdk::mainMenu = &menu;
        bridge->ReceiveAndroidMsg(c.reply);
        EXPECT_EQ(events.total(), c.event ? 1 : 0) << c.reply;
        if (c.event) {
            EXPECT_EQ(events.counts[c.event], 1) << c.reply;
        }
        EXPECT_EQ(menu.changes, c.changes) << c.reply;
        EXPECT_EQ(menu.anthers, c.anthers) << c.reply;
        // The spy dies at the end of this round, so the static pointer to it is cleared first.
        AndroidSdk::mainMenu = nullptr;
    }
}

TEST_F(BridgeWorld, RepliesThatAreNotKeysAreIgnoredSilently) {
    // A key must match byte for byte, including case and surrounding spaces. The entry with an
    // embedded NUL gives its length, 9 letters plus NUL plus x making 11, because without it the
    // string would end at the NUL and be the valid key ad_revive.
    const std::string replies[] = {
        "AD_REVIVE",
        "Ad_getall",
        "ad_revive ",
        " ad_getall",
        "ad_revive\n",
        "",
        "ad_",
        std::string("ad_revive\0x", 11),
        "\xff\xfe\xfd",
        "ad_getall\xc3",
        std::string(1 << 20, 'a'),
        "ad_revive" + std::string(5000, ' '),
        "show_result",  // an outbound key, never a grant
        "APP_BACKGROUND",
        "app_background ",
        "app_foreground",  // the return: the player goes on by hand
    };
    EventTally events;
    MenuSpy menu;
    AndroidSdk::mainMenu = &menu;
    LogLines log;
    for (const std::string& r : replies) bridge->ReceiveAndroidMsg(r);
    EXPECT_EQ(events.total(), 0);
    EXPECT_EQ(menu.changes + menu.anthers, 0);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(BridgeWorld, HostRepliesArriveOnTheMainThreadAtTheLatestBridge) {
    EventTally events;
    // A second bridge takes over Instance while the first still exists. The count of 2 below, not
    // 4, shows that the older one does not answer as well.
    AndroidSdk* newer = world->CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();
    EXPECT_EQ(AndroidSdk::Instance, newer);
    eng::HostTransport::deliver("ad_getall");
    eng::HostTransport::deliver("ad_getall");
    EXPECT_EQ(events.total(), 0) << "nothing happens before the main thread takes the replies";
    eng::MainThreadQueue::drain();
    EXPECT_EQ(events.counts["getAllSuccess"], 2) << "two replies, two grants";

    // Once the scene's bridge is gone a reply reaches nobody.
    world->DestroyImmediate(newer->gameObject());
    world->DestroyImmediate(bridge->gameObject());
    EXPECT_EQ(AndroidSdk::Instance, nullptr);
    eng::HostTransport::deliver("ad_revive");
    eng::MainThreadQueue::drain();
    EXPECT_EQ(events.counts["reviveSuccess"], 0);
}

// These two replies are calls on the menu and not events, so with no menu registered they must
// neither crash nor turn into an event.
TEST_F(BridgeWorld, AMenuReplyWithoutAMenuChangesNothing) {
    EventTally events;
    bridge->ReceiveAndroidMsg("ad_change");
    bridge->ReceiveAndroidMsg("ad_anther");
    EXPECT_EQ(events.total(), 0);
}
