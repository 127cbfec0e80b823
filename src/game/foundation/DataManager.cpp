/*
 * Turns data files into checked record lists in two stages: JsonTool parses the file, then
 * DataRules judges the contents. The try functions hand the first problem back to the caller,
 * while their counterparts pass it to JsonTool's load-error handler and return a plain failure
 * value. Floor tables are not kept in the manager; each request loads one again.
 */
#include "game/foundation/DataManager.h"

#include "game/foundation/DataRules.h"
#include "game/foundation/JsonTool.h"

template <class T>
std::optional<T> DataManager::loadTable(const std::string& fileName, DataError* error) {
    std::optional<T> table = JsonTool::Instance().TryLoadData<T>(fileName, error);
    if (!table) return std::nullopt;
    // Overload resolution on T picks the matching rule set, so a new list type needs its own
    // DataRules::check.
    if (std::optional<std::string> problem = DataRules::check(*table)) {
        if (error) error->message = JsonTool::fileLabel(fileName) + ": " + *problem;
        return std::nullopt;
    }
    return table;
}

// The template body lives in this source file, so other files can link only against the types
// instantiated here.
template std::optional<PropList> DataManager::loadTable<PropList>(const std::string&, DataError*);
template std::optional<TitleList> DataManager::loadTable<TitleList>(const std::string&, DataError*);
template std::optional<RankList> DataManager::loadTable<RankList>(const std::string&, DataError*);
template std::optional<LevelsList> DataManager::loadTable<LevelsList>(const std::string&, DataError*);
template std::optional<LevelList> DataManager::loadTable<LevelList>(const std::string&, DataError*);
template std::optional<DivineList> DataManager::loadTable<DivineList>(const std::string&, DataError*);

bool DataManager::init() { return initDataFromJson(); }

bool DataManager::initDataFromJson() {
    if (std::optional<DataError> error = tryInitDataFromJson()) {
        JsonTool::reportLoadError(*error);
        return false;
    }
    return true;
}

std::optional<DataError> DataManager::tryInitDataFromJson() {
    DataError error;
    // All into temporaries first: a broken file leaves the lists of the last good load.
    auto props = loadTable<PropList>("prop", &error);
    if (!props) return error;
    auto titles = loadTable<TitleList>("title", &error);
    if (!titles) return error;
    auto ranks = loadTable<RankList>("rank", &error);
    if (!ranks) return error;
    auto levels = loadTable<LevelsList>("levels", &error);
    if (!levels) return error;
    auto divines = loadTable<DivineList>("divine", &error);
    if (!divines) return error;
    // Nothing can return an error from here on, so the five lists change together.
    propList = std::move(props->propList);
    titleList = std::move(titles->titleList);
    rankList = std::move(ranks->rankList);
    levelsList = std::move(levels->levelsList);
    divineList = std::move(divines->divineList);
    return std::nullopt;
}

std::vector<LevelEntity> DataManager::getLevelData(int level) {
    DataError error;
    // An empty list means failure here, because DataRules rejects a floor table without rows.
    if (auto bosses = tryGetLevelData(level, &error)) return std::move(*bosses);
    JsonTool::reportLoadError(error);
    return {};
}

std::optional<std::vector<LevelEntity>> DataManager::tryGetLevelData(int level, DataError* error) {
    auto table = loadTable<LevelList>(levelFileName(level), error);
    if (!table) return std::nullopt;
    return std::move(table->levelList);
}
