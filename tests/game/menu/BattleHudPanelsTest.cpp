// The divination's blessing timers and the screen recording button, as they stand in the
// battle HUD and on the divination screen.
#include "MenuFixture.h"
#include "engine/ui/Canvas.h"
#include "game/battle/GameController.h"
#include "game/menu/PanelPropDivine.h"
#include "game/menu/PanelRecord.h"
#include "game/platform/MiniGameSDK.h"
#include "game/scenes/MainSceneParts.h"

namespace menu_test {
namespace {

// Counts what the recording panel asks of the platform.
class RecordingSpy : public BaseSDK {
public:
    // The overrides count and do not call BaseSDK, so a test sees just the requests themselves.
    void shareVideoStart() override { ++starts; }
    void shareVideoStop() override { ++stops; }
    void shareVideo() override { ++shares; }
    int starts = 0, stops = 0, shares = 0;
};

class HudPanels : public MenuScenes {
protected:
    // Puts the two HUD panels on a bare canvas, so no battle has to run. Tests step once
    // afterwards before they read the texts.
    void buildAlone() {
        eng::World::BuildScope scope(*world);
        eng::GameObject* canvas = world->CreateGameObject("canvas");
        canvas->AddComponent<eng::Canvas>();
        MainSceneParts::buildRecordPanel(*world, canvas, eng::Vec2(0.5f), eng::Vec2(0));
        MainSceneParts::buildBlessingPanels(*world, canvas, eng::Vec2(0.5f), eng::Vec2(0, 300));
    }
    // The reference is taken before the move, since the pointer is empty afterwards. MiniGameSDK
    // then owns the spy, and the reference stays good until TearDown resets it.
    RecordingSpy& spyOnPlatform() {
        auto spy = std::make_unique<RecordingSpy>();
        RecordingSpy& ref = *spy;
        MiniGameSDK::Instance().miniSDK = std::move(spy);
        return ref;
    }
    void TearDown() override {
        // The SDK instance is shared between tests, so a spy left in it would carry over into the
        // next one.
        MiniGameSDK::Instance().miniSDK.reset();
        MenuScenes::TearDown();
    }
};

TEST_F(HudPanels, TheBattleHudCarriesTheRecorderAndTheRunningBlessings) {
    storage().setDivineSecond(TIMERTYPE::divineAttackTime, 300);
    start("GameScene");
    EXPECT_TRUE(active("UIGame/PanelRecord/BtnRecord"));
    EXPECT_TRUE(active("UIGame/PanelBlessings/PanelPropDivine1")) << "the attack blessing runs";
    EXPECT_FALSE(active("UIGame/PanelBlessings/PanelPropDivine0"));
    EXPECT_FALSE(active("UIGame/PanelBlessings/PanelPropDivine2"));
    // 300 seconds were stored, and the display is already inside the last of the five minutes: 299
    // = 4 * 60 + 59.
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "04:59");
}

TEST_F(HudPanels, ABlessingCountsDownAndThenOnlyItsNameStays) {
    storage().setDivineSecond(TIMERTYPE::divineAttackTime, 125);
    buildAlone();
    step();
    EXPECT_EQ(text("PanelPropDivine1/txtDivineTitle"), "攻击力+1");
    EXPECT_TRUE(active("PanelPropDivine1/txtShengyu"));
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "02:04");
    run(1.0f);
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "02:03");
    // With the 1.0 s before it this makes 125.5 s, just past the 125 s stored, so the blessing has
    // run out.
    run(124.5f);
    EXPECT_FALSE(active("PanelPropDivine1/txtShengyu"));
    EXPECT_EQ(text("PanelPropDivine1/txtCount"), "");
    EXPECT_EQ(text("PanelPropDivine1/txtDivineTitle"), "攻击力+1");

    // One that is not running shows its name alone.
    EXPECT_EQ(text("PanelPropDivine2/txtDivineTitle"), "攻速+0.1");
    EXPECT_FALSE(active("PanelPropDivine2/txtShengyu"));
    EXPECT_EQ(text("PanelPropDivine2/txtCount"), "");

    // Drawn again while hidden, it shows the new time at the next showing.
    eng::GameObject* panel = find("PanelPropDivine2");
    panel->SetActive(false);
    storage().setDivineSecond(TIMERTYPE::divineRateTime, 600);
    panel->SetActive(true);
    // No step comes between SetActive and this check, so the activation itself must redraw the
    // text. As with 300 before, 600 reads one second less.
    EXPECT_EQ(text("PanelPropDivine2/txtCount"), "09:59");
}

