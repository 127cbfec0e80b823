#pragma once
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "game/content/RigPose.h"

// The procedural clips of the rigged monsters and bosses. One controller serves them all:
// each part moves by its role (legs stride, wings flap, tails ripple), so a new creature
// animates as soon as its parts are named.
//
// States: "idle" (standing by), "run" (on a block, on the way to the player), "fight" (the
// boss's fight, integer "change" = 1), "die" (played once, "change" = 2), "main" (the
// level-select stage: looks about and roars now and then).
class CreatureMotion {
public:
    // The pose of every part for a state at a point of its loop (phase 0..1) and, for states
    // played once, the fraction played (done 0..1).
    static void pose(const RigModel& model, const std::string& state, float phase, float done,
                     std::vector<PartPose>& out);
    // Puts an Animator with the states above on `root`, playing "idle", that poses `rig`
    // each frame (the vertices move only when a renderer draws the world).
    static eng::Animator* attach(eng::GameObject* root, std::shared_ptr<RigPose> rig, float speedScale = 1.0f);
};
