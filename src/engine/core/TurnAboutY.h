#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/core/Math.h"

namespace eng {

// A turn about the y axis alone (its x and z are zeros), kept to multiply turns by it again and
// again: p * turn without the product's eight zero terms, the very numbers glm's product gives.
// A spinning ring multiplies its turn by one of these every frame.
//
// Why it is exact: glm sums each part from left to right, and the terms with the turn's x or z
// are zeros (of either sign) while p is finite. Adding a zero to a non-zero sum leaves it as it
// is, and adding a number to a zero of either sign gives that number, so the full sum and the
// sum without the zero terms are the same bits unless both come out zero, where the zero's sign
// may differ. So the short sums stand whenever all four are finite and non-zero (a non-finite
// part of p makes one of them non-finite); otherwise the full product is taken.
class TurnAboutY {
public:
    // Whether q is such a turn whose cosine and sine parts are finite and non-zero.
    static bool fits(const Quat& q) {
        const auto finiteNonZero = [](float v) { return v != 0 && std::abs(v) <= std::numeric_limits<float>::max(); };
        return q.x == 0 && q.z == 0 && finiteNonZero(q.w) && finiteNonZero(q.y);
    }

    // For a q that fits().
    explicit TurnAboutY(const Quat& q) : turn_(q) {
        // Lanes in the order x, y, z, w.
        const float cosine[4] = {q.w, q.w, q.w, q.w};
        // x = p.x c - p.z s, y = p.w s + p.y c, z = p.z c + p.x s, w = p.w c - p.y s.
        const float sine[4] = {-q.y, q.y, q.y, -q.y};
        std::memcpy(cosine_, cosine, sizeof cosine_);
        std::memcpy(sine_, sine, sizeof sine_);
    }

    // p * the turn, to the last bit.
    Quat after(const Quat& p) const {
        // Four lanes at once: p times the cosine plus p's halves swapped (z, w, x, y) times the
        // signed sine. a - b and a + (-b) are the same operation, and so are x (-s) and -(x s).
        const Lanes parts = {p.x, p.y, p.z, p.w};
        const Lanes swapped = {p.z, p.w, p.x, p.y};
        const Lanes sum = parts * load(cosine_) + swapped * load(sine_);
        Bits bits;
        std::memcpy(&bits, &sum, sizeof bits);
        bits &= 0x7fffffff;
        const Bits usable = (bits > 0) & (bits < 0x7f800000);  // finite and non-zero
        uint64_t halves[2];  // all ones where all four lanes are
        std::memcpy(halves, &usable, sizeof halves);
        if ((halves[0] & halves[1]) != ~uint64_t(0)) return multiplied(p, turn_);
        return Quat(sum[3], sum[0], sum[1], sum[2]);
    }

private:
    // The compiler's vector types (GCC and Clang): four-wide SSE2 on the desktop, plain
    // numbers on a page built without SIMD.
    typedef float Lanes __attribute__((vector_size(16)));
    typedef int Bits __attribute__((vector_size(16)));
    static Lanes load(const float* at) {
        Lanes v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }

    // Kept as plain floats: a component holding one needs no over-aligned allocation.
    float cosine_[4];
    float sine_[4];
    Quat turn_;
};

}  // namespace eng
