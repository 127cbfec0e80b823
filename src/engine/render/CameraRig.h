#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;

// A virtual camera that follows and frames a target: each update its object moves towards
// follow's position plus `offset` and, with a lookAt target, turns to face it; an
// ImpulseListener on the same object adds its shake on top.
//
// Order: the rig moves in its own Update, in creation order. Create the rig after the objects
// it follows, or it sees their placement one frame late (with damping this cannot be seen).
// Tweens run after updates, so a target moved by a tween is followed from the next frame.
// Final, as the listener looks it up each frame (GetComponent knows a final class by its type).
class CameraRig final : public Behaviour {
public:
    enum class Binding {
        World,         // offset in world axes
        TargetLocal,   // offset turned with the follow target's rotation
    };

    // Targets; a target that is destroyed is dropped (the rig then stands still).
    GameObject* follow = nullptr;
    GameObject* lookAt = nullptr;
    Vec3 offset{0, 4, -8};
    Binding binding = Binding::World;
    // Seconds to close most of the distance (about 63%); 0 snaps.
    float damping = 0.3f;
    float lookDamping = 0.0f;
    Vec3 lookAtOffset{0, 0, 0};

    // Where the rig stands without the shake.
    Vec3 basePosition() const { return base_; }
    // Jumps to the target at once (after a cut, or at scene start).
    void snap();

    void Start() override;
    void Update() override;

private:
    Vec3 desiredPosition() const;
    void apply(float dt);
    // Clears follow / lookAt once their object is gone, so that a destroyed target is never read.
    void forgetDeadTargets();

    struct Watched {
        GameObject* seen = nullptr;
        std::weak_ptr<GameObject> handle;
    };
    Watched followWatch_, lookAtWatch_;

    Vec3 base_{0, 0, 0};
    bool placed_ = false;
};

}  // namespace eng
