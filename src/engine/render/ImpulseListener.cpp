#include "engine/render/ImpulseListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/CameraRig.h"

namespace eng {

namespace {
// Smooth noise in -1..1 from a few incommensurate sines: irregular enough to read as a shake.
float wobble(float t, float seed) {
    return (std::sin(t * 1.0f + seed) * 0.5f + std::sin(t * 2.31f + seed * 1.7f) * 0.3f +
            std::sin(t * 3.97f + seed * 2.9f) * 0.2f);
}
}  // namespace

void ImpulseListener::receive(float strength, float duration, float frequency, Vec3 axes) {
    if (duration <= 0 || strength == 0) return;
    impulses_.push_back({strength * gain, duration, frequency, axes, 0.0f, Random::Range(0.0f, 100.0f)});
}

Vec3 ImpulseListener::offset() const {
    Vec3 sum(0);
    for (const Impulse& i : impulses_) {
        const float left = 1 - i.age / i.duration;
        if (left <= 0) continue;
        // Fast attack, then a quadratic decay: strongest at the moment of the hit.
        const float envelope = left * left;
        const float t = i.age * i.frequency * 6.2831853f;
        sum += Vec3(wobble(t, i.seed), wobble(t, i.seed + 37.0f), wobble(t, i.seed + 71.0f)) * i.axes *
               (i.strength * envelope);
    }
    return sum;
}

void ImpulseListener::advance(float dt) {
    // The rig and the listener's own update may both ask in one frame: age once.
    const long long frame = World::hasCurrent() && gameObject() ? world().time().frameCount : -1;
    if (frame >= 0 && frame == advancedFrame_) return;
    advancedFrame_ = frame;
    for (Impulse& i : impulses_) i.age += dt;
    std::erase_if(impulses_, [](const Impulse& i) { return i.age >= i.duration; });
}

void ImpulseListener::Update() {
    if (gameObject()->GetComponent<CameraRig>()) return;  // the rig applies the shake
    advance(world().time().deltaTime);
    const Vec3 now = offset();
    transform().setLocalPosition(transform().localPosition() - applied_ + now);
    applied_ = now;
}

void ImpulseListener::OnDisable() {
    if (gameObject() && !gameObject()->GetComponent<CameraRig>())
        transform().setLocalPosition(transform().localPosition() - applied_);
    applied_ = Vec3(0);
    impulses_.clear();
}

}  // namespace eng
