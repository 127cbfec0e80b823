#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/DataError.h"
#include "game/foundation/DivineEntity.h"
#include "game/foundation/LevelEntity.h"
#include "game/foundation/LevelsEntity.h"
#include "game/foundation/PropEntity.h"
#include "game/foundation/RankEntity.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/TitleEntity.h"

// The game's data tables. Every load reads and parses the files again and hands out new
// records. A load either replaces all five lists or, on the first problem, keeps the lists
// as they were and reports one line through JsonTool's load-error handler.
class DataManager : public Singleton<DataManager> {
public:
    DataManager() = default;

    std::vector<PropEntity> propList;
    std::vector<TitleEntity> titleList;
    std::vector<RankEntity> rankList;
    std::vector<LevelsEntity> levelsList;
    std::vector<DivineEntity> divineList;

    // initDataFromJson.
    bool init();
    // Loads "prop", "title", "rank", "levels", "divine" in this order. False after reporting.
    bool initDataFromJson();
    // The bosses of floor level ("levels/level" + level), a fresh list each call; empty after
    // reporting a failure.
    std::vector<LevelEntity> getLevelData(int level);

    // The same loads without reporting: the first problem, or nothing on success.
    std::optional<DataError> tryInitDataFromJson();
    std::optional<std::vector<LevelEntity>> tryGetLevelData(int level, DataError* error);

    // One table read from "Data/" + fileName and checked against DataRules; the first problem
    // in error otherwise. Instantiated for the six list records.
    template <class T>
    static std::optional<T> loadTable(const std::string& fileName, DataError* error);

    // "levels/level" + level, no leading zeros.
    static std::string levelFileName(int level) { return "levels/level" + std::to_string(level); }
};
