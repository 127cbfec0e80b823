// Every data table broken in every way a file can break: missing, cut short, garbage, each field
// of the wrong type, each index one past its range. Each gives one line naming the file, the row
// and the field; nothing crashes and the lists already loaded stay as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "ReliabilitySupport.h"
#include "engine/platform/TextResources.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/JsonTool.h"

namespace reliability_test {
namespace {

using J = nlohmann::json;
// The undamaged tables are read from here and copied into a temporary folder. The tests damage
// only the copies, so this folder stays a clean source for shipped() and restore().
const std::string kShippedData = std::string(GONGDE_SOURCE_DIR) + "/data";

enum class Kind { Integer, Number, Text };

struct Field {
    std::string name;
    Kind kind;
};

// The fields a record reads, in its own order.
struct FieldLister {
    // Row::fields calls this object with a key and a reference to the member behind it. The
    // member's C++ type picks the overload and so the Kind. The references are not const, so a
    // member of another type, such as bool or double, does not compile instead of being listed
    // under the wrong kind.
    std::vector<Field> fields;
    void operator()(const char* key, int&) { fields.push_back({key, Kind::Integer}); }
    void operator()(const char* key, float&) { fields.push_back({key, Kind::Number}); }
    void operator()(const char* key, std::string&) { fields.push_back({key, Kind::Text}); }
};

template <class Row>
std::vector<Field> fieldsOf() {
    FieldLister lister;
    // Only the types of the members matter here; the lister does not read their values.
    Row row;
    Row::fields(lister, row);
    return lister.fields;
}

// One table file and the load the game makes of it.
struct Table {
    std::string file;  // under the data folder
    std::string list;
    std::vector<Field> fields;
    int floor;  // the floor of a boss file, -1 for the five tables loaded together
};

std::vector<Table> allTables() {
    std::vector<Table> tables{
        {"prop.json", "propList", fieldsOf<PropEntity>(), -1},
        {"title.json", "titleList", fieldsOf<TitleEntity>(), -1},
        {"rank.json", "rankList", fieldsOf<RankEntity>(), -1},
        {"levels.json", "levelsList", fieldsOf<LevelsEntity>(), -1},
        {"divine.json", "divineList", fieldsOf<DivineEntity>(), -1},
    };
    // Boss files are numbered from 0, so floor 0 is levels/level0.json.
    for (int floor = 0; floor < GameConst::FLOOR_COUNT; ++floor)
        tables.push_back({"levels/level" + std::to_string(floor) + ".json", "levelList", fieldsOf<LevelEntity>(), floor});
    return tables;
}

class TableDamage : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole folder is copied, because one load of the five tables reads them together and
        // needs the other four intact.
        fs::copy(kShippedData, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The data folder and the error handler are shared by the whole process, so the old ones
        // are kept here and put back in TearDown.
        previousDir = eng::TextResources::dataDir();
        eng::TextResources::setDataDir(dir.path());
        // The handler writes into this fixture's errors through the captured this, so it must be
        // gone before the fixture is destroyed.
        previousHandler = JsonTool::setLoadErrorHandler([this](const DataError& e) { errors.push_back(e.message); });
        // One good load comes first: it fills the lists that a later failed load must leave
        // untouched.
        ASSERT_TRUE(DataManager::Instance().init());
    }
    void TearDown() override {
        JsonTool::setLoadErrorHandler(previousHandler);
        eng::TextResources::setDataDir(previousDir);
    }

    std::string path(const std::string& file) const { return dir.file(file); }
    void restore(const std::string& file) const {
        fs::copy_file(kShippedData + "/" + file, path(file), fs::copy_options::overwrite_existing);
    }
    // Reads the shipped table and not the copy, so a case built on it carries nothing over from
    // the damage before it.
    J shipped(const std::string& file) const {
        J j;
        std::ifstream(kShippedData + "/" + file) >> j;
        return j;
    }

    // Loads the table as the game does. The error lines it reported; a failed load of the five
    // tables must leave the lists of the last good load.
    std::vector<std::string> load(const Table& t) {
        // Leaves errors holding the lines of this load alone. They stay there after the return,
        // which is why callers can print errors.front() when a load they expected to succeed
        // reported something.
        errors.clear();
        DataManager& data = DataManager::Instance();
        // A floor load has no success flag. An empty boss list stands for failure, so it must come
        // together with an error line, and a filled list with none.
        if (t.floor >= 0) {
            const bool empty = data.getLevelData(t.floor).empty();
            EXPECT_EQ(empty, !errors.empty()) << "a failed floor load gives no bosses, a good one some";
        } else {
            // Copies made before the load, since initDataFromJson works on the lists of the shared
            // DataManager. Two of the five lists are compared, whichever table is the broken one.
            const std::vector<PropEntity> props = data.propList;
            const std::vector<DivineEntity> lots = data.divineList;
            const bool ok = data.initDataFromJson();
            EXPECT_EQ(ok, errors.empty());
            if (!ok) {
                EXPECT_TRUE(data.propList == props && data.divineList == lots) << "a failed load left half-loaded lists";
            }
        }
        for (const std::string& e : errors) EXPECT_EQ(e.find('\n'), std::string::npos) << e;
        return errors;
    }

