/*
 * Tests how the JSON data tables are loaded, checked and reported when broken. Every test gets its
 * own copy of the shipped files, which it may damage freely; the text resources are pointed at
 * that copy, and load errors are collected in a list instead of going to the usual handler.
 * DataManager is a single shared instance whose lists outlive a test, so tests that read the lists
 * call init first. Damage is done either by editing the parsed JSON or by writing raw text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "FoundationTestSupport.h"
#include "engine/platform/TextResources.h"
#include "game/foundation/DataCheck.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/JsonTool.h"

namespace fs = std::filesystem;
using foundation_test::TempDir;

namespace {

const std::string kShippedData = std::string(GONGDE_SOURCE_DIR) + "/data";

// A copy of the shipped tables in a temporary folder that the text resources read from, with
// every load error caught.
class DataTablesTest : public ::testing::Test {
public:
    // The data folder and the error handler are settings shared by the whole process, so the
    // previous values are kept here for TearDown to put back.
    void SetUp() override {
        fs::copy(kShippedData, dir.path(), fs::copy_options::recursive);
        previousDir = eng::TextResources::dataDir();
        eng::TextResources::setDataDir(dir.path());
        previousHandler = JsonTool::setLoadErrorHandler([this](const DataError& e) { errors.push_back(e.message); });
    }
    // The handler captures this fixture, so it must be replaced before the fixture is destroyed;
    // otherwise a later load error would write into a dead object.
    void TearDown() override {
        JsonTool::setLoadErrorHandler(previousHandler);
        eng::TextResources::setDataDir(previousDir);
    }

    std::string path(const std::string& file) const { return dir.file(file); }

    void writeText(const std::string& file, const std::string& text) const {
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before anything reads the file again.
        std::ofstream(path(file), std::ios::binary | std::ios::trunc) << text;
    }
    // Parses the file, lets edit change it and writes everything back. The file must still be
    // valid JSON at this point, because the parser throws on anything else.
    void editJson(const std::string& file, const std::function<void(nlohmann::json&)>& edit) const {
        nlohmann::json j;
        std::ifstream(path(file)) >> j;
        edit(j);
        writeText(file, j.dump(2));
    }
    // Puts raw text where edit left the string "@raw@": numbers nlohmann::json cannot hold.
    void editJsonRaw(const std::string& file, const std::function<void(nlohmann::json&)>& edit,
                     const std::string& raw) const {
        editJson(file, edit);
        std::ifstream in(path(file), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The dump puts the marker in quotes, so the search includes them: five characters and two
        // quotes make the 7 replaced below. Dropping the quotes turns the text into a bare number,
        // for example "@raw@" into 1e999.
        const size_t at = text.find("\"@raw@\"");
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(at, std::string::npos);
        writeText(file, text.replace(at, 7, raw));
    }

    TempDir dir;
    std::string previousDir;
    JsonTool::LoadErrorHandler previousHandler;
    std::vector<std::string> errors;
};

TEST_F(DataTablesTest, ShippedTablesPassTheCheck) {
    std::ostringstream out;
    EXPECT_EQ(runDataCheck(kShippedData, out), 0) << out.str();
    // Finding the text at position 0 means the output starts with it. The boss counts that follow
    // are left open, so floors can change without touching this test.
    EXPECT_EQ(out.str().rfind("ok: prop 24, title 8, rank 20, levels 10, divine 16, bosses per floor ", 0), 0u) << out.str();
    EXPECT_EQ(eng::TextResources::dataDir(), dir.path()) << "the check must put the data folder back";
}

TEST_F(DataTablesTest, ShippedContentHasTheMixTheGameNeeds) {
    auto& data = DataManager::Instance();
    ASSERT_TRUE(data.init());

    // The draw pool offers weapons and books of all three kinds.
    std::set<std::string> kinds;
    // Both ends of the pool belong to it, hence the <=.
    for (int i = GameConst::PROP_POOL_FIRST; i <= GameConst::PROP_POOL_LAST; ++i) {
        const PropEntity& p = data.propList[size_t(i)];
        // Type 0 is a weapon. For a book the first flag set names the kind, and because the loader
        // accepts only books with exactly one flag, the last branch can only mean range.
        kinds.insert(p.propType == 0 ? "weapon" : p.propAddRate ? "rate" : p.propAddDamage ? "damage" : "range");
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"weapon", "rate", "damage", "range"}));

    // Each title needs strictly more experience than the one before; equal values fail.
    for (size_t i = 1; i < data.titleList.size(); ++i) EXPECT_GT(data.titleList[i].titleExp, data.titleList[i - 1].titleExp);

    // Floors get harder: steeper health growth, more bosses, more blocks per round.
    size_t previousBosses = 0;
    int previousFirstRound = 0;
    for (int floor = 0; floor < GameConst::FLOOR_COUNT; ++floor) {
        const LevelsEntity& row = data.levelsList[size_t(floor)];
        EXPECT_FALSE(row.levelBossName.empty());
        EXPECT_FALSE(row.levelBossInfo.empty());
        if (floor > 0) {
            // Difficulty has to rise on every floor, while the number of bosses and the first
            // boss's block count may stay level from one floor to the next.
            EXPECT_GT(row.levelDifficulty, data.levelsList[size_t(floor - 1)].levelDifficulty);
        }
        const std::vector<LevelEntity> bosses = data.getLevelData(floor);
        EXPECT_GE(bosses.size(), previousBosses) << "floor " << floor;
        EXPECT_GE(bosses.front().bossPropNum, previousFirstRound) << "floor " << floor;
        previousBosses = bosses.size();
        previousFirstRound = bosses.front().bossPropNum;
    }
    // The loop leaves the top floor's count in previousBosses. Since neighbouring floors may be
    // equal, this is what demands growth over the whole climb.
    EXPECT_GT(previousBosses, data.getLevelData(0).size());

    // Good and bad lots, and good lots of every blessing.
    std::set<int> grades, goodModels;
    for (const DivineEntity& d : data.divineList) {
        grades.insert(d.divineWorth);
        // Worth 0 marks a good lot, and only those count here: a blessing that occurs just in bad
        // lots would be missing from the set.
        if (d.divineWorth == 0) goodModels.insert(d.divineModel);
        EXPECT_FALSE(d.divineWord.empty());
        EXPECT_FALSE(d.divineInfo.empty());
    }
    // At least two different worths, so a table with good lots alone fails.
    EXPECT_GT(grades.size(), 1u);
    EXPECT_EQ(goodModels, (std::set<int>{0, 1, 2}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DataTablesTest, EachLoadHandsOutNewRecords) {
    auto& data = DataManager::Instance();
    ASSERT_TRUE(data.init());
    const std::string original = data.propList[5].propName;
    // A copy taken before the reload. Loading must undo the change made inside the list below but
    // leave this copy, with its level 4, untouched.
    PropEntity handedOut = data.propList[5];
    data.propList[5].propName = "changed";
    handedOut.propLevel = 4;

    ASSERT_TRUE(data.initDataFromJson());
    EXPECT_EQ(data.propList[5].propName, original);
    EXPECT_EQ(handedOut.propLevel, 4);

    // Floor data comes back by value and is read anew for each call, so changing one result cannot
    // show up in the next.
    std::vector<LevelEntity> first = data.getLevelData(2);
    first[0].bossName = "changed";
    EXPECT_NE(data.getLevelData(2)[0].bossName, "changed");
}

TEST_F(DataTablesTest, FloorFilesAreNamedWithoutLeadingZeros) {
    EXPECT_EQ(DataManager::levelFileName(0), "levels/level0");
    EXPECT_EQ(DataManager::levelFileName(9), "levels/level9");
    // The outer braces become the list and the inner ones a single boss. Its other fields are left
    // out and take their defaults, which the loader accepts.
    editJson("levels/level0.json", [](nlohmann::json& j) { j["levelList"] = {{{"bossName", "零层首领"}, {"bossPropNum", 5}}}; });
    const std::vector<LevelEntity> bosses = DataManager::Instance().getLevelData(0);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0].bossName, "零层首领");
}

TEST_F(DataTablesTest, AMissingKeyLeavesItsDefaultAndTheRestLoads) {
    DataError error;
    // parseRecord only converts. The unknown key passes, and so does a table of one row, although
    // loading prop.json through DataManager rejects unknown fields and fewer than 24 props.
    auto table = JsonTool::parseRecord<PropList>(
        R"({"propList": [{"propId": 7, "propType": 1, "propAddRange": 1, "unknownKey": [1, 2]}]})", "test", &error);
    ASSERT_TRUE(table) << error.message;
    ASSERT_EQ(table->propList.size(), 1u);
    const PropEntity& p = table->propList[0];
    EXPECT_EQ(p.propId, 7);
    EXPECT_EQ(p.propAddRange, 1);
    EXPECT_EQ(p.propName, "");
    EXPECT_EQ(p.propLevel, 0);
    EXPECT_EQ(p.propAddDamage, 0);

    // An absent list is treated like any other missing key: it stays empty and is no error.
    auto empty = JsonTool::parseRecord<PropList>("{}", "test", &error);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->propList.empty());
}

TEST_F(DataTablesTest, RecordsSurviveARoundTripThroughJsonText) {
    auto& data = DataManager::Instance();
    ASSERT_TRUE(data.init());
    LevelsList levels{data.levelsList};
    const std::string text = JsonTool::Instance().convertToJson(levels);
    // The comparison is exact, so float fields such as levelDifficulty must be written with enough
    // digits to read back as the same value.
    EXPECT_EQ(JsonTool::Instance().convertToList<LevelsList>(text).levelsList, levels.levelsList);
    EXPECT_TRUE(errors.empty());
}

// One way to damage a table and the message it must cause. The file named here has to be the one
// breakIt damages, since the expected line starts with its path. The message is compared as a
// prefix, which leaves room for the parser's own words after "invalid JSON: ".
struct BrokenTable {
    const char* what;
    const char* file;
    std::function<void(DataTablesTest&)> breakIt;
    const char* expectedAfterFileName;  // the message, after "<dir>/<file>: "
};

// Loading fails with one line, and the lists loaded before stay as they were.
TEST_F(DataTablesTest, ABrokenTableIsReportedOnceAndNothingIsHalfLoaded) {
    using J = nlohmann::json;
    // Each case breaks one thing in one file, so one message is expected. The erase calls remove
    // the last row by index: erase(23) leaves 23 props where at least 24 are needed, and erase(7)
    // leaves seven titles where exactly eight are. The book in row 6 already has one flag, so
    // setting propAddRange makes the "found 2" of the message.
    const std::vector<BrokenTable> cases{
        {"empty file", "title.json", [](DataTablesTest& t) { t.writeText("title.json", "  \n"); }, "the file is empty"},
        {"invalid JSON", "rank.json", [](DataTablesTest& t) { t.writeText("rank.json", R"({"rankList": [)"); },
         "invalid JSON: "},
        {"top level is a list", "divine.json", [](DataTablesTest& t) { t.writeText("divine.json", "[]"); },
         "top level: expected an object, got array"},
        {"text where an integer belongs", "levels.json",
         [](DataTablesTest& t) { t.editJson("levels.json", [](J& j) { j["levelsList"][0]["levelFirstNum"] = "5"; }); },
         "levelsList[0].levelFirstNum: expected an integer, got string"},
        {"fraction where an integer belongs", "divine.json",
         [](DataTablesTest& t) { t.editJson("divine.json", [](J& j) { j["divineList"][3]["divineWorth"] = 0.5; }); },
         "divineList[3].divineWorth: expected an integer, got a fraction"},
        {"number where a text belongs", "prop.json",
         [](DataTablesTest& t) { t.editJson("prop.json", [](J& j) { j["propList"][6]["propName"] = 6; }); },
         "propList[6].propName: expected a text, got number"},
        {"list is not a list", "prop.json",
         [](DataTablesTest& t) { t.editJson("prop.json", [](J& j) { j["propList"] = J::object(); }); },
         "propList: expected a list, got object"},
        {"too few props", "prop.json",
         [](DataTablesTest& t) { t.editJson("prop.json", [](J& j) { j["propList"].erase(23); }); },
         "propList: 23 rows, at least 24 needed"},
        {"prop level 5", "prop.json",
         [](DataTablesTest& t) { t.editJson("prop.json", [](J& j) { j["propList"][7]["propLevel"] = 5; }); },
         "propList[7].propLevel: 5 is outside 0..4"},
        {"book with two flags", "prop.json",
         [](DataTablesTest& t) { t.editJson("prop.json", [](J& j) { j["propList"][6]["propAddRange"] = 1; }); },
         "propList[6].propType: a book (1) needs exactly one of propAddRate, propAddDamage, propAddRange set, found 2"},
        {"seven titles", "title.json",
         [](DataTablesTest& t) { t.editJson("title.json", [](J& j) { j["titleList"].erase(7); }); },
         "titleList: 7 rows, exactly 8 needed"},
        {"title worth no experience", "title.json",
         [](DataTablesTest& t) { t.editJson("title.json", [](J& j) { j["titleList"][2]["titleExp"] = 0; }); },
         "titleList[2].titleExp: 0 is below 1"},
        {"rank not descending", "rank.json",
         [](DataTablesTest& t) { t.editJson("rank.json", [](J& j) { j["rankList"][3]["rankCount"] = 5000; }); },
         "rankList[3].rankCount: 5000 is above the row before (178); rows go in descending order"},
        {"nine floors", "levels.json",
         [](DataTablesTest& t) { t.editJson("levels.json", [](J& j) { j["levelsList"].erase(9); }); },
         "levelsList: 9 rows, exactly 10 needed"},
        {"lot with an unknown blessing", "divine.json",
         [](DataTablesTest& t) { t.editJson("divine.json", [](J& j) { j["divineList"][0]["divineModel"] = 3; }); },
         "divineList[0].divineModel: 3 is outside 0..2"},
        {"a number beyond a double", "levels.json",
         [](DataTablesTest& t) {
             // A double ends near 1.8e308, so 1e999 cannot pass through nlohmann::json and goes in
             // as raw text. The 1e300 of a later case fits a double but not a float, which ends
             // near 3.4e38, so an ordinary edit is enough there.
             t.editJsonRaw("levels.json", [](J& j) { j["levelsList"][4]["levelDifficulty"] = "@raw@"; }, "1e999");
         },
         "levelsList[4].levelDifficulty: 1e999 is beyond the range of a number"},
        {"a number beyond a double, below zero", "divine.json",
         [](DataTablesTest& t) {
             // The message must repeat the number as written in the file, including its minus
             // sign.
             t.editJsonRaw("divine.json", [](J& j) { j["divineList"][3]["divineTime"] = "@raw@"; }, "-1e999");
         },
         "divineList[3].divineTime: -1e999 is beyond the range of a number"},
        {"a number beyond a float", "levels.json",
         [](DataTablesTest& t) { t.editJson("levels.json", [](J& j) { j["levelsList"][1]["levelDifficulty"] = 1e300; }); },
         "levelsList[1].levelDifficulty: a number too large for a float"},
        {"a 30-digit integer", "rank.json",
         [](DataTablesTest& t) {
             // Thirty digits exceed every 64-bit integer, and the parser then falls back to a
             // double. The message must still speak of a whole number that is too large, not of a
             // fraction.
             t.editJsonRaw("rank.json", [](J& j) { j["rankList"][2]["rankCount"] = "@raw@"; },
                           "123456789012345678901234567890");
         },
         "rankList[2].rankCount: a whole number too large for an integer"},
        {"a 30-digit integer below zero", "title.json",
         [](DataTablesTest& t) {
             // The same below zero, where the message has to say too small instead of too large.
             t.editJsonRaw("title.json", [](J& j) { j["titleList"][1]["titleExp"] = "@raw@"; },
                           "-123456789012345678901234567890");
         },
         "titleList[1].titleExp: a whole number too small for an integer"},
        {"a misspelt field", "divine.json",
         [](DataTablesTest& t) {
             t.editJson("divine.json", [](J& j) {
                 // The correct key goes and a misspelt one takes its place. A missing key alone
                 // would quietly become the default, so it is the unknown name that gives the
                 // mistake away.
                 j["divineList"][2].erase("divineWorth");
                 j["divineList"][2]["divineWorht"] = 1;
             });
         },
         "divineList[2].divineWorht: unknown field, not one of divineId, divineName, divineInfo, divineModel, "
         "divineValue, divineTime, divineWorth, divineWord"},
        {"a misspelt list", "prop.json",
         [](DataTablesTest& t) { t.editJson("prop.json", [](J& j) { j["propLists"] = j["propList"]; }); },
         "propLists: unknown field, not one of propList"},
        {"nested too deep", "title.json",
         [](DataTablesTest& t) { t.writeText("title.json", std::string(100000, '[') + std::string(100000, ']')); },
         "nested more than 200 levels deep"},
    };
    auto& data = DataManager::Instance();
    for (const BrokenTable& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts every case from undamaged files. Removing the folder first also clears whatever
        // the previous case wrote, and the copy creates the folder again.
        fs::remove_all(dir.path());
        fs::copy(kShippedData, dir.path(), fs::copy_options::recursive);
        ASSERT_TRUE(data.init());
        // These copies catch lists that a failed load empties or fills in part. They equal the
        // shipped rows, so a complete reload of a good table would go unnoticed; the marker below
        // covers that, for instance when only divine.json is broken and title.json still parses.
        const std::vector<PropEntity> propsBefore = data.propList;
        const std::vector<RankEntity> ranksBefore = data.rankList;
        data.titleList[0].titleExp = 12345;  // a marker that a failed load must not overwrite

        c.breakIt(*this);
        // Cleared after the damage is done, so the count below belongs to the failing load alone.
        errors.clear();
        EXPECT_FALSE(data.initDataFromJson());
        ASSERT_EQ(errors.size(), 1u);
        const std::string prefix = path(c.file) + ": ";
        EXPECT_EQ(errors[0].rfind(prefix + c.expectedAfterFileName, 0), 0u) << errors[0];
        // Holds for the parser's own messages too: whatever it reports must fit on one line.
        EXPECT_EQ(errors[0].find('\n'), std::string::npos);
        EXPECT_EQ(data.propList, propsBefore);
        EXPECT_EQ(data.rankList, ranksBefore);
        EXPECT_EQ(data.titleList[0].titleExp, 12345);
    }
}

TEST_F(DataTablesTest, AMissingFileNamesTheFile) {
    fs::remove(path("prop.json"));
    EXPECT_FALSE(DataManager::Instance().initDataFromJson());
    ASSERT_EQ(errors.size(), 1u);
    // A file that cannot be opened has its own form of message, with the path in the middle and
    // the system's reason at the end.
    EXPECT_EQ(errors[0], "cannot read " + path("prop.json") + ": No such file or directory");
}

TEST_F(DataTablesTest, TheGameStopsOnABrokenTableWithItsLine) {
    editJson("levels/level3.json", [](nlohmann::json& j) { j["levelList"][2]["bossLevel"] = 9; });
    // The exit check matches the error output against a regular expression, so the brackets and
    // dots of the message are escaped.
    const std::string expected = path("levels/level3.json") + ": levelList\\[2\\]\\.bossLevel: 9 is outside 0\\.\\.5\n";
    // The block runs in a child process. Switching to the exiting handler there leaves the
    // collecting handler of this process in place.
    EXPECT_EXIT(
        {
            JsonTool::exitOnLoadError();
            DataManager::Instance().getLevelData(3);
        },
        ::testing::ExitedWithCode(1), expected);
}

TEST_F(DataTablesTest, ABrokenFloorFileGivesAnEmptyListAndOneLine) {
    using J = nlohmann::json;
    // All cases edit the same floor file, so only the JSON change and the message differ.
    struct Case {
        const char* what;
        std::function<void(J&)> edit;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"boss level 9", [](J& j) { j["levelList"][2]["bossLevel"] = 9; }, "levelList[2].bossLevel: 9 is outside 0..5"},
        {"boss model 21", [](J& j) { j["levelList"][0]["bossModel"] = 21; }, "levelList[0].bossModel: 21 is outside 0..20"},
        {"round without blocks", [](J& j) { j["levelList"][1]["bossPropNum"] = 0; }, "levelList[1].bossPropNum: 0 is below 1"},
        {"no bosses", [](J& j) { j["levelList"] = J::array(); }, "levelList: 0 rows, at least 1 needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case's edit. The file already exists in the copy, so overwriting has
        // to be allowed explicitly.
        fs::copy_file(kShippedData + "/levels/level3.json", path("levels/level3.json"), fs::copy_options::overwrite_existing);
        editJson("levels/level3.json", c.edit);
        errors.clear();
        EXPECT_TRUE(DataManager::Instance().getLevelData(3).empty());
        ASSERT_EQ(errors.size(), 1u);
        // Compared in full, unlike the table cases above, because none of these messages ends in
        // parser text.
        EXPECT_EQ(errors[0], path("levels/level3.json") + ": " + c.expected);
    }
    errors.clear();
    // Floors run from 0 to 9, so there is no file for 10. The caller sees the same result as for a
    // broken file: an empty list and one reported line.
    EXPECT_TRUE(DataManager::Instance().getLevelData(10).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("levels/level10.json"), std::string::npos) << errors[0];
}

TEST_F(DataTablesTest, TheCheckListsEveryBrokenFile) {
    editJson("rank.json", [](nlohmann::json& j) { j["rankList"][1]["rankTitle"] = 8; });
    editJson("levels/level7.json", [](nlohmann::json& j) { j["levelList"][0]["bossModel"] = -1; });
    std::ostringstream out;
    // The result is 1 although two files are broken, so it is a status and not a count.
    EXPECT_EQ(runDataCheck(dir.path(), out), 1);
    // The check goes on after the first finding and prints one line per broken file, the tables
    // before the floors.
    EXPECT_EQ(out.str(), path("rank.json") + ": rankList[1].rankTitle: 8 is outside 0..7\n" + path("levels/level7.json") +
                             ": levelList[0].bossModel: -1 is outside 0..20\n");
    EXPECT_TRUE(errors.empty()) << "the check prints its findings instead of reporting them";
}

}  // namespace
