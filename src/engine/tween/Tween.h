#pragma once
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace eng {

class GameObject;
class TweenCore;

// How a tween with several loops plays them: Restart jumps back to the start value for each
// loop; Yoyo plays every other loop backwards, each loop being one leg (so an even count ends
// at the start value, an odd one at the end value).
enum class LoopType { Restart, Yoyo };

// A handle on a running tween (cheap to copy; all copies share one state). Made by the DO...
// factories of Tweens.h and by Sequence.
//
// Timing: a tween counts the game time of the frames that begin after it was created. The
// tween phase of the frame in which it is created leaves it alone (created in an Update of
// frame N, it first moves in the tween phase of frame N+1). After its delay it reads its start
// value, then applies eased progress each frame. At the end the final value is applied and
// then OnComplete runs, once.
// Every tween is bound to a target object through a weak handle: when the target is destroyed
// (or its destruction is pending) the tween is killed silently, without its completion.
// Tweens keep playing while their target is inactive.
// Settings take effect when made before the tween starts moving (chain them on creation).
// A default-constructed Tween names none: setters do nothing, queries answer false / 0.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetDelay(float seconds);
    // loops: how many times it plays; -1 for ever; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Default OutQuad (Linear for jumps and sequences).
    Tween& SetEase(Ease ease);
    Tween& OnComplete(std::function<void()> callback);

    // Stops the tween; with complete=true it first jumps to its final value and runs
    // OnComplete (an endless tween finishes the loop, or Yoyo leg, it is in).
    // Does nothing on a tween that is no longer active.
    void Kill(bool complete = false);

    // Neither killed nor complete.
    bool IsActive() const;
    // Active and past its delay.
    bool IsPlaying() const;
    // Reached its end (by playing or by Kill(true)).
    bool IsComplete() const;
    // Seconds played after the delay; with includeLoops=false, within the current loop only.
    float Elapsed(bool includeLoops = true) const;
    // Seconds of one loop, or of all loops (-1 for endless); the delay is not included.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    // The object the tween is bound to; nullptr once it is gone (or for an unbound sequence).
    GameObject* target() const;

    bool valid() const { return bool(core_); }
    const std::shared_ptr<TweenCore>& core() const { return core_; }
    bool operator==(const Tween& other) const { return core_ == other.core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

}  // namespace eng
