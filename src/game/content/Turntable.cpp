/*
 * Turns an object by a fixed step each frame and sets its height from a sine around the position
 * it had at Start. The turn accumulates on the current rotation, while the bob is computed anew
 * from the rest position and so does not drift.
 */
#include "game/content/Turntable.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void Turntable::Start() {
    rest_ = transform().localPosition();
    // A phase of 0.25 with a 2 s bob starts 0.5 s in, at the top.
    time_ = bobPhase * bobSeconds;
}

namespace {
uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
}  // namespace

void Turntable::keepStep(float dt) {
    stepDtBits_ = bitsOf(dt);
    stepDegrees_ = degreesPerSecond;
    turns_ = degreesPerSecond != eng::Vec3(0);
    if (!turns_) return;
    step_ = eng::quatFromEuler(degreesPerSecond * dt);
    aboutY_ = eng::TurnAboutY::fits(step_);
    if (aboutY_) yStep_ = eng::TurnAboutY(step_);
}

void Turntable::Update() {
    const float dt = world().time().deltaTime;
    time_ += dt;
    eng::Transform& t = transform();
    if (bitsOf(dt) != stepDtBits_ || std::memcmp(&degreesPerSecond, &stepDegrees_, sizeof stepDegrees_) != 0)
        keepStep(dt);
    if (turns_)
        t.setLocalRotation(aboutY_ ? yStep_.after(t.localRotation()) : eng::multiplied(t.localRotation(), step_));
    // The period must be above 0, as it divides the time below.
    if (bobHeight != 0 && bobSeconds > 0) {
        const float y = bobHeight * std::sin(2 * std::numbers::pi_v<float> * time_ / bobSeconds);
        t.setLocalPosition(rest_ + eng::Vec3(0, y, 0));
    }
}
