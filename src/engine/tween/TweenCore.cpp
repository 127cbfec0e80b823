#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"

namespace eng {

namespace {
// Frame durations are floats summed in double; this much slack keeps a tween of exactly
// n frames from taking n+1 on rounding, far below any frame's length.
constexpr double kTimeSlack = 1e-4;
}  // namespace

TweenCore::TweenCore(GameObject* target) : targetRaw_(target) {
    if (target) target_ = target->weak();
}

TweenCore::~TweenCore() = default;

bool TweenCore::targetGone() const {
    if (!targetRaw_) return false;
    // Tweens run on the main thread only: while the handle has not expired, the raw pointer is
    // the live object, and no shared handle (two atomic counts) needs making every frame.
    return target_.expired() || targetRaw_->isDestroyed();
}

GameObject* TweenCore::targetObject() const { return target_.lock().get(); }

void TweenCore::advance(double dt) {
    if (!active()) return;
    if (targetGone()) {
        kill(false);
        return;
    }
    position += dt;
    const double full = fullDuration();
    if (position + kTimeSlack < full) {
        goTo(position, false);
        return;
    }
    position = full;
    goTo(full, false);
    if (!active()) return;  // a callback on the way killed it
    if (targetGone()) {
        kill(false);
        return;
    }
    finish();
}

void TweenCore::goTo(double p, bool silent) {
    if (p < delay) {
        if (started) rewind();
        return;
    }
    if (!started) {
        started = true;
        begin();
    }
    const double q = p - delay;
    const double d = loopDuration();
    const int count = endless() ? INT_MAX : std::max(loops, 1);
    int loopIndex = 0;
    double t = d;
    if (d <= 0) {
        loopIndex = endless() ? 0 : count - 1;
    } else {
        // Most tweens play one loop: inside the first, the floor (a library call without
        // SSE4.1) is 0 without asking.
        const double r = q / d;
        const double k = r >= 0 && r < 1 ? 0.0 : std::floor(r);
        if (!endless() && k >= count) {
            loopIndex = count - 1;
        } else {
            loopIndex = int(std::min(k, double(INT_MAX / 2)));
            t = q - k * d;
        }
    }
    const bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    render(loopIndex, t, backwards, silent);
}

void TweenCore::render(int /*loopIndex*/, double loopTime, bool backwards, bool /*silent*/) {
    const double d = loopDuration();
    float f = d > 0 ? float(loopTime / d) : 1.0f;
    if (backwards) f = 1 - f;
    apply(evaluateEase(ease, f));
}

void TweenCore::rewind() { apply(evaluateEase(ease, 0)); }

void TweenCore::kill(bool withCompletion) {
    if (!active()) return;
    if (withCompletion && !targetGone()) {
        if (endless()) {
            const double d = loopDuration();
            const double q = std::max(0.0, position - delay);
            loops = d > 0 ? int(std::min(std::floor(q / d), double(INT_MAX / 2))) + 1 : 1;
        }
        position = fullDuration();
        goTo(position, false);
        if (!active()) return;
        if (!targetGone()) {
            finish();
            killed = true;
            return;
        }
    }
    killed = true;
    release();
}

void TweenCore::finish() {
    complete = true;
    std::function<void()> callback = std::move(onComplete);
    onComplete = nullptr;
    if (callback) callback();
    release();
}

void TweenCore::fireComplete() {
    if (!onComplete) return;
    std::function<void()> callback = onComplete;  // the callback may replace itself
    callback();
}

void TweenCore::release() { onComplete = nullptr; }

}  // namespace eng
