#pragma once
#include <vector>

#include "engine/core/World.h"

// The hero by title 0..7 (练气 to 大乘), each grander than the one before: a plain grey
// robe and a wooden sword; a green robe with a jade pendant; wide azure sleeves and a golden
// core circling the chest; a cape and a glowing blade; a halo and two flying swords; streaming
// ribbons, more swords and drifting lights; wings of light; and at last great golden wings,
// a sun halo and a ring of six swords.
//
// Each is "playerModel" with an Animator of HeroMotion ("idle", "run", "attack0",
// "attack1"), facing +z, its feet on its origin, about 1.7 units tall.
class PlayerModels {
public:
    static constexpr int kCount = 8;
    // Its copies into a world never drawn have a body without vertices (RigPose::unshown()).
    static eng::Prefab hero(int title);
    // All eight, for the battle controller's playerList, their bodies built now.
    static std::vector<eng::Prefab> playerList();
};
