#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {

// A state of an Animator: a named clip of some length, played in a loop or once. A state
// played once moves on to `next` when it ends (empty: it holds its last pose).
struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds at speed 1
    bool loop = true;
    std::string next;
};

// Goes to state `to` when the integer parameter equals value, from state `from` (empty: from
// any other state). Checked every update, in the order added.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    int equals = 0;
};

// An animation controller whose clips are code: it keeps the current state, its time and the
// parameters, and calls `driver` every update so that the model's owner can move child
// transforms from currentState() and normalizedTime(). Runs headless.
class Animator : public Behaviour {
public:
    // Moves the model (and nothing the game's rules read: a world that is never drawn leaves it
    // out); dt is the frame time already multiplied by speed.
    std::function<void(Animator&, float dt)> driver;
    float speed = 1.0f;

    // Declares a state; playing an undeclared name plays a looping one-second state of that name.
    Animator& addState(AnimatorState state);
    Animator& addTransition(AnimatorTransition transition);
    bool HasState(const std::string& name) const;

    // Switches to the state from its start; playing the current state again changes nothing.
    void Play(const std::string& state);
    // Switches to the state at the given normalised time, even when it is already playing.
    // The layer is accepted for content that names one; there is a single layer.
    void Play(const std::string& state, int layer, float normalizedTime);

    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;  // 0 when never set
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;  // 0 when never set
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;  // false when never set

    const std::string& currentState() const { return current_; }
    // Seconds in the current state, speed applied.
    float stateTime() const { return stateTime_; }
    // Fraction of the state's length played; keeps growing past 1 in a looping state (the
    // whole part counts the loops) and stops at 1 in a state played once.
    float normalizedTime() const;
    // The current state's time folded into 0..1 (the pose within the loop).
    float phase() const;
    // How many times the state changed (a driver can spot entries).
    int stateChanges() const { return changes_; }

    // Advances by dt seconds of game time (Update does this with the frame time).
    void Advance(float dt);

    void Update() override;

private:
    const AnimatorState& stateInfo(const std::string& name) const;
    void enter(const std::string& state, float normalizedTime);
    void applyTransitions();

    std::map<std::string, AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::string current_;
    float stateTime_ = 0;
    int changes_ = 0;
    mutable AnimatorState scratch_;
};

}  // namespace eng
