/*
 * Plays the end of a battle, lost or won, and checks the panels, the stored progress and the
 * messages to the host. A death opens an offer that leads two ways: the countdown or a refusal
 * brings the results, while a granted advert puts the battle back to BEGIN. The tests cause the
 * death by calling die with the name of what touched the player, and supply the advert's grant
 * themselves. A win is reached by making the next boss the floor's last and leaving it one point
 * of health. The replay tests first set up a carrier with the chosen floor, then follow the result
 * buttons into the next battle.
 */
#include "PanelFixture.h"
#include "engine/ui/Image.h"
#include "game/battle/Enemy.h"
#include "game/battle_ui/ResultFigures.h"
#include "game/battle_ui/UIGameOver.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"

namespace {

class Defeat : public PanelScene {
protected:
    // The outer panel, which holds both pages: the revive offer and the results. A death activates
    // it, and a revive closes it as a whole.
    eng::GameObject* panel() { return hud().panelGameOver; }
    UIGameOver& gameOver() { return *panel()->GetComponent<UIGameOver>(); }
    eng::GameObject* offer() { return gameOver().panelRevive; }
    // The results page inside the outer panel. It shares the name panelGameOver with the HUD's
    // member, but is a different object.
    eng::GameObject* results() { return gameOver().panelGameOver; }
    std::string countdown() { return textOf(offer(), "txtCountDown"); }
    // A block far enough up the lane not to touch anything, worth a damage book of level 4.
    // A handle, since a broken block is gone at the end of its frame.
    std::weak_ptr<eng::GameObject> killer(const std::string& name, float x = 3) {
        return placeBlock(EnemyManager::makeBallsEntity(4, BALLSTYPE::BOOK_DAMAGE), 40, eng::Vec3(x, 1, 30), name)
            ->gameObject()
            ->weak();
    }
};

TEST_F(Defeat, TheReviveOfferCountsDownFiveSecondsThenTheResultsShow) {
    start();
    gc().mTitleExp = 30;
    // No block of that name is placed, since this test never revives.
    player().die("prop900");
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    ASSERT_TRUE(panel()->activeInHierarchy());
    EXPECT_TRUE(offer()->activeSelf());
    EXPECT_FALSE(results()->activeSelf());

    std::vector<std::string> shown{countdown()};
    double resultsAt = -1;
    const double opened = world->time().time;
    // Seven seconds of frames is a bound for the case that the results never show; resultsAt then
    // stays -1 and fails the check below. The text is noted only when it changes, so shown ends up
    // as the sequence of values, not one entry per frame.
    for (int frame = 0; frame < 7 * 60 && resultsAt < 0; ++frame) {
        step();
        if (countdown() != shown.back()) shown.push_back(countdown());
        if (results()->activeSelf()) resultsAt = world->time().time - opened;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // The page can change only on a frame, hence a tolerance of one and a half frames.
    EXPECT_NEAR(resultsAt, 5.0, 1.5 * kFrame);
    EXPECT_FALSE(offer()->activeSelf());

    EXPECT_EQ(textOf(results(), "txtZhanLi"), "30");
    // 30 / 460 is 6.52%; the table at the end of the file has the other figures.
    EXPECT_EQ(textOf(results(), "txtChaoGuo"), "超过6.52%的玩家");
    EXPECT_FALSE(child(results(), "btnShareVideo")->activeSelf()) << "no video sharing on the results";
    const int best = PlayerStorage::Instance().getTitle();
    EXPECT_EQ(child(results(), "title")->GetComponent<eng::Image>()->sprite, hud().titleList[size_t(best)]);
    EXPECT_EQ(PlayerStorage::Instance().getGongDe(), 30);
    EXPECT_EQ(sentCount("show_result"), 1);
    EXPECT_EQ(gc().gameState, GAMESTATE::DEAD);
}

TEST_F(Defeat, ARevivePaidWithAnAdvertBreaksTheKillerAndTheNextDeathCountsFromFive) {
    start();
    const std::weak_ptr<eng::GameObject> block = killer("prop900");
    player().die("prop900");
    run(3.2f);
    // After 3.2 of the five seconds 1.8 remain, shown as 2. One second later 0.8 remain, shown as
    // 1.
    ASSERT_EQ(countdown(), "2");
    ASSERT_TRUE(click(offer(), "btnRevive"));
    EXPECT_EQ(sentCount("ad_revive"), 1);
    run(1.0f);
    EXPECT_EQ(countdown(), "1") << "asking for the advert does not stop the countdown";

    // Taken before the grant, so that the check below measures just what the broken block pays.
    const float damage = gc().bulletDamage;
    hostReplies("ad_revive");
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_FALSE(panel()->activeSelf());
    // A listener left behind would act on the next grant as well.
    EXPECT_EQ(listeners("reviveSuccess"), 0u);
    EXPECT_TRUE(block.expired()) << "the block that killed breaks";
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 3.0f) << "and pays out its prop, a level-4 damage book";
    // Longer than the whole countdown, so one that was still running would have opened the results
    // by now.
    run(6);
    EXPECT_FALSE(results()->activeSelf()) << "the countdown died with the panel";

    killer("prop901");
    player().die("prop901");
    EXPECT_EQ(countdown(), "5");
    EXPECT_TRUE(offer()->activeSelf());
}

TEST_F(Defeat, AReviveActsOnTheNameRecordedLast) {
    start();
    const std::weak_ptr<eng::GameObject> first = killer("prop900", -3), second = killer("prop901", 3);
    player().die("prop900");
    player().die("prop901");  // a second touch while dead only records its name
    hostReplies("ad_revive");
    EXPECT_FALSE(first.expired());
    EXPECT_TRUE(second.expired());

    // The boss is not broken but put back up the lane.
    spawner().createBoss();
    step();
    eng::GameObject* boss = spawner().gameObject()->Find("Boss");
    ASSERT_NE(boss, nullptr);
    boss->transform().setLocalPosition(eng::Vec3(0, 1, 2));
    // With the state set to BEGIN by hand, the DEAD asserted below can only come from this call to
    // die.
    gc().gameState = GAMESTATE::BEGIN;
    player().die("Boss");
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    hostReplies("ad_revive");
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    // From 2, within reach of the player, back to 15.
    EXPECT_FLOAT_EQ(boss->transform().localPosition().z, 15);
    EXPECT_FALSE(boss->isDestroyed());
}

TEST_F(Defeat, AGrantThatComesWhileTheResultsShowStillRevives) {
    start();
    killer("prop900");
    player().die("prop900");
    // Outlasts the five seconds, so the offer is gone. The grant still works because listening
    // ends with the outer panel, not with the offer page.
    run(6);
    ASSERT_TRUE(results()->activeSelf());
    hostReplies("ad_revive");
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_FALSE(panel()->activeSelf());
}

TEST_F(Defeat, NoAnswerMeansTheCountdownRunsOut) {
    start();
    player().die("prop900");
    ASSERT_TRUE(click(offer(), "btnRevive"));
    run(5.5f);
    EXPECT_TRUE(results()->activeSelf());
    EXPECT_EQ(gc().gameState, GAMESTATE::DEAD);
    // Once the panel has closed a late grant reaches no listener.
    panel()->SetActive(false);
    hostReplies("ad_revive");
    EXPECT_EQ(gc().gameState, GAMESTATE::DEAD);
}

TEST_F(PanelScene, TheLastBossWinsTheFloorAndRecordsIt) {
    start();
    const int bosses = spawner().levelBossCount;
    ASSERT_GT(bosses, 0);
    // enemyId counts the bosses beaten, so one less than the total makes the next boss the last.
    // On a floor of three it is set to 2 here and reads 3 after the win.
    gc().enemyId = bosses - 1;
    gc().mTitleExp = 500;
    spawner().createBoss();
    ASSERT_TRUE(spawner().ifLastBoss);
    // Long enough for the boss's arrival to finish; the fight proper is the RUN state.
    run(10.5f);
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    Enemy* boss = spawner().gameObject()->Find("Boss")->GetComponent<Enemy>();
    boss->health = 1;  // the next bullet kills it
    boss->transform().setLocalPosition(eng::Vec3(0, 1, 8));

    // Death, the dissolve, the camera's return, then the victory.
    for (int frame = 0; frame < 15 * 60 && !hud().panelWin->activeSelf(); ++frame) step();
    // The loop also ends after fifteen seconds without a victory, so this tells the two cases
    // apart.
    ASSERT_TRUE(hud().panelWin->activeSelf());
    EXPECT_EQ(gc().enemyId, bosses);
    EXPECT_FALSE(hud().PanelPropList->activeSelf()) << "no prop choice after the last boss";
    EXPECT_FALSE(hud().BossHp->activeSelf()) << "the beaten boss's empty bar behind the victory";
    EXPECT_FALSE(hud().txtDy->gameObject()->activeSelf()) << "the boss count peeking out above the card";
    EXPECT_EQ(PlayerStorage::Instance().getCurLevel(), 0);
    // The count is stored under the floor's index, and floors count from 0.
    EXPECT_EQ(PlayerStorage::Instance().getBossCount(0), bosses);
    EXPECT_EQ(textOf(hud().panelWin, "txtZhanLi"), "500");
    EXPECT_EQ(textOf(hud().panelWin, "txtChaoGuo"), "超过99.99%的玩家");
    EXPECT_EQ(sentCount("show_result"), 1);
}

TEST_F(Defeat, TheReviveOfferCanBeDeclinedWithoutWaitingOutTheCountdown) {
    start();
    gc().mTitleExp = 30;
    player().die("prop900");
    step();
    ASSERT_EQ(countdown(), "5");
    ASSERT_TRUE(click(offer(), "btnGiveUp"));
    EXPECT_FALSE(offer()->activeSelf());
    EXPECT_TRUE(results()->activeSelf());
    EXPECT_EQ(textOf(results(), "txtZhanLi"), "30");
    EXPECT_EQ(sentCount("show_result"), 1);
    // A countdown that survived the refusal would run out in this time and send show_result again.
    run(6);
    EXPECT_EQ(sentCount("show_result"), 1) << "the countdown ended with the offer";
    EXPECT_EQ(countdown(), "0");
    EXPECT_TRUE(results()->activeSelf());
    EXPECT_EQ(gc().gameState, GAMESTATE::DEAD);
}

// A battle entered from the level select: the carrier holds the floor and the chest's props.
class Replay : public Defeat {
protected:
    void startOnFloor(int floor) {
        // The carrier has to exist before start(), because the battle takes its floor from it.
        PassData* pass = world->CreateGameObject(PassData::objectName)->AddComponent<PassData>();
        pass->SelectLevel = floor;
        pass->passPropEntity = {row(0, 1, 0, 4)};
        start();
        // ASSERT returns from the function it stands in, so the helpers that use it must return
        // void.
        ASSERT_EQ(spawner().selectLevel, floor);
    }
    PassData& carrier() { return *world->Find(PassData::objectName)->GetComponent<PassData>(); }
    // The floor's last boss beaten by the next bullet, up to the victory panel.
    void winTheFloor() {
        // Needs a started battle, since the boss count belongs to the chosen floor.
        gc().enemyId = spawner().levelBossCount - 1;
        spawner().createBoss();
        run(10.5f);
        ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
        Enemy* boss = spawner().gameObject()->Find("Boss")->GetComponent<Enemy>();
        boss->health = 1;
        boss->transform().setLocalPosition(eng::Vec3(0, 1, 8));
        for (int frame = 0; frame < 15 * 60 && !hud().panelWin->activeSelf(); ++frame) step();
        ASSERT_TRUE(hud().panelWin->activeSelf());
    }
};

TEST_F(Replay, TheDefeatResultsOfferTheSameFloorAgainFromItsStart) {
    startOnFloor(3);
    gc().mTitleExp = 30;
    player().die("prop900");
    run(5.5f);
    ASSERT_TRUE(results()->activeSelf());
    EXPECT_TRUE(child(results(), "btnBackToMenu")->activeSelf());
    EXPECT_EQ(textOf(results(), "btnTryAgain/txtLabel"), "再来一次");
    ASSERT_TRUE(click(results(), "btnTryAgain"));
    step(2);  // the switch after the frame, then the new scene's start-ups
    EXPECT_EQ(spawner().selectLevel, 3);
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_EQ(gc().mTitleExp, 0);
    EXPECT_FALSE(hud().panelGameOver->activeSelf());
    EXPECT_TRUE(carrier().passPropEntity.empty()) << "the chest's props went with the battle they were taken for";
    // The starting damage, with nothing added by the chest's props or the lost battle.
    EXPECT_FLOAT_EQ(gc().bulletDamage, 1);
}

TEST_F(Replay, AWonFloorOffersTheNextFloor) {
    startOnFloor(0);
    winTheFloor();
    EXPECT_TRUE(child(hud().panelWin, "btnBackToMenu")->activeSelf());
    ASSERT_TRUE(child(hud().panelWin, "btnNextFloor")->activeSelf());
    EXPECT_EQ(textOf(hud().panelWin, "btnNextFloor/txtLabel"), "下一关");
    ASSERT_TRUE(click(hud().panelWin, "btnNextFloor"));
    step(2);  // the switch after the frame, then the new scene's start-ups
    EXPECT_EQ(spawner().selectLevel, 1);
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_FALSE(hud().panelWin->activeSelf());
    EXPECT_TRUE(carrier().passPropEntity.empty());
}

TEST_F(Replay, TheLastFloorWonOffersOnlyTheWayBack) {
    // Floors run from 0 to 9, so no next floor exists after this one.
    startOnFloor(9);
    winTheFloor();
    EXPECT_FALSE(child(hud().panelWin, "btnNextFloor")->activeSelf());
    eng::GameObject* back = child(hud().panelWin, "btnBackToMenu");
    EXPECT_TRUE(back->activeSelf());
    EXPECT_FLOAT_EQ(back->transform().localPosition().x, 0) << "alone, in the middle";
}

// The expected texts fit merit / 460 in percent: 1 gives 0.22 and 459 gives 99.78. From 460 on the
// share would be 100 or more and is held at 99.99.
TEST(ResultFiguresText, TheShareBeatenHasTwoDecimalsAndStopsShortOfAll) {
    const std::pair<int, const char*> cases[] = {
        {0, "超过0.00%的玩家"},     {1, "超过0.22%的玩家"},     {30, "超过6.52%的玩家"},
        {459, "超过99.78%的玩家"},  {460, "超过99.99%的玩家"},  {100000, "超过99.99%的玩家"},
    };
    for (const auto& [merit, text] : cases) EXPECT_EQ(ResultFigures::chaoGuoText(merit), text) << merit;
}

}  // namespace
