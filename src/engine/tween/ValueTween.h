#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace eng {

inline float interpolate(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 interpolate(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
inline Color interpolate(const Color& a, const Color& b, float t) {
    return {interpolate(a.r, b.r, t), interpolate(a.g, b.g, t), interpolate(a.b, b.b, t), interpolate(a.a, b.a, t)};
}
// The shorter arc between the two orientations.
inline Quat interpolate(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); }

// A tween of one value read and written through a getter and a setter.
template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(GameObject* target, std::function<T()> get, std::function<void(T)> set, T end, float seconds)
        : TweenCore(target), get_(std::move(get)), set_(std::move(set)), end_(end) {
        duration = seconds;
    }

protected:
    void begin() override {
        if (get_) start_ = get_();
    }
    void apply(float eased) override {
        if (set_) set_(interpolate(start_, end_, eased));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

}  // namespace eng
