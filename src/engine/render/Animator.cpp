/*
 * Runs a state machine over named clips: time builds up in the current state, and a finished clip
 * or an integer parameter moves it on. Each change of state goes through enter, which sets the
 * start time and counts the change. Advance adds time, then follows a finished state's next, then
 * checks the transitions, and calls the driver last, so the driver poses the state the frame ends
 * in.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace eng {

Animator& Animator::addState(AnimatorState state) {
    // Kept above zero because normalizedTime and phase divide by it.
    if (state.length <= 0) state.length = 1.0f;
    std::string key = state.name;
    states_[key] = std::move(state);
    return *this;
}

Animator& Animator::addTransition(AnimatorTransition transition) {
    transitions_.push_back(std::move(transition));
    return *this;
}

bool Animator::HasState(const std::string& name) const { return states_.count(name) != 0; }

// An undeclared name is answered from scratch_, so that reference holds only until the next
// undeclared lookup overwrites it.
const AnimatorState& Animator::stateInfo(const std::string& name) const {
    auto it = states_.find(name);
    if (it != states_.end()) return it->second;
    scratch_ = AnimatorState{name, 1.0f, true, {}};
    return scratch_;
}

void Animator::enter(const std::string& state, float normalizedTime) {
    current_ = state;
    stateTime_ = std::max(normalizedTime, 0.0f) * stateInfo(state).length;
    ++changes_;
}

void Animator::Play(const std::string& state) {
    if (state == current_) return;
    enter(state, 0.0f);
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) { enter(state, normalizedTime); }

// Can switch state before it returns, without waiting for Advance; floats and bools are only
// stored.
void Animator::SetInteger(const std::string& name, int value) {
    ints_[name] = value;
    applyTransitions();
}
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::normalizedTime() const {
    if (current_.empty()) return 0.0f;
    const AnimatorState& s = stateInfo(current_);
    const float n = stateTime_ / s.length;
    return s.loop ? n : std::min(n, 1.0f);
}

float Animator::phase() const {
    if (current_.empty()) return 0.0f;
    const AnimatorState& s = stateInfo(current_);
    if (!s.loop) return std::min(stateTime_ / s.length, 1.0f);
    const float n = stateTime_ / s.length;
    // 2.25 loops give 0.25.
    return n - std::floor(n);
}

void Animator::applyTransitions() {
    // One change per call, so that two transitions cannot chase each other in a loop.
    for (const AnimatorTransition& t : transitions_) {
        // Without this a parameter left at its value would restart the state on every check.
        if (t.to == current_) continue;
        if (!t.from.empty() && t.from != current_) continue;
        // A parameter never set reads 0, so it meets a transition with equals 0.
        if (GetInteger(t.parameter) != t.equals) continue;
        enter(t.to, 0.0f);
        return;
    }
}

void Animator::Advance(float dt) {
    const float step = dt * speed;
    if (!current_.empty()) {
        stateTime_ += step;
        const AnimatorState& s = stateInfo(current_);
        if (!s.loop && stateTime_ >= s.length && !s.next.empty()) {
            // The time past the end carries over: at 1.1 s in a 1 s state, next starts at 0.1 s.
            const float over = stateTime_ - s.length;
            const std::string next = s.next;
            enter(next, 0.0f);
            stateTime_ = over;
        }
    }
    applyTransitions();
    // The driver only poses the model, which a world that is never drawn does not show.
    if (driver && inDrawnWorld()) driver(*this, step);
}

void Animator::Update() { Advance(world().time().deltaTime); }

}  // namespace eng
