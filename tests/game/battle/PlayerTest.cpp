#include <set>
#include <vector>

#include "BattleFixture.h"
#include "engine/render/Animator.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/Ejector.h"
#include "game/battle/bullet.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/ObjectPooler.h"

class Player : public BattleScene {
protected:
    void SetUp() override {
        BattleScene::SetUp();
        start();
        run(0.2f);
        quietLane();
    }
    std::vector<eng::GameObject*> liveModels() {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* c : player().transform().children())
            if (c->name() == "playerModel" && !c->isDestroyed()) out.push_back(c);
        return out;
    }
    std::vector<int> gunKinds() {
        std::vector<int> kinds;
        for (eng::GameObject* g : player().ejectorList) kinds.push_back(int(g->GetComponent<Ejector>()->gbm));
        return kinds;
    }
    // Bullets in flight (not parked under the pool's holder).
    int flying() {
        int n = 0;
        for (bullet* b : world->FindObjectsOfType<bullet>())
            if (!b->transform().parent()) ++n;
        return n;
    }
    const TitleEntity& title(int level) { return DataManager::Instance().titleList[size_t(level)]; }
};

TEST_F(Player, ATitleStepAddsItsDamageAndSwapsTheModel) {
    eng::GameObject* first = liveModels().at(0);
    const float damage = gc().bulletDamage;
    hud().addTitleExp(title(0).titleExp - 1);
    EXPECT_EQ(hud().titleLevel, 0);
    hud().addTitleExp(2);
    EXPECT_EQ(hud().titleLevel, 1);
    EXPECT_EQ(hud().curExp, 1) << "the overflow carries into the next title";
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + float(title(1).titleAddition));
    step();
    const auto models = liveModels();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_NE(models[0], first);
    EXPECT_EQ(player().playerAnim, models[0]->GetComponent<eng::Animator>());
    EXPECT_FLOAT_EQ(hud().titleExpProgress->fillAmount(), 1.0f / float(title(1).titleExp));
}

TEST_F(Player, AGainWorthTwoTitlesStepsOnceAndTwoStepsInAFrameLeaveOneModel) {
    hud().addTitleExp(title(0).titleExp + title(1).titleExp);
    EXPECT_EQ(hud().titleLevel, 1);
    EXPECT_EQ(hud().titleExpProgress->fillAmount(), 1) << "shown full until the next orb";
    hud().addTitleExp(1);
    EXPECT_EQ(hud().titleLevel, 2);
    EXPECT_EQ(liveModels().size(), 1u);
    step();
    EXPECT_EQ(liveModels().size(), 1u);
}

// A title's model is copied once: a repeated step (every step at the top title) shows the same
// model again with its clip from the start, and the others wait switched off under other names.
// The pick-up effect of a step is switched off when it ends and switched on for the next one.
TEST_F(Player, ARepeatedStepShowsTheKeptModelAndReusesItsEffect) {
    auto pickups = [&] {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* c : player().transform().children())
            if (c->name() == "pickupEffect" && !c->isDestroyed()) out.push_back(c);
        return out;
    };
    for (int level = 0; level < 7; ++level) hud().addTitleExp(title(level).titleExp);
    ASSERT_EQ(hud().titleLevel, 7);
    step();
    eng::GameObject* top = liveModels().at(0);
    run(1.0f);  // the clip plays on
    ASSERT_GT(player().playerAnim->stateTime(), 0.5f);
    run(2.5f);  // every pick-up effect has finished
    const auto parked = pickups();
    ASSERT_FALSE(parked.empty());
    for (eng::GameObject* fx : parked) EXPECT_FALSE(fx->activeSelf()) << "a finished effect waits switched off";

    hud().addTitleExp(title(7).titleExp);  // the step repeats at the top
    ASSERT_EQ(liveModels().size(), 1u);
    EXPECT_EQ(liveModels()[0], top);
    EXPECT_TRUE(top->activeInHierarchy());
    EXPECT_EQ(player().playerAnim, top->GetComponentInChildren<eng::Animator>(true));
    EXPECT_EQ(player().playerAnim->stateTime(), 0) << "the clip starts over";
    EXPECT_EQ(pickups().size(), parked.size()) << "no new copy of the effect";
    int shown = 0;
    for (eng::GameObject* fx : pickups()) shown += fx->activeSelf();
    EXPECT_EQ(shown, 1);

    // Every other title's model is kept, off, and never counted as the shown one.
    int spares = 0;
    for (eng::GameObject* c : player().transform().children())
        if (c->name() == PlayerCol::kSpareModelName) {
            ++spares;
            EXPECT_FALSE(c->activeSelf());
        }
    EXPECT_EQ(spares, 7);
    EXPECT_EQ(player().gameObject()->Find("playerModel"), top);

    // Back to an earlier title's model: the one copied for it before.
    step();
    player().changePlayerModel(3);
    eng::GameObject* third = liveModels().at(0);
    EXPECT_NE(third, top);
    EXPECT_FALSE(top->activeSelf());
    player().changePlayerModel(7);
    player().changePlayerModel(3);
    EXPECT_EQ(liveModels().size(), 1u);
    EXPECT_EQ(liveModels()[0], third);
    step();
    EXPECT_EQ(liveModels().size(), 1u);
}

