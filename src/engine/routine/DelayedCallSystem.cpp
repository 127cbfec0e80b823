#include "engine/routine/DelayedCallSystem.h"

#include <algorithm>

#include "engine/core/BlockRecycler.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Frame durations are floats summed in double; this much slack keeps a delay of exactly
// n frames from slipping to n+1 on rounding, far below any frame's length.
constexpr double kTimeSlack = 1e-4;
}  // namespace

void DelayedCallSystem::schedule(Behaviour& owner, const std::string& methodName, float delaySeconds) {
    if (owner.isDestroyed() || !owner.gameObject()) return;
    auto call = std::allocate_shared<Call>(RecyclingAllocator<Call>());
    call->owner = &owner;
    call->name = methodName;
    call->order = scheduled_++;
    call->delay = delaySeconds;
    call->frame = owner.world().time().frameCount;
    calls_.push_back(std::move(call));
}

void DelayedCallSystem::cancel(const Behaviour& owner, const std::string& methodName) {
    for (auto& c : calls_)
        if (c->owner == &owner && c->name == methodName) c->cancelled = true;
}

void DelayedCallSystem::cancelAll(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c->owner == &owner) c->cancelled = true;
}

bool DelayedCallSystem::isPending(const Behaviour& owner, const std::string& methodName) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
        return !c->cancelled && c->owner == &owner && c->name == methodName;
    });
}

size_t DelayedCallSystem::pendingCount() const {
    return size_t(std::count_if(calls_.begin(), calls_.end(), [](const auto& c) { return !c->cancelled; }));
}

void DelayedCallSystem::step(World& world, float dt) {
    const long long frame = world.time().frameCount;
    due_.clear();
    for (auto& c : calls_) {
        if (c->cancelled || c->frame >= frame) continue;
        c->waited += dt;
        if (c->waited + kTimeSlack >= double(c->delay)) due_.push_back(c);
    }
    // The one that fell due first runs first; equal ones in the order they were made (an
    // unstable sort with that order as the tie-break: stable_sort would allocate a buffer).
    std::sort(due_.begin(), due_.end(), [](const auto& a, const auto& b) {
        const double lateA = a->waited - a->delay, lateB = b->waited - b->delay;
        return lateA != lateB ? lateA > lateB : a->order < b->order;
    });
    for (auto& c : due_) {
        if (c->cancelled) continue;  // cancelled by an earlier call of this pass
        c->cancelled = true;         // done: a call runs once
        Behaviour* owner = c->owner;
        if (owner->isDestroyed()) continue;
        if (!owner->callMethod(c->name))
            Debug::LogWarning("Invoke: '" + c->name + "' is not a method registered by a component of '" +
                              owner->gameObject()->name() + "'");
    }
    due_.clear();
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const auto& c) { return c->cancelled; }),
                 calls_.end());
}

void DelayedCallSystem::componentDestroyed(Behaviour& component) { cancelAll(component); }

}  // namespace eng
