#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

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

// The score of one place as a plain pass over every block: the rule laneScore and chooseLane
// work out with the place-free numbers taken out of the loop over the places.
float plainScore(const std::vector<Threat>& threats, const AutoPlayer::Firepower& fire, float x, float from,
                 float steerSpeed) {
    const float touchZ = 1.6f, safe = 1.7f, hitHalfWidth = 1.15f, horizon = 4.0f;
    const float travel = std::abs(x - from) / std::max(steerSpeed, 0.1f);
    const float lo = std::min(x, from), hi = std::max(x, from);
    float danger = 0, value = 0;
    std::vector<const Threat*> column;
    for (const Threat& t : threats) {
        if (t.z < -touchZ) continue;
        const float contact = std::max(0.0f, (t.z - touchZ) / fire.laneSpeed);
        const float nearest = std::abs(t.x - std::clamp(t.x, lo, hi));
        if (contact < travel + 0.35f && nearest < safe && nearest < std::abs(t.x - from) - 0.05f &&
            std::abs(t.x - x) >= safe)
            danger += 2 + (horizon - contact);
        if (std::abs(t.x - x) < safe) column.push_back(&t);
    }
    std::sort(column.begin(), column.end(), [](const Threat* a, const Threat* b) { return a->z < b->z; });
    float freeAt = travel;
    bool shielded = false;
    for (const Threat* t : column) {
        const float contact = (t->z - touchZ) / fire.laneSpeed;
        int hits = 0;
        for (float g : fire.gunOffsets)
            if (std::abs(x + g - t->x) < hitHalfWidth) ++hits;
        const float dps = float(hits) * fire.damagePerHit / std::max(fire.firingRate, 0.01f);
        bool broken = false;
        if (!shielded && dps > 0 && contact > 0) {
            const float inRange = std::max(0.0f, (t->z - fire.range) / fire.laneSpeed);
            const float breakAt = std::max(freeAt, inRange) + float(t->health) / dps + 0.15f;
            if (breakAt < contact - 0.1f) {
                broken = true;
                freeAt = breakAt;
                value += t->value / (1 + 0.15f * breakAt);
            }
        }
        if (!broken) {
            if (hits > 0) shielded = true;
            if (contact < horizon) danger += 2 + (horizon - contact);
        }
    }
    return value - 60 * danger - 0.03f * std::abs(x - from);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(AutoPlayerLane, EveryPlaceScoresToTheBitAsAPlainPassOverEveryBlockAndTheSamePlaceIsChosen) {
    // Frames of every kind: an empty lane, blocks behind, level and far ahead, rows of blocks
    // level with each other (ties for the nearest-first order), long columns, one to three guns,
    // the character anywhere on the lane.
    std::mt19937 rng(2024);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int chosenAway = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        AutoPlayer::Firepower fire;
        const int guns = 1 + frame % 3;
        fire.gunOffsets.clear();
        for (int g = 0; g < guns; ++g) fire.gunOffsets.push_back(0.4f * float(g) - 0.4f * float(guns - 1) / 2);
        fire.damagePerHit = float(1 + frame % 5);
        fire.firingRate = uniform(0.1f, 0.6f);
        fire.range = uniform(6, 16);
        fire.laneSpeed = uniform(1.5f, 5);
        std::vector<Threat> threats;
        const int rows = frame % 11 == 0 ? 0 : 1 + frame % 24;
        for (int r = 0; r < rows; ++r) {
            // Most rows share one z across the lane, as the spawner lays them.
            const float z = frame % 4 == 0 ? uniform(-3, 40) : std::round(uniform(-3, 40));
            const int across = 1 + int(uniform(0, 3));
            for (int c = 0; c < across; ++c)
                threats.push_back({std::round(uniform(-4, 4) * 2) / 2, z, int(uniform(1, 60)), uniform(0.5f, 3)});
        }
        const float from = frame % 5 == 0 ? std::round(uniform(-4, 4)) : uniform(-4, 4);
        for (int i = 0; i <= 32; ++i) {
            const float x = -4 + 8 * float(i) / 32;
            const float expected = plainScore(threats, fire, x, from, 8);
            const float got = AutoPlayer::laneScore(threats, fire, x, from, 8);
            ASSERT_TRUE(sameBits(got, expected)) << "frame " << frame << " place " << x << ": " << got << " against " << expected;
        }
        float best = from, bestScore = -1e9f;
        for (int i = 0; i <= 32; ++i) {
            const float x = -4 + 8 * float(i) / 32;
            const float s = plainScore(threats, fire, x, from, 8);
            if (s > bestScore + 1e-4f) {
                bestScore = s;
                best = x;
            }
        }
        const float chosen = AutoPlayer::chooseLane(threats, fire, from, -4, 4, 8);
        ASSERT_TRUE(sameBits(chosen, best)) << "frame " << frame << ": " << chosen << " against " << best;
        if (chosen != from) ++chosenAway;
    }
    EXPECT_GT(chosenAway, 1000) << "the frames should make the bot move, not only stay";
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
