// The divination: a lot is free from the stock, free once the cool-down has run out, otherwise
// paid for with an advert; a good lot starts its blessing.
#include <algorithm>

#include "MenuFixture.h"
#include "game/menu/MainUI.h"
#include "game/menu/PanelChouQian.h"
#include "game/menu/PanelDivine.h"

namespace menu_test {
namespace {

// Plays the divination screen through draws and reads back captions, panel state and stored
// seconds. A test seeds the storage, opens the screen and, for a draw, presses btnChouQian and
// runs frames until plResult shows. The storage decides how the draw is paid: a free lot gives
// state FREE, a cooldown that has run out DIVINE, a running one AD. Of the three, the DIVINE draw
// is the one that starts the 600-second cooldown. plChouQian is hidden from the press on, so btnOK
// has to close the card before the next draw.
constexpr float kDrawSeconds = 4.0f;  // from the press to the result card

class Divination : public MenuScenes {
protected:
    // Dereferenced unchecked, so the panel object has to exist. It is still found after btnMain
    // has closed the screen, which the last test relies on.
    PanelDivine& panel() { return *component<PanelDivine>("PanelDivine"); }
    // Only this lot can be drawn.
    void onlyLot(int model, int worth) {
        // The list is replaced, not added to, so whatever way the draw picks, it can only land on
        // this entry.
        DivineEntity lot;
        lot.divineId = 3;
        lot.divineInfo = "测试签";
        lot.divineWord = "一帆风顺";
        lot.divineModel = model;
        lot.divineWorth = worth;
        DataManager::Instance().divineList = {lot};
    }
    // The draw must already be paid for by a free lot or a finished cooldown; otherwise the press
    // only asks for an advert and the assertion fails. The card is left open, so the caller
    // presses btnOK.
    void drawToResult() {
        click("btnChouQian");
        run(kDrawSeconds + 0.05f);
        ASSERT_TRUE(active("plResult"));
    }
    int sent(const std::string& key) {
        // Kept in a local so that begin and end come from the same container.
        const auto keys = sentKeys();
        return int(std::count(keys.begin(), keys.end(), key));
    }
};

TEST_F(Divination, FreeLotsAreSpentFirstAndLeaveTheCooldownAlone) {
    storage().setFreeDivineCount(5);
    openDivination();
    EXPECT_EQ(find("Main Camera")->transform().localPosition(), MainUI::divineViewPosition);
    EXPECT_EQ(text("txtBtnQiuQIan"), "免费求签 x5");
    EXPECT_FALSE(active("imgAdIcon"));

    click("btnChouQian");
    // The lot is charged at the press, not when the card appears.
    EXPECT_EQ(storage().getFreeDivineCount(), 4);
    EXPECT_FALSE(active("plChouQian")) << "no second draw can begin";
    // The two runs bracket the draw's length: no card after 3.8 seconds, a card after 4.05.
    run(kDrawSeconds - 0.2f);
    EXPECT_FALSE(active("plResult"));
    run(0.25f);
    ASSERT_TRUE(active("plResult"));
    const DivineEntity& lot = panel().selectDivineEntity;
    EXPECT_EQ(text("txtWord"), "“" + lot.divineWord + "”");
    EXPECT_EQ(text("plResult/txtInfo"), lot.divineInfo);
    // The lot's worth doubles as the index into sxQianList.
    EXPECT_EQ(component<eng::Image>("imgSxQIan")->sprite, panel().sxQianList[size_t(lot.divineWorth)]);
    EXPECT_LT(glm::distance(panel().selectQian->transform().localPosition(), eng::Vec3(0.07f, 2.48f, -3.36f)), 1e-4f)
        << "the drawn stick stands in front of the camera, below the heading row";

    click("btnOK");
    step();
    EXPECT_TRUE(active("plChouQian"));
    EXPECT_EQ(text("txtBtnQiuQIan"), "免费求签 x4");
    // Zero or less means no cooldown is running: the free lot paid, so none was started.
    EXPECT_LE(storage().getDivineSecond(TIMERTYPE::divineTime), 0);
}

// The two ways to a draw without an advert meet here: free lots come first even while the
// cooldown runs, and the cooldown runs on untouched.
TEST_F(Divination, WhileTheCooldownRunsAFreeLotStillComesBeforeTheAdvert) {
    storage().setDivineSecond(TIMERTYPE::divineTime, 300);
    storage().setFreeDivineCount(2);
    openDivination();
    EXPECT_EQ(PanelChouQian::instance->state, DIVINESTATE::FREE);
    EXPECT_EQ(text("txtBtnQiuQIan"), "免费求签 x2");
    EXPECT_FALSE(active("imgAdIcon"));

    click("btnChouQian");
    run(1);
    EXPECT_EQ(sent("ad_divine"), 0) << "a free lot was there to pay";
    EXPECT_TRUE(panel().drawing());
    EXPECT_EQ(storage().getFreeDivineCount(), 1);
    EXPECT_NEAR(storage().getDivineSecond(TIMERTYPE::divineTime), 299, 1) << "the cooldown runs on";
}

TEST_F(Divination, AFreeDrawStartsTheCooldownAndThenAdvertsPay) {
    onlyLot(1, 3);
    openDivination();
    EXPECT_EQ(text("txtBtnQiuQIan"), "求 签");
    drawToResult();
    EXPECT_NEAR(storage().getDivineSecond(TIMERTYPE::divineTime), 600, 1);
    // Moves the clock the stored seconds are measured by. The 590 expected further down is 600
    // less these 10, although more than five seconds of frames run in between, so run() hardly
    // touches the stored value.
    advanceClock(10);
    click("btnOK");
    step();
    ASSERT_EQ(PanelChouQian::instance->state, DIVINESTATE::AD);
    EXPECT_FALSE(active("txtBtnQiuQIan"));
    EXPECT_TRUE(active("imgAdIcon"));
    // 600 less 10 is 590, or 09:50; once any part of that second has gone the caption shows 09:49.
    EXPECT_EQ(text("btnChouQian/txtDivineTitle"), "09:49");

    // During the cooldown a press only asks for the advert.
    click("btnChouQian");
    run(1);
    EXPECT_EQ(sent("ad_divine"), 1);
    EXPECT_TRUE(active("plChouQian"));
    EXPECT_FALSE(panel().drawing());
    hostReply("ad_divine");
    step();
    EXPECT_TRUE(panel().drawing());
    run(kDrawSeconds + 0.05f);
    EXPECT_TRUE(active("plResult"));
    EXPECT_NEAR(storage().getDivineSecond(TIMERTYPE::divineTime), 590, 1) << "an advert draw leaves the cooldown";
    // A second grant during the draw pays for nothing.
    hostReply("ad_divine");
    step();
    click("btnOK");
    step();
    EXPECT_FALSE(panel().drawing());
}

TEST_F(Divination, GoodLotsStartTheirBlessingAndStackWhenDrawnAgain) {
    struct Row {
        int model, worth;
        TIMERTYPE timer;
        bool granted;
    };
    // Worth 0 alone grants, and the model picks the timer. In the rows that grant nothing, the
    // timer is the one that model starts at worth 0.
    const Row rows[] = {
        {0, 0, TIMERTYPE::divineGdTime, true},
        {1, 0, TIMERTYPE::divineAttackTime, true},
        {2, 0, TIMERTYPE::divineRateTime, true},
        {1, 1, TIMERTYPE::divineAttackTime, false},
        {2, 3, TIMERTYPE::divineRateTime, false},
    };
    openDivination();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "model " << r.model << " worth " << r.worth);
        // Each row has to start with no blessing left over, or the sums below would count an
        // earlier row's time.
        for (TIMERTYPE t : {TIMERTYPE::divineGdTime, TIMERTYPE::divineAttackTime, TIMERTYPE::divineRateTime})
            ASSERT_LE(storage().getDivineSecond(t), 0);
        onlyLot(r.model, r.worth);
        // One free lot for each of the two draws, so neither needs the cooldown or an advert.
        storage().setFreeDivineCount(2);
        for (int draw = 1; draw <= 2; ++draw) {
            drawToResult();
            click("btnOK");
            step();
            // A second blessing adds to what is left instead of restarting it: about 600 after the
            // first draw, 1200 after the second.
            if (r.granted)
                EXPECT_NEAR(storage().getDivineSecond(r.timer), 600 * draw, 2);
            else
                EXPECT_LE(storage().getDivineSecond(r.timer), 0);
        }
        // Outlasts the 1200 seconds two stacked draws can leave, so the next row finds its timers
        // run out.
        advanceClock(1300);
    }
}

