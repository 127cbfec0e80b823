// The routine and delayed-call members of Behaviour, which live with the systems that run them.
#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/DelayedCallSystem.h"
#include "engine/routine/RoutineSystem.h"

namespace eng {

namespace {
// Looks a system up without installing it, so cancelling or querying on a world that has run no
// routine or delayed call creates nothing. The result is null when the phase holds no system of
// type S, and callers treat that as nothing to do.
template <class S>
S* installed(const Behaviour& b, FramePhase phase) {
    if (!b.gameObject()) return nullptr;
    return dynamic_cast<S*>(b.world().system(phase));
}
}  // namespace

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    if (!owner_) {
        Debug::LogWarning("StartCoroutine: the component is on no object");
        return {};
    }
    // The routine runs up to its first wait inside this call, so the handle returned may already
    // name a finished routine.
    return RoutineSystem::of(world()).start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    auto state = handle.state.lock();
    // This test must precede any use of state->owner: a component's destruction stops its
    // routines, so only a live state is sure to have an owner to read.
    if (!state || !state->live()) return;
    if (state->owner != this) {
        Debug::LogWarning("StopCoroutine: the routine was started by another component of '" +
                          (state->owner->gameObject() ? state->owner->gameObject()->name() : std::string("?")) +
                          "'; stop it there");
        return;
    }
    if (auto* system = installed<RoutineSystem>(*this, FramePhase::Routines)) system->stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (auto* system = installed<RoutineSystem>(*this, FramePhase::Routines)) system->stopAll(*this);
}

void Behaviour::Invoke(const std::string& methodName, float delaySeconds) {
    if (!owner_) return;
    const bool known = std::any_of(methods_.begin(), methods_.end(),
                                   [&](const auto& m) { return m.first == methodName; });
    if (!known) {
        Debug::LogWarning("Invoke: '" + methodName + "' is not a method registered by a component of '" +
                          owner_->name() + "'");
        return;
    }
    // Repeated calls with one name are queued separately, and cancelling that name drops them all.
    // With frames of 0.1 s, a delay of 0.25 runs in the third frame after this one.
    DelayedCallSystem::of(world()).schedule(*this, methodName, delaySeconds);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    if (auto* system = installed<DelayedCallSystem>(*this, FramePhase::DelayedCalls))
        system->cancel(*this, methodName);
}

void Behaviour::CancelInvoke() {
    if (auto* system = installed<DelayedCallSystem>(*this, FramePhase::DelayedCalls)) system->cancelAll(*this);
}

// False inside the invoked method itself unless another call of that name is queued, since step()
// marks a call done before running it.
bool Behaviour::IsInvoking(const std::string& methodName) const {
    auto* system = installed<DelayedCallSystem>(*this, FramePhase::DelayedCalls);
    return system && system->isPending(*this, methodName);
}

}  // namespace eng
