/*
 * Checks evaluateEase against a table of known values for each listed curve, then samples the
 * bounce curve closely. The table covers both ends, two inner points and progress outside the
 * range.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace eng;

TEST(Ease, CurvesStartAtZeroEndAtOneAndPassTheirKnownMidpoints) {
    struct Case {
        Ease ease;
        float quarter, half;
    };
    // InOutQuad at a quarter is 2 * 0.25 * 0.25 = 0.125. The back curves leave 0..1: InBack
    // mirrors OutBack, so 1 - 1.0877 gives -0.0877.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::OutBack, 0.8174f, 1.0877f},
        {Ease::InBack, -0.0641f, -0.0877f},
        {Ease::OutBounce, 0.4727f, 0.7656f},
        {Ease::InSine, 0.0761f, 0.2929f},
        {Ease::OutSine, 0.3827f, 0.7071f},
        {Ease::InOutSine, 0.1464f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(evaluateEase(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(evaluateEase(c.ease, 1), 1, 1e-6);
        // Wider tolerance than at the ends, because some table entries are rounded to four
        // decimals.
        EXPECT_NEAR(evaluateEase(c.ease, 0.25f), c.quarter, 1e-3);
        EXPECT_NEAR(evaluateEase(c.ease, 0.5f), c.half, 1e-3);
        // Progress outside 0..1 is held at the ends.
        EXPECT_NEAR(evaluateEase(c.ease, -0.5f), 0, 1e-6);
        EXPECT_NEAR(evaluateEase(c.ease, 2.0f), 1, 1e-6);
    }
}

TEST(Ease, OutBounceTouchesOneOnEachBounceAndNeverOvershoots) {
    float highest = 0;
    for (int i = 0; i <= 1000; ++i) highest = std::max(highest, evaluateEase(Ease::OutBounce, i / 1000.0f));
    EXPECT_LE(highest, 1.0f + 1e-6f);
    for (float touch : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) EXPECT_NEAR(evaluateEase(Ease::OutBounce, touch), 1, 1e-4);
    // Half-way between the touches at 1 / 2.75 and 2 / 2.75 the curve dips lowest, to 0.75.
    EXPECT_NEAR(evaluateEase(Ease::OutBounce, 1.5f / 2.75f), 0.75f, 1e-4);
}
