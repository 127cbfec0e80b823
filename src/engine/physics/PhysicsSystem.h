#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/SweepAndPrune.h"

namespace eng {

class Collider;

// The trigger step, in FramePhase::Triggers. Installed by the first collider to be enabled.
//
// Each frame it finds the overlapping pairs among colliders that are active, enabled and not
// destroyed (never two colliders of one object). A pair that was not in contact in the previous
// step begins a contact: OnTriggerEnter(other collider) goes to every active and enabled
// Behaviour of each collider's object, the lower serial's side first. A contact lasts until the
// two stop overlapping or one of them leaves (deactivated, disabled, destroyed); touching again
// later begins a new one.
//
// Callbacks may destroy, deactivate or move objects and create colliders. The pairs are taken
// before any callback runs; a pair is dropped if, when its turn comes, either collider has been
// destroyed, disabled or deactivated by an earlier callback. Once a pair is being reported, a
// side whose object was turned off by the other side's callback hears nothing, while the other
// side still does (a bullet that returns itself to its pool still hits the block).
class PhysicsSystem : public FrameSystem {
public:
    PhysicsSystem() = default;
    ~PhysicsSystem() override;

    void step(World& world, float dt) override;
    void componentDestroyed(Behaviour& component) override;

    // Called by Collider::OnEnable / OnDisable.
    void add(Collider& collider);
    void remove(Collider& collider);

    // Colliders currently taking part (active and enabled).
    size_t colliderCount() const { return colliders_.size(); }
    // Pairs in contact after the last step.
    size_t contactCount() const { return contacts_.size(); }
    bool inContact(const Collider& a, const Collider& b) const;

private:
    struct Contact {
        uint32_t lo, hi;  // collider serials, lo < hi
        Collider* first;  // the collider with serial lo
        Collider* second;
        bool operator<(const Contact& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    };
    static bool canReport(const Collider* c);
    void report(Collider& receiver, Collider& other);
    void dropContactsOf(const Collider& collider);

    std::vector<Collider*> colliders_;
    // Per-step buffers, kept between steps so a warm step allocates nothing.
    std::vector<Collider*> live_;
    std::vector<ColliderShape> shapes_;
    std::vector<SweepAndPrune::Pair> pairs_;
    std::vector<Contact> current_;
    std::vector<Contact> begun_;
    std::vector<Behaviour*> receivers_;
    SweepAndPrune sweep_;
    std::vector<Contact> contacts_;  // sorted by (lo, hi)
    bool reporting_ = false;
};

}  // namespace eng