TEST_F(Player, TheLastTitleHidesTheExperienceBar) {
    for (int level = 0; level < 7; ++level) hud().addTitleExp(title(level).titleExp);
    EXPECT_EQ(hud().titleLevel, 7);
    EXPECT_EQ(find("titleExp"), nullptr);
    const float damage = gc().bulletDamage;
    hud().addTitleExp(title(7).titleExp);
    EXPECT_EQ(hud().titleLevel, 7);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + float(title(7).titleAddition)) << "the step repeats at the top";
}

// The badge beside the merit bar changes with every title step, eight badges from 练气 to 大乘:
// the last step shows a badge of its own, not the one before it.
TEST_F(Player, EachTitleStepShowsABadgeOfItsOwnUpToTheLast) {
    eng::GameObject* holder = hud().titleBg->gameObject()->transform().Find("title");
    ASSERT_NE(holder, nullptr);
    eng::Image* badge = holder->GetComponent<eng::Image>();
    ASSERT_NE(badge, nullptr);
    std::set<const eng::Texture*> shown{badge->sprite.get()};
    for (int level = 0; level < 7; ++level) {
        hud().addTitleExp(title(level).titleExp);
        run(1.1f);  // the badge shrinks away and grows back with the new picture
        ASSERT_EQ(hud().titleLevel, level + 1);
        ASSERT_NE(badge->sprite, nullptr) << "title " << level + 1;
        EXPECT_TRUE(shown.insert(badge->sprite.get()).second) << "title " << level + 1 << " shows an earlier badge";
    }
    EXPECT_EQ(shown.size(), 8u);
}

TEST_F(Player, WeaponsAddGunsThenRaiseTheWeakest) {
    struct Step {
        int level;
        std::vector<int> kinds;
        float damageGain;
    } steps[] = {
        {1, {0, 2}, 0.3f},
        {0, {0, 2, 1}, 0.2f},
        {2, {3, 2, 1}, 0.5f},  // three guns: the last of the weakest kind (0) takes kind 3
        {2, {3, 2, 3}, 0.5f},  // kind 3 over the weakest kind 1
        {1, {3, 2, 3}, 0.3f},  // kind 2 is not above the weakest: no change, damage all the same
    };
    for (const Step& s : steps) {
        const float damage = gc().bulletDamage;
        player().AddPlayerProp(EnemyManager::makeBallsEntity(0, BALLSTYPE(int(BALLSTYPE::WEAPON_XIANGMO) + s.level)));
        EXPECT_EQ(gunKinds(), s.kinds) << "weapon level " << s.level;
        EXPECT_FLOAT_EQ(gc().bulletDamage, damage + s.damageGain);
    }
    EXPECT_EQ(gc().ejectorCount, 3);
    const std::vector<float> xs{-0.4f, 0, 0.4f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(player().ejectorList[i]->transform().localPosition().x, xs[i]);
        EXPECT_FLOAT_EQ(player().ejectorList[i]->transform().localPosition().y, 1.21f);
    }
    EXPECT_EQ(player().playerAnim->currentState(), "attack1");
    EXPECT_NEAR(player().playerAnimSpeed, 4 - (gc().firingRate - 0.15f) * 7.14f, 1e-5f);
}

// With three guns and two of them the weakest, it is the later of the two that is raised.
TEST_F(Player, AWeaponRaisesTheLastOfTheWeakestGuns) {
    const struct {
        int level;
        std::vector<int> kinds;
    } steps[] = {{0, {0, 1}}, {0, {0, 1, 1}}, {1, {2, 1, 1}}, {2, {2, 1, 3}}, {3, {2, 4, 3}}};
    for (const auto& s : steps) {
        player().AddPlayerProp(EnemyManager::makeBallsEntity(0, BALLSTYPE(int(BALLSTYPE::WEAPON_XIANGMO) + s.level)));
        EXPECT_EQ(gunKinds(), s.kinds) << "weapon level " << s.level;
    }
}

