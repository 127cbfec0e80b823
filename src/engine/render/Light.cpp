#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

Light* Light::main() {
    if (!World::hasCurrent()) return nullptr;
    return World::current().FindObjectOfType<Light>();
}

}  // namespace eng
