#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/AutoPlayer.h"
#include "game/battle/EnemyManager.h"
#include "game/foundation/GameConst.h"

namespace {

using Threat = AutoPlayer::Threat;

AutoPlayer::Firepower oneGun() {
    AutoPlayer::Firepower f;
    f.gunOffsets = {0};
    f.damagePerHit = 1;
    f.firingRate = 0.5f;
    f.range = 12;
    f.laneSpeed = 3;
    return f;
}

float lane(const std::vector<Threat>& threats, float from) {
    return AutoPlayer::chooseLane(threats, oneGun(), from, -4, 4, 8);
}

TEST(AutoPlayerLane, ShootsWhatItCanBreakAndStandsClearOfWhatItCannot) {
    // A weak block ahead is met and broken, a hopeless one close by is avoided.
    const float weak = lane({{0.5f, 12, 3, 2}}, 0);
    EXPECT_LT(std::abs(weak - 0.5f), 1.15f) << "in the guns' path";
    const float hopeless = lane({{0.0f, 6, 500, 2}}, 0);
    EXPECT_GE(std::abs(hopeless), 1.6f) << "out of the block's way";

    // Two walls leave one gap; the character takes it from either side.
    const std::vector<Threat> walls{{-2.5f, 6, 500, 1}, {2.5f, 6, 500, 1}};
    for (float from : {-3.5f, 0.0f}) {
        const float x = lane(walls, from);
        EXPECT_GE(std::abs(x + 2.5f), 1.6f) << from;
        EXPECT_GE(std::abs(x - 2.5f), 1.6f) << from;
    }

    // Between a weak and a hopeless block at the same distance, the weak one.
    const float pick = lane({{-2.5f, 13, 4, 1}, {2.5f, 13, 900, 1}}, 2.5f);
    EXPECT_LT(std::abs(pick + 2.5f), 1.15f);
}

TEST(AutoPlayerLane, AFarBlockDoesNotMoveItYet) {
    EXPECT_FLOAT_EQ(lane({{0.0f, 40, 900, 1}}, 0), 0);
    EXPECT_FLOAT_EQ(lane({}, 1.5f), 1.5f) << "an empty lane: stay";
}

TEST(AutoPlayerLane, ABlockLevelWithTheCharacterKeepsItFromSteppingIntoIt) {
    // A weak block ahead on the right is worth taking, but a block passing on the right bars
    // the way until it has gone by.
    const float x = lane({{2.0f, 0.5f, 900, 1}, {2.5f, 12, 2, 3}}, 0);
    EXPECT_GE(std::abs(x - 2.0f), 1.6f);
    EXPECT_LE(x, 0.3f);
    // Once it is behind, the way is open.
    const float later = lane({{2.0f, -2.0f, 900, 1}, {2.5f, 12, 2, 3}}, 0);
    EXPECT_LT(std::abs(later - 2.5f), 1.15f);
}

TEST(AutoPlayerCards, TakesTheCardWorthMostForTheCurrentStatistics) {
    auto card = [](int rate, int damage, int range, int level) {
        PropEntity p;
        p.propAddRate = rate;
        p.propAddDamage = damage;
        p.propAddRange = range;
        p.propLevel = level;
        return p;
    };
    const PropEntity weapon = card(0, 0, 0, 4), range4 = card(0, 0, 1, 4), damage0 = card(0, 1, 0, 0),
                     damage4 = card(0, 1, 0, 4), rate4 = card(1, 0, 0, 4);
    struct Case {
        std::vector<PropEntity> offer;
        AutoPlayer::Strength now;
        int expected;
    };
    const Case cases[] = {
        {{weapon, range4, damage4}, {1, 0.5f, 12, 1}, 2},    // a weapon card does nothing, damage does most
        {{rate4, damage0, weapon}, {1, 0.5f, 12, 1}, 1},     // 0.2 damage makes every hit count twice
        {{damage0, rate4, range4}, {2.5f, 0.5f, 12, 1}, 1},  // no rounding step to gain: the faster guns win
        {{rate4, range4, weapon}, {1, 0.15f, 12, 1}, 1},     // at the fastest rate only range still helps
        {{range4, weapon}, {1, 0.5f, 20, 1}, 0},             // nothing helps: the first card
        {{}, {1, 0.5f, 12, 1}, -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(AutoPlayer::bestCard(cases[i].offer, cases[i].now), cases[i].expected) << "case " << i;
}

TEST(AutoPlayerCards, BlocksAreWorthWhatTheirPropsAdd) {
    const AutoPlayer::Strength start{1, 0.5f, 12, 1}, full{1, 0.5f, 12, 3};
    const BallsEntity weapon = EnemyManager::makeBallsEntity(0, BALLSTYPE::WEAPON_XIANGMO);
    const BallsEntity damage = EnemyManager::makeBallsEntity(0, BALLSTYPE::BOOK_DAMAGE);
    const BallsEntity range = EnemyManager::makeBallsEntity(0, BALLSTYPE::BOOK_RANGE);
    const BallsEntity monster = EnemyManager::makeBallsEntity(4, BALLSTYPE::EMEMY);
    EXPECT_GT(AutoPlayer::propValue(weapon, start), AutoPlayer::propValue(weapon, full)) << "a gun while there is room";
    EXPECT_GT(AutoPlayer::propValue(damage, start), AutoPlayer::propValue(range, start));
    EXPECT_GT(AutoPlayer::propValue(monster, start), AutoPlayer::propValue(EnemyManager::makeBallsEntity(0, BALLSTYPE::EMEMY), start))
        << "more orbs";
    EXPECT_FLOAT_EQ(AutoPlayer::gain(range, {1, 0.5f, 20, 1}), 1) << "range is capped at 20";
}

TEST(AutoPlayReportLine, FieldsComeInTheirOrderOnOneLine) {
    AutoPlayReport r;
    r.floor = 3;
    r.result = "dead";
    r.bossesBeaten = 1;
    r.bossCount = 4;
    r.merit = 57;
    r.title = 2;
    r.gameSeconds = 123.456789;
    r.frames = 7407;
    r.revives = 1;
    r.seed = 99;
    EXPECT_EQ(r.toJson(),
              R"({"floor":3,"result":"dead","bossesBeaten":1,"bossCount":4,"merit":57,"title":2,"gameSeconds":123.46,)"
              R"("frames":7407,"revives":1,"seed":99})");
}

}  // namespace
