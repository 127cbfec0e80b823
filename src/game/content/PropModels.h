#pragma once
#include <vector>

#include "engine/core/World.h"

// The props a block carries, floating over its rock: five books and five swords by level
// 0..4, each grander than the last (plain paper to gold-bound with a gem; a short dagger to a
// long golden sword with a flame guard), and the glow under them that tells the level at a
// glance. Every model turns slowly and bobs on its own; its origin is its bottom.
class PropModels {
public:
    // A book of level 0..4.
    static eng::Prefab book(int level);
    // A sword of level 0..4 (降魔短剑, 无极短剑, 道玄剑, 龙吟剑, 倚天剑).
    static eng::Prefab sword(int level);
    // The spawner's list: 0..4 the books by level, 5..9 the swords by level.
    static std::vector<eng::Prefab> propModelList();
    // The glow of level 0..4: a soft light, a turning ring on the rock, sparkles, and from
    // level 3 a beam of light.
    static eng::Prefab glow(int level);
    static std::vector<eng::Prefab> propEffectList();
};
