#include "engine/routine/RoutineSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/BlockRecycler.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Frame durations are floats summed in double; this much slack keeps a wait of exactly
// n frames from slipping to n+1 on rounding, far below any frame's length.
constexpr double kTimeSlack = 1e-4;
}  // namespace

RoutineSystem::~RoutineSystem() {
    for (auto& s : routines_) {
        s->stopped = true;
        s->resuming = false;
        release(*s);
    }
}

RoutineHandle RoutineSystem::start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    GameObject* object = owner.gameObject();
    if (!object || owner.isDestroyed() || !object->activeInHierarchy()) {
        Debug::LogWarning("A routine was not started: '" + (object ? object->name() : std::string("?")) +
                          (object && owner.isDestroyed() ? "' is destroyed" : "' is inactive"));
        return {};
    }
    if (!stepping_) sweep();
    auto state = std::allocate_shared<RoutineState>(RecyclingAllocator<RoutineState>());
    state->owner = &owner;
    state->object = object;
    ++perObject_[object];
    state->frame = routine.release();
    state->frame.promise().root = state.get();
    state->current = state->frame;
    routines_.push_back(state);
    resume(*state);
    return RoutineHandle{state};
}

void RoutineSystem::stop(const RoutineHandle& handle) {
    if (auto s = handle.state.lock()) stopState(*s);
}

// The list is read by index and a routine to stop is held by a handle of its own: stopping
// destroys its frame, whose locals may start routines and so grow the list. Only those stopped
// are copied (two atomic counts each): a pooled hit effect switched off walks every routine.
void RoutineSystem::stopAll(const Behaviour& owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        const RoutineState& s = *routines_[i];
        if (s.live() && s.owner == &owner) {
            const std::shared_ptr<RoutineState> held = routines_[i];
            stopState(*held);
        }
    }
}

void RoutineSystem::stopAllOf(const GameObject& object) {
    const auto counted = perObject_.find(&object);
    if (counted == perObject_.end() || counted->second == 0) return;
    for (size_t i = 0; i < routines_.size(); ++i) {
        const RoutineState& s = *routines_[i];
        if (s.live() && s.owner->gameObject() == &object) {
            const std::shared_ptr<RoutineState> held = routines_[i];
            stopState(*held);
        }
    }
}

size_t RoutineSystem::liveCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return s->live(); }));
}

void RoutineSystem::step(World& world, float dt) {
    stepping_ = true;
    const long long frame = world.time().frameCount;
    // Routines started during the pass join the end; their waits began this frame, so they wait.
    for (size_t i = 0; i < routines_.size(); ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (!s->live() || s->resuming || s->waitFrame >= frame) continue;
        if (s->owner->isDestroyed() || !s->owner->gameObject()->activeInHierarchy()) {
            stopState(*s);
            continue;
        }
        bool due = false;
        switch (s->wait) {
            case RoutineState::Wait::Seconds:
                s->waited += dt;
                due = s->waited + kTimeSlack >= double(s->seconds);
                break;
            case RoutineState::Wait::NextFrame:
                due = true;
                break;
            case RoutineState::Wait::Condition:
                try {
                    due = s->condition();
                } catch (const std::exception& e) {
                    Debug::LogError("A routine of '" + s->owner->gameObject()->name() +
                                    "' stopped: its wait condition threw: " + e.what());
                    stopState(*s);
                    continue;
                }
                break;
            case RoutineState::Wait::None:
                break;
        }
        if (due && s->live()) resume(*s);
    }
    sweep();
    stepping_ = false;
}

void RoutineSystem::sweep() {
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [this](const auto& s) {
                                       if (s->live()) return false;
                                       --perObject_[s->object];
                                       return true;
                                   }),
                    routines_.end());
    // The counts of destroyed objects go once their routines have (an address that came back as
    // a new object keeps its entry).
    for (const GameObject* o : gone_)
        if (auto counted = perObject_.find(o); counted != perObject_.end() && counted->second == 0)
            perObject_.erase(counted);
    gone_.clear();
}

void RoutineSystem::objectDeactivated(GameObject& object) { stopAllOf(object); }

void RoutineSystem::objectDestroyed(GameObject& object) {
    stopAllOf(object);
    auto counted = perObject_.find(&object);
    if (counted == perObject_.end()) return;
    if (counted->second == 0)
        perObject_.erase(counted);
    else
        gone_.push_back(&object);  // its stopped routines go at the next sweep
}

void RoutineSystem::componentDestroyed(Behaviour& component) { stopAll(component); }

void RoutineSystem::resume(RoutineState& state) {
    state.wait = RoutineState::Wait::None;
    state.condition = {};
    state.resuming = true;
    state.current.resume();
    state.resuming = false;
    if (!state.live()) release(state);
}

void RoutineSystem::stopState(RoutineState& state) {
    if (!state.live()) return;
    state.stopped = true;
    state.condition = {};
    release(state);
}

void RoutineSystem::release(RoutineState& state) {
    // A frame whose code is running is destroyed once it has suspended (see resume).
    if (!state.frame || state.resuming) return;
    Routine::Handle frame = state.frame;
    state.frame = {};
    state.current = {};
    frame.destroy();
}

}  // namespace eng
