// The app run in-process, for what the outside cannot see: the random seed.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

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

// Live particles in the run's world now.
int liveParticles(const App& app) {
    int n = 0;
    for (const auto* ps : app.world()->FindObjectsOfType<eng::ParticleSystem>()) n += ps->particleCount();
    return n;
}

// Three seconds of the bot's first floor, headless or in a window (stepped by a script, so that
// it runs at the fixed step as fast as frames come), until the bound; what `inspect` says of
// the world just before the run ends.
template <class Inspect>
int playBattle(bool headless, Inspect inspect) {
    Options o = headlessDemo();
    o.scene.clear();
    o.maxFrames.reset();
    o.headless = headless;
    o.floor = 1;
    o.autoplay = true;
    o.seed = 11;
    o.maxSeconds = 3;
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("gongde-apptest-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "wait 10\n";
    o.scriptPath = script.string();
    App app(o);
    const std::optional<int> early = app.begin();
    if (!early) {
        while (app.frame()) {
        }
        inspect(app);
        app.end();
    }
    std::filesystem::remove(script);
    std::filesystem::remove(o.savePath);
    return early.value_or(0);
}

// Whether the process has loaded the shared library of that file name.
bool loaded(const char* fileName) {
    void* handle = dlopen(fileName, RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

TEST(App, AWindowRunDrawsItsParticlesAndAHeadlessOneMakesNone) {
    bool drawn = true;
    int particles = -1;
    auto look = [&](const App& app) {
        drawn = app.world()->drawn();
        particles = liveParticles(app);
    };
    playBattle(true, look);
    EXPECT_FALSE(drawn) << "nothing ever draws a headless world";
    EXPECT_EQ(particles, 0);
    // Nor does it play a sound or draw a letter: the libraries for those are never loaded.
    EXPECT_FALSE(loaded("libSDL2_mixer-2.0.so.0"));
    EXPECT_FALSE(loaded("libSDL2_ttf-2.0.so.0"));

    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
    drawn = false;
    particles = -1;
    playBattle(false, look);
    EXPECT_TRUE(drawn);
    EXPECT_GT(particles, 20) << "the bullets' trails and the hits of a window's fight";
    EXPECT_TRUE(loaded("libSDL2_mixer-2.0.so.0")) << "the window opened the sound device";
    EXPECT_TRUE(loaded("libSDL2_ttf-2.0.so.0")) << "the window's labels";
}

}  // namespace