// Each weapon level's damage and where the guns stand, spelled out: the game's own tables
// must not be the measure of themselves.
TEST_F(Player, EachWeaponAddsItsLevelsDamageAndTheGunsStandEvenlyApart) {
    const float gains[] = {0.2f, 0.3f, 0.5f, 1.0f, 3.0f};
    const std::vector<std::vector<float>> stands = {{-0.2f, 0.2f}, {-0.4f, 0, 0.4f}};
    for (int level = 0; level < 5; ++level) {
        const float damage = gc().bulletDamage;
        player().AddPlayerProp(EnemyManager::makeBallsEntity(0, BALLSTYPE(int(BALLSTYPE::WEAPON_XIANGMO) + level)));
        EXPECT_FLOAT_EQ(gc().bulletDamage, damage + gains[level]) << "weapon level " << level;
        const size_t guns = player().ejectorList.size();
        if (level < 2) {
            ASSERT_EQ(guns, size_t(level + 2));
            for (size_t i = 0; i < guns; ++i)
                EXPECT_FLOAT_EQ(player().ejectorList[i]->transform().localPosition().x, stands[size_t(level)][i])
                    << guns << " guns, gun " << i;
        }
    }
}

// The gun reads the controller's interval at every shot: 0.5 s to begin with, then whatever a
// speed book or a blessing has made of it.
TEST_F(Player, AGunsShotsAreItsIntervalApart) {
    gc().bulletSpeed = 0;  // bullets hang where they were fired, to be counted
    EXPECT_FLOAT_EQ(gc().firingRate, 0.5f) << "a run begins at one shot each half second";
    for (float interval : {0.5f, 0.3f}) {
        gc().firingRate = interval;
        run(0.6f);  // the wait under way when the interval changed is over
        std::vector<double> shots;
        int seen = flying();
        for (int frame = 0; frame < 600 && shots.size() < 5; ++frame) {
            step();
            if (flying() != seen) shots.push_back(world->time().time);
            seen = flying();
        }
        ASSERT_EQ(shots.size(), 5u) << "interval " << interval;
        for (size_t i = 1; i < shots.size(); ++i)
            EXPECT_NEAR(shots[i] - shots[i - 1], interval, 1.0 / 60 + 1e-4) << "interval " << interval << ", shot " << i;
    }
}

TEST_F(Player, BooksChangeTheStatisticsWithinTheirBounds) {
    struct Case {
        BALLSTYPE type;
        float value, before, after;
    } cases[] = {
        {BALLSTYPE::BOOK_RATE, 0.1f, 0.2f, 0.15f},
        {BALLSTYPE::BOOK_RATE, 0.01f, 0.05f, 0.15f},  // below the floor after a blessing: back to it
        {BALLSTYPE::BOOK_RANGE, 2, 19, 20},
        {BALLSTYPE::BOOK_DAMAGE, 3, 40, 43},
    };
    for (const Case& c : cases) {
        float& stat = c.type == BALLSTYPE::BOOK_RATE ? gc().firingRate
                      : c.type == BALLSTYPE::BOOK_RANGE ? gc().bulletRange
                                                        : gc().bulletDamage;
        stat = c.before;
        BallsEntity b = EnemyManager::makeBallsEntity(0, c.type);
        b.ballsAddValue = c.value;
        player().updatePlayerAttribute(b, false);
        EXPECT_FLOAT_EQ(stat, c.after) << int(c.type);
    }
}

TEST_F(Player, DraggingMovesByTheFingerAndStopsAtTheLaneEdge) {
    eng::Input& input = world->input();
    const float x0 = player().transform().position().x;
    input.queue(eng::Input::EventKind::Down, eng::Vec2(500, 1400));
    step();
    input.queue(eng::Input::EventKind::Move, eng::Vec2(560, 1400));
    step();
    const float moved = player().transform().position().x - x0;
    ASSERT_FLOAT_EQ(player().horizontal_speed, 0.7f);
    EXPECT_NEAR(moved, 0.7f, 1e-4f) << "60 design pixels at sensitivity 0.7";
    input.queue(eng::Input::EventKind::Move, eng::Vec2(5000, 1400));
    step();
    EXPECT_EQ(player().transform().position().x, player().max_x);
    input.queue(eng::Input::EventKind::Up, eng::Vec2(5000, 1400));
    step();
    // A new press far away does not jump: only motion since the press counts.
    input.queue(eng::Input::EventKind::Down, eng::Vec2(10, 1400));
    step();
    EXPECT_EQ(player().transform().position().x, player().max_x);
    gc().gameState = GAMESTATE::BOSS;
    input.queue(eng::Input::EventKind::Move, eng::Vec2(-3000, 1400));
    step();
    EXPECT_EQ(player().transform().position().x, player().max_x) << "no steering during the boss entrance";
}

