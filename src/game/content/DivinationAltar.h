#pragma once
#include "engine/core/World.h"

// The dressing of the divination table around the lot tube: a bronze tripod incense burner with
// three lit sticks, the red mat the tube stands on, and a pair of crescent divination blocks.
// Each piece stands with its base on y = 0, its front towards -z (the camera).
class DivinationAltar {
public:
    // Height of the mat's top face above the surface it lies on.
    static constexpr float kMatTop = 0.016f;
    static constexpr int kIncenseCount = 3;

    // "censer": "body" (legs, bowl, handles, ash) and "incense0".."incense2", each stick with
    // a glowing "ember" at its top and a thin "smoke" stream rising from it.
    static eng::Prefab censer();
    // "altarMat": a red field inside a gold border, width along x and depth along z.
    static eng::Prefab mat(float width, float depth);
    // "jiaobei": "block0" lying round side up and "block1" flat side up, side by side.
    static eng::Prefab blocks();
};
