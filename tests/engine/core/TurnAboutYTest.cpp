// A turn about the y axis multiplied without the product's zero terms: the very bits of glm's
// product for every quaternion, also where the short sums come out zero or not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/TurnAboutY.h"

using namespace eng;

namespace {

uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Each part's bits, so that a zero's sign and a NaN count.
::testing::AssertionResult sameBits(const Quat& a, const Quat& b) {
    if (bitsOf(a.w) == bitsOf(b.w) && bitsOf(a.x) == bitsOf(b.x) && bitsOf(a.y) == bitsOf(b.y) &&
        bitsOf(a.z) == bitsOf(b.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << "(" << a.w << ", " << a.x << ", " << a.y << ", " << a.z
                                         << ") is not (" << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kTiny = std::numeric_limits<float>::denorm_min();

}  // namespace

TEST(TurnAboutY, FitsOnlyATurnAboutYWithFiniteNonZeroCosineAndSine) {
    const struct {
        const char* what;
        Quat q;
        bool fits;
    } cases[] = {
        {"a ring's frame turn", quatFromEuler(Vec3(0, 220.0f / 60, 0)), true},
        {"backwards, its zeros negative", quatFromEuler(Vec3(0, -45.0f / 60, 0)), true},
        {"a half turn", Quat(0.5f, 0, -0.5f, 0), true},
        {"an x part", Quat(0.9f, 0.1f, 0.4f, 0), false},
        {"a z part", Quat(0.9f, 0, 0.4f, -0.1f), false},
        {"no sine (the identity)", Quat(1, 0, 0, 0), false},
        {"no cosine", Quat(0, 0, 1, 0), false},
        {"an infinite sine", Quat(1, 0, kInf, 0), false},
        {"a NaN cosine", Quat(kNaN, 0, 1, 0), false},
    };
    for (const auto& c : cases) EXPECT_EQ(TurnAboutY::fits(c.q), c.fits) << c.what;
}

// Turns of every kind times turns about y of both senses, bit for bit: unit quaternions, parts
// of every size, zeros of both signs, sums that cancel to zero, infinities and NaNs.
TEST(TurnAboutY, GivesTheBitsOfTheFullProductForEveryQuaternion) {
    std::vector<Quat> turns;
    for (float degrees : {220.0f / 60, -220.0f / 60, 18.0f / 60, -70.0f / 120, 179.0f, -1e-3f})
        turns.push_back(quatFromEuler(Vec3(0, degrees, 0)));
    turns.push_back(Quat(0.6f, -0.0f, 0.8f, -0.0f));  // zeros of the other sign with a positive sine

    std::vector<Quat> ps = {
        quatFromEuler(Vec3(70, 0, 20)),  // an orb's ring as made
        Quat(1, 0, 0, 0),
        Quat(-0.0f, -1, 0.0f, 1),  // the w sum is +0 where the short sum is -0
        Quat(-0.0f, -0.0f, -0.0f, -0.0f),
        Quat(0.0f, 0.0f, 0.0f, 0.0f),
        Quat(kTiny, -kTiny, kTiny, kTiny),
        Quat(3e38f, 3e38f, -3e38f, 3e38f),  // the sums overflow
        Quat(0.5f, kInf, 0.5f, 0.5f),
        Quat(0.5f, 0.5f, 0.5f, -kInf),
        Quat(kNaN, 0.5f, 0.5f, 0.5f),
        Quat(0.5f, 0.5f, kNaN, 0.5f),
    };
    // Parts that make a short sum cancel exactly: w = p.w c - p.y s is 0 for p.w = s, p.y = c.
    for (const Quat& t : turns) {
        ps.push_back(Quat(t.y, -1, t.w, 1));
        ps.push_back(Quat(-t.y, 1, -t.w, -1));
        ps.push_back(Quat(0.25f, t.y, 0.5f, t.w));  // x = p.x c - p.z s
    }
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> angle(-360, 360), part(-2, 2);
    std::uniform_int_distribution<int> pick(0, 5);
    const float specials[] = {0.0f, -0.0f, kTiny, -kTiny, 1.0f, -1.0f};
    for (int i = 0; i < 400; ++i) {
        ps.push_back(quatFromEuler(Vec3(angle(gen), angle(gen), angle(gen))));
        Quat q(part(gen), part(gen), part(gen), part(gen));
        if (i % 2) q[pick(gen) % 4] = specials[pick(gen)];
        ps.push_back(q);
    }

    int cases = 0;
    for (const Quat& t : turns) {
        ASSERT_TRUE(TurnAboutY::fits(t));
        const TurnAboutY byT(t);
        for (const Quat& p : ps) {
            EXPECT_TRUE(sameBits(byT.after(p), p * t)) << "case " << cases;
            ++cases;
        }
    }
    EXPECT_GT(cases, 5000);
}

// A ring spun frame after frame stays on the full product's path to the last bit.
TEST(TurnAboutY, AThousandFramesOfARingGiveTheFullProductsTurns) {
    for (float degreesPerSecond : {220.0f, -45.0f, 30.0f}) {
        const Quat step = quatFromEuler(Vec3(0, degreesPerSecond, 0) * (1.0f / 60));
        const TurnAboutY byStep(step);
        Quat full = quatFromEuler(Vec3(70, 0, 20)), fast = full;
        for (int frame = 0; frame < 1000; ++frame) {
            full = full * step;
            fast = byStep.after(fast);
            ASSERT_TRUE(sameBits(fast, full)) << degreesPerSecond << " degrees a second, frame " << frame;
        }
    }
}
