/*
 * Checks that the desktop build records requested vibration lengths in order, repeats included,
 * and leaves out zero and negative ones.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/Vibration.h"

TEST(Vibration, TheDesktopKeepsEveryBuzzAskedForAndNoneOfNoLength) {
    eng::Vibration::clearRequested();
    for (int ms : {15, 0, -5, 400, 15}) eng::Vibration::vibrate(ms);
    EXPECT_EQ(eng::Vibration::requested(), (std::vector<int>{15, 400, 15}));
    eng::Vibration::clearRequested();
    EXPECT_TRUE(eng::Vibration::requested().empty());
}
