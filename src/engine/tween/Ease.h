#pragma once

namespace eng {

// Easing curves: each maps progress 0..1 to a shaped 0..1 (the Back curves overshoot).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
};

// The eased value of progress t (clamped to 0..1).
float evaluateEase(Ease ease, float t);

}  // namespace eng
