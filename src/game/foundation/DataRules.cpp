/*
 * Checks the contents of parsed tables against the ranges and row counts in GameConst. Small
 * helpers build an error text when a value breaks a bound and return nothing when it fits, so each
 * check is a chain that returns at the first text it gets. Row counts come first, then rows in
 * file order, and fields within a row in the order written. Some later tests rely on earlier ones
 * having passed, so the order matters.
 */
#include "game/foundation/DataRules.h"

#include "engine/core/NumberText.h"

#include "game/foundation/GameConst.h"

namespace {

// Builds the location part of a message, for example row("rankList", 3, "rankCount") gives
// "rankList[3].rankCount". The index counts from 0.
std::string row(const char* list, size_t i, const char* field) {
    return std::string(list) + "[" + std::to_string(i) + "]." + field;
}

// Both ends are allowed: with 0..4, the values 0 and 4 pass and 5 gives "5 is outside 0..4".
std::optional<std::string> outside(const std::string& where, int value, int low, int high) {
    if (value >= low && value <= high) return std::nullopt;
    return where + ": " + std::to_string(value) + " is outside " + std::to_string(low) + ".." + std::to_string(high);
}

std::optional<std::string> below(const std::string& where, int value, int low) {
    if (value >= low) return std::nullopt;
    return where + ": " + std::to_string(value) + " is below " + std::to_string(low);
}

// The wording knows only an exact count or a minimum, so callers pass equal bounds or SIZE_MAX as
// the upper one. Seven title rows give "titleList: 7 rows, exactly 8 needed".
std::optional<std::string> rowCount(const char* list, size_t rows, size_t atLeast, size_t atMost) {
    if (rows >= atLeast && rows <= atMost) return std::nullopt;
    std::string need = atLeast == atMost ? "exactly " + std::to_string(atLeast) : "at least " + std::to_string(atLeast);
    return std::string(list) + ": " + std::to_string(rows) + " rows, " + need + " needed";
}

// The float as the file would spell it, whatever the process locale ("100.5", not "100,500000").
std::string shortest(float value) {
    const std::string text = eng::NumberText::shortest(value);
    return text.empty() ? std::string("?") : text;
}

}  // namespace

std::optional<std::string> DataRules::check(const PropList& table) {
    const auto& rows = table.propList;
    // PROP_POOL_LAST is an index, so the table needs one row more than its value: 24 rows for
    // index 23. This is what lets the random draw in GameConst use the whole pool.
    if (auto e = rowCount("propList", rows.size(), GameConst::PROP_POOL_LAST + 1, SIZE_MAX)) return e;
    for (size_t i = 0; i < rows.size(); ++i) {
        const PropEntity& p = rows[i];
        if (auto e = outside(row("propList", i, "propLevel"), p.propLevel, 0, GameConst::PROP_LEVEL_COUNT - 1)) return e;
        if (auto e = outside(row("propList", i, "propModel"), p.propModel, 0, GameConst::PROP_LEVEL_COUNT - 1)) return e;
        if (auto e = outside(row("propList", i, "propAddRate"), p.propAddRate, 0, 1)) return e;
        if (auto e = outside(row("propList", i, "propAddDamage"), p.propAddDamage, 0, 1)) return e;
        if (auto e = outside(row("propList", i, "propAddRange"), p.propAddRange, 0, 1)) return e;
        // Each flag has just been limited to 0 or 1, so the sum is the number of flags set.
        // Without those checks, values such as 2 and -1 could add up to 1 and pass as a single
        // flag.
        const int flags = p.propAddRate + p.propAddDamage + p.propAddRange;
        if (p.propType == 0 && flags != 0)
            return row("propList", i, "propType") + ": a weapon (0) raises no book stat, but a book flag is set";
        if (p.propType != 0 && flags != 1)
            return row("propList", i, "propType") + ": a book (" + std::to_string(p.propType) +
                   ") needs exactly one of propAddRate, propAddDamage, propAddRange set, found " + std::to_string(flags);
    }
    return std::nullopt;
}

