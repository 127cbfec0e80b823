#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

// Feels the impulses of ImpulseSources and sums them into a displacement. On an object with
// a CameraRig the rig adds offset() to the placement it computes; alone, the listener moves
// its own object by the change in its offset each update.
// Final, as the rig looks it up each frame (GetComponent knows a final class by its type).
class ImpulseListener final : public Behaviour {
public:
    float gain = 1.0f;

    struct Impulse {
        float strength;   // force * amplitude * gain
        float duration;
        float frequency;
        Vec3 axes;
        float age;
        float seed;       // noise phase, so that two impulses do not cancel out
    };

    // Adds one impulse (ImpulseSource::GenerateImpulse calls this).
    void receive(float strength, float duration, float frequency, Vec3 axes);
    // The summed displacement now.
    Vec3 offset() const;
    bool shaking() const { return !impulses_.empty(); }
    // Ages the impulses by dt and drops those that died (the rig or Update calls it).
    void advance(float dt);

    void Update() override;
    void OnDisable() override;

private:
    friend class CameraRig;
    std::vector<Impulse> impulses_;
    Vec3 applied_{0, 0, 0};  // what Update last added to the transform when alone
    long long advancedFrame_ = -1;
};

}  // namespace eng
