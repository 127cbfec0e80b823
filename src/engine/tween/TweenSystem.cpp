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

int TweenSystem::killAllOf(const GameObject* target, bool complete) {
    if (!target) return 0;
    // A held list: killing a sequence lets go of its tweens, callbacks may drop handles.
    int killed = 0;
    for (const auto& t : everyTween(tweens_)) {
        if (t->boundTo() != target || !t->active()) continue;
        t->kill(complete);
        ++killed;
    }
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
    // Tweens made during the pass join the end and wait for the next frame.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->nested || !t->active() || t->createdFrame >= frame) continue;
        t->advance(dt);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const auto& t) { return t->nested || !t->active(); }),
                  tweens_.end());
}

void TweenSystem::objectDestroyed(GameObject& object) {
    // Runs for every object that goes, so the list is a kept buffer; a call from inside a
    // kill (which runs no callbacks, but may drop what they held) gets a list of its own.
    std::vector<std::shared_ptr<TweenCore>> own;
    std::vector<std::shared_ptr<TweenCore>>& list = scratchInUse_ ? own : scratch_;
    const bool outermost = !scratchInUse_;
    scratchInUse_ = true;
    list.clear();
    collectEveryTween(tweens_, list);
    for (const auto& t : list)
        if (t->boundTo() == &object) t->kill(false);
    list.clear();
    if (outermost) scratchInUse_ = false;
}

}  // namespace eng
