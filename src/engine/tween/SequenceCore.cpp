/*
 * Plays a sorted list of tweens and callbacks by moving one play position over it. For a given
 * loop and time, render() first finishes the loops passed since the last call, then moveTo() walks
 * the items and moveTween() puts each tween at its own place. A callback may kill the sequence or
 * destroy its target, so both return false to stop the walk at once.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

SequenceCore::SequenceCore(GameObject* target) : TweenCore(target) { ease = Ease::Linear; }

bool SequenceCore::place(double at, const std::shared_ptr<TweenCore>& tween) {
    if (!tween || tween.get() == this || tween->nested || !tween->active()) {
        Debug::LogWarning("Sequence: only a live tween that is in no other sequence can be placed in one");
        return false;
    }
    if (tween->endless()) {
        Debug::LogWarning("Sequence: a tween with endless loops plays them once inside a sequence");
        tween->loops = 1;
    }
    // From here TweenSystem skips this tween and drops it from its list; the item keeps it alive
    // instead.
    tween->nested = true;
    auto item = std::make_shared<Item>();
    item->at = std::max(0.0, at);
    item->tween = tween;
    lastStart_ = item->at;
    insert(std::move(item));
    return true;
}

void SequenceCore::placeCallback(double at, std::function<void()> callback) {
    if (!callback) return;
    auto item = std::make_shared<Item>();
    item->at = std::max(0.0, at);
    item->callback = std::move(callback);
    insert(std::move(item));
}

void SequenceCore::extendTo(double end) { end_ = std::max(end_, end); }

void SequenceCore::insert(std::shared_ptr<Item> item) {
    // upper_bound lands after items with an equal start, so the one placed later is applied later
    // when playing forward.
    auto at = std::upper_bound(items_.begin(), items_.end(), item->at,
                               [](double t, const std::shared_ptr<Item>& i) { return t < i->at; });
    items_.insert(at, std::move(item));
}

// A tween at 1.5 with a 0.5 delay and two loops of 1 ends at 4, which wins over an end_ of 2.
double SequenceCore::loopDuration() const {
    double d = end_;
    for (const auto& item : items_)
        d = std::max(d, item->at + (item->tween ? item->tween->fullDuration(true) : 0.0));
    return d;
}

void SequenceCore::collectNested(std::vector<std::shared_ptr<TweenCore>>& out) {
    for (const auto& item : items_) {
        if (!item->tween) continue;
        out.push_back(item->tween);
        item->tween->collectNested(out);
    }
}

void SequenceCore::rewind() {
    if (local_ >= 0) moveTo(0, true);
    loop_ = 0;
    // With -1 instead of 0, callbacks at 0 count as crossed on the next pass.
    local_ = -1;
}

void SequenceCore::render(int loopIndex, double loopTime, bool backwards, bool silent) {
    const double d = loopDuration();
    double f = d > 0 ? loopTime / d : 1.0;
    if (backwards) f = 1 - f;
    const double local = std::clamp(double(evaluateEase(ease, float(f))), 0.0, 1.0) * d;
    const bool yoyo = loopType == LoopType::Yoyo;
    if (loopIndex - loop_ > 1000) loop_ = loopIndex - 1;  // a huge jump: the loops between go unseen
    // With Restart, Linear ease and a length of 2, going from 1.5 in loop 0 to 0.3 in loop 1 plays
    // to 2, returns silently to 0, sets -1, then plays to 0.3, so callbacks at both ends run.
    while (loop_ < loopIndex) {
        const bool forwardLeg = !(yoyo && loop_ % 2 == 1);
        if (!moveTo(forwardLeg ? d : 0, silent)) return;
        ++loop_;
        if (!yoyo) {
            if (!moveTo(0, true)) return;
            local_ = -1;
        }
    }
    while (loop_ > loopIndex) {  // played backwards across a loop boundary (inside a parent's yoyo)
        const bool forwardLeg = !(yoyo && loop_ % 2 == 1);
        if (!moveTo(forwardLeg ? 0 : d, true)) return;
        --loop_;
        if (!yoyo && !moveTo(d, true)) return;
    }
    moveTo(local, silent);
}

bool SequenceCore::moveTo(double b, bool silent) {
    const double a = local_;
    if (b == a) return true;
    const bool forward = b > a;
    // Callbacks may add items or end the sequence: walk a snapshot.
    const std::vector<std::shared_ptr<Item>> snapshot = items_;
    const size_t n = snapshot.size();
    for (size_t k = 0; k < n; ++k) {
        Item& item = *snapshot[forward ? k : n - 1 - k];
        if (item.tween) {
            if (!moveTween(item, b, silent)) return false;
            continue;
        }
        // A move leaves out its starting point and includes its end, so a callback at 1 runs once
        // for moves 0 to 1 and 1 to 2, and one at the very end is not repeated when a Yoyo leg
        // turns.
        const bool crossed = forward ? (a < item.at && item.at <= b) : (b <= item.at && item.at < a);
        if (silent || !crossed) continue;
        local_ = item.at;  // a callback that moves this sequence again starts from here
        std::function<void()> callback = item.callback;
        callback();
        if (!stillRunning()) return false;
    }
    local_ = b;
    return true;
}

bool SequenceCore::moveTween(Item& item, double b, bool silent) {
    TweenCore& tween = *item.tween;
    if (tween.killed) return true;
    if (tween.targetGone()) {
        tween.kill(false);
        return true;
    }
    // Not reached yet: starting it now would read its start value too early.
    if (b < item.at && !tween.started) return true;
    const double full = tween.fullDuration(true);
    const double p = std::clamp(b - item.at, 0.0, full);
    if (p == item.lastPos) return true;
    const double previous = item.lastPos;
    item.lastPos = p;
    tween.position = p;
    // Lets the tween complete again on the next loop; a nested sequence left complete would stop
    // at its first callback, as stillRunning() asks active().
    if (p < full) tween.complete = false;
    if (p <= 0 && tween.started)
        tween.rewind();
    else
        tween.goTo(p, silent);
    if (p >= full && previous < full) {
        tween.complete = true;
        if (!silent) {
            tween.fireComplete();
            if (!stillRunning()) return false;
        }
    }
    return true;
}

bool SequenceCore::stillRunning() {
    if (!active()) return false;
    if (targetGone()) {
        kill(false);
        return false;
    }
    return true;
}

void SequenceCore::release() {
    TweenCore::release();
    end_ = loopDuration();  // Duration() still answers once the items are gone
    std::vector<std::shared_ptr<Item>> items;
    items.swap(items_);
    // kill(false) skips their OnComplete, and tweens that are already complete ignore it.
    for (const auto& item : items)
        if (item->tween) item->tween->kill(false);
}

}  // namespace eng
