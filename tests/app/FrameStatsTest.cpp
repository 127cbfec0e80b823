/*
 * Feeds invented frame timings, in seconds, to FrameStats as pairs of interval and work time, and
 * checks the rate, percentiles, share of late frames and summary line it derives from them.
 */
#include <gtest/gtest.h>

#include "app/FrameStats.h"

TEST(FrameStats, ASteadySixtyHertzRunMissesNothing) {
    FrameStats s;
    // An interval of exactly 1/60 s must not count as missed, or a perfect run would report every
    // frame late.
    for (int i = 0; i < 600; ++i) s.add(1.0 / 60.0, 0.004);
    EXPECT_NEAR(s.framesPerSecond(), 60.0, 1e-6);
    EXPECT_DOUBLE_EQ(s.shareMissing60(), 0.0);
    EXPECT_NEAR(s.meanWork(), 0.004, 1e-12);
    EXPECT_NEAR(s.longestInterval(), 1.0 / 60.0, 1e-12);
}

TEST(FrameStats, StuttersShowInTheShareAndTheSlowestFrames) {
    FrameStats s;
    // 98 frames on time, one at 30 Hz and one long hitch.
    for (int i = 0; i < 98; ++i) s.add(1.0 / 60.0, 0.01);
    s.add(1.0 / 30.0, 0.03);
    s.add(0.25, 0.2);
    // Two of 100 frames are late: 2 / 100 = 0.02.
    EXPECT_NEAR(s.shareMissing60(), 0.02, 1e-12);
    EXPECT_DOUBLE_EQ(s.longestInterval(), 0.25);
    EXPECT_NEAR(s.intervalPercentile(0.5), 1.0 / 60.0, 1e-12);
    EXPECT_NEAR(s.intervalPercentile(0.99), 1.0 / 30.0, 1e-12) << "99 of the 100 frames are within the 30 Hz one";
    EXPECT_NEAR(s.intervalPercentile(1.0), 0.25, 1e-12);
    // The rate is frames over total time, 100 / 1.9167 s or about 52.2, not the mean of the single
    // rates.
    EXPECT_NEAR(s.framesPerSecond(), 100.0 / (98.0 / 60.0 + 1.0 / 30.0 + 0.25), 1e-9);
    const std::string line = s.summary();
    EXPECT_NE(line.find("over 100 frames"), std::string::npos) << line;
    EXPECT_NE(line.find("2.0 % missed 60 Hz"), std::string::npos) << line;
    EXPECT_NE(line.find("slowest 250.0 ms"), std::string::npos) << line;
}

TEST(FrameStats, NoFramesGiveZerosNotNonsense) {
    // Without frames a mean or a share would divide by zero.
    const FrameStats s;
    EXPECT_EQ(s.frames(), 0u);
    EXPECT_EQ(s.framesPerSecond(), 0);
    EXPECT_EQ(s.intervalPercentile(0.99), 0);
    EXPECT_EQ(s.shareMissing60(), 0);
    EXPECT_NE(s.summary().find("over 0 frames"), std::string::npos);
}
