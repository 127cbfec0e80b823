#pragma once
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace eng {

class Transform;

// Moves a world position to an end in hops: a linear base path from start to end, plus for
// each hop a rise of `power` and a mirrored fall (one parabola per hop).
class JumpTween : public TweenCore {
public:
    JumpTween(Transform& transform, Vec3 end, float power, int jumps, float seconds);

protected:
    void begin() override;
    void apply(float eased) override;

private:
    Transform* transform_;
    Vec3 start_{};
    Vec3 end_;
    float power_;
    int jumps_;
};

}  // namespace eng
