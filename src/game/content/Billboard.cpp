#include "game/content/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

void Billboard::Start() { face(); }

void Billboard::Update() { face(); }

namespace {
// The main camera's turn, worked out by the first billboard of a frame for all of them (a fight
// holds a hundred and fifty). Keyed by the world, its frame and the cameras' generation, so a
// camera that went is never read; one switched or turned within a frame is seen the next.
struct FrameLook {
    const eng::World* world = nullptr;
    long long frame = -1;
    unsigned long cameras = 0;
    bool found = false;
    eng::Quat turn{1, 0, 0, 0};
    // Moves on whenever what is read differs from the last reading (another world, a camera
    // found or lost, another turn): a billboard that faced at this version faced this turn.
    unsigned long version = 0;
};

const FrameLook& frameLook(const eng::World& w) {
    static FrameLook seen;
    const long long frame = w.time().frameCount;
    const unsigned long cameras = eng::Camera::generation();
    if (seen.world != &w || seen.frame != frame || seen.cameras != cameras) {
        const eng::Camera* cam = eng::Camera::main(w);
        const eng::Quat turn = cam ? cam->transform().rotation() : eng::Quat(1, 0, 0, 0);
        if (seen.world != &w || seen.found != (cam != nullptr) || !(seen.turn == turn)) ++seen.version;
        seen.world = &w;
        seen.frame = frame;
        seen.cameras = cameras;
        seen.found = cam != nullptr;
        seen.turn = turn;
    }
    return seen;
}
}  // namespace

void Billboard::face() {
    const FrameLook& look = frameLook(world());
    if (!look.found) return;
    eng::Transform& t = transform();
    // The same camera turn as when it last faced, and the world turn it kept then still kept:
    // neither its own turn nor any up the tree has changed, so it faces the camera already.
    if (faced_ && look.version == lookSeen_ && t.keptRotationStamp() == turnSeen_) return;
    const eng::GameObject* parent = t.parent();
    const eng::Quat parentTurn = parent ? parent->transform().rotation() : eng::Quat(1, 0, 0, 0);
    if (!faced_ || !(look.turn == camera_ && parentTurn == parent_ && t.localRotation() == local_)) {
        // What setRotation(look) works out, with the parent's turn already in hand: a walk up
        // the tree less for every billboard under a turning parent (the glow rings), every frame.
        t.setLocalRotation(parent ? glm::inverse(parentTurn) * look.turn : look.turn);
        faced_ = true;
        camera_ = look.turn;
        parent_ = parentTurn;
        local_ = t.localRotation();
    }
    lookSeen_ = look.version;
    (void)t.rotation();  // kept from here until something turns
    turnSeen_ = t.keptRotationStamp();
}
