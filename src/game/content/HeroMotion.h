#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "game/content/RigPose.h"

// The hero's procedural clips. The battle plays "attack0" (one gun: the sword arm thrusts
// again and again) or "attack1" (two guns or more: both hands strike in turn), faster as
// the firing rate rises; "run" and "idle" serve the menus. Parts move by role as for the
// monsters (CreatureMotion), with the hero facing +z.
class HeroMotion {
public:
    static void pose(const RigModel& model, const std::string& state, float phase, std::vector<PartPose>& out);
    // Extra pieces outside the body mesh that beat with the clip (wings), turned about z.
    struct Flapper {
        eng::Transform* transform = nullptr;
        eng::Vec3 rest{0, 0, 0};  // euler degrees
        float side = 1;           // +1 right, -1 left
    };
    static eng::Animator* attach(eng::GameObject* root, std::shared_ptr<RigPose> rig, std::vector<Flapper> flappers);
};
