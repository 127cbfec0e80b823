#include "engine/tween/JumpTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

JumpTween::JumpTween(Transform& transform, Vec3 end, float power, int jumps, float seconds)
    : TweenCore(&transform.gameObject()), transform_(&transform), end_(end), power_(power),
      jumps_(std::max(jumps, 1)) {
    duration = seconds;
    ease = Ease::Linear;
}

void JumpTween::begin() { start_ = transform_->position(); }

void JumpTween::apply(float p) {
    Vec3 at = start_ + (end_ - start_) * p;
    if (p > 0 && p < 1) {
        const float u = p * float(jumps_);
        // u is above 0 here, where truncation is the floor (a library call without SSE4.1;
        // every orb hops every frame). From 2^23 up every float is whole: no fraction.
        const float f = u < 8388608.0f ? u - float(int(u)) : 0.0f;
        // 4f(1-f): up with an out-quad leg to the top at the hop's middle, down mirrored.
        at.y += power_ * 4 * f * (1 - f);
    }
    transform_->setPosition(at);
}

}  // namespace eng