std::optional<std::string> DataRules::check(const TitleList& table) {
    const auto& rows = table.titleList;
    if (auto e = rowCount("titleList", rows.size(), GameConst::TITLE_COUNT, GameConst::TITLE_COUNT)) return e;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TitleEntity& t = rows[i];
        // Ids must run 0, 1, 2 and so on in file order, so an id and a row index are
        // interchangeable.
        if (t.titleId != int(i))
            return row("titleList", i, "titleId") + ": " + std::to_string(t.titleId) + " should be the row number " +
                   std::to_string(i);
        if (auto e = below(row("titleList", i, "titleExp"), t.titleExp, 1)) return e;
        if (auto e = below(row("titleList", i, "titleAddition"), t.titleAddition, 0)) return e;
    }
    return std::nullopt;
}

std::optional<std::string> DataRules::check(const RankList& table) {
    const auto& rows = table.rankList;
    // The minimum of 20 is written here directly and has no GameConst counterpart to keep in step.
    if (auto e = rowCount("rankList", rows.size(), 20, SIZE_MAX)) return e;
    for (size_t i = 0; i < rows.size(); ++i) {
        const RankEntity& r = rows[i];
        if (auto e = outside(row("rankList", i, "rankTitle"), r.rankTitle, 0, GameConst::TITLE_COUNT - 1)) return e;
        if (auto e = below(row("rankList", i, "rankCount"), r.rankCount, 0)) return e;
        // Equal neighbours pass: counts 50, 50, 30 are accepted, while 50, 60 fails at row 1. The
        // first row has no predecessor, hence the test on i before the index i - 1 is used.
        if (i > 0 && r.rankCount > rows[i - 1].rankCount)
            return row("rankList", i, "rankCount") + ": " + std::to_string(r.rankCount) + " is above the row before (" +
                   std::to_string(rows[i - 1].rankCount) + "); rows go in descending order";
    }
    return std::nullopt;
}

std::optional<std::string> DataRules::check(const LevelsList& table) {
    const auto& rows = table.levelsList;
    if (auto e = rowCount("levelsList", rows.size(), GameConst::FLOOR_COUNT, GameConst::FLOOR_COUNT)) return e;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelsEntity& l = rows[i];
        // The negated comparison also rejects NaN, for which every ordered comparison is false; a
        // plain "less than 0" test would let it through.
        if (!(l.levelDifficulty >= 0) || l.levelDifficulty > 100)
            return row("levelsList", i, "levelDifficulty") + ": " + shortest(l.levelDifficulty) + " is outside 0..100";
        // 0 asks the spawner to compute the opening blocks' health.
        if (auto e = below(row("levelsList", i, "levelFirstNum"), l.levelFirstNum, 0)) return e;
    }
    return std::nullopt;
}

std::optional<std::string> DataRules::check(const LevelList& table) {
    const auto& rows = table.levelList;
    // At least one row is required, which is why getLevelData can use an empty list as its failure
    // value.
    if (auto e = rowCount("levelList", rows.size(), 1, SIZE_MAX)) return e;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelEntity& b = rows[i];
        if (auto e = outside(row("levelList", i, "bossLevel"), b.bossLevel, 0, GameConst::BOSS_LEVEL_MAX)) return e;
        // Model numbers are list indices, so with 21 models the highest accepted value is 20.
        if (auto e = outside(row("levelList", i, "bossModel"), b.bossModel, 0, GameConst::BOSS_MODEL_COUNT - 1)) return e;
        // A round without blocks would never bring its boss: the boss comes when the last block goes.
        if (auto e = below(row("levelList", i, "bossPropNum"), b.bossPropNum, 1)) return e;
    }
    return std::nullopt;
}

std::optional<std::string> DataRules::check(const DivineList& table) {
    const auto& rows = table.divineList;
    // Besides refusing an empty table, this keeps the upper bound for divineId, the row count
    // minus one, from dropping below 0.
    if (auto e = rowCount("divineList", rows.size(), 1, SIZE_MAX)) return e;
    for (size_t i = 0; i < rows.size(); ++i) {
        const DivineEntity& d = rows[i];
        // divineId picks the lot's word picture, one per lot.
        if (auto e = outside(row("divineList", i, "divineId"), d.divineId, 0, int(rows.size()) - 1)) return e;
        if (auto e = outside(row("divineList", i, "divineModel"), d.divineModel, 0, 2)) return e;
        // Grades run 0..3, taken from DIVINE_GRADE_COUNT, so adding a grade there widens this
        // range too.
        if (auto e = outside(row("divineList", i, "divineWorth"), d.divineWorth, 0, GameConst::DIVINE_GRADE_COUNT - 1))
            return e;
    }
    return std::nullopt;
}
