#pragma once
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/FrameStats.h"
#include "app/Options.h"
#include "app/ScratchSave.h"
#include "app/ScriptRunner.h"

namespace eng {
class World;
}
class GameWindow;
class BattleLaunch;
struct AudioScope;

// One run of the game as the command line asked for it: sets up the services, builds the
// start scene and drives frames, headless or in a window, until the game quits, the script
// ends, a bound is reached or the screenshot is taken.
//
// The desktop calls run(), which loops until the end. The page cannot block its thread, so it
// calls begin() once, then frame() from the browser's frame callback until it returns false,
// then end(); run() is exactly that sequence in a loop.
//
// Exit codes: 0 a normal end; 1 a failed script check, no display, no font, a screenshot
// that could not be written; 2 bad input (script, scene name, save path).
class App {
public:
    explicit App(Options options);
    ~App();

    int run();

    // Sets everything up and loads the start scene. An exit code when the run is over before
    // its first frame (bad input, no display), nothing when frames should follow.
    std::optional<int> begin();
    // One frame: events, the step and, in a window, the draw. False once the run is over.
    bool frame();
    // Tears the run down and prints the battle's summary; the process's exit code.
    int end();

    bool headless() const { return options_.headless; }
    // The run's world, from begin() until end(); nullptr outside.
    const eng::World* world() const { return world_.get(); }
    // Whether a window run's coming frame is drawn (a scripted run skips most of them).
    bool drawsNextFrame() const;

    // The headless step: the frame length a 60 Hz phone has.
    static constexpr float kFixedStep = 1.0f / 60.0f;

private:
    using Clock = std::chrono::steady_clock;

    // The scene to start in: --scene, else the game's start scene, else the demo.
    bool chooseScene(std::string& scene) const;
    // Loads the start scene, with the battle's hand-over and bot around it when asked for.
    void startScene(eng::World& world, const std::string& scene);
    bool headlessFrame();
    bool windowFrame();
    // Work handed over from other threads, then the script; false when the run should stop
    // before stepping.
    bool beforeFrame(eng::World& world);
    // Whether --frames or --max-seconds says the run is over.
    bool boundReached(const eng::World& world) const;
    // The exit code once the loop stopped for a bound or a quit.
    int finish(const eng::World& world, bool screenshotTaken) const;

    Options options_;
    // Goes last, once nothing can write to it: the save of the demo played without a display.
    ScratchSave demoSave_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<BattleLaunch> battle_;
    // The window (and its GL context) outlives the world, whose meshes and textures free
    // their GL names as they go; the sound device outlives the world's sources.
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<AudioScope> audio_;
    std::unique_ptr<eng::World> world_;
    std::optional<int> exitCode_;  // set by the frame that ended the run
    bool shotTaken_ = false;
    FrameStats stats_;
    Clock::time_point last_{};
    Clock::time_point drawn_{};
};
