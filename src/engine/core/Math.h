#pragma once
// Vector and colour types shared by every runtime module and the game.
// GLM_FORCE_CTOR_INIT comes from the build for every file (set on eng_core): defined in some
// files and not in others it changes glm's types between them.
#ifndef GLM_FORCE_CTOR_INIT
#error "build with GLM_FORCE_CTOR_INIT (the eng_core target sets it)"
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // "FFBE51" or "#FFBE51" or "FFBE51CC"; returns white for malformed text.
    static Color fromHex(const char* hex);
};

// Rotation from Euler angles in degrees, applied Z, then X, then Y (the usual game-engine order).
Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& q);
// p * q, glm's product, out of line: the rare path of code that is hot otherwise.
Quat multiplied(const Quat& p, const Quat& q);

}  // namespace eng
