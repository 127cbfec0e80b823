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
};

bool cameraTurn(const eng::World& w, eng::Quat& turn) {
    static FrameLook seen;
    const long long frame = w.time().frameCount;
    const unsigned long cameras = eng::Camera::generation();
    if (seen.world != &w || seen.frame != frame || seen.cameras != cameras) {
        const eng::Camera* cam = eng::Camera::main(w);
        seen = {&w, frame, cameras, cam != nullptr, cam ? cam->transform().rotation() : eng::Quat(1, 0, 0, 0)};
    }
    turn = seen.turn;
    return seen.found;
}
}  // namespace

void Billboard::face() {
    eng::Quat look;
    if (!cameraTurn(world(), look)) return;
    eng::Transform& t = transform();
    const eng::GameObject* parent = t.parent();
    const eng::Quat parentTurn = parent ? parent->transform().rotation() : eng::Quat(1, 0, 0, 0);
    if (faced_ && look == camera_ && parentTurn == parent_ && t.localRotation() == local_) return;
    // What setRotation(look) works out, with the parent's turn already in hand: a walk up the
    // tree less for every billboard under a turning parent (the glow rings), every frame.
    t.setLocalRotation(parent ? glm::inverse(parentTurn) * look : look);
    faced_ = true;
    camera_ = look;
    parent_ = parentTurn;
    local_ = t.localRotation();
}
