/*
 * Loads each table from a chosen data folder and reports the outcome as text and a return code.
 * The folder setting of the text resources is swapped for the duration of the call, so the loads
 * inside go through the same DataManager path as the game's own. Failures are collected instead of
 * ending the run, so one pass names every broken table.
 */
#include "game/foundation/DataCheck.h"

#include <vector>

#include "engine/platform/TextResources.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/GameConst.h"

namespace {

// Points the text resources at another data folder for the duration of a check.
class DataDirOverride {
public:
    // Members initialise before the body runs, so the old folder is saved before it is replaced.
    explicit DataDirOverride(const std::string& dir) : previous_(eng::TextResources::dataDir()) {
        eng::TextResources::setDataDir(dir);
    }
    ~DataDirOverride() { eng::TextResources::setDataDir(previous_); }
    DataDirOverride(const DataDirOverride&) = delete;
    DataDirOverride& operator=(const DataDirOverride&) = delete;

private:
    std::string previous_;
};

}  // namespace

int runDataCheck(const std::string& dataDir, std::ostream& out) {
    DataDirOverride useDir(dataDir);
    std::vector<std::string> problems;
    DataError error;
    auto props = DataManager::loadTable<PropList>("prop", &error);
    if (!props) problems.push_back(error.message);
    auto titles = DataManager::loadTable<TitleList>("title", &error);
    if (!titles) problems.push_back(error.message);
    auto ranks = DataManager::loadTable<RankList>("rank", &error);
    if (!ranks) problems.push_back(error.message);
    auto levels = DataManager::loadTable<LevelsList>("levels", &error);
    if (!levels) problems.push_back(error.message);
    auto divines = DataManager::loadTable<DivineList>("divine", &error);
    if (!divines) problems.push_back(error.message);

    std::string bossCounts;
    for (int floor = 0; floor < GameConst::FLOOR_COUNT; ++floor) {
        auto bosses = DataManager::loadTable<LevelList>(DataManager::levelFileName(floor), &error);
        // The shared error is copied out right after each failed load, before a later load can
        // overwrite it.
        if (!bosses) problems.push_back(error.message);
        bossCounts += (floor ? " " : "") + std::to_string(bosses ? bosses->levelList.size() : 0);
    }

    if (!problems.empty()) {
        for (const std::string& line : problems) out << line << "\n";
        return 1;
    }
    // With no problems recorded, every optional above holds a table, so the dereferences are
    // valid.
    out << "ok: prop " << props->propList.size() << ", title " << titles->titleList.size() << ", rank "
        << ranks->rankList.size() << ", levels " << levels->levelsList.size() << ", divine "
        << divines->divineList.size() << ", bosses per floor " << bossCounts << "\n";
    return 0;
}
