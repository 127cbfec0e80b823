#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

// A screen-shake emitter. Each impulse reaches every active ImpulseListener of the world as
// a noise that dies away over `duration`; its strength is force * amplitude.
class ImpulseSource : public Behaviour {
public:
    float amplitude = 0.25f;   // world units of displacement at force 1
    float duration = 0.45f;    // seconds until the shake has died away
    float frequency = 18.0f;   // shakes per second
    Vec3 axes{1, 1, 0.3f};     // scale of the shake along x, y, z of the listener's world

    void GenerateImpulse(float force = 1.0f);
};

}  // namespace eng
