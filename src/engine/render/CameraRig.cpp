/*
 * Eases a base position towards the follow target and places the object there. base_ holds the
 * position without shake; apply adds the shake and then turns the object to the lookAt target from
 * the shaken position. Update, Start and snap first drop targets that are gone, since the later
 * steps read them.
 */
#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ImpulseListener.h"

namespace eng {

namespace {
// The fraction of the remaining distance closed in dt with the given time constant.
float approach(float dt, float damping) { return damping <= 0 ? 1.0f : 1.0f - std::exp(-dt / damping); }

// The weak handle is taken when a new pointer is first seen, so the object must still be alive
// then; expired is tested first so that a freed object is not read.
template <class W>
void watch(GameObject*& target, W& w) {
    if (target != w.seen) {
        w.seen = target;
        w.handle = target ? target->weak() : std::weak_ptr<GameObject>{};
    }
    if (target && (w.handle.expired() || target->isDestroyed())) target = w.seen = nullptr;
}
}  // namespace

void CameraRig::forgetDeadTargets() {
    watch(follow, followWatch_);
    watch(lookAt, lookAtWatch_);
}

Vec3 CameraRig::desiredPosition() const {
    if (!follow || follow->isDestroyed()) return base_;
    const Transform& t = follow->transform();
    const Vec3 o = binding == Binding::TargetLocal ? t.rotation() * offset : offset;
    return t.position() + o;
}

void CameraRig::snap() {
    forgetDeadTargets();
    base_ = desiredPosition();
    placed_ = true;
    apply(0);
}

void CameraRig::Start() {
    forgetDeadTargets();
    if (!placed_) {
        base_ = follow ? desiredPosition() : transform().position();
        placed_ = true;
    }
}

void CameraRig::apply(float dt) {
    Vec3 shake(0);
    if (ImpulseListener* l = gameObject()->GetComponent<ImpulseListener>(); l && l->isActiveAndEnabled()) {
        l->advance(dt);
        shake = l->offset();
    }
    // Set from base_, not added to the current position, so the shake does not build up.
    transform().setPosition(base_ + shake);
    if (lookAt && !lookAt->isDestroyed()) {
        const Vec3 target = lookAt->transform().position() + lookAtOffset;
        const Vec3 eye = transform().position();
        // A target at the eye gives no direction to turn to.
        if (glm::length(target - eye) > 1e-5f) {
            const Quat from = transform().rotation();
            transform().LookAt(target);
            const Quat to = transform().rotation();
            transform().setRotation(glm::slerp(from, to, approach(dt, lookDamping)));
        }
    }
}

void CameraRig::Update() {
    const float dt = world().time().deltaTime;
    forgetDeadTargets();
    if (!placed_) Start();
    // With damping 0.3, a dt of 0.1 closes about 28% of the gap.
    if (follow && !follow->isDestroyed()) base_ += (desiredPosition() - base_) * approach(dt, damping);
    apply(dt);
}

}  // namespace eng
