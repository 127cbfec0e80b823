#pragma once
#include <functional>
#include <string>

#include "app/Script.h"
#include "engine/core/Math.h"

namespace eng {
class World;
}

// Plays an automation script against a running world. The run loop calls beforeFrame once a
// frame, after the main-thread queue is drained and before the frame steps, in the window and
// headless alike: commands that take no time run back to back in one call; wait, press, drag,
// host-reply and screenshot span frames. Being outside the object tree, the runner is never
// found by the game, survives every scene load and sees each frame's results complete.
//
// The runner ends the run through World::requestQuit: 0 after the last command or at quit,
// 1 after printing "FILE:LINE: expected ..., saw ..." to stderr when a check fails.
class ScriptRunner {
public:
    // Writes the window's last frame as a PNG; false with the reason. Empty when headless.
    using Screenshooter = std::function<bool(const std::string& pngPath, std::string* error)>;

    ScriptRunner(Script script, Screenshooter screenshooter);

    void beforeFrame(eng::World& world);

    bool finished() const { return finished_; }
    bool failed() const { return failed_; }
    // The command running or next to run; nullptr once finished.
    const ScriptCommand* pending() const;
    const Script& script() const { return script_; }

    // The height of the finger in a drag, in design pixels: the lower part of the screen,
    // where the battle's steering listens.
    static constexpr float kDragHeight = 1400.0f;

private:
    enum class Progress { Done, Continue };

    Progress step(eng::World& world, const ScriptCommand& c);
    Progress click(eng::World& world, const ScriptCommand& c);
    Progress press(eng::World& world, const ScriptCommand& c);
    Progress drag(eng::World& world, const ScriptCommand& c);
    Progress expectText(eng::World& world, const ScriptCommand& c);
    Progress expectActive(eng::World& world, const ScriptCommand& c);
    Progress expectStore(const ScriptCommand& c);
    Progress screenshot(const ScriptCommand& c);
    Progress fail(const ScriptCommand& c, const std::string& message);

    Script script_;
    Screenshooter screenshooter_;
    size_t next_ = 0;
    bool finished_ = false;
    bool failed_ = false;
    // The command in progress over several frames.
    int phase_ = 0;
    double startTime_ = 0;
};
