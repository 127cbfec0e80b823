/*
 * Forwards settings and queries from a handle to the TweenCore that its copies share, and gives
 * neutral answers when there is none. The core's position counts the delay, so the time queries
 * take it off first.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/TweenCore.h"

namespace eng {

Tween& Tween::SetDelay(float seconds) {
    // Position grows during the delay too, so the delay can be changed only before any time has
    // counted.
    if (core_ && !core_->started && core_->position <= 0) core_->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_ && core_->active()) {
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_ && core_->active()) core_->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) core_->kill(complete);
}

bool Tween::IsActive() const { return core_ && core_->active(); }

bool Tween::IsPlaying() const { return IsActive() && core_->started; }

bool Tween::IsComplete() const { return core_ && core_->complete; }

float Tween::Elapsed(bool includeLoops) const {
    if (!core_) return 0;
    const double played = std::max(0.0, core_->position - core_->delay);
    const double d = core_->loopDuration();
    if (includeLoops || d <= 0) return float(played);
    // At the end fmod would give 0: two loops of 2 leave 4 played, and fmod(4, 2) is 0.
    if (core_->complete) return float(d);
    return float(std::fmod(played, d));
}

float Tween::Duration(bool includeLoops) const {
    if (!core_) return 0;
    const double d = core_->loopDuration();
    if (!includeLoops) return float(d);
    return core_->endless() ? -1.0f : float(d * core_->loops);
}

int Tween::CompletedLoops() const {
    if (!core_) return 0;
    const double d = core_->loopDuration();
    const int count = core_->endless() ? -1 : core_->loops;
    // Avoids dividing by a zero length: at completion the loops count as all done, an endless
    // tween's as one.
    if (d <= 0) return core_->complete ? std::max(count, 1) : 0;
    const int done = int(std::floor(std::max(0.0, core_->position - core_->delay) / d));
    return count < 0 ? done : std::min(done, count);
}

GameObject* Tween::target() const { return core_ ? core_->targetObject() : nullptr; }

}  // namespace eng
