// The app run in-process, for what the outside cannot see: the random seed, what a window
// run draws, the frame-by-frame play of a window run with the desktop's events around it.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/App.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/PlayerCol.h"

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
template <class Inspect, class BeforeFrame = void (*)(int)>
int playBattle(bool headless, Inspect inspect, BeforeFrame beforeFrame = [](int) {}, double seconds = 3) {
    Options o = headlessDemo();
    o.scene.clear();
    o.maxFrames.reset();
    o.headless = headless;
    o.floor = 1;
    o.autoplay = true;
    o.seed = 11;
    o.maxSeconds = seconds;
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("gongde-apptest-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(script) << "wait 10\n";
    o.scriptPath = script.string();
    App app(o);
    const std::optional<int> early = app.begin();
    if (!early) {
        for (int frame = 0; (beforeFrame(frame), app.frame()); ++frame) {
        }
        inspect(app);
        app.end();
    }
    std::filesystem::remove(script);
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(o.savePath + suffix);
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

// The desktop's own events, of the kinds a display sends a window: a window uncovered under the
// pointer is sent a move to it, and a player may click, touch or press Escape.
void pushDesktopEvent(int frame) {
    if (frame % 37 != 36) return;
    SDL_Event e{};
    switch (frame / 37 % 5) {
    case 0:
        e.type = SDL_MOUSEMOTION;
        e.motion.x = frame % 2 ? 20 : 520;
        e.motion.y = 480;
        break;
    case 1:
    case 2:
        e.type = frame / 37 % 5 == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 30;
        e.button.y = 700;
        break;
    case 3:
        e.type = SDL_FINGERDOWN;
        e.tfinger.x = 0.9f;
        e.tfinger.y = 0.7f;
        break;
    default:
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        break;
    }
    SDL_PushEvent(&e);
}

TEST(App, AWindowRunOfTheBotTakesNoPointerOrKeysFromTheDesktop) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY (CI runs the suite under xvfb-run)";
    std::vector<float> headless, window;
    auto heroPath = [](std::vector<float>& path) {
        return [&path](int) {
            if (PlayerCol::instance) path.push_back(PlayerCol::instance->transform().position().x);
        };
    };
    auto record = [&](std::vector<float>& path) {
        return [&path, step = heroPath(path)](int frame) {
            pushDesktopEvent(frame);
            step(frame);
        };
    };
    const auto noInspect = [](const App&) {};
    playBattle(true, noInspect, heroPath(headless), 12);
    playBattle(false, noInspect, record(window), 12);
    ASSERT_GT(headless.size(), 600u) << "the battle ran";
    const auto [moved, end] = std::minmax_element(headless.begin(), headless.end());
    ASSERT_GT(*end - *moved, 1.0f) << "the bot steered the hero, so a stray drag would show";
    ASSERT_EQ(window.size(), headless.size());
    for (size_t i = 0; i < headless.size(); ++i)
        ASSERT_EQ(window[i], headless[i]) << "the hero's x before frame " << i;
}

}  // namespace
