#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace eng {

class GameObject;
class Transform;

// Tween factories. Each tween is bound to the object of the transform (or the given target)
// and starts as described in Tween.h; start values are read when it starts, after its delay.

// World position; the X/Y/Z forms move one world axis and leave the others as they are then.
Tween DOMove(Transform& transform, Vec3 end, float duration);
Tween DOMoveX(Transform& transform, float end, float duration);
Tween DOMoveY(Transform& transform, float end, float duration);
Tween DOMoveZ(Transform& transform, float end, float duration);
// Local position.
Tween DOLocalMove(Transform& transform, Vec3 end, float duration);
Tween DOLocalMoveX(Transform& transform, float end, float duration);
Tween DOLocalMoveY(Transform& transform, float end, float duration);
Tween DOLocalMoveZ(Transform& transform, float end, float duration);
// World position in hops: x and z (and the base height) move linearly to `end`; each of the
// numJumps hops rises jumpPower above the base and comes down on a mirrored leg. Linear ease.
Tween DOJump(Transform& transform, Vec3 end, float jumpPower, int numJumps, float duration);
// World / local rotation to the given Euler angles in degrees, the short way round (the
// smallest rotation between the start and end orientations).
Tween DORotate(Transform& transform, Vec3 eulerEnd, float duration);
Tween DOLocalRotate(Transform& transform, Vec3 eulerEnd, float duration);
// Local scale.
Tween DOScale(Transform& transform, Vec3 end, float duration);
Tween DOScale(Transform& transform, float end, float duration);

// Any value reached through a getter and a setter, bound to `target` (which may be nullptr for
// a value that no object owns; the caller then keeps get/set valid until the tween ends).
// Other modules wrap these (fades, fills, material parameters).
Tween DOFloat(GameObject* target, std::function<float()> get, std::function<void(float)> set, float end,
              float duration);
Tween DOVec3(GameObject* target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end,
             float duration);
// Per channel, alpha included.
Tween DOColorValue(GameObject* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                   float duration);

// Kills every tween bound to `target` (sequences included); returns how many.
int KillTweens(GameObject* target, bool complete = false);
// Active tweens bound to `target`.
int CountTweens(const GameObject* target);

}  // namespace eng
