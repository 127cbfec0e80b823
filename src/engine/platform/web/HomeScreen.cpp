/*
 * Asks the page to offer a home screen shortcut and hands the outcome to a callback. JavaScript
 * cannot hold the C++ callback, so it is stored under a request number that travels to the page
 * and comes back with the answer, which is then posted to the main thread queue.
 */
#include "engine/platform/HomeScreen.h"

#include <emscripten.h>

#include <map>
#include <utility>

#include "engine/platform/MainThreadQueue.h"

namespace eng {

namespace {

std::map<int, std::function<void(HomeScreen::Outcome)>>& waiting() {
    static std::map<int, std::function<void(HomeScreen::Outcome)>> calls;
    return calls;
}

// The page's gongdeInstall() resolves to "accepted", "installed", "dismissed" or "unavailable";
// a page without it (an old cached copy) counts as unavailable.
EM_JS(void, gongde_ask_install, (int request), {
    const answer = (outcome) => {
        const code = outcome === "accepted" || outcome === "installed" ? 0 : outcome === "dismissed" ? 1 : 2;
        Module["_gongde_install_answered"](request, code);
    };
    if (typeof window.gongdeInstall !== "function") return answer("unavailable");
    Promise.resolve(window.gongdeInstall()).then(answer, () => answer("unavailable"));
});

}  // namespace

void HomeScreen::addShortcut(std::function<void(Outcome)> done) {
    static int next = 0;
    const int request = ++next;
    waiting()[request] = std::move(done);
    // The callback is stored before this call because a page without gongdeInstall answers before
    // it returns.
    gongde_ask_install(request);
}

}  // namespace eng

extern "C" EMSCRIPTEN_KEEPALIVE void gongde_install_answered(int request, int code) {
    using Outcome = eng::HomeScreen::Outcome;
    const Outcome outcome = code == 0 ? Outcome::Added : code == 1 ? Outcome::Declined : Outcome::Unavailable;
    eng::MainThreadQueue::post([request, outcome] {
        auto& calls = eng::waiting();
        auto it = calls.find(request);
        // A request answered twice finds its entry gone and stops here.
        if (it == calls.end()) return;
        auto done = std::move(it->second);
        // Erased before the callback runs, so the callback may itself call addShortcut.
        calls.erase(it);
        if (done) done(outcome);
    });
}
