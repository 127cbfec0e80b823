#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

class GameObject;

// A timeline of tweens, intervals and callbacks, itself a tween (loops, OnComplete, Kill, and
// nesting in another sequence work as for any tween). Tweens placed in a sequence are driven
// by it from then on, not on their own; place them right after creating them.
// Within one pass, items are applied in order of their start times (later ones win on a shared
// property); a tween reads its start value when the sequence first reaches it and keeps it for
// later loops. Callbacks run when the play position crosses them (a Yoyo leg crosses them
// backwards too). Bound to `target` like any tween; with no target it lives until it completes
// or is killed.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence create(GameObject* target = nullptr);

    // Places the tween at the current end.
    Sequence& Append(Tween tween);
    // Places the tween at the start time of the most recently placed tween.
    Sequence& Join(Tween tween);
    // Places the tween at `atSeconds` from the start.
    Sequence& Insert(float atSeconds, Tween tween);
    // Extends the end by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    // A callback at the current end.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
};

// Shorthand for Sequence::create.
inline Sequence DOTweenSequence(GameObject* target = nullptr) { return Sequence::create(target); }

}  // namespace eng
