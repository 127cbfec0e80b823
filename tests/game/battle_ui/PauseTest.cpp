// The player's pause of the battle: the HUD's button, the Back key, a loss of focus and the host
// going to the background all hold the whole battle where it stands, under one pause panel that
// only the player leaves.
#include <memory>

#include "PanelFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEventSystem.h"
#include "game/battle_ui/PanelPause.h"
#include "game/battle_ui/UIGameOver.h"
#include "game/foundation/PlayerStorage.h"
#include "game/platform/AdvertOverlay.h"
#include "game/platform/SimulatedHost.h"
#include "game/scenes/SceneCatalog.h"

namespace {

// Drives the pause through queued input, clicks and host messages, then compares snapshots taken
// around a stretch of frames. The helpers look objects up in the loaded scene without null checks,
// so a test calls start() before it uses them.
class Pause : public PanelScene {
protected:
    void SetUp() override {
        // The base set-up creates the world, so it has to run before scenes are registered on it.
        // The wider registration is there for the test that leaves the battle and expects to
        // arrive in the scene named main.
        PanelScene::SetUp();
        // The battle as the game builds it, and the menu it goes back to.
        registerGameScenes(*world);
    }

    PanelPause& pause() { return *world->Find("PanelPause")->GetComponent<PanelPause>(); }
    eng::GameObject* panel() { return pause().plPause; }
    bool panelShown() { return panel()->activeInHierarchy(); }
    bool clickHud(const std::string& path) { return click(world->Find("UIGame"), path); }

    // Everything the battle moves with time, read at one moment.
    struct Snapshot {
        double time;
        float blockZ;
        float music;
        size_t bullets;
    };
    // Without a placed block the position reads as 0, so a test that skips placeComer() can still
    // take a snapshot, but the block comparison then proves nothing.
    Snapshot snapshot() {
        return {world->time().time, block ? block->transform().localPosition().z : 0,
                AudioManager::_AudioSource_BackgroundAudio->time(), liveBullets()};
    }
    size_t liveBullets() {
        size_t n = 0;
        for (const auto& o : world->allObjects())
            n += o->activeInHierarchy() && o->name().find("bullet") != std::string::npos;
        return n;
    }
    // The comparison is exact, without a tolerance: a held battle must not advance by even one
    // frame. Take the earlier snapshot after the pause has set in, or frames played before it
    // count as movement.
    void expectHeld(const Snapshot& before, const char* what) {
        const Snapshot now = snapshot();
        EXPECT_EQ(now.time, before.time) << what;
        EXPECT_EQ(now.blockZ, before.blockZ) << what;
        EXPECT_EQ(now.music, before.music) << what;
        EXPECT_EQ(now.bullets, before.bullets) << what;
    }

    // A block coming down the lane beside the player, out of the guns' line.
    void placeComer() {
        block = placeBlock(EnemyManager::makeBallsEntity(0, BALLSTYPE::BOOK_RATE), 500, eng::Vec3(3.5f, 1, 40), "prop900")
                    ->gameObject();
    }

    // Points into the loaded scene, so after another start() it is stale until placeComer() sets
    // it again.
    eng::GameObject* block = nullptr;
};

TEST_F(Pause, TheHudButtonHoldsTheWholeBattleUntilContinue) {
    start();
    placeComer();
    run(1.0f);
    ASSERT_TRUE(AudioManager::_AudioSource_BackgroundAudio->isPlaying());
    ASSERT_GT(liveBullets(), 0u) << "the gun fires";
    EXPECT_FALSE(panelShown());

    ASSERT_TRUE(clickHud("btnPause"));
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(world->paused());
    EXPECT_EQ(textOf(panel(), "btnContinue/txtLabel"), "继续");
    EXPECT_EQ(textOf(panel(), "btnBackToMenu/txtLabel"), "返回主页");
    step();
    const Snapshot held = snapshot();
    run(5.0f);
    expectHeld(held, "five seconds of pause");
    EXPECT_TRUE(AudioManager::_AudioSource_BackgroundAudio->isPlaying()) << "held, not stopped";
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN) << "the run's own state is not touched";

