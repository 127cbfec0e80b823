/*
 * Plays battles in a test scene and checks what they leave in the key-value store and which
 * interface objects can be found by name. The tests reach a situation by writing controller and
 * HUD fields directly, then trigger one event, such as a death or a HUD call. Where timing
 * matters, game time is moved on with run() or step() between checks. The last test instead lets a
 * bot play a whole floor, so its stored results come from real play.
 */
#include <set>

#include "BattleBot.h"
#include "BattleFixture.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"

class Run : public BattleScene {
protected:
    PlayerStorage& storage() { return PlayerStorage::Instance(); }
    eng::KeyValueStore& store() { return eng::KeyValueStore::shared(); }
};

TEST_F(Run, ADefeatStoresTheBestTitleAndMeritAndAWorseRunLowersNothing) {
    start();
    hud().titleLevel = 2;
    gc().mTitleExp = 30;
    player().die("prop1");
    EXPECT_EQ(store().GetInt("MaxTitle"), 2);
    EXPECT_EQ(store().GetInt("PropCount"), 30);
    EXPECT_NE(find(kDefeatPanelName), nullptr);

    // Back to BEGIN so that a second defeat can be played in the same scene. Its title 1 and merit
    // 12 are both below the stored 2 and 30, so a plain overwrite would show.
    gc().gameState = GAMESTATE::BEGIN;
    hud().titleLevel = 1;
    gc().mTitleExp = 12;
    player().die("prop2");
    EXPECT_EQ(store().GetInt("MaxTitle"), 2);
    EXPECT_EQ(store().GetInt("PropCount"), 30);
    EXPECT_FALSE(store().HasKey("PlayerLevelXiaoYao")) << "a defeat records no bosses";
}

TEST_F(Run, ABeatenBossRecordsTheFloorsBossCount) {
    start();
    gc().enemyId = 2;
    hud().showGameUI();
    // The count goes into the first of ten comma-separated entries; the other nine stay 0.
    EXPECT_EQ(store().GetString("PlayerLevelXiaoYao"), "2,0,0,0,0,0,0,0,0,0");
    EXPECT_NE(find("titleBg"), nullptr);
    EXPECT_NE(find("PanelRank"), nullptr);
}

TEST_F(Run, TheRivalLineMovesAheadOnceThePlayerCatchesUp) {
    start();
    gc().rankTitleExp = 7;
    // One short of the rival: 6 + 1 reaches 7, and a step of 5 to 9 then puts the new line between
    // 12 and 16.
    gc().mTitleExp = 6;
    hud().addTitleExp(1);
    EXPECT_GE(gc().rankTitleExp, 12);
    EXPECT_LE(gc().rankTitleExp, 16);
    EXPECT_EQ(find("PanelRank/txtRankZhanLi")->GetComponent<eng::Text>()->text(), std::to_string(gc().rankTitleExp));
    EXPECT_FALSE(find("PanelRank/txtRankName")->GetComponent<eng::Text>()->text().empty());
}

// Catching the rival up, again and again, as orbs arrive: each new rival stands 5 to 9 merit
// ahead of the last, every step of that range turning up and nothing outside it.
TEST_F(Run, EachNewRivalIsFiveToNineAheadOfTheLast) {
    start();
    std::set<int> steps;
    for (int i = 0; i < 300; ++i) {
        const int rival = gc().rankTitleExp;
        // Resetting merit to one below the rival makes each pass catch up exactly once, whatever
        // the last step was.
        gc().mTitleExp = rival - 1;
        hud().addTitleExp(1);
        steps.insert(gc().rankTitleExp - rival);
    }
    EXPECT_EQ(steps, (std::set<int>{5, 6, 7, 8, 9}));
}

// The battle's toast is the menu's kind: there for three seconds, then gone.
TEST_F(Run, TheNoAdvertToastStaysThreeSecondsThenGoes) {
    start();
    hud().showNoAd();
    // An ASSERT, because the next line dereferences what find() returns.
    ASSERT_NE(find("adTips"), nullptr);
    EXPECT_EQ(find("adTips/txtTips")->GetComponent<eng::Text>()->text(), "暂无可用广告");
    run(2.9f);
    EXPECT_NE(find("adTips"), nullptr) << "still there just before its three seconds";
    run(0.2f);
    EXPECT_EQ(find("adTips"), nullptr) << "gone just after them";
}

TEST_F(Run, ATipPopsUpAndGoes) {
    start();
    hud().propTipsEffect("获得三个道具");
    ASSERT_NE(find("propTip"), nullptr);
    EXPECT_EQ(find("propTip/txtTips")->GetComponent<eng::Text>()->text(), "获得三个道具");
    // The two checks, at 1.3 s and 1.6 s, bracket the moment the tip goes.
    run(1.3f);
    EXPECT_NE(find("propTip"), nullptr);
    run(0.3f);
    EXPECT_EQ(find("propTip"), nullptr);
}

TEST_F(Run, TheBossWarningHidesTheBadgeAndShowsTheTint) {
    start();
    hud().showBossTip();
    EXPECT_EQ(find("titleBg"), nullptr);
    EXPECT_EQ(find("PanelRank"), nullptr);
    ASSERT_NE(find("tipBossBg"), nullptr);
    // By 1.1 s the tint has reached half opacity and the warning stands at the centre, x = 0.
    run(1.1f);
    EXPECT_NEAR(hud().tipBossBg->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(hud().tipBoss->transform().localPosition().x, 0, 1e-3f);
}

// The whole floor, boss after boss, under a steady player: rounds, bosses, the prop choice,
// revives and the victory, with what the win leaves in the store.
TEST_F(Run, TheFirstFloorCanBeWonByASteadyPlayer) {
    // Made before start(), so that the floor choice exists when the battle begins; index 0 is also
    // the floor read back from storage below.
    eng::GameObject* hand = world->CreateGameObject("PassData");
    hand->AddComponent<PassData>()->SelectLevel = 0;
    start();
    BattleBot bot;
    float t = 0;
    // The 600 s limit of game time makes a run that never wins fail at the assertion below instead
    // of looping for ever.
    while (t < 600 && !find(kVictoryPanelName)) {
        bot.act(kFrame);
        step();
        t += kFrame;
    }
    ASSERT_NE(find(kVictoryPanelName), nullptr) << "after " << t << " s, " << gc().enemyId << " bosses";
    EXPECT_EQ(gc().enemyId, spawner().levelBossCount);
    EXPECT_EQ(bot.choices, spawner().levelBossCount - 1) << "a prop choice after every boss but the last";
    EXPECT_GT(gc().mTitleExp, 0);
    // The store keeps the best values, so these equalities also need it to hold nothing higher
    // before the run.
    EXPECT_EQ(store().GetInt("PropCount"), gc().mTitleExp);
    EXPECT_EQ(store().GetInt("MaxTitle"), hud().titleLevel);
    EXPECT_EQ(storage().getBossCount(0), spawner().levelBossCount);
    EXPECT_EQ(storage().getCurLevel(), 0);
}
