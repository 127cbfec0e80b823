/*
 * Turns the object a little each update and, when asked, bobs it around the position it had at
 * Start.
 */
#include "app/Spinner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

void Spinner::Start() { restPosition_ = transform().localPosition(); }

void Spinner::Update() {
    const eng::Time& time = world().time();
    eng::Transform& t = transform();
    t.setLocalRotation(t.localRotation() * eng::quatFromEuler(degreesPerSecond * time.deltaTime));
    if (bobHeight != 0 && bobSeconds > 0) {
        // With bobSeconds 2, time 0.5 gives sin(pi/2), the full bobHeight; offsetting from
        // restPosition_ keeps bobs from adding up.
        const double phase = time.time / bobSeconds * 2.0 * 3.14159265358979;
        t.setLocalPosition(restPosition_ + eng::Vec3(0, bobHeight * float(std::sin(phase)), 0));
    }
}
