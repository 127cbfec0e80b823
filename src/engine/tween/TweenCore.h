#pragma once
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace eng {

class GameObject;

// The shared state behind a Tween handle: timing, loops, the bound target, and the value it
// drives (in subclasses). Positions are seconds since the tween began to count, the delay
// included: [0, delay) waits, then each loop lasts loopDuration().
class TweenCore {
public:
    explicit TweenCore(GameObject* target);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- settings
    float delay = 0;
    float duration = 0;
    int loops = 1;  // -1 for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<void()> onComplete;

    // --- state
    long long createdFrame = 0;
    double position = 0;
    bool started = false;   // the delay is over and the start value was read
    bool killed = false;
    bool complete = false;
    bool nested = false;    // driven by a sequence, not by the tween system

    bool active() const { return !killed && !complete; }
    bool endless() const { return loops < 0; }
    // Bound to an object that is gone or whose destruction is pending.
    bool targetGone() const;
    GameObject* targetObject() const;
    const GameObject* boundTo() const { return targetRaw_; }

    virtual double loopDuration() const { return duration; }
    // delay + all loops; one loop for an endless tween when `oneIfEndless`, else infinity.
    // Inline: every tween asks it every frame.
    double fullDuration(bool oneIfEndless = false) const {
        if (endless() && !oneIfEndless) return std::numeric_limits<double>::infinity();
        return delay + loopDuration() * (endless() ? 1 : std::max(loops, 1));
    }

    // Plays on by dt seconds; at the end applies the final value, then completes.
    void advance(double dt);
    // Applies the state at position p. Silent moves (rewinds) run no callbacks.
    void goTo(double p, bool silent);
    // Returns to the start state after having started (a sequence rewinding this one).
    virtual void rewind();
    // Ends the tween: with completion it first goes to its end (an endless one finishes the
    // loop it is in), then runs OnComplete. Either way it is inactive afterwards.
    void kill(bool withCompletion);
    // Marks complete and runs OnComplete, then lets go of the callbacks.
    void finish();
    // Runs OnComplete and keeps it (a sequence plays its tweens once per pass).
    void fireComplete();
    // Tweens placed inside this one (sequences), for look-ups by target.
    virtual void collectNested(std::vector<std::shared_ptr<TweenCore>>& /*out*/) {}

protected:
    // Reads the start value(s).
    virtual void begin() {}
    // Applies one loop's state: loopTime in [0, loopDuration()], backwards on Yoyo's odd legs.
    virtual void render(int loopIndex, double loopTime, bool backwards, bool silent);
    // Applies eased progress (simple tweens).
    virtual void apply(float /*eased*/) {}
    // Drops what the tween holds once it is over (callbacks may hold handles on it).
    virtual void release();

private:
    GameObject* targetRaw_ = nullptr;
    std::weak_ptr<GameObject> target_;
};

}  // namespace eng