TEST_F(HudPanels, ARecordingStoppedTooSoonIsRefused) {
    RecordingSpy& spy = spyOnPlatform();
    buildAlone();
    step();
    EXPECT_EQ(text("RecordText"), "开始录制");
    click("BtnRecord");
    EXPECT_EQ(spy.starts, 1);
    // The counter starts at 1 on the press, not after the first second has passed.
    EXPECT_EQ(text("RecordText"), "1秒");
    EXPECT_EQ(text("RecordTipText"), "正在录制");
    run(0.5f);
    // Half a second in, the counter still stands at 1, too low to be accepted. The same button
    // therefore ends the recording as refused.
    click("BtnRecord");
    EXPECT_EQ(text("RecordTipText"), "时长必须大于3秒");
    EXPECT_EQ(text("RecordText"), "重新录制");
    EXPECT_EQ(spy.stops, 0) << "the platform is not told to stop";

    // A new recording counts from 1 again.
    click("BtnRecord");
    step();
    EXPECT_EQ(text("RecordText"), "1秒");
    EXPECT_EQ(spy.starts, 2);
}

TEST_F(HudPanels, ALongEnoughRecordingIsSharedOnce) {
    RecordingSpy& spy = spyOnPlatform();
    buildAlone();
    step();
    PanelRecord* record = component<PanelRecord>("PanelRecord");
    click("BtnRecord");
    // Two one-second ticks take the counter from 1 to 3, which is enough for the stop to be
    // accepted. The extra 0.05 s keeps the check clear of the tick itself.
    run(2.05f);
    EXPECT_EQ(text("RecordText"), "3秒");
    click("BtnRecord");
    EXPECT_EQ(spy.stops, 1);
    EXPECT_EQ(text("RecordText"), "分享视频");
    EXPECT_EQ(text("RecordTipText"), "");
    EXPECT_EQ(component<eng::Image>("RecordIcon")->sprite, record->recordStateImage[2]);
    run(2);
    EXPECT_EQ(text("RecordText"), "分享视频") << "the counter stopped";

    // The button's meaning follows the panel's state: the first press starts, the second stops,
    // and this third one shares and returns the panel to its opening label.
    click("BtnRecord");
    EXPECT_EQ(spy.shares, 1);
    EXPECT_EQ(spy.starts, 1) << "sharing starts no new recording";
    EXPECT_EQ(text("RecordText"), "开始录制");
    EXPECT_EQ(text("RecordTipText"), "分享游戏视频");
}

// The restart comes 0.6 s after the first press, so the old counter's one-second wait would end
// 0.4 s into the new recording. If it went on counting beside the new one, 4.1 s would bring eight
// ticks and read 9 instead of 5.
TEST_F(HudPanels, ARecordingRestartedSoonAfterARefusedOneCountsOneSecondASecond) {
    RecordingSpy& spy = spyOnPlatform();
    buildAlone();
    step();
    click("BtnRecord");
    run(0.3f);
    click("BtnRecord");  // refused
    ASSERT_EQ(text("RecordText"), "重新录制");
    run(0.3f);
    click("BtnRecord");  // the refused one's counter is still in its one-second wait
    run(4.1f);
    EXPECT_EQ(text("RecordText"), "5秒");
    run(10);
    EXPECT_EQ(text("RecordText"), "15秒");
    PanelRecord* record = component<PanelRecord>("PanelRecord");
    EXPECT_EQ(record->recordTime, 15);
    // The new recording has run 14.1 s so far. This brings it to 1.9 s short of longestRecording,
    // where the counter reads one less than the limit.
    run(float(PanelRecord::longestRecording) - 15 - 1);
    EXPECT_EQ(spy.stops, 0) << "the longest recording is not cut short";
    EXPECT_TRUE(record->ifRecording);
    // One more tick brings the counter to the limit, and the panel stops the recording without a
    // press.
    run(1.1f);
    EXPECT_EQ(spy.stops, 1);
    EXPECT_EQ(text("RecordText"), "分享视频");
}

