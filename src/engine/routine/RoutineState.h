#pragma once
#include <coroutine>
#include <functional>

#include "engine/routine/Routine.h"

namespace eng {

class Behaviour;
class GameObject;

// One started routine as the runner sees it: its owner, the outermost frame, the innermost
// frame that waits, and what it waits for.
struct RoutineState {
    enum class Wait { None, Seconds, Condition, NextFrame };

    Behaviour* owner = nullptr;
    const GameObject* object = nullptr;  // the owner's object, kept for the runner's count
    Routine::Handle frame;               // the outermost coroutine, owned here
    std::coroutine_handle<> current;     // the innermost frame, resumed when the wait is over
    Wait wait = Wait::None;
    float seconds = 0;
    double waited = 0;                   // game time counted since the wait began
    WaitUntil condition;
    long long waitFrame = 0;             // frame in which the wait began
    bool resuming = false;               // its code is on the call stack right now
    bool finished = false;
    bool stopped = false;

    bool live() const { return !finished && !stopped; }
};

}  // namespace eng
