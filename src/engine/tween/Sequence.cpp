/*
 * Builds a timeline through chained calls, each turned into a placement on one SequenceCore.
 * Creation registers that core with the world's TweenSystem, which then drives it, and the placed
 * tweens through it. On a default-constructed handle the chained calls do nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenSystem.h"

namespace eng {

namespace {
SequenceCore* timeline(const std::shared_ptr<TweenCore>& core) { return static_cast<SequenceCore*>(core.get()); }
}  // namespace

Sequence Sequence::create(GameObject* target) {
    World& world = target ? target->world() : World::current();
    auto core = std::make_shared<SequenceCore>(target);
    TweenSystem::of(world).add(world, core);
    return Sequence(std::move(core));
}

Sequence& Sequence::Append(Tween tween) {
    // The end counts the delays and loops of what is already placed: after a lone 2 second tween
    // at 1, the next goes to 3.
    if (core_) timeline(core_)->place(timeline(core_)->loopDuration(), tween.core());
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (core_) timeline(core_)->place(timeline(core_)->lastStart(), tween.core());
    // Intervals and callbacks leave lastStart() alone; it is 0 before any tween is placed.
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    if (core_) timeline(core_)->place(atSeconds, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core_) timeline(core_)->extendTo(timeline(core_)->loopDuration() + std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (core_) timeline(core_)->placeCallback(timeline(core_)->loopDuration(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (core_) timeline(core_)->placeCallback(atSeconds, std::move(callback));
    return *this;
}

}  // namespace eng
