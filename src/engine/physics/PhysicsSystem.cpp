/*
 * Keeps the list of registered colliders and turns each step's overlaps into contact-begin
 * callbacks. A step gathers the reportable shapes, has the sweep pair them, sorts the pairs by
 * serial and subtracts the contacts kept from the step before; the rest are reported. Callbacks
 * may register or remove colliders, so reporting walks its own buffers and not the collider list.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace eng {

namespace {
bool finite(const Bounds& b) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.center[i]) || !std::isfinite(b.extents[i])) return false;
    return true;
}
}  // namespace

PhysicsSystem::~PhysicsSystem() {
    // Colliders may outlive the system; with the pointer cleared, their destructors skip remove().
    for (Collider* c : colliders_) c->system_ = nullptr;
}

void PhysicsSystem::add(Collider& c) {
    if (c.system_ == this) return;
    if (c.system_) c.system_->remove(c);
    c.system_ = this;
    c.systemSlot_ = colliders_.size();
    colliders_.push_back(&c);
}

void PhysicsSystem::remove(Collider& c) {
    if (c.system_ != this) return;
    Collider* last = colliders_.back();
    // The last collider fills the freed slot: removing slot 1 of 5 moves slot 4 there. The list
    // order changes, but reports go by serial.
    colliders_[c.systemSlot_] = last;
    last->systemSlot_ = c.systemSlot_;
    colliders_.pop_back();
    c.system_ = nullptr;
    // Forgotten contacts begin anew if the collider is enabled again while still overlapping.
    dropContactsOf(c);
}

void PhysicsSystem::componentDestroyed(Behaviour& component) {
    auto* c = dynamic_cast<Collider*>(&component);
    if (!c) return;
    remove(*c);
    // Its memory may go before the pending reports reach it.
    if (reporting_)
        for (Contact& k : begun_) {
            // canReport() turns down a null side, so step() skips the pair.
            if (k.first == c) k.first = nullptr;
            if (k.second == c) k.second = nullptr;
        }
}

void PhysicsSystem::dropContactsOf(const Collider& c) {
    const uint32_t s = c.serial();
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [s](const Contact& k) { return k.lo == s || k.hi == s; }),
                    contacts_.end());
}

bool PhysicsSystem::inContact(const Collider& a, const Collider& b) const {
    const uint32_t lo = std::min(a.serial(), b.serial()), hi = std::max(a.serial(), b.serial());
    // Null pointers will do, since operator< compares serials only.
    return std::binary_search(contacts_.begin(), contacts_.end(), Contact{lo, hi, nullptr, nullptr});
}

bool PhysicsSystem::canReport(const Collider* c) { return c && !c->isDestroyed() && c->isActiveAndEnabled(); }

void PhysicsSystem::step(World& /*world*/, float /*dt*/) {
    live_.clear();
    shapes_.clear();
    for (Collider* c : colliders_) {
        if (!canReport(c)) continue;
        const ColliderShape shape = c->worldShape();
        if (!finite(shape.bounds)) continue;  // a NaN position touches nothing
        // Index i must name the same collider in live_ and shapes_, as the pairs hold such
        // indices.
        live_.push_back(c);
        shapes_.push_back(shape);
    }
    sweep_.findPairs(shapes_, pairs_,
                     [this](uint32_t a, uint32_t b) { return live_[a]->gameObject() == live_[b]->gameObject(); });

    current_.clear();
    for (const SweepAndPrune::Pair& p : pairs_) {
        Collider* x = live_[p.a];
        Collider* y = live_[p.b];
        // Indices shift between steps but serials do not: 7 and 3 are stored as (3, 7) every time.
        if (x->serial() > y->serial()) std::swap(x, y);
        current_.push_back({x->serial(), y->serial(), x, y});
    }
    std::sort(current_.begin(), current_.end());
    begun_.clear();
    // Needs both lists sorted. With (1, 2) and (3, 7) now and (1, 2) before, only (3, 7) begins.
    std::set_difference(current_.begin(), current_.end(), contacts_.begin(), contacts_.end(),
                        std::back_inserter(begun_));
    // Swapped before the callbacks, so that a remove() made by one erases this step's contacts
    // too.
    contacts_.swap(current_);

    reporting_ = true;
    for (size_t i = 0; i < begun_.size(); ++i) {
        Collider* first = begun_[i].first;
        Collider* second = begun_[i].second;
        if (!canReport(first) || !canReport(second)) continue;
        // Both stay in memory through this pair's callbacks, even if one destroys the other at once.
        const std::shared_ptr<GameObject> keepFirst = first->gameObject()->weak().lock();
        const std::shared_ptr<GameObject> keepSecond = second->gameObject()->weak().lock();
        report(*first, *second);
        if (canReport(second)) report(*second, *first);
    }
    reporting_ = false;
}

void PhysicsSystem::report(Collider& receiver, Collider& other) {
    receivers_.clear();
    // Copied first, as a callback may change the component list during the walk.
    for (const auto& b : receiver.gameObject()->components()) receivers_.push_back(b.get());
    for (size_t i = 0; i < receivers_.size(); ++i) {
        Behaviour* b = receivers_[i];
        if (!b->isDestroyed() && b->isActiveAndEnabled()) b->OnTriggerEnter(&other);
    }
}

}  // namespace eng
