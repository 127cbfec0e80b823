/*
 * Ties a collider's life to the physics system: enabling registers it, while disabling or
 * destruction takes it out through system_, the back pointer that the system sets and clears.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace eng {

namespace {
// Atomic, so colliders constructed on several threads at once still get different serials.
std::atomic<uint32_t> g_nextSerial{1};
}

Collider::Collider() : serial_(g_nextSerial++) {}

Collider::~Collider() {
    // Null when disabled earlier or when the system went first.
    if (system_) system_->remove(*this);
}

Vec3 Collider::ClosestPointOnBounds(const Vec3& position) const { return bounds().ClosestPoint(position); }

void Collider::OnEnable() {
    FrameSystem* installed = world().system(FramePhase::Triggers);
    if (!installed) {
        world().systemOf<PhysicsSystem>(FramePhase::Triggers).add(*this);
    } else if (auto* physics = dynamic_cast<PhysicsSystem*>(installed)) {
        physics->add(*this);
    } else {
        Debug::LogError("Collider on '" + gameObject()->name() +
                        "' gets no contacts: the trigger phase runs another module");
    }
}

void Collider::OnDisable() {
    if (system_) system_->remove(*this);
}

}  // namespace eng
