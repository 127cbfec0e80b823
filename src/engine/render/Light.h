#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class World;

// The sun: a directional light shining along its object's forward (+z), plus the ambient
// light that reaches surfaces turned away from it. The first active one lights the scene.
class Light : public Behaviour {
public:
    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.36f, 0.38f, 0.45f, 1.0f};

    // The direction the light travels, in world space (unit length).
    Vec3 direction() const;
    static Light* main();
    static Light* main(const World& world);
};

}  // namespace eng
