#pragma once
#include <coroutine>
#include <type_traits>
#include <new>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/BlockRecycler.h"

namespace eng {

struct RoutineState;

// Waits a routine can co_await. Every wait that suspends resumes at the earliest in the
// routines phase of the frame after the one in which it began.

// Resumes in the first frame in which the game time counted since the wait began (the
// deltaTime of each later frame) reaches `seconds`. Zero or less waits one frame.
struct WaitSeconds {
    float seconds = 0;
};

// Goes on at once when the condition already holds; otherwise tests it once a frame in the
// routines phase and resumes in the first frame it holds.
//
// The condition is kept inline and must own nothing (capture pointers or values, never a
// std::function, string or shared_ptr): GCC 12 destroys the temporaries of a co_await
// expression twice, which would free an owning capture twice. Conditions that break this rule
// do not compile.
class WaitUntil {
public:
    WaitUntil() = default;
    // A condition that owns something is not a WaitUntil: "no matching constructor" names it.
    template <class Condition>
        requires(!std::is_same_v<Condition, WaitUntil> && std::is_trivially_copyable_v<Condition> &&
                 std::is_trivially_destructible_v<Condition> && std::is_invocable_r_v<bool, const Condition&>)
    WaitUntil(Condition condition) {  // NOLINT: braces at the co_await read best without a name
        static_assert(sizeof(Condition) <= kStorage && alignof(Condition) <= alignof(std::max_align_t),
                      "a WaitUntil condition may capture at most a few pointers");
        new (storage_) Condition(condition);
        call_ = [](const void* stored) -> bool { return (*static_cast<const Condition*>(stored))(); };
    }
    explicit operator bool() const { return call_ != nullptr; }
    bool operator()() const { return call_(storage_); }

private:
    static constexpr size_t kStorage = 32;
    alignas(std::max_align_t) unsigned char storage_[kStorage] = {};
    bool (*call_)(const void*) = nullptr;
};
static_assert(std::is_trivially_copyable_v<WaitUntil> && std::is_trivially_destructible_v<WaitUntil>);

// Resumes in the next frame's routines phase.
struct NextFrame {};

// A timed routine: a C++20 coroutine written as a member function returning Routine,
//     Routine Blink() { while (true) { flip(); co_await WaitSeconds{0.5f}; } }
// and handed to Behaviour::StartCoroutine. It may co_await WaitSeconds, WaitUntil, NextFrame or
// another Routine (which then runs nested, to completion, starting at once). Plain co_return.
// Pass a nested routine only arguments that own nothing (or named locals): the temporaries of
// a co_await expression are destroyed twice by GCC 12, as for WaitUntil above.
// The object owns the coroutine frame until it is started or awaited; destroying an unstarted
// Routine destroys its frame without running it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Suspends the awaiting routine on one of the waits above.
    struct WaitAwaiter {
        promise_type* promise;
        int kind;  // 0 seconds, 1 condition, 2 next frame
        float seconds;
        WaitUntil condition;
        bool await_ready();
        bool await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };

    // Runs a nested routine from its start; the awaiting routine goes on when it ends.
    struct NestedAwaiter {
        promise_type* promise;
        Handle child;
        ~NestedAwaiter();
        NestedAwaiter(promise_type* p, Handle c) : promise(p), child(c) {}
        NestedAwaiter(NestedAwaiter&& o) noexcept : promise(o.promise), child(o.child) { o.child = {}; }
        NestedAwaiter(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(const NestedAwaiter&) = delete;
        NestedAwaiter& operator=(NestedAwaiter&&) = delete;
        bool await_ready() const noexcept;
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume();
    };

    // Hands control back to the awaiting routine, or to the runner at the outermost level.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        // Frames are recycled: effects start a routine each time they come out of the pool.
        static void* operator new(std::size_t bytes) { return BlockRecycler::take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { BlockRecycler::give(frame, bytes); }

        RoutineState* root = nullptr;        // the started routine this frame runs under
        std::coroutine_handle<> parent;      // the routine awaiting this one; empty at the top
        std::exception_ptr error;            // thrown out of a nested routine, rethrown to its parent

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitSeconds wait) noexcept;
        WaitAwaiter await_transform(WaitUntil wait) noexcept;
        WaitAwaiter await_transform(NextFrame) noexcept;
        NestedAwaiter await_transform(Routine&& nested) noexcept;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // False for a default-constructed or moved-from Routine.
    bool valid() const { return bool(handle_); }
    // Gives up the frame to a new owner (the routine runner).
    Handle release() noexcept;

private:
    explicit Routine(Handle h) noexcept : handle_(h) {}
    Handle handle_;
};

// Names a started routine. Copyable; a default-constructed handle names none.
struct RoutineHandle {
    std::weak_ptr<RoutineState> state;
    // True while the routine has neither finished nor been stopped.
    bool running() const;
    bool operator==(const RoutineHandle& other) const;
};

}  // namespace eng
