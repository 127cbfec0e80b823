#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/ScriptRunner.h"

namespace eng {
class World;
}
class GameWindow;
class BattleLaunch;

// One run of the game as the command line asked for it: sets up the services, builds the
// start scene and drives frames, headless or in a window, until the game quits, the script
// ends, a bound is reached or the screenshot is taken. Returns the process's exit code.
//
// Exit codes: 0 a normal end; 1 a failed script check, no display, no font, a screenshot
// that could not be written; 2 bad input (script, scene name, save path).
class App {
public:
    explicit App(Options options);
    ~App();

    int run();

    // The headless step: the frame length a 60 Hz phone has.
    static constexpr float kFixedStep = 1.0f / 60.0f;

private:
    // The scene to start in: --scene, else the game's start scene, else the demo.
    bool chooseScene(std::string& scene) const;
    // Loads the start scene, with the battle's hand-over and bot around it when asked for.
    void startScene(eng::World& world, const std::string& scene);
    int runHeadless(eng::World& world, const std::string& scene);
    int runWindow(eng::World& world, GameWindow& window, const std::string& scene);
    // Work handed over from other threads, then the script; false when the run should stop
    // before stepping.
    bool beforeFrame(eng::World& world);
    // Whether --frames or --max-seconds says the run is over.
    bool boundReached(const eng::World& world) const;
    // The exit code once the loop stopped for a bound or a quit.
    int finish(const eng::World& world, bool screenshotTaken) const;

    Options options_;
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<BattleLaunch> battle_;
};
