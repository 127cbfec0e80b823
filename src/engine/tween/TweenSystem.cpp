#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/tween/TweenCore.h"

namespace eng {

namespace {
// Every tween of the list, with those placed inside sequences, appended to out.
void collectEveryTween(const std::vector<std::shared_ptr<TweenCore>>& tweens,
                       std::vector<std::shared_ptr<TweenCore>>& out) {
    for (const auto& t : tweens) {
        if (t->nested) continue;  // reached through its sequence
        out.push_back(t);
        t->collectNested(out);
    }
}

std::vector<std::shared_ptr<TweenCore>> everyTween(const std::vector<std::shared_ptr<TweenCore>>& tweens) {
    std::vector<std::shared_ptr<TweenCore>> out;
    collectEveryTween(tweens, out);
    return out;
}
}  // namespace

void TweenSystem::add(World& world, std::shared_ptr<TweenCore> tween) {
    tween->createdFrame = world.time().frameCount;
    tweens_.push_back(std::move(tween));
}

template <class Visit>
void TweenSystem::forEveryTween(Visit&& visit) {
    // Runs for every object that goes and every model a title step puts away, so the list is a
    // kept buffer; a call from inside another (a kill's or a completion's callback) gets a list
    // of its own.
    std::vector<std::shared_ptr<TweenCore>> own;
    std::vector<std::shared_ptr<TweenCore>>& list = scratchInUse_ ? own : scratch_;
    const bool outermost = !scratchInUse_;
    scratchInUse_ = true;
    list.clear();
    collectEveryTween(tweens_, list);
    for (const auto& t : list) visit(*t);
    list.clear();
    if (outermost) scratchInUse_ = false;
}

int TweenSystem::killAllOf(const GameObject* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    forEveryTween([&](TweenCore& t) {
        if (t.boundTo() != target || !t.active()) return;
        t.kill(complete);
        ++killed;
    });
    return killed;
}

int TweenSystem::countOf(const GameObject* target) const {
    int n = 0;
    for (const auto& t : everyTween(tweens_))
        if (target && t->boundTo() == target && t->active()) ++n;
    return n;
}

size_t TweenSystem::activeCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const auto& t) { return !t->nested && t->active(); }));
}

void TweenSystem::step(World& world, float dt) {
    const long long frame = world.time().frameCount;
    // Tweens made during the pass join the end and wait for the next frame. Nothing takes a
    // tween out of the list before the erase below, so the list's handle keeps each one alive
    // through its callbacks, however the list grows: no handle of its own (two atomic counts)
    // a tween a frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenCore& t = *tweens_[i];
        if (t.nested || !t.active() || t.createdFrame >= frame) continue;
        t.advance(dt);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const auto& t) { return t->nested || !t->active(); }),
                  tweens_.end());
}

void TweenSystem::objectDestroyed(GameObject& object) {
    forEveryTween([&](TweenCore& t) {
        if (t.boundTo() == &object) t.kill(false);
    });
}

}  // namespace eng
