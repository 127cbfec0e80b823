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

FrameLook seenLook;

// Reads the camera again for a new frame, world or set of cameras. Out of line (GCC and Clang
// would put it in place, as it is called once): the test below then keeps no registers.
[[gnu::noinline]] void lookAgain(const eng::World& w, long long frame, unsigned long cameras) {
    FrameLook& seen = seenLook;
    const eng::Camera* cam = eng::Camera::main(w);
    const eng::Quat turn = cam ? cam->transform().rotation() : eng::Quat(1, 0, 0, 0);
    if (seen.world != &w || seen.found != (cam != nullptr) || !(seen.turn == turn)) ++seen.version;
    seen.world = &w;
    seen.frame = frame;
    seen.cameras = cameras;
    seen.found = cam != nullptr;
    seen.turn = turn;
}

const FrameLook& frameLook(const eng::World& w) {
    const long long frame = w.time().frameCount;
    const unsigned long cameras = eng::Camera::generation();
    if (seenLook.world != &w || seenLook.frame != frame || seenLook.cameras != cameras) lookAgain(w, frame, cameras);
    return seenLook;
}
}  // namespace

void Billboard::face() {
    const FrameLook& look = frameLook(world());
    if (!look.found) return;
    // The same camera turn as when it last faced, and the world turn it kept then still kept:
    // neither its own turn nor any up the tree has changed, so it faces the camera already
    // (most calls). The rest is out of line, so that this test saves and restores no registers.
    if (faced_ && look.version == lookSeen_ && transform().keptRotationStamp() == turnSeen_) return;
    faceAgain(look.turn, look.version);
}

void Billboard::faceAgain(const eng::Quat& look, unsigned long lookVersion) {
    eng::Transform& t = transform();
    const eng::GameObject* parent = t.parent();
    const eng::Quat parentTurn = parent ? parent->transform().rotation() : eng::Quat(1, 0, 0, 0);
    if (!faced_ || !(look == camera_ && parentTurn == parent_ && t.localRotation() == local_)) {
        // What setRotation(look) works out, with the parent's turn already in hand: a walk up
        // the tree less for every billboard under a turning parent (the glow rings), every frame.
        t.setLocalRotation(parent ? glm::inverse(parentTurn) * look : look);
        faced_ = true;
        camera_ = look;
        parent_ = parentTurn;
        local_ = t.localRotation();
    }
    lookSeen_ = lookVersion;
    (void)t.rotation();  // kept from here until something turns
    turnSeen_ = t.keptRotationStamp();
}
