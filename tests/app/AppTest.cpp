// The app run in-process, for what the outside cannot see: the random seed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/App.h"
#include "engine/core/Random.h"

namespace {

Options headlessDemo() {
    Options o;
    o.headless = true;
    o.quiet = true;
    o.scene = "demo";
    o.maxFrames = 3;
    o.dataDir = GONGDE_SOURCE_DIR "/data";
    o.savePath = (std::filesystem::temp_directory_path() / ("gongde-apptest-" + std::to_string(::getpid()) + ".sqlite")).string();
    return o;
}

// The next few numbers the generator gives.
std::vector<int> draws() {
    std::vector<int> v;
    for (int i = 0; i < 8; ++i) v.push_back(eng::Random::Range(0, 1000000));
    return v;
}

std::vector<int> drawsAfterSeed(std::uint64_t seed) {
    eng::Random::seed(seed);
    return draws();
}

TEST(App, SeedOptionSeedsTheGeneratorAndItsAbsenceLeavesItAlone) {
    Options seeded = headlessDemo();
    seeded.seed = 1234;
    eng::Random::seed(1);
    ASSERT_EQ(App(seeded).run(), 0);
    const std::vector<int> afterRun = draws();
    EXPECT_EQ(afterRun, drawsAfterSeed(1234));

    // Without --seed the generator goes on from where it was: the app never seeds it.
    eng::Random::seed(77);
    ASSERT_EQ(App(headlessDemo()).run(), 0);
    const std::vector<int> unseededRun = draws();
    EXPECT_EQ(unseededRun, drawsAfterSeed(77));
    std::filesystem::remove(headlessDemo().savePath);
}

}  // namespace
