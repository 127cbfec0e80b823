#include "game/content/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

void Billboard::Start() { face(); }

void Billboard::Update() { face(); }

void Billboard::face() {
    const eng::Camera* cam = eng::Camera::main(world());
    if (!cam) return;
    const eng::Quat look = cam->transform().rotation();
    eng::Transform& t = transform();
    const eng::GameObject* parent = t.parent();
    const eng::Quat parentTurn = parent ? parent->transform().rotation() : eng::Quat(1, 0, 0, 0);
    if (faced_ && look == camera_ && parentTurn == parent_ && t.localRotation() == local_) return;
    // The world turn `look` in the parent's frame, as Transform::setRotation works it out.
    t.setLocalRotation(parent ? glm::inverse(parentTurn) * look : look);
    faced_ = true;
    camera_ = look;
    parent_ = parentTurn;
    local_ = t.localRotation();
}
