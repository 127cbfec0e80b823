#pragma once
#include <string>
#include <vector>

// One boss of a floor, in fighting order ("Data/levels/levelN").
struct LevelEntity {
    int bossId = 0;
    std::string bossName;
    int bossLevel = 0;    // 0..5: rim colour and aura
    int bossModel = 0;    // 0..GameConst::BOSS_MODEL_COUNT-1; the coloured part is child "enemy" + bossModel
    int bossPropNum = 0;  // blocks spawned in a round

    bool operator==(const LevelEntity&) const = default;

    template <class V, class S>
    static void fields(V& v, S& self) {
        v("bossId", self.bossId);
        v("bossName", self.bossName);
        v("bossLevel", self.bossLevel);
        v("bossModel", self.bossModel);
        v("bossPropNum", self.bossPropNum);
    }
};

struct LevelList {
    std::vector<LevelEntity> levelList;

    template <class V, class S>
    static void fields(V& v, S& self) { v("levelList", self.levelList); }
};
