#include "game/content/Billboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

void Billboard::Start() { face(); }

void Billboard::Update() { face(); }

void Billboard::face() {
    if (const eng::Camera* cam = eng::Camera::main(world())) transform().setRotation(cam->transform().rotation());
}
