/*
 * Builds tweens from a getter, a setter and an end value, and kills or counts them by target. The
 * transform factories pick world or local accessors and wrap them in a ValueTween, while a jump
 * has its own core. Both go through launch(), which registers the core with the TweenSystem of the
 * target's world and returns the handle. From then on that system's frame step drives the tween.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/BlockRecycler.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/JumpTween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace eng {

namespace {

// Here the target only chooses the world; the tie to the object's lifetime is made in TweenCore's
// constructor.
Tween launch(std::shared_ptr<TweenCore> core, GameObject* target) {
    World& world = target ? target->world() : World::current();
    // Passes a copy, since the handle still needs the core afterwards. add() also stamps the
    // frame, so the tween first moves in the next one.
    TweenSystem::of(world).add(world, core);
    return Tween(std::move(core));
}

// Tweens come from recycled blocks: orbs and effects start them all through play.
template <class Core, class... Args>
std::shared_ptr<Core> make(Args&&... args) {
    return std::allocate_shared<Core>(RecyclingAllocator<Core>(), std::forward<Args>(args)...);
}

template <class T>
Tween valueTween(GameObject* target, std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    return launch(make<ValueTween<T>>(target, std::move(get), std::move(set), end, duration), target);
}

Tween position(Transform& transform, bool world, Vec3 end, float duration) {
    // The lambdas keep a bare pointer, which relies on the tween being bound to the transform's
    // own object: the core checks that object before it moves anything.
    Transform* t = &transform;
    return valueTween<Vec3>(
        &transform.gameObject(), [t, world] { return world ? t->position() : t->localPosition(); },
        [t, world](Vec3 v) { world ? t->setPosition(v) : t->setLocalPosition(v); }, end, duration);
}

// The axis (0, 1 or 2 for x, y, z) indexes the vector, so an X and a Y tween can run on one
// transform together.
Tween positionAxis(Transform& transform, bool world, int axis, float end, float duration) {
    Transform* t = &transform;
    return valueTween<float>(
        &transform.gameObject(), [t, world, axis] { return (world ? t->position() : t->localPosition())[axis]; },
        [t, world, axis](float v) {
            // The other axes as they are now, so that other motion on them is kept.
            Vec3 p = world ? t->position() : t->localPosition();
            p[axis] = v;
            world ? t->setPosition(p) : t->setLocalPosition(p);
        },
        end, duration);
}

Tween rotation(Transform& transform, bool world, Vec3 eulerEnd, float duration) {
    // The Euler end is converted once, here; the transform is then read and written as
    // quaternions.
    Transform* t = &transform;
    return valueTween<Quat>(
        &transform.gameObject(), [t, world] { return world ? t->rotation() : t->localRotation(); },
        [t, world](Quat q) { world ? t->setRotation(q) : t->setLocalRotation(q); }, quatFromEuler(eulerEnd),
        duration);
}

}  // namespace

Tween DOMove(Transform& transform, Vec3 end, float duration) { return position(transform, true, end, duration); }
Tween DOMoveX(Transform& transform, float end, float duration) {
    return positionAxis(transform, true, 0, end, duration);
}
Tween DOMoveY(Transform& transform, float end, float duration) {
    return positionAxis(transform, true, 1, end, duration);
}
Tween DOMoveZ(Transform& transform, float end, float duration) {
    return positionAxis(transform, true, 2, end, duration);
}

Tween DOLocalMove(Transform& transform, Vec3 end, float duration) {
    return position(transform, false, end, duration);
}
Tween DOLocalMoveX(Transform& transform, float end, float duration) {
    return positionAxis(transform, false, 0, end, duration);
}
Tween DOLocalMoveY(Transform& transform, float end, float duration) {
    return positionAxis(transform, false, 1, end, duration);
}
Tween DOLocalMoveZ(Transform& transform, float end, float duration) {
    return positionAxis(transform, false, 2, end, duration);
}

Tween DOJump(Transform& transform, Vec3 end, float jumpPower, int numJumps, float duration) {
    return launch(make<JumpTween>(transform, end, jumpPower, numJumps, duration), &transform.gameObject());
}

Tween DORotate(Transform& transform, Vec3 eulerEnd, float duration) {
    return rotation(transform, true, eulerEnd, duration);
}
Tween DOLocalRotate(Transform& transform, Vec3 eulerEnd, float duration) {
    return rotation(transform, false, eulerEnd, duration);
}

Tween DOScale(Transform& transform, Vec3 end, float duration) {
    Transform* t = &transform;
    return valueTween<Vec3>(
        &transform.gameObject(), [t] { return t->localScale(); }, [t](Vec3 v) { t->setLocalScale(v); }, end,
        duration);
}
Tween DOScale(Transform& transform, float end, float duration) { return DOScale(transform, Vec3(end), duration); }

// With a null target the tween runs in World::current() and no object's end stops it, so what get
// and set capture must last until it completes or is killed.
Tween DOFloat(GameObject* target, std::function<float()> get, std::function<void(float)> set, float end,
              float duration) {
    return valueTween<float>(target, std::move(get), std::move(set), end, duration);
}

Tween DOVec3(GameObject* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
             float duration) {
    return valueTween<Vec3>(target, std::move(get), std::move(set), end, duration);
}

Tween DOColorValue(GameObject* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                   float duration) {
    return valueTween<Color>(target, std::move(get), std::move(set), end, duration);
}

int KillTweens(GameObject* target, bool complete) {
    if (!target) return 0;
    // Asks system() because TweenSystem::of() would install a system just to find nothing; with
    // none there the cast gives null and the result is 0.
    auto* system = dynamic_cast<TweenSystem*>(target->world().system(FramePhase::Tweens));
    // A sequence takes its tweens down with it, and those are not counted again: for a sequence
    // holding two tweens, all bound to target, the result is 1, though CountTweens() gave 3
    // before.
    return system ? system->killAllOf(target, complete) : 0;
}

int CountTweens(const GameObject* target) {
    if (!target) return 0;
    auto* system = dynamic_cast<TweenSystem*>(target->world().system(FramePhase::Tweens));
    return system ? system->countOf(target) : 0;
}

}  // namespace eng
