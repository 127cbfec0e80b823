/*
 * Checks the weighted draws and the small text and colour lookups behind the game's props, bosses
 * and nicknames. The picker is tested first on fixed rolls, where the answer is exact, then
 * through the random generator, which is seeded so that a run can be repeated and is judged by
 * frequencies or by the set of values reached. The prop tests swap a catalogue of 24 marked rows
 * into the shared DataManager before each test and put the old list back afterwards, because that
 * object outlives a single test.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "FoundationTestSupport.h"
#include "engine/core/Random.h"
#include "game/foundation/CustomFun.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"

namespace {

TEST(CustomFunTest, DrawIndexFollowsTheRunningSumOfTheWeights) {
    const std::vector<int> weights{40, 30, 15, 10, 5};
    std::map<int, int> hits;
    for (int r = 1; r <= 100; ++r) {
        // The running sums of the weights are 40, 70, 85, 95 and 100, and a roll belongs to the
        // first index whose sum is not below it: 40 still gives index 0, 41 gives index 1.
        const int expected = r <= 40 ? 0 : r <= 70 ? 1 : r <= 85 ? 2 : r <= 95 ? 3 : 4;
        ASSERT_EQ(CustomFun::drawIndex(weights, r), expected) << "r = " << r;
        ++hits[expected];
    }
    // The tally counts expected indices, which the assertion above has just proved equal to the
    // drawn ones, so each index owns exactly as many rolls as its weight.
    EXPECT_EQ(hits, (std::map<int, int>{{0, 40}, {1, 30}, {2, 15}, {3, 10}, {4, 5}}));
}

// An index of weight zero can't be drawn: in the nine-entry list the sum reaches 80 at index 2 and
// stays there through index 7, so roll 80 gives 2 and roll 81 jumps to 8. A roll past the total,
// such as 31 against 10 + 20, falls back to index 0, and so does an empty list.
TEST(CustomFunTest, DrawIndexEdgeCases) {
    struct Case {
        std::vector<int> weights;
        int r;
        int expected;
    };
    const std::vector<Case> cases{
        {{0, 0, 0, 0, 100}, 1, 4},   {{0, 0, 0, 0, 100}, 100, 4}, {{20, 40, 20, 0, 0, 0, 0, 0, 20}, 80, 2},
        {{20, 40, 20, 0, 0, 0, 0, 0, 20}, 81, 8}, {{10, 20}, 30, 1},       {{10, 20}, 31, 0},
        {{10, 20}, 100, 0},          {{}, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CustomFun::drawIndex(c.weights, c.r), c.expected) << "r = " << c.r;
}

TEST(CustomFunTest, RandDrawsEachIndexWithItsWeight) {
    eng::Random::seed(7);
    const std::vector<int> weights{40, 30, 15, 10, 5};
    constexpr int kDraws = 100000;
    std::vector<int> hits(5, 0);
    for (int i = 0; i < kDraws; ++i) ++hits[size_t(CustomFun::Instance().rand(weights, 100))];
    // With 100000 draws the standard deviation of a 40% share is about 0.0016, so a margin of 0.01
    // tolerates chance but not a shifted weight.
    for (size_t i = 0; i < weights.size(); ++i) EXPECT_NEAR(hits[i] / double(kDraws), weights[i] / 100.0, 0.01) << i;
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(CustomFun::Instance().rand({0, 0, 0, 0, 100}, 100), 4);
}

// A list entry counts only if the whole text is the number: surrounding spaces are accepted, but
// "2a" is not 2, and empty or non-numeric entries must not pass for 0.
TEST(CustomFunTest, NumbersInTextLists) {
    const CustomFun& f = CustomFun::Instance();
    EXPECT_TRUE(f.ifNumInStringList({"3", "12", "7"}, 12));
    EXPECT_TRUE(f.ifNumInStringList({" 5 "}, 5));
    EXPECT_TRUE(f.ifNumInStringList({"-2"}, -2));
    EXPECT_FALSE(f.ifNumInStringList({"3", "12"}, 1));
    EXPECT_FALSE(f.ifNumInStringList({}, 0));
    EXPECT_FALSE(f.ifNumInStringList({"", "x", "1.0", "2a"}, 0));
    EXPECT_FALSE(f.ifNumInStringList({"2a"}, 2));

    struct Case {
        const char* text;
        int parts;
    };
    // A blank text has no parts; otherwise the count is the number of commas plus one, so empty
    // parts count too: "," has 2 and "a,b," has 3.
    for (const Case& c : std::vector<Case>{{"", 0}, {"   ", 0}, {"1", 1}, {"1,2,3", 3}, {"1,,3", 3}, {",", 2}, {"a,b,", 3}})
        EXPECT_EQ(f.stringListNumber(c.text), c.parts) << '"' << c.text << '"';
}

// The index is zero-based, so 0 gives the numeral for one and 9 the numeral for ten. An index
// outside 0 to 9 gives the numeral for one.
TEST(GameConstTest, ChineseNumerals) {
    const std::vector<std::pair<int, const char*>> cases{{0, "一"}, {1, "二"}, {4, "五"}, {8, "九"},
                                                         {9, "十"}, {10, "一"}, {-1, "一"}, {1000, "一"}};
    for (const auto& [index, text] : cases) EXPECT_EQ(GameConst::getCNNumber(index), text) << index;
}

TEST(GameConstTest, AddPropWords) {
    struct Case {
        float value;
        PROPBOOKTYPE type;
        const char* text;
    };
    const std::vector<Case> cases{
        {0.05f, PROPBOOKTYPE::Damage, "增加0.05伤害"}, {3.0f, PROPBOOKTYPE::Damage, "增加3伤害"},
        {0.01f, PROPBOOKTYPE::Rate, "增加0.01攻速"},   {0.1f, PROPBOOKTYPE::Rate, "增加0.1攻速"},
        {0.7f, PROPBOOKTYPE::Range, "增加0.7射程"},    {2.0f, PROPBOOKTYPE::Range, "增加2射程"},
        {1234.5678f, PROPBOOKTYPE::Rate, "增加1234.568攻速"}, {0.5f, static_cast<PROPBOOKTYPE>(3), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GameConst::getAddPropWord(c.value, c.type), c.text) << c.value;
}

// Levels 1 to 5 have a colour of their own; 0, negative levels and levels above 5 share the grey.
TEST(GameConstTest, BossRimColours) {
    const eng::Color grey{0.65f, 0.65f, 0.65f, 1};
    const std::vector<std::pair<int, eng::Color>> cases{
        {0, grey}, {1, {0, 1, 0.65f, 1}}, {2, {0, 0.65f, 1, 1}}, {3, {1, 0.8f, 0, 1}},
        {4, {1, 0.4f, 0.4f, 1}}, {5, {1, 0.4f, 1, 1}}, {6, grey}, {7, grey}, {-1, grey},
    };
    for (const auto& [level, colour] : cases) EXPECT_EQ(GameConst::getEnemyColor(level), colour) << level;
}

TEST(GameConstTest, RandomNickNamesJoinOneWordOfEachList) {
    const auto& parts = GameConst::nickNameParts();
    EXPECT_EQ(parts[0].size(), 55u);
    EXPECT_EQ(parts[1].size(), 9u);
    EXPECT_EQ(parts[2].size(), 34u);
    std::set<std::string> valid;
    for (const char* a : parts[0])
        for (const char* m : parts[1])
            for (const char* n : parts[2]) valid.insert(std::string(a) + m + n);
    eng::Random::seed(11);
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::string name = GameConst::getRandomNickName();
        ASSERT_TRUE(valid.count(name)) << name;
        seen.insert(name);
    }
    // The lists allow 55 * 9 * 34 = 16830 combinations, so 2000 even draws should give nearly 1900
    // different names; 1500 leaves room for chance yet catches a draw stuck on one list.
    EXPECT_GT(seen.size(), 1500u) << "names should spread over the combinations";
}

// Draws against a catalogue whose rows are told apart by propId.
class PropDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = DataManager::Instance().propList;
        std::vector<PropEntity> table(24);
        for (int i = 0; i < 24; ++i) {
            table[size_t(i)].propId = i;
            table[size_t(i)].propName = "row" + std::to_string(i);
            // Level and model start at 2 in each row, so a drawn copy with another value shows
            // that the draw set it, and a table row with another value shows that the draw wrote
            // to the catalogue.
            table[size_t(i)].propLevel = 2;
            table[size_t(i)].propModel = 2;
        }
        DataManager::Instance().propList = table;
        eng::Random::seed(2024);
    }
    void TearDown() override { DataManager::Instance().propList = saved; }
    std::vector<PropEntity> saved;
};

TEST_F(PropDrawTest, DrawsCopyAPoolRowWithADrawnLevel) {
    constexpr int kDraws = 20000;
    std::map<int, int> rows, levels;
    for (int i = 0; i < kDraws; ++i) {
        const PropEntity p = GameConst::getPropRandom();
        ++rows[p.propId];
        ++levels[p.propLevel];
        // The model must follow the drawn level; a copy that kept the row's 2 would fail as soon
        // as another level came up.
        ASSERT_EQ(p.propModel, p.propLevel);
        ASSERT_EQ(p.propName, "row" + std::to_string(p.propId));
    }
    // The first five rows are never handed out: ids 5 to 23 make the 19 rows expected here.
    EXPECT_EQ(rows.begin()->first, 5);
    EXPECT_EQ(rows.rbegin()->first, 23);
    EXPECT_EQ(rows.size(), 19u);
    const std::vector<int> weights{40, 30, 15, 10, 5};
    for (int level = 0; level < 5; ++level)
        EXPECT_NEAR(levels[level] / double(kDraws), weights[size_t(level)] / 100.0, 0.015) << level;
    for (const PropEntity& row : DataManager::Instance().propList) EXPECT_EQ(row.propLevel, 2) << "table rows stay as they were";
}

// About 105 draws fall on each of the 19 rows, so a row showing a single level would mean that its
// level is tied to the row instead of being drawn anew.
TEST_F(PropDrawTest, DrawsOfTheSameRowHaveIndependentLevels) {
    std::map<int, std::set<int>> levelsByRow;
    for (int i = 0; i < 2000; ++i) {
        const PropEntity p = GameConst::getPropRandom();
        levelsByRow[p.propId].insert(p.propLevel);
    }
    for (const auto& [row, levels] : levelsByRow) EXPECT_GT(levels.size(), 1u) << "row " << row;
}

// An upgrade from level 0 to 3 always leads higher, and level 4, the top, gives 4 again. A given
// level outside 0 to 4 uses the ordinary weights. The rarest ordinary level has a 5% chance, so
// 3000 draws are ample to meet each reachable one.
TEST_F(PropDrawTest, UpgradeDrawsOnlyReachTheLevelsTheirWeightsAllow) {
    struct Case {
        int given;
        std::set<int> reachable;
    };
    const std::vector<Case> cases{
        {0, {1, 2, 3, 4}}, {1, {2, 3, 4}}, {2, {3, 4}}, {3, {4}}, {4, {4}}, {-1, {0, 1, 2, 3, 4}}, {5, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            const PropEntity p = GameConst::getPropRandom(c.given);
            seen.insert(p.propLevel);
            ASSERT_GE(p.propId, 5);
            ASSERT_LE(p.propId, 23);
        }
        EXPECT_EQ(seen, c.reachable) << "from level " << c.given;
    }
    // The entries up to and including the given level are zero and the rest still add up to 100,
    // the total that the ordinary weights have.
    EXPECT_EQ(GameConst::upgradeWeights(0), (std::vector<int>{0, 40, 25, 20, 15}));
    EXPECT_EQ(GameConst::upgradeWeights(1), (std::vector<int>{0, 0, 60, 30, 10}));
    EXPECT_EQ(GameConst::upgradeWeights(2), (std::vector<int>{0, 0, 0, 70, 30}));
    EXPECT_EQ(GameConst::upgradeWeights(3), (std::vector<int>{0, 0, 0, 0, 100}));
    EXPECT_EQ(GameConst::upgradeWeights(9), (std::vector<int>{40, 30, 15, 10, 5}));
}

// With fewer rows than the usual starting id, the draw uses the rows there are; with none, it
// still returns an entity whose level follows the upgrade weights, so from level 2 it is at least
// 3. Each of the two draws logs one warning.
TEST_F(PropDrawTest, AShortCatalogueDoesNotCrashTheDraw) {
    foundation_test::LogCapture log;
    DataManager::Instance().propList.resize(3);
    EXPECT_LT(GameConst::getPropRandom().propId, 3);
    DataManager::Instance().propList.clear();
    EXPECT_GE(GameConst::getPropRandom(2).propLevel, 3);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 2u);
}

}  // namespace