TEST_F(HudPanels, TheLongestRecordingEndsByItself) {
    RecordingSpy& spy = spyOnPlatform();
    buildAlone();
    step();
    PanelRecord* record = component<PanelRecord>("PanelRecord");
    click("BtnRecord");
    // Because counting starts at 1, the limit is reached about a second before this run ends.
    run(float(PanelRecord::longestRecording));
    EXPECT_EQ(spy.stops, 1);
    EXPECT_FALSE(record->ifRecording);
    EXPECT_TRUE(record->ifRecordSuccessed);
    EXPECT_EQ(text("RecordText"), "分享视频");
}

// Drives the steering hint with queued pointer events. Each helper steps once so that the event is
// handled before the test goes on, and y stays at 1500 so that a drag is purely horizontal.
class SteerLesson : public MenuScenes {
protected:
    // A battle from its start: the hint is up once the scene has begun.
    void battle() {
        start("GameScene");
        run(0.5f);
    }
    void press(float x) {
        world->input().queue(eng::Input::EventKind::Down, eng::Vec2(x, 1500));
        step();
    }
    void moveTo(float x) {
        world->input().queue(eng::Input::EventKind::Move, eng::Vec2(x, 1500));
        step();
    }
    void lift(float x) {
        world->input().queue(eng::Input::EventKind::Up, eng::Vec2(x, 1500));
        step();
    }
};

TEST_F(SteerLesson, TheFirstBattleShowsHowToSteerUntilTheFirstDrag) {
    battle();
    ASSERT_TRUE(active("UIGame/SteerHint/plHint/imgHand"));
    EXPECT_EQ(text("SteerHint/plHint/txtSteerHint"), "按住拖动，左右移动");
    const float handX = find("imgHand")->transform().localPosition().x;
    run(0.5f);
    EXPECT_NE(find("imgHand")->transform().localPosition().x, handX) << "the hand drags left and right";

    // A press that does not move, or moves less than a drag, teaches nothing.
    press(540);
    // Ten units of movement are too few to count as a drag, while the 60 units further down are
    // enough.
    moveTo(550);
    lift(550);
    EXPECT_TRUE(active("SteerHint/plHint"));
    EXPECT_EQ(storage().getSteerLessons(), 0);

    press(540);
    moveTo(600);
    step();
    EXPECT_FALSE(active("SteerHint"));
    // The finger is still down here: the lesson is stored during the drag, not when it is lifted.
    EXPECT_EQ(storage().getSteerLessons(), 1);
}

TEST_F(SteerLesson, OnlyThePlayersFirstBattlesShowIt) {
    // The stored count survives each new start of the scene, and it is what ends the lessons:
    // after three, the fourth battle shows no hint and its drag adds nothing. These drags go left,
    // so either direction counts.
    for (int lesson = 0; lesson < 3; ++lesson) {
        battle();
        ASSERT_TRUE(active("SteerHint/plHint")) << "battle " << lesson + 1;
        press(540);
        moveTo(400);
        lift(400);
    }
    EXPECT_EQ(storage().getSteerLessons(), 3);
    battle();
    EXPECT_FALSE(active("SteerHint"));
    press(540);
    moveTo(400);
    EXPECT_EQ(storage().getSteerLessons(), 3);
}

TEST_F(SteerLesson, TheHintIsAwayWhileARunIsPaused) {
    battle();
    GameController::instance()->gameState = GAMESTATE::PAUSE;
    step();
    EXPECT_FALSE(active("SteerHint/plHint"));
    // A drag over a panel is not a lesson.
    press(540);
    // 260 units is far more than a drag needs, so it is the paused state that keeps the lesson
    // from being counted.
    moveTo(800);
    lift(800);
    EXPECT_EQ(storage().getSteerLessons(), 0);
    GameController::instance()->gameState = GAMESTATE::BEGIN;
    step();
    // No lesson was stored during the pause, so the hint is still due and comes back.
    EXPECT_TRUE(active("SteerHint/plHint"));
}

}  // namespace
}  // namespace menu_test