TEST_F(Divination, AGoodLotShowsItsBlessingOnTheScreenWithTheResult) {
    openDivination();
    onlyLot(1, 0);
    EXPECT_FALSE(active("PanelPropDivine1/txtShengyu"));
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "");
    drawToResult();
    EXPECT_TRUE(active("PanelPropDivine1/txtShengyu"));
    // The count starts with the card, 0.05 seconds ago: 599.95 seconds shows as 09:59.
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "09:59");
    run(1);
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "09:58") << "one count, a second a second";
    click("btnOK");
    step();
    run(2);
    // Just over three seconds have run since the card came up, so about 596.9 remain, shown as
    // 09:56.
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "09:56");
    EXPECT_EQ(text("PanelPropDivine0/txtCount"), "") << "the other blessings are not running";
}

TEST_F(Divination, ALotDrawnIsThePlayersEvenIfTheGameIsClosedOnTheResultCard) {
    storage().setFreeDivineCount(1);
    openDivination();
    onlyLot(0, 0);
    drawToResult();
    world.reset();  // the game is closed before OK
    // The storage outlives the world, so it shows what had been saved by the time the card was up.
    EXPECT_EQ(storage().getFreeDivineCount(), 0);
    EXPECT_EQ(storage().getDivineSecond(TIMERTYPE::divineGdTime), 600);
}

TEST_F(Divination, TheCountdownRunsOutIntoAFreeDraw) {
    storage().setDivineSecond(TIMERTYPE::divineTime, 3);
    openDivination();
    EXPECT_EQ(PanelChouQian::instance->state, DIVINESTATE::AD);
    // Half a second past the stored 3, with the screen left open: the state has to change in
    // place, without reopening.
    run(3.5f);
    EXPECT_EQ(PanelChouQian::instance->state, DIVINESTATE::DIVINE);
    EXPECT_EQ(text("txtBtnQiuQIan"), "求 签");
}

TEST_F(Divination, AGrantWhileTheScreenIsClosedReachesNobody) {
    openDivination();
    click("btnMain");
    step();
    EXPECT_TRUE(active("MainUI"));
    EXPECT_EQ(find("Main Camera")->transform().localPosition(), eng::Vec3(0, 2.63f, -5)) << "the menu's view";
    hostReply("ad_divine");
    step();
    EXPECT_FALSE(panel().drawing());
    // Closing the screen drops its subscription, so a late grant has no listener that could start
    // a draw.
    EXPECT_EQ(EventCenter::Instance().listenerCount("divineSuccess"), 0u);
}

}  // namespace
}  // namespace menu_test