TEST_F(Player, ASwipeMovesTheSameLaneDistanceOnEveryScreenAndAtEveryFrameRate) {
    eng::Input& input = world->input();
    struct Case {
        eng::Vec2 screen;
        float frameSeconds;
        float sensitivity;
        float expected;
    } cases[] = {
        {{1080, 1920}, 1.0f / 60, 0.7f, 0.7f},
        {{540, 960}, 1.0f / 60, 0.7f, 0.7f},
        {{1080, 1920}, 1.0f / 30, 0.7f, 0.7f},
        {{540, 960}, 1.0f / 30, 0.7f, 0.7f},
        {{1440, 3120}, 1.0f / 120, 0.7f, 0.7f},
        {{1920, 1080}, 1.0f / 60, 0.7f, 0.7f},  // landscape: the design is scaled to the height
        {{1080, 1920}, 1.0f / 60, 1.4f, 1.4f},  // twice the sensitivity, twice the way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " at " << 1 / c.frameSeconds
                                        << " fps, sensitivity " << c.sensitivity);
        input.setScreenSize(c.screen);
        player().horizontal_speed = c.sensitivity;
        for (int i = 0; i < 30; ++i) world->step(c.frameSeconds);  // the frame average settles
        eng::Vec3 at = player().transform().position();
        at.x = -2;
        player().transform().setPosition(at);
        // 60 design pixels of the 1080-wide design, in this screen's pixels, over six frames.
        const float perDesignPixel = eng::CanvasLayout::forScreen(c.screen).scale;
        const eng::Vec2 from(c.screen.x * 0.3f, c.screen.y * 0.7f);
        input.queue(eng::Input::EventKind::Down, from);
        world->step(c.frameSeconds);
        for (int i = 1; i <= 6; ++i) {
            input.queue(eng::Input::EventKind::Move, from + eng::Vec2(10 * i * perDesignPixel, 0));
            world->step(c.frameSeconds);
        }
        for (int i = 0; i < 20; ++i) world->step(c.frameSeconds);  // held still
        EXPECT_NEAR(player().transform().position().x - -2, c.expected, 1e-4f);
        input.queue(eng::Input::EventKind::Up, from);
        world->step(c.frameSeconds);
    }
}

TEST_F(Player, AFingerMovedDuringABossEntranceDoesNotJumpTheHeroWhenTheFightBegins) {
    eng::Input& input = world->input();
    input.queue(eng::Input::EventKind::Down, eng::Vec2(300, 1400));
    step();
    const float x0 = player().transform().position().x;
    spawner().createBoss();
    ASSERT_EQ(gc().gameState, GAMESTATE::BOSS);
    for (int i = 1; i <= 60; ++i) {
        input.queue(eng::Input::EventKind::Move, eng::Vec2(300 + 8 * i, 1400));
        step();
    }
    EXPECT_EQ(player().transform().position().x, x0) << "no steering during the entrance";
    run(10.5f);
    ASSERT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_EQ(player().transform().position().x, x0) << "the motion during the entrance is not spent at once";
    input.queue(eng::Input::EventKind::Move, eng::Vec2(300 + 8 * 60 + 60, 1400));
    step();
    EXPECT_NEAR(player().transform().position().x - x0, 0.7f, 1e-4f) << "then the finger steers as before";
}

TEST_F(Player, AGunFiresEveryIntervalOnlyWhileTheRunIsOn) {
    gc().bulletSpeed = 0;  // bullets hang where they were fired, to be counted
    eng::Vec3 away = player().transform().position();
    away.x = 0;
    player().transform().setPosition(away);
    run(0.6f);  // the bullets fired before now are gone
    const int before = flying();
    run(3.0f);
    EXPECT_NEAR(flying() - before, 6, 1) << "one shot each half second";
    gc().gameState = GAMESTATE::PAUSE;
    const int paused = flying();
    run(2.0f);
    EXPECT_EQ(flying(), paused);
    gc().gameState = GAMESTATE::BEGIN;
    step(2);
    EXPECT_EQ(flying(), paused + 1) << "the first shot comes as the run resumes";
}

TEST_F(Player, ABulletKeepsTheRangeItWasFiredWith) {
    gc().gameState = GAMESTATE::PAUSE;  // no gun fires meanwhile
    eng::GameObject* shot = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0);
    shot->transform().setPosition(eng::Vec3(-3.9f, 1.2f, 11.9f));
    bullet* b = shot->GetComponent<bullet>();
    gc().bulletRange = 20;
    EXPECT_EQ(b->bulletRange, 12);
    run(1.0f);
    EXPECT_EQ(shot->transform().position().z, 11.9f) << "bullets hang while paused";
    gc().gameState = GAMESTATE::BOSS;
    step();
    EXPECT_FALSE(shot->activeInHierarchy()) << "retired past z 12";
}
