// The process locale of a German, Saudi or Japanese phone (decimal commas, digit grouping,
// other calendars in the locale data) changes nothing the game stores, reads or shows: saved
// floats and end times, table values, script numbers, countdowns and JSON written back.
//
// `make test-locales` runs the whole suite with LC_ALL set to each of these locales; this test
// goes further and makes the C and C++ global locales that locale, as a host app might.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "ReliabilitySupport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeText.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextResources.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/DataRules.h"
#include "game/foundation/JsonTool.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"
#include "game/foundation/TimerSpan.h"

namespace reliability_test {
namespace {

const char* const kLocales[] = {"de_DE.UTF-8", "ar_SA.UTF-8", "ja_JP.UTF-8"};

// Everything the game takes from text and turns back into text, done once.
struct Readings {
    std::string endText;
    long long endSeconds = 0;
    float lmd = 0;
    std::vector<LevelsEntity> floors;
    std::string floorsJson;
    std::string countdown;
    std::string tableError;
};

Readings readEverything(const std::string& dir) {
    Readings r;
    eng::KeyValueStore::openShared(dir + "/save-" + std::to_string(std::rand()) + ".sqlite");
    PlayerStorage& s = PlayerStorage::Instance();
    eng::Clock::setOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1798009817)));
    s.setDivineSecond(TIMERTYPE::divineGdTime, 600);
    r.endText = eng::KeyValueStore::shared().GetString(PlayerStorage::PLAYER_DIVINE_TIME_GD);
    if (auto span = TimerSpan::parse(r.endText)) r.endSeconds = span->end.time_since_epoch().count();
    s.setLmd(0.35f);
    r.lmd = s.getLmd();
    r.countdown = TimeTool::Instance().convertNumToTime(s.getDivineSecond(TIMERTYPE::divineGdTime) + 3125);
    eng::Clock::setOverride(std::nullopt);
    eng::KeyValueStore::shared().close();

    DataManager& data = DataManager::Instance();
    std::vector<std::string> errors;
    auto previous = JsonTool::setLoadErrorHandler([&](const DataError& e) { errors.push_back(e.message); });
    data.init();
    r.floors = data.levelsList;
    r.floorsJson = JsonTool::Instance().convertToJson(LevelsList{data.levelsList});
    LevelsList steep{data.levelsList};
    if (!steep.levelsList.empty()) steep.levelsList.back().levelDifficulty = 100.5f;
    r.tableError = DataRules::check(steep).value_or("");
    JsonTool::setLoadErrorHandler(previous);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return r;
}

// Makes `name` the C and C++ global locale while alive; ok() is false when it is not installed.
class GlobalLocale {
public:
    explicit GlobalLocale(const char* name) : savedC_(std::setlocale(LC_ALL, nullptr)) {
        try {
            cpp_ = std::locale(name);
        } catch (const std::runtime_error&) {
            return;
        }
        savedCpp_ = std::locale::global(cpp_);
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~GlobalLocale() {
        if (savedCpp_) std::locale::global(*savedCpp_);
        std::setlocale(LC_ALL, savedC_.c_str());
    }
    bool ok() const { return ok_; }

private:
    std::string savedC_;
    std::locale cpp_;
    std::optional<std::locale> savedCpp_;
    bool ok_ = false;
};

TEST(Locale, NothingReadOrWrittenDependsOnTheProcessLocale) {
    TempDir dir;
    const std::string previousData = eng::TextResources::dataDir();
    eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
    struct Restore {
        std::string dir;
        ~Restore() { eng::TextResources::setDataDir(dir); }
    } restore{previousData};
    const Readings plain = readEverything(dir.path());
    ASSERT_EQ(plain.countdown, "01:02:05");
    ASSERT_EQ(plain.lmd, 0.35f);
    ASSERT_FALSE(plain.floors.empty());
    ASSERT_EQ(plain.tableError.rfind("levelsList[9].levelDifficulty: 100.5", 0), 0u) << plain.tableError;

    // The locale the suite was started under counts too, whatever it is.
    std::vector<std::string> names(std::begin(kLocales), std::end(kLocales));
    if (const char* all = std::getenv("LC_ALL"); all && *all) names.push_back(all);
    const bool required = std::getenv("GONGDE_REQUIRE_LOCALES") != nullptr;
    int tried = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GlobalLocale locale(name.c_str());
        if (!locale.ok()) {
            if (required) ADD_FAILURE() << name << " is not installed (tools/setup-locales.sh makes it)";
            continue;
        }
        ++tried;
        // The locale really is in force: a C++ stream now groups digits or uses its own point.
        std::ostringstream grouped;
        grouped << 1234567 << " " << 0.5;
        RecordProperty(name, grouped.str());
        const Readings here = readEverything(dir.path());
        EXPECT_EQ(here.endText, plain.endText);
        EXPECT_EQ(here.endSeconds, plain.endSeconds);
        EXPECT_EQ(here.lmd, plain.lmd);
        EXPECT_TRUE(here.floors == plain.floors) << "the floor table reads differently";
        EXPECT_EQ(here.floorsJson, plain.floorsJson);
        EXPECT_EQ(here.countdown, plain.countdown);
        EXPECT_EQ(here.tableError, plain.tableError);
    }
    RecordProperty("localesTried", tried);
    if (tried == 0) GTEST_SKIP() << "none of the locales is installed here; run tools/setup-locales.sh";
}

}  // namespace
}  // namespace reliability_test
