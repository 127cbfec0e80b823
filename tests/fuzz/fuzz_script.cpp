// Any bytes as an automation script: refused with one line that names the file and the line,
// or played against a small scene for a few seconds of game time without a crash; and every
// number a script line reads is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Numbers.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/ui/Text.h"

namespace {

void buildScene(eng::World& world) {
    eng::GameObject* title = world.CreateGameObject("Title");
    title->AddComponent<eng::Text>()->setText("功德");
    eng::GameObject* panel = world.CreateGameObject("Panel");
    world.CreateGameObject("Close", panel);
    eng::GameObject* hidden = world.CreateGameObject("Hidden", panel);
    hidden->SetActive(false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::scratchStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto n = Numbers::parseReal(text)) fuzz::require(std::isfinite(*n), "a number that is not finite");

    Script::Parsed parsed = Script::parse(text, "fuzz.txt");
    if (!parsed.script) {
        fuzz::require(fuzz::oneLine(parsed.error) && parsed.error.rfind("fuzz.txt:", 0) == 0,
                      "a refused script gives one line naming the file: " + parsed.error);
        return 0;
    }
    for (const ScriptCommand& c : parsed.script->commands) {
        fuzz::require(c.line >= 1, "a command without its line");
        if (c.kind == ScriptCommand::Kind::Wait || c.kind == ScriptCommand::Kind::Drag)
            fuzz::require(std::isfinite(c.seconds) && c.seconds >= 0, "a wait of " + std::to_string(c.seconds));
    }
    eng::World world;
    world.input().setScreenSize({540, 960});
    buildScene(world);
    ScriptRunner runner(std::move(*parsed.script), [](const std::string&, std::string* error) {
        *error = "no window in the fuzzer";
        return false;
    });
    // Three seconds of game time at most: long waits are cut, which is no finding.
    for (int frame = 0; frame < 180 && !world.quitRequested(); ++frame) {
        eng::MainThreadQueue::drain();
        runner.beforeFrame(world);
        if (world.quitRequested()) break;
        world.step(1.0f / 60.0f);
    }
    return 0;
}
