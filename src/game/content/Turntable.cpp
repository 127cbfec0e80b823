#include "game/content/Turntable.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void Turntable::Start() {
    rest_ = transform().localPosition();
    time_ = bobPhase * bobSeconds;
}

void Turntable::Update() {
    const float dt = world().time().deltaTime;
    time_ += dt;
    eng::Transform& t = transform();
    if (degreesPerSecond != eng::Vec3(0)) {
        if (dt != stepDt_ || degreesPerSecond != stepDegrees_) {
            step_ = eng::quatFromEuler(degreesPerSecond * dt);
            stepDt_ = dt;
            stepDegrees_ = degreesPerSecond;
        }
        t.setLocalRotation(t.localRotation() * step_);
    }
    if (bobHeight != 0 && bobSeconds > 0) {
        const float y = bobHeight * std::sin(2 * std::numbers::pi_v<float> * time_ / bobSeconds);
        t.setLocalPosition(rest_ + eng::Vec3(0, y, 0));
    }
}
