#pragma once
#include <optional>
#include <string>

#include "game/foundation/DivineEntity.h"
#include "game/foundation/LevelEntity.h"
#include "game/foundation/LevelsEntity.h"
#include "game/foundation/PropEntity.h"
#include "game/foundation/RankEntity.h"
#include "game/foundation/TitleEntity.h"

// What the game relies on in each table. Each check returns the first broken rule as
// "<row>.<field>: <problem>" (the caller puts the file in front), or nothing.
class DataRules {
public:
    static std::optional<std::string> check(const PropList& table);
    static std::optional<std::string> check(const TitleList& table);
    static std::optional<std::string> check(const RankList& table);
    static std::optional<std::string> check(const LevelsList& table);
    static std::optional<std::string> check(const LevelList& table);
    static std::optional<std::string> check(const DivineList& table);
};
