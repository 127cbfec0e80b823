#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/MonoToStereo.h"

using eng::monoToStereo;

TEST(MonoToStereo, AtTheSameRateEachSampleGoesToBothSides) {
    const std::vector<int16_t> in = {0, 1600, -32768, 32767};
    std::vector<int16_t> out(8, 7);
    monoToStereo(in.data(), in.size(), false, out.data());
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 1600, 1600, -32768, -32768, 32767, 32767}));
}

TEST(MonoToStereo, DoublingTheRateKeepsEverySampleAndFillsBetween) {
    // A straight line stays straight between its inner samples; beyond its ends the end
    // samples are held, so the first and last new ones lean towards them.
    const std::vector<int16_t> ramp = {0, 160, 320, 480, 640};
    std::vector<int16_t> out(20);
    monoToStereo(ramp.data(), ramp.size(), true, out.data());
    const std::vector<int16_t> expected = {0, 0, 70, 70, 160, 160, 240, 240, 320, 320, 400, 400, 480, 480, 570, 570, 640, 640, 650, 650};
    EXPECT_EQ(out, expected);

    // A tone of 1 kHz at 22.05 kHz doubled is that tone at 44.1 kHz, to within a few steps of 32768.
    const size_t n = 2205;
    std::vector<int16_t> tone(n);
    for (size_t i = 0; i < n; ++i) tone[i] = int16_t(std::lround(16000 * std::sin(6.283185307179586 * 1000.0 * double(i) / 22050)));
    std::vector<int16_t> doubled(4 * n);
    monoToStereo(tone.data(), n, true, doubled.data());
    double worst = 0;
    for (size_t j = 4; j + 4 < 2 * n; ++j) {
        const double exact = 16000 * std::sin(6.283185307179586 * 1000.0 * double(j) / 44100);
        worst = std::max(worst, std::fabs(doubled[2 * j] - exact));
        EXPECT_EQ(doubled[2 * j], doubled[2 * j + 1]);
    }
    EXPECT_LT(worst, 16000 * 0.01);

    // Loud neighbours do not wrap round past full scale.
    const std::vector<int16_t> loud = {0, 32767, 32767, 0};
    std::vector<int16_t> clipped(16);
    monoToStereo(loud.data(), loud.size(), true, clipped.data());
    EXPECT_EQ(clipped[6], 32767);
}

TEST(MonoToStereo, AStretchAtATimeGivesTheWholeConvertedAtOnce) {
    // The stretches read their neighbours from the whole sound, so no seam shows where one ends.
    for (size_t frames : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(700)}) {
        std::vector<int16_t> in(frames);
        for (size_t i = 0; i < frames; ++i) in[i] = int16_t((i * 7919) % 60000 - 30000);
        for (bool doubled : {false, true}) {
            const size_t width = doubled ? 4 : 2;
            std::vector<int16_t> whole(frames * width);
            monoToStereo(in.data(), frames, doubled, whole.data());
            for (size_t stretch : {size_t(1), size_t(3), size_t(256)}) {
                std::vector<int16_t> parts(frames * width, 7);
                for (size_t first = 0; first < frames; first += stretch)
                    monoToStereo(in.data(), frames, first, stretch, doubled, parts.data() + first * width);
                EXPECT_EQ(parts, whole) << frames << " frames, stretches of " << stretch << (doubled ? ", doubled" : "");
            }
        }
    }
}
