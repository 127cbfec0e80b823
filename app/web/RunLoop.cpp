#include "app/RunLoop.h"

#include <emscripten.h>

#include <chrono>
#include <cstdio>

#include "app/App.h"

namespace {

using Clock = std::chrono::steady_clock;

// A scripted window run steps undrawn frames for at most this long before the browser's next
// frame.
constexpr auto kWindowSlice = std::chrono::milliseconds(12);

App* g_app = nullptr;

EM_JS(void, gongde_report_exit, (int code), {
    document.title = "gongde exit " + code;
    if (Module["onGameExit"]) Module["onGameExit"](code);
});

void tick() {
    const Clock::time_point start = Clock::now();
    bool going = true;
    // Only a frame that is drawn shows: undrawn ones (a script between its screenshots) run
    // back to back until the next drawn one.
    for (;;) {
        const bool drawn = g_app->drawsNextFrame();
        going = g_app->frame();
        if (!going || drawn || Clock::now() - start >= kWindowSlice) break;
    }
    if (going) return;
    emscripten_cancel_main_loop();
    App* app = g_app;
    g_app = nullptr;
    const int code = app->end();
    delete app;
    exitWith(code);
}

}  // namespace

int runGame(std::unique_ptr<App> app) {
    if (std::optional<int> early = app->begin()) return exitWith(*early);
    // Headless there is nothing to show between frames: the run goes to its end at once, as
    // fast as the native one, and the console shows what it printed.
    if (app->headless()) {
        while (app->frame()) {
        }
        return exitWith(app->end());
    }
    g_app = app.release();
    // Not an endless loop inside main: main returns and the runtime stays for the frames.
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}

int exitWith(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    gongde_report_exit(code);
    return code;
}

bool paceFramesOurselves() { return false; }
