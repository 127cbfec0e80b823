/*
 * Checks the numbers a run is built on: the health of blocks and bosses, and the statistics the
 * hero starts with. Health follows a prediction of the hero's strength (damage, guns, firing
 * interval): getPropNum first advances it by the block's own prop and then draws a health, while
 * getEnemyNum only reads it. The formula tests set these fields on a lone controller. The
 * CarriedProps tests put a PassData object into a scene first, because the controller and the
 * spawner take props and floor from it when they start.
 */
#include <vector>

#include "BattleFixture.h"
#include "game/battle/EnemyManager.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"

namespace {

// Type first, level second: the reverse of makeBallsEntity.
BallsEntity balls(BALLSTYPE type, int level) { return EnemyManager::makeBallsEntity(level, type); }

// Rate, damage and range are switches here, and the level decides the amount: a level 1 rate book
// cuts the interval from 0.5 to 0.48, a level 2 damage book raises damage from 1 to 1.5.
PropEntity book(int level, int rate, int damage, int range) {
    PropEntity p;
    p.propLevel = level;
    p.propType = 1;
    p.propAddRate = rate;
    p.propAddDamage = damage;
    p.propAddRange = range;
    return p;
}

// A controller on its own, with the predictions, wave and difficulty a case asks for.
struct Controller {
    eng::World world;
    // Owned by the world above and gone with it.
    GameController* gc;
    Controller(float damage, float guns, float rate, float wave, float difficulty) {
        gc = world.CreateGameObject("GameController")->AddComponent<GameController>();
        // Set after AddComponent, so that the case's values replace the component's initial ones.
        gc->predictDamage = damage;
        gc->predictEjectorCount = guns;
        gc->predictRate = rate;
        gc->wave = wave;
        gc->difficulty = difficulty;
    }
};

}  // namespace

TEST(GameControllerHealth, BlockHealthAdvancesThePredictionByItsOwnPropFirst) {
    // The expected numbers follow damage * guns / interval * (wave^difficulty + 1) * (1 + level /
    // 10) * r, with the fraction cut off. The weapon case: 1 * 2 / 0.5 = 4, times 1 + 1 for wave
    // 1, times 1.3 for level 3, is 10.4 and gives 10.
    struct Case {
        BALLSTYPE type;
        int level;
        float wave, r;
        int expected;
    } cases[] = {
        {BALLSTYPE::BOOK_DAMAGE, 0, 2, 1.0f, 6},    // damage 1 -> 1.2, then 1.2 / 0.5 * (2^0.8 + 1)
        {BALLSTYPE::BOOK_DAMAGE, 0, 2, 0.7f, 4},
        {BALLSTYPE::BOOK_RATE, 3, 2, 1.0f, 8},      // interval 0.5 -> 0.42, level factor 1.3
        {BALLSTYPE::WEAPON_LONGYIN, 3, 1, 1.0f, 10},  // a second gun doubles the strength
        {BALLSTYPE::EMEMY, 4, 3, 0.7f, 6},          // monsters and range books leave it as it is
        {BALLSTYPE::BOOK_RANGE, 0, 1, 1.0f, 4},
    };
    for (const Case& c : cases) {
        // A new controller for each case, because advancePrediction changes the one it is called
        // on.
        Controller ctl(1, 1, 0.5f, c.wave, 0.8f);
        const BallsEntity b = balls(c.type, c.level);
        ctl.gc->advancePrediction(b);
        EXPECT_EQ(ctl.gc->propHealth(b.ballsLevel, c.r), c.expected) << int(c.type) << " level " << c.level;
    }
}

TEST(GameControllerHealth, BlockHealthDrawStaysWithinTheRandomFactor) {
    eng::Random::seed(3);
    for (int i = 0; i < 200; ++i) {
        // Made anew for each draw: getPropNum also advances the prediction, and on a shared
        // controller the health would climb past the bounds.
        Controller ctl(1, 1, 0.5f, 2, 0.8f);
        const int h = ctl.gc->getPropNum(balls(BALLSTYPE::BOOK_DAMAGE, 0));
        // 4 and 6 are the results for the factors 0.7 and 1.0 in the table of the test above, the
        // two ends of the draw.
        ASSERT_GE(h, 4);
        ASSERT_LE(h, 6);
    }
}

TEST(GameControllerHealth, BossHealthUsesThePredictionWithoutAdvancingIt) {
    // The expected numbers fit damage * guns / interval * (1 + boss number / 10) *
    // (wave^difficulty + 6), fraction cut off. Boss 1: 2 * 1.1 * (3^0.8 + 6) is about 18.5 and
    // gives 18.
    struct Case {
        int bossNumber;
        float damage, guns, rate, wave, difficulty;
        int expected;
    } cases[] = {
        {1, 1, 1, 0.5f, 3, 0.8f, 18},
        {3, 2, 2, 0.25f, 5, 0.5f, 171},
        {10, 3, 3, 0.15f, 12, 0.95f, 1991},
    };
    for (const Case& c : cases) {
        Controller ctl(c.damage, c.guns, c.rate, c.wave, c.difficulty);
        EXPECT_EQ(ctl.gc->getEnemyNum(c.bossNumber), c.expected) << "boss " << c.bossNumber;
        // Unlike a block, a boss hands the hero no prop in advance, so asking for its health must
        // leave these as they were.
        EXPECT_EQ(ctl.gc->predictDamage, c.damage);
        EXPECT_EQ(ctl.gc->predictEjectorCount, c.guns);
    }
}