    // One line, and the exact one.
    void expectOneLine(const Table& t, const std::string& expected) {
        const std::vector<std::string> lines = load(t);
        // The message is built only when the count is not 1, so lines[1] exists whenever lines is
        // not empty. A failed ASSERT leaves just this helper and not the test, so callers look at
        // HasFatalFailure() to stop.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "loaded without a word" : lines[1]);
        EXPECT_EQ(lines[0], expected);
    }

    TempDir dir;
    std::string previousDir;
    JsonTool::LoadErrorHandler previousHandler;
    std::vector<std::string> errors;
};

// A JSON value that does not suit a field, paired with the words expected after "got" in the
// message.
struct WrongValue {
    J value;
    std::string got;  // how the message names what it found
};

// A boolean, an array and an object are wrong for each kind; the switch adds the values that are
// wrong for this kind in particular.
std::vector<WrongValue> wrongValuesFor(Kind kind) {
    std::vector<WrongValue> common{{true, "boolean"}, {J::array({1}), "array"}, {J::object(), "object"}};
    switch (kind) {
        case Kind::Integer:
            common.push_back({"7", "string"});
            // 1.5 is wrong for an integer field only; a number field may hold it, so it is not in
            // the list for Number.
            common.push_back({1.5, "a fraction"});
            common.push_back({nullptr, "null"});
            break;
        case Kind::Number:
            common.push_back({"0.5", "string"});
            common.push_back({nullptr, "null"});
            break;
        case Kind::Text:
            common.push_back({5, "number"});
            // The message tells the two numbers apart: 5 in a text field is reported as "number",
            // -0.25 as "a fraction".
            common.push_back({-0.25, "a fraction"});
            break;
    }
    return common;
}

const char* expectedName(Kind kind) {
    switch (kind) {
        case Kind::Integer: return "an integer";
        case Kind::Number: return "a number";
        case Kind::Text: return "a text";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

TEST_F(TableDamage, EveryFieldOfTheWrongTypeIsNamedWithItsFileAndRow) {
    int tried = 0;
    for (const Table& t : allTables()) {
        const J good = shipped(t.file);
        const size_t row = good[t.list].size() - 1;  // the last row: the number in the message is not always 0
        for (const Field& f : t.fields) {
            for (const WrongValue& w : wrongValuesFor(f.kind)) {
                SCOPED_TRACE(t.file + " " + f.name + " = " + w.value.dump());
                // Starts from the good table again, so exactly one field is wrong and one line is
                // the right answer.
                J broken = good;
                broken[t.list][row][f.name] = w.value;
                writeBytes(path(t.file), broken.dump(1));
                // With "7" in propLevel of row 30, the line would be the path of prop.json
                // followed by ": propList[30].propLevel: expected an integer, got string".
                expectOneLine(t, path(t.file) + ": " + t.list + "[" + std::to_string(row) + "]." + f.name + ": expected " +
                                     expectedName(f.kind) + ", got " + w.got);
                ++tried;
            }
            if (f.kind == Kind::Integer) {
                // The first two are one past either end of a 32-bit int, 2147483647 and
                // -2147483648; the third is far beyond it. They are whole numbers, so the message
                // speaks of the size and not of the type.
                for (long long huge : {2147483648LL, -2147483649LL, 99999999999999LL}) {
                    J broken = good;
                    broken[t.list][row][f.name] = huge;
                    writeBytes(path(t.file), broken.dump());
                    expectOneLine(t, path(t.file) + ": " + t.list + "[" + std::to_string(row) + "]." + f.name + ": " +
                                         std::to_string(huge) + " does not fit an integer");
                    ++tried;
                }
            }
            // Ends the test after the first field with a wrong number of lines, before the same
            // failure repeats for the fields that follow.
            if (HasFatalFailure()) return;
        }
        // The five tables are loaded together, so a table left broken would add its own line to
        // the cases of the next one.
        restore(t.file);
    }
    RecordProperty("brokenFiles", tried);
}

// An index field at both ends of its range loads; one step beyond either end is the line.
TEST_F(TableDamage, IndexFieldsAreCheckedAtBothEnds) {
    struct Range {
        std::string file, list, field;
        long long low, high;  // high of LLONG_MAX: no upper bound
        size_t row;
    };
    // Marks a range without an upper end. Such a range gets no high + 1 case, which would overflow
    // at this value.
    const long long none = LLONG_MAX;
    // The upper end of divineId depends on the table itself: it must be below the number of
    // entries in divineList.
    const int lots = int(shipped("divine.json")["divineList"].size());
    std::vector<Range> ranges{
        {"prop.json", "propList", "propLevel", 0, GameConst::PROP_LEVEL_COUNT - 1, 9},
        {"prop.json", "propList", "propModel", 0, GameConst::PROP_LEVEL_COUNT - 1, 23},
        {"title.json", "titleList", "titleExp", 1, none, 4},
        {"title.json", "titleList", "titleAddition", 0, none, 7},
        {"rank.json", "rankList", "rankTitle", 0, GameConst::TITLE_COUNT - 1, 12},
        {"levels.json", "levelsList", "levelFirstNum", 0, none, 9},
        {"divine.json", "divineList", "divineId", 0, lots - 1, 5},
        {"divine.json", "divineList", "divineModel", 0, 2, 15},
        {"divine.json", "divineList", "divineWorth", 0, GameConst::DIVINE_GRADE_COUNT - 1, 0},
    };
    for (int floor = 0; floor < GameConst::FLOOR_COUNT; ++floor) {
        const std::string file = "levels/level" + std::to_string(floor) + ".json";
        const size_t last = shipped(file)["levelList"].size() - 1;
        ranges.push_back({file, "levelList", "bossLevel", 0, GameConst::BOSS_LEVEL_MAX, last});
        ranges.push_back({file, "levelList", "bossModel", 0, GameConst::BOSS_MODEL_COUNT - 1, 0});
        ranges.push_back({file, "levelList", "bossPropNum", 1, none, last});
    }
    const std::vector<Table> tables = allTables();
    // Returns a copy of the table with this file name. ADD_FAILURE does not leave the function, so
    // an unknown name still needs something to return.
    auto tableOf = [&](const std::string& file) {
        for (const Table& t : tables)
            if (t.file == file) return t;
        ADD_FAILURE() << file;
        return tables[0];
    };
    for (const Range& r : ranges) {
        const Table t = tableOf(r.file);
        const std::string where = path(r.file) + ": " + r.list + "[" + std::to_string(r.row) + "]." + r.field + ": ";
        // Writes the shipped table with this one field changed, so the values tried before leave
        // no trace.
        auto set = [&](long long value) {
            J j = shipped(r.file);
            j[r.list][r.row][r.field] = value;
            writeBytes(path(r.file), j.dump());
        };
        // Each value goes with the end of its expected message; an empty text means that the table
        // must load. For titleExp, which starts at 1 and has no upper end, 1 loads and 0 gives "0
        // is below 1".
        std::vector<std::pair<long long, std::string>> values{
            {r.low, ""},
            {r.low - 1, r.high == none ? " is below " + std::to_string(r.low) : ""},
            {INT_MIN, ""},
        };
        const std::string outside = " is outside " + std::to_string(r.low) + ".." + std::to_string(r.high);
        // A range with two ends uses one wording on both sides. For divineModel, 0..2, the values
        // -1 and 3 give "-1 is outside 0..2" and "3 is outside 0..2".
        if (r.high != none) {
            values[1].second = outside;
            values.push_back({r.high, ""});
            values.push_back({r.high + 1, outside});
            values.push_back({INT_MAX, outside});
        }
        // Has to follow the block above, which may have replaced the text of values[1]. INT_MIN
        // still fits an int, so it gets the range message and not the one about size.
        values[2].second = values[1].second;
        for (const auto& [value, problem] : values) {
            SCOPED_TRACE(r.file + " " + r.field + " = " + std::to_string(value));
            set(value);
            if (problem.empty()) {
                EXPECT_TRUE(load(t).empty()) << errors.front();
            } else {
                expectOneLine(t, where + std::to_string(value) + problem);
            }
        }
        restore(r.file);
    }
    // The one fraction with a range: the wave factor's exponent.
    const Table levels = tableOf("levels.json");
    // Both ends, 0 and 100, are accepted. 1e39 is an ordinary double but larger than the largest
    // float, about 3.4e38, and must still give one line naming the field.
    for (const auto& [value, accepted] : std::vector<std::pair<double, bool>>{
             {0.0, true}, {100.0, true}, {-0.5, false}, {100.5, false}, {1e39, false}, {-1e39, false}}) {
        SCOPED_TRACE(value);
        J j = shipped("levels.json");
        j["levelsList"][3]["levelDifficulty"] = value;
        writeBytes(path("levels.json"), j.dump());
        const std::vector<std::string> lines = load(levels);
        if (accepted) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u);
            // rfind with position 0 tests whether the line begins with this text. The words after
            // the field name are left open.
            EXPECT_EQ(lines[0].rfind(path("levels.json") + ": levelsList[3].levelDifficulty: ", 0), 0u) << lines[0];
        }
    }
}

TEST_F(TableDamage, AMissingCutOrGarbledFileGivesOneLineNamingIt) {
    const char* seedText = std::getenv("GONGDE_RELIABILITY_SEED");
    // An unset or empty variable gives a fresh seed for each run. The seed is recorded and shown
    // with a failure, so setting the variable to it repeats the same cuts and garbage.
    const unsigned seed = seedText && *seedText ? unsigned(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
    RecordProperty("seed", int(seed));
    SCOPED_TRACE("GONGDE_RELIABILITY_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    for (const Table& t : allTables()) {
        SCOPED_TRACE(t.file);
        const std::string good = readBytes(kShippedData + "/" + t.file);
        const std::string file = path(t.file);

        fs::remove(file);
        expectOneLine(t, "cannot read " + file + ": No such file or directory");

        // Pairs of file content and the start of the message after the file name. A byte-order
        // mark followed by white space counts as empty, the byte 0xff cannot occur in UTF-8, and
        // the zero byte is built with a length because a plain literal would end at it.
        std::vector<std::pair<std::string, std::string>> broken{
            {"", "the file is empty"},
            {"\xef\xbb\xbf \n\t", "the file is empty"},
            {good.substr(0, good.size() / 2) + '\xff' + good.substr(good.size() / 2), "invalid JSON: "},
            {good.substr(0, good.size() / 3) + std::string(1, '\0') + good.substr(good.size() / 3), "invalid JSON: "},
            {good + "{}", "invalid JSON: "},
            {"{\"" + t.list + "\": [1e400]}", t.list + "[0]: 1e400 is beyond the range of a number"},
            {"{\"" + t.list + "\": 7}", "top level: "},
        };
        // Sets the text for the entry whose list is the number 7, and must run while that entry is
        // still the last one.
        broken.back().second = t.list + ": expected a list, got number";
        // The length runs from 1 to size - 2: a file of 1000 bytes keeps 1 to 998. At least two
        // bytes are lost, because dropping only a closing newline would leave valid JSON. The
        // empty text accepts any reason after the file name.
        for (int i = 0; i < 12; ++i) broken.push_back({good.substr(0, 1 + random() % (good.size() - 2)), ""});
        for (int i = 0; i < 4; ++i) {
            // Between 1 and 4000 random bytes, so the empty file stays a case of its own above.
            std::string garbage(1 + random() % 4000, '\0');
            for (char& c : garbage) c = char(random() & 0xff);
            broken.push_back({garbage, ""});
        }
        for (const auto& [bytes, start] : broken) {
            SCOPED_TRACE(::testing::PrintToString(bytes.substr(0, 60)));
            writeBytes(file, bytes);
            const std::vector<std::string> lines = load(t);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].rfind(file + ": " + start, 0), 0u) << lines[0];
        }
        // A byte-order mark in front of good content is no damage.
        writeBytes(file, "\xef\xbb\xbf" + good);
        EXPECT_TRUE(load(t).empty()) << errors.front();
        restore(t.file);
        if (HasFatalFailure()) return;
    }
}

TEST_F(TableDamage, WhatIsNoFileOrFarTooLargeInATablesPlaceGivesOneLineNamingIt) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* why;
    } kinds[] = {
        {"a FIFO, which would be waited on for ever", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "it is a FIFO, not a file"},
        {"a device without end", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "it is a character device, not a file"},
        {"a file past the size of any table",
         [](const std::string& p) {
             // Grows a one-byte file to 4194305 bytes, one more than 4 MiB, without writing them
             // out.
             writeBytes(p, "{");
             fs::resize_file(p, (4 << 20) + 1);
         },
         "it is larger than 4 MiB"},
    };
    for (const Table& t : allTables()) {
        SCOPED_TRACE(t.file);
        const std::string file = path(t.file);
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.what);
            // mkfifo and create_symlink fail if the name exists, and writeBytes would follow the
            // link to /dev/zero left by the case before. The removal takes away the link itself,
            // not its target.
            fs::remove(file);
            k.make(file);
            expectOneLine(t, "cannot read " + file + ": " + k.why);
        }
        // Cleared first, so that the copy makes a new plain file instead of writing into what the
        // last case left.
        fs::remove(file);
        restore(t.file);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace reliability_test
