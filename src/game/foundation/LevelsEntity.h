#pragma once
#include <string>
#include <vector>

// One floor; the row index is the floor index 0..9.
struct LevelsEntity {
    int levelId = 0;
    std::string levelBossName;
    std::string levelModel;
    float levelDifficulty = 0;  // exponent of the wave factor in the health formulas
    int levelFirstNum = 0;      // health of each block of the opening formation
    std::string levelBossInfo;

    bool operator==(const LevelsEntity&) const = default;

    template <class V, class S>
    static void fields(V& v, S& self) {
        v("levelId", self.levelId);
        v("levelBossName", self.levelBossName);
        v("levelModel", self.levelModel);
        v("levelDifficulty", self.levelDifficulty);
        v("levelFirstNum", self.levelFirstNum);
        v("levelBossInfo", self.levelBossInfo);
    }
};

struct LevelsList {
    std::vector<LevelsEntity> levelsList;

    template <class V, class S>
    static void fields(V& v, S& self) { v("levelsList", self.levelsList); }
};