TEST(GameControllerHealth, HealthOnASteepFloorStopsAtTheLargestInt) {
    // The checker lets levelDifficulty reach 100: a few waves in, the formulas leave the int range.
    struct Case {
        float wave, difficulty;
        int block, boss;
    } cases[] = {
        {2, 28, 536870912, 590558016},  // still inside: exactly as computed
        {3, 19, 2147483647, 2147483647},
        {12, 100, 2147483647, 2147483647},  // the float itself overflows to infinity
    };
    for (const Case& c : cases) {
        Controller ctl(1, 1, 0.5f, c.wave, c.difficulty);
        // propHealth is called without advancePrediction, so the strength is still 2 when the
        // boss's health is asked for.
        EXPECT_EQ(ctl.gc->propHealth(0, 1.0f), c.block) << "wave " << c.wave << " difficulty " << c.difficulty;
        EXPECT_EQ(ctl.gc->getEnemyNum(1), c.boss) << "wave " << c.wave << " difficulty " << c.difficulty;
    }
}

TEST(GameControllerHealth, PredictionNeverWeakensAndCapsTheGunsAtThree) {
    Controller ctl(1, 1, 0.5f, 2, 0.8f);
    eng::Random::seed(11);
    // 400 random blocks are enough to bring both the guns and the interval to their limits, which
    // the checks after the loop rely on.
    for (int i = 0; i < 400; ++i) {
        const float rate = ctl.gc->predictRate, damage = ctl.gc->predictDamage, guns = ctl.gc->predictEjectorCount;
        const BALLSTYPE type = BALLSTYPE(eng::Random::Range(0, 9));
        ctl.gc->getPropNum(balls(type, eng::Random::Range(0, 5)));
        ASSERT_LE(ctl.gc->predictRate, rate);
        // An exact comparison: the interval has to land on 0.15 itself, with no step going
        // slightly below.
        ASSERT_GE(ctl.gc->predictRate, 0.15f);
        ASSERT_GE(ctl.gc->predictDamage, damage);
        ASSERT_GE(ctl.gc->predictEjectorCount, guns);
        ASSERT_LE(ctl.gc->predictEjectorCount, 3);
    }
    EXPECT_EQ(ctl.gc->predictEjectorCount, 3);
    EXPECT_FLOAT_EQ(ctl.gc->predictRate, 0.15f);
}

// Carried props, as the menu hands them over.
class CarriedProps : public BattleScene {
protected:
    // Call it before start() or setDefaultProp(), which read the props; a later hand-over would
    // change nothing in the statistics already set.
    void carry(std::vector<PropEntity> props) {
        eng::GameObject* holder = world->CreateGameObject("PassData");
        holder->AddComponent<PassData>()->passPropEntity = std::move(props);
    }
};

TEST_F(CarriedProps, WithoutHandOverTheBuiltInStatisticsStand) {
    start();
    EXPECT_EQ(gc().bulletRange, 12);
    EXPECT_EQ(gc().firingRate, 0.5f);
    EXPECT_EQ(gc().bulletDamage, 1);
    EXPECT_EQ(spawner().selectLevel, 0);
    // The scene's own controller may have had its prediction advanced by the opening blocks, so
    // the starting prediction is read from a second one that has made none.
    GameController* probe = world->CreateGameObject("probe")->AddComponent<GameController>();
    probe->setDefaultProp();
    EXPECT_EQ(probe->predictDamage, 1);
    EXPECT_EQ(probe->predictRate, 0.5f);
    EXPECT_EQ(probe->predictEjectorCount, 1);
}

