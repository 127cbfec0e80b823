#include "engine/core/Math.h"

#include <cstring>

namespace eng {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::fromHex(const char* hex) {
    if (!hex) return white();
    if (*hex == '#') ++hex;
    const size_t n = std::strlen(hex);
    if (n != 6 && n != 8) return white();
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        const int hi = hexDigit(hex[2 * i]);
        const int lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return white();
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

Quat quatFromEuler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    // Y * X * Z. A zero angle's factor is the identity, which leaves the product exactly as it
    // is: its sine and cosine are skipped (spinning parts turn about one axis every frame).
    Quat q(1, 0, 0, 0);
    bool any = false;
    auto times = [&](const Quat& f) {
        q = any ? q * f : f;
        any = true;
    };
    if (r.y != 0) times(glm::angleAxis(r.y, Vec3(0, 1, 0)));
    if (r.x != 0) times(glm::angleAxis(r.x, Vec3(1, 0, 0)));
    if (r.z != 0) times(glm::angleAxis(r.z, Vec3(0, 0, 1)));
    return glm::normalize(q);
}

Quat multiplied(const Quat& p, const Quat& q) { return p * q; }

Vec3 eulerFromQuat(const Quat& q) {
    // Inverse of Y * X * Z.
    const Mat4 m = glm::toMat4(q);
    const float sx = -m[2][1];
    float x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

}  // namespace eng