    ASSERT_TRUE(click(panel(), "btnContinue"));
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(world->paused());
    run(1.0f);
    // run(1.0f) is 60 frames of 1/60 s, so the clock gains one second on the held value and the
    // five paused seconds leave no trace.
    EXPECT_NEAR(world->time().time, held.time + 1.0, 1e-3);
    EXPECT_NEAR(block->transform().localPosition().z, held.blockZ - 3.0f, 0.1f) << "a second at 3 units a second";
    EXPECT_NEAR(AudioManager::_AudioSource_BackgroundAudio->time(), held.music + 1.0f, 0.02f);
}

TEST_F(Pause, BackOpensThePanelAndBackAgainContinues) {
    start();
    placeComer();
    run(0.5f);
    // Queued input is taken up by the next step, so the panel is checked after that step and not
    // right after the call.
    world->input().queueBack();
    step();
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(world->paused());
    const Snapshot held = snapshot();
    run(2.0f);
    expectHeld(held, "paused by Back");

    world->input().queueBack();
    step();
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(world->paused());
    run(0.5f);
    EXPECT_LT(block->transform().localPosition().z, held.blockZ - 1.0f);
}

TEST_F(Pause, LosingFocusOrTheHostGoingToTheBackgroundPausesAndOnlyThePlayerGoesOn) {
    const struct {
        const char* how;
        bool host;
    } causes[] = {{"the window loses its focus", false}, {"the host app goes to the background", true}};
    for (const auto& c : causes) {
        // Loads the scene again for the second cause, so both begin from a fresh battle. The pause
        // of the first pass has been lifted by the Continue at its end.
        start();
        placeComer();
        run(0.5f);
        if (c.host) {
            hostReplies("app_background");
        } else {
            world->input().queueFocusLost();
            step();
        }
        EXPECT_TRUE(panelShown()) << c.how;
        ASSERT_TRUE(world->paused()) << c.how;
        step();
        // One snapshot serves for the whole stretch. A signal that toggled the pause, as Back
        // does, would let the battle move and fail the comparison below.
        const Snapshot held = snapshot();
        // Coming back says nothing to the game, and going away again changes nothing.
        run(3.0f);
        world->input().queueFocusLost();
        step();
        EXPECT_TRUE(world->paused()) << c.how << ", lost again";
        run(1.0f);
        hostReplies("app_background");
        EXPECT_TRUE(world->paused()) << c.how << ", in the background again";
        run(1.0f);
        EXPECT_TRUE(panelShown()) << c.how;
        EXPECT_TRUE(world->paused()) << c.how;
        expectHeld(held, c.how);

        ASSERT_TRUE(click(panel(), "btnContinue")) << c.how;
        EXPECT_FALSE(world->paused()) << c.how;
    }
}

TEST_F(Pause, APauseOverAnotherPanelLeavesThatPanelAsItWas) {
    start();
    hud().showPanelPropList();
    step();
    // This is the run's own state, set by the prop choice, while the pause panel holds the world.
    // The two are separate, so Continue can lift one and leave the other.
    ASSERT_EQ(gc().gameState, GAMESTATE::PAUSE);
    world->input().queueFocusLost();
    step();
    EXPECT_TRUE(panelShown()) << "the one way on, above the prop choice";
    // The pause panel is on top: a press in the middle of the screen lands on it.
    eng::GameObject* hit = eng::UIEventSystem::raycast(*world, eng::Vec2(540, 960));
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->transform().IsChildOf(world->Find("PanelPause"))) << hit->name();

    ASSERT_TRUE(click(panel(), "btnContinue"));
    step();
    EXPECT_EQ(gc().gameState, GAMESTATE::PAUSE) << "the prop choice still waits for its pick";
    EXPECT_TRUE(hud().PanelPropList->activeSelf());
}

