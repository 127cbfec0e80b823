/*
 * Looks up a world's light, null when no world is current, and gives its forward as a unit
 * direction.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace eng {

Vec3 Light::direction() const { return glm::normalize(transform().forward()); }

Light* Light::main() { return World::hasCurrent() ? main(World::current()) : nullptr; }

Light* Light::main(const World& world) { return world.FindObjectOfType<Light>(); }

}  // namespace eng