TEST_F(CarriedProps, BooksApplyWithTheirCapsAndSeedThePrediction) {
    struct Case {
        std::vector<PropEntity> props;
        float rate, damage, range;
    } cases[] = {
        {{book(4, 1, 0, 0), book(4, 1, 0, 0), book(4, 1, 0, 0), book(4, 1, 0, 0), book(4, 1, 0, 0)}, 0.15f, 1, 12},
        {{book(4, 0, 0, 1), book(4, 0, 0, 1), book(4, 0, 0, 1), book(4, 0, 0, 1), book(4, 0, 0, 1)}, 0.5f, 1, 20},
        {{book(2, 0, 1, 0), book(1, 1, 0, 0), book(3, 0, 0, 0)}, 0.48f, 1.5f, 12},  // the last: a weapon, no flag
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so that the holder of the case before is not found again.
        world = std::make_unique<eng::World>();
        registerGameScene(*world);
        carry(c.props);
        GameController* ctl = world->CreateGameObject("probe")->AddComponent<GameController>();
        // Called directly, with no start() and so no blocks: the prediction must equal the
        // statistics just set.
        ctl->setDefaultProp();
        EXPECT_FLOAT_EQ(ctl->firingRate, c.rate);
        EXPECT_FLOAT_EQ(ctl->bulletDamage, c.damage);
        EXPECT_FLOAT_EQ(ctl->bulletRange, c.range);
        EXPECT_FLOAT_EQ(ctl->predictRate, c.rate);
        EXPECT_FLOAT_EQ(ctl->predictDamage, c.damage);
        // Neither the books nor the prop without a flag add a gun to the prediction.
        EXPECT_EQ(ctl->predictEjectorCount, 1);
    }
}

TEST_F(CarriedProps, BlessingsApplyAfterATenthOfASecondAndLeaveThePredictionAlone) {
    PlayerStorage& storage = PlayerStorage::Instance();
    // 600 s each, so none of the three blessings runs out during the test.
    storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);
    storage.setDivineSecond(TIMERTYPE::divineAttackTime, 600);
    storage.setDivineSecond(TIMERTYPE::divineGdTime, 600);
    carry({book(4, 1, 0, 0), book(4, 1, 0, 0), book(4, 1, 0, 0), book(4, 1, 0, 0)});
    start();
    // Checked before any further time passes: four level 4 books reach their floor of 0.15, and
    // the blessings are not in yet.
    EXPECT_FLOAT_EQ(gc().firingRate, 0.15f);
    // No more blocks, so that only the blessings could move the prediction.
    spawner().StopAllCoroutines();
    spawner().CancelInvoke();
    // Noted only after the spawner is stopped, so the comparison at the end sees nothing but the
    // blessings.
    const float predictedRate = gc().predictRate, predictedDamage = gc().predictDamage;
    run(0.2f);
    // Past the books' floor: the blessing is the one way below 0.15 s.
    EXPECT_NEAR(gc().firingRate, 0.05f, 1e-6f);
    EXPECT_EQ(gc().bulletDamage, 2);
    EXPECT_EQ(gc().gdValue, 2);
    EXPECT_EQ(gc().predictRate, predictedRate);
    EXPECT_EQ(gc().predictDamage, predictedDamage);
}

// Each floor plays at its own difficulty, opens with its own block health and brings its own
// bosses, as data/levels.json and data/levels/levelN.json give them.
TEST_F(CarriedProps, EveryFloorTakesItsDifficultyOpeningHealthAndBossesFromItsOwnRow) {
    // The values are spelled out and not read from the data files, so that a changed row is
    // noticed.
    struct Floor {
        float difficulty;
        int opening;
        int bosses;
    };
    const Floor floors[10] = {{0.2f, 1, 3},  {0.3f, 3, 3},  {0.45f, 3, 4}, {0.48f, 4, 4}, {0.58f, 4, 5},
                              {0.64f, 5, 5}, {0.7f, 5, 6},  {0.76f, 5, 6}, {0.78f, 5, 7}, {0.79f, 5, 8}};
    for (int floor = 0; floor < 10; ++floor) {
        SCOPED_TRACE("floor index " + std::to_string(floor));
        world = std::make_unique<eng::World>();
        registerGameScene(*world);
        world->CreateGameObject("PassData")->AddComponent<PassData>()->SelectLevel = floor;
        start();
        run(0.2f);
        EXPECT_EQ(spawner().selectLevel, floor);
        EXPECT_FLOAT_EQ(gc().difficulty, floors[floor].difficulty);
        EXPECT_EQ(spawner().levelBossCount, floors[floor].bosses);
        // Children of the spawner without a Prop are passed over. At least five are asked for, not
        // exactly five, because another block may happen to have the same health.
        int opening = 0;
        for (eng::GameObject* block : spawner().transform().children())
            if (Prop* p = block->GetComponent<Prop>(); p && p->health == floors[floor].opening) ++opening;
        EXPECT_GE(opening, 5) << "the five blocks of the opening formation";
    }
}

TEST_F(CarriedProps, TheChosenFloorSetsDifficultyOpeningHealthAndBossList) {
    eng::GameObject* holder = world->CreateGameObject("PassData");
    // Floor 0 chosen explicitly. Here the blocks are measured against the controller's own
    // baseHealth, cut to an int, and not against a written table.
    holder->AddComponent<PassData>()->SelectLevel = 0;
    start();
    run(0.2f);
    ASSERT_GT(spawner().levelBossCount, 0);
    int opening = 0;
    for (eng::GameObject* block : spawner().transform().children())
        if (Prop* p = block->GetComponent<Prop>(); p && p->health == int(gc().baseHealth)) ++opening;
    EXPECT_GE(opening, 5);
    EXPECT_EQ(gc().wave, 2);  // one step for the opening formation
}
