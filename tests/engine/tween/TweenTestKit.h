#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace tweentest {

// Degrees between two orientations.
inline float degreesBetween(const eng::Quat& a, const eng::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2 * std::acos(d));
}

inline std::string show(const eng::Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

inline bool near(const eng::Vec3& a, const eng::Vec3& b, float eps = 1e-3f) { return glm::length(a - b) <= eps; }

// Runs frames and runs `each` after every one, with the frame number.
inline void run(eng::World& w, int frames, float dt, const std::function<void(long long)>& each = {}) {
    for (int i = 0; i < frames; ++i) {
        w.step(dt);
        if (each) each(w.time().frameCount);
    }
}

}  // namespace tweentest