TEST_F(Pause, TheReviveCountdownDoesNotRunDownInAPause) {
    start();
    player().die("prop900");
    UIGameOver& gameOver = *hud().panelGameOver->GetComponent<UIGameOver>();
    // After 2.5 s the count stands at 3 and is due to change at 3 s. The pause keeps that half
    // second: 0.4 s more makes 2.9 s and still shows 3, and another 0.2 s makes 3.1 s and shows 2.
    run(2.5f);
    ASSERT_EQ(textOf(gameOver.panelRevive, "txtCountDown"), "3");
    world->input().queueFocusLost();
    step();
    // Ten seconds is far more than a count of 3 has left, so a clock that ran on would have ended
    // the offer.
    run(10.0f);
    EXPECT_EQ(textOf(gameOver.panelRevive, "txtCountDown"), "3");
    EXPECT_TRUE(gameOver.panelRevive->activeSelf()) << "the offer still stands";
    EXPECT_FALSE(gameOver.panelGameOver->activeSelf());

    ASSERT_TRUE(click(panel(), "btnContinue"));
    run(0.4f);
    EXPECT_EQ(textOf(gameOver.panelRevive, "txtCountDown"), "3") << "the half second left is still left";
    run(0.2f);
    EXPECT_EQ(textOf(gameOver.panelRevive, "txtCountDown"), "2");
}

TEST_F(Pause, TheStandInAdvertWaitsUnderThePanelAndGrantsOnceThePlayerGoesOn) {
    // The simulated host takes the recording transport's place, so this test reads its results
    // from the scene and not through sentCount().
    eng::HostTransport::setCurrent(std::make_unique<SimulatedHost>(HostAnswer::overlay));
    start();
    player().die("prop900");
    UIGameOver& gameOver = *hud().panelGameOver->GetComponent<UIGameOver>();
    run(0.5f);
    ASSERT_TRUE(click(gameOver.panelRevive, "btnRevive"));
    step();
    auto* advert = world->Find(AdvertOverlay::objectName)->GetComponent<AdvertOverlay>();
    run(1.0f);
    // One second in, about two are left, which the 2.2 s run at the end is long enough to outlast.
    ASSERT_NEAR(advert->remaining, 2.0f, 0.05f);

    world->input().queueBack();
    step();
    ASSERT_TRUE(panelShown());
    const float left = advert->remaining;
    EXPECT_GT(world->Find("PanelPause")->GetComponent<eng::Canvas>()->sortingOrder,
              advert->gameObject()->GetComponent<eng::Canvas>()->sortingOrder)
        << "the panel over the advert, so that 继续 can be pressed";
    const std::string countdown = textOf(gameOver.panelRevive, "txtCountDown");
    run(5.0f);
    EXPECT_FLOAT_EQ(advert->remaining, left) << "the advert's clock stands with the battle's";
    EXPECT_EQ(textOf(gameOver.panelRevive, "txtCountDown"), countdown);
    EXPECT_EQ(gc().gameState, GAMESTATE::DEAD);

    world->input().queueBack();
    step();
    run(2.2f);
    EXPECT_EQ(world->Find(AdvertOverlay::objectName), nullptr) << "watched to its end";
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN) << "and the revive granted";
}

TEST_F(Pause, BackToTheMenuLeavesTheRunCreditedAsADefeatWouldBe) {
    PlayerStorage& storage = PlayerStorage::Instance();
    // The old figure differs from the run's 42, so the check below tells replacing from adding: 42
    // is expected, not 52.
    storage.setGongDe(10);
    const int floorBefore = storage.getCurLevel();
    start();
    gc().mTitleExp = 42;
    hud().titleLevel = 2;
    world->input().queueBack();
    step();
    ASSERT_TRUE(click(panel(), "btnBackToMenu"));
    step();
    EXPECT_EQ(world->activeSceneName(), "main");
    EXPECT_FALSE(world->paused()) << "the menu is not paused";
    EXPECT_EQ(storage.getGongDe(), 42) << "the merit, as a defeat stores it";
    EXPECT_EQ(storage.getTitle(), 2) << "the title, as a defeat stores it";
    EXPECT_EQ(storage.getCurLevel(), floorBefore) << "no floor won";
    EXPECT_EQ(sentCount("show_result"), 0) << "no results to show";
    run(1.0f);
    // The battle before the menu lasted a handful of frames, well under a second, so the clock
    // passes 1.0 here if the menu's own frames advance it.
    EXPECT_GT(world->time().time, 1.0) << "the menu's time runs";
}

}  // namespace
