/*
 * Passes control between a coroutine, the routines it awaits and the runner that resumes it. A
 * co_await goes through await_transform: a wait records itself in the shared RoutineState and
 * suspends to the runner, while a nested routine is entered directly and hands control back
 * through FinalAwaiter. root->current follows the innermost frame, so the runner always resumes at
 * the right depth. A frame's root must be set before it first runs, by RoutineSystem::start for
 * the outermost and by NestedAwaiter for a child.
 */
#include "engine/routine/Routine.h"

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineState.h"

namespace eng {

namespace {
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown exception";
    }
}
}  // namespace

// ---------------------------------------------------------------- Routine

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

Routine::Handle Routine::release() noexcept {
    Handle h = handle_;
    handle_ = {};
    return h;
}

// ---------------------------------------------------------------- promise

void Routine::promise_type::unhandled_exception() noexcept {
    if (parent) {
        // Kept until the parent resumes, where await_resume rethrows it, so an exception climbs
        // one co_await at a time and each level may catch it.
        error = std::current_exception();
        return;
    }
    // At the top nothing can catch it: the routine ends with a line in the log.
    std::string who = "a routine";
    if (root && root->owner && root->owner->gameObject())
        who = "a routine of '" + root->owner->gameObject()->name() + "'";
    Debug::LogError(who + " stopped on an exception: " + describe(std::current_exception()));
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds wait) noexcept {
    return WaitAwaiter{this, 0, wait.seconds, {}};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) noexcept {
    return WaitAwaiter{this, 1, 0, wait};
}

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) noexcept {
    return WaitAwaiter{this, 2, 0, {}};
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) noexcept {
    return NestedAwaiter(this, nested.release());
}

// ---------------------------------------------------------------- waits

bool Routine::WaitAwaiter::await_ready() {
    if (!promise->root || promise->root->stopped) return false;  // suspend; the runner discards it
    // An empty condition counts as met, so the routine goes on without suspending.
    if (kind == 1) return !condition || condition();
    return false;
}

bool Routine::WaitAwaiter::await_suspend(std::coroutine_handle<> self) noexcept {
    RoutineState* root = promise->root;
    // Stopped while it ran: its owner may be gone already, and the frame is discarded anyway.
    if (!root || root->stopped) return true;
    root->current = self;
    root->wait = kind == 0 ? RoutineState::Wait::Seconds
                           : kind == 1 ? RoutineState::Wait::Condition : RoutineState::Wait::NextFrame;
    root->seconds = seconds;
    root->waited = 0;
    root->condition = condition;
    // The runner skips a wait whose waitFrame is not below the current frame: one begun in frame
    // 10 is first examined in frame 11.
    root->waitFrame = root->owner->world().time().frameCount;
    return true;
}

Routine::NestedAwaiter::~NestedAwaiter() {
    // The awaiter lives in the parent's frame, so destroying the outermost frame takes the whole
    // chain of suspended children with it.
    if (child) child.destroy();
}

// Awaiting an empty Routine neither suspends nor throws.
bool Routine::NestedAwaiter::await_ready() const noexcept { return !child; }

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(std::coroutine_handle<> self) noexcept {
    RoutineState* root = promise->root;
    if (!root || root->stopped) return std::noop_coroutine();
    child.promise().root = root;
    child.promise().parent = self;
    root->current = child;
    // Returning the handle starts the child at once, without a nested resume() call on the stack.
    return child;
}

void Routine::NestedAwaiter::await_resume() {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    if (p.parent) {
        // Must be set before the parent goes on: if current still named the finished child, the
        // runner would resume a frame at its end.
        if (p.root) p.root->current = p.parent;
        return p.parent;
    }
    // The frame stays suspended here; RoutineSystem::resume sees the state is no longer live and
    // destroys it.
    if (p.root) p.root->finished = true;
    return std::noop_coroutine();
}

// ---------------------------------------------------------------- handle

bool RoutineHandle::running() const {
    auto s = state.lock();
    return s && s->live();
}

bool RoutineHandle::operator==(const RoutineHandle& other) const {
    // Compares ownership rather than locked pointers, so handles to different routines stay
    // unequal after both states are gone. Two default handles are equal.
    return !state.owner_before(other.state) && !other.state.owner_before(state);
}

}  // namespace eng
