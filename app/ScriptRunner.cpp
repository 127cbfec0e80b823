/*
 * Plays a parsed script against a running world, one call of beforeFrame a frame. step carries out
 * the command at next_: Done moves on to the next within the same call, Continue gives the frame
 * to the game and comes back to the same command. phase_ and startTime_ hold a command's progress
 * between those calls. A failed command goes through fail, which sets failed_ and still returns
 * Done, so beforeFrame looks at the flag before moving on. The run ends with exit code 0 at a quit
 * or the end of the script, and 1 on a failure.
 */
#include "app/ScriptRunner.h"

#include <cstdio>

#include "app/SceneQuery.h"
#include "app/StoreText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostTransport.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"

namespace {

using Kind = ScriptCommand::Kind;
using eng::Input;

// Game time is a sum of float steps: allow for their rounding when a wait is due.
constexpr double kTimeSlack = 1e-4;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Works from the present screen size at each call, so a drag follows a window resized halfway.
eng::Vec2 designToScreen(const eng::World& world, eng::Vec2 design) {
    return eng::CanvasLayout::forScreen(world.input().screenSize()).toScreen(design);
}

// The string an active object named so shows: a UI text, else a 3D label.
const std::string* shownText(const eng::World& world, const std::string& name) {
    // Objects of that name with neither component are passed over. The result points into the
    // component, so use it before the world changes.
    for (eng::GameObject* o : SceneQuery::matching(world, name, false)) {
        if (const auto* t = o->GetComponent<eng::Text>()) return &t->text();
        if (const auto* m = o->GetComponent<eng::TextMesh>()) return &m->text;
    }
    return nullptr;
}

}  // namespace

// An empty screenshooter stands for a run without a window.
ScriptRunner::ScriptRunner(Script script, Screenshooter screenshooter)
    : script_(std::move(script)), screenshooter_(std::move(screenshooter)) {}

const ScriptCommand* ScriptRunner::pending() const {
    // Null after a failure as well, although next_ still names the failed command.
    return next_ < script_.commands.size() && !finished_ ? &script_.commands[next_] : nullptr;
}

void ScriptRunner::beforeFrame(eng::World& world) {
    while (!finished_) {
        if (next_ == script_.commands.size()) {
            finished_ = true;
            world.requestQuit(0);
            return;
        }
        const ScriptCommand& c = script_.commands[next_];
        // next_ and phase_ stay as they are, so the next frame resumes this command where it
        // stopped.
        if (step(world, c) == Progress::Continue) return;
        if (failed_) {
            world.requestQuit(1);
            return;
        }
        ++next_;
        // Commands that span frames take phase 0 as their first call; a value left over would make
        // a wait skip noting its start time.
        phase_ = 0;
        if (c.kind == Kind::Quit) {
            finished_ = true;
            world.requestQuit(0);
            return;
        }
    }
}

ScriptRunner::Progress ScriptRunner::step(eng::World& world, const ScriptCommand& c) {
    switch (c.kind) {
        case Kind::Wait:
            // At least one frame, so that "wait 0" lets a requested scene load happen. Counted in
            // frames' time, which passes while the game is paused too.
            if (phase_++ == 0) {
                startTime_ = world.time().unscaledTime;
                return Progress::Continue;
            }
            // Rounding may leave half a second of steps at 0.49995; with the slack that is
            // 0.50005, and "wait 0.5" ends now instead of a frame late.
            return world.time().unscaledTime - startTime_ + kTimeSlack >= c.seconds ? Progress::Done
                                                                                     : Progress::Continue;
        case Kind::Click:
            return click(world, c);
        case Kind::Press:
            return press(world, c);
        case Kind::Drag:
            return drag(world, c);
        case Kind::ExpectText:
        case Kind::ExpectTextHas:
            return expectText(world, c);
        case Kind::ExpectActive:
            return expectActive(world, c);
        case Kind::ExpectStore:
            return expectStore(c);
        case Kind::HostReply:
            // The host's answer reaches the game at the next drain of the main-thread queue,
            // before the next frame; the following commands see its effect.
            if (phase_++ == 0) {
                eng::HostTransport::deliver(c.target);
                return Progress::Continue;
            }
            return Progress::Done;
        case Kind::Back:
            // Only queues the key and is done, so the next command runs in this same call, before
            // a frame has handled it. A script that checks the effect needs a wait in between.
            world.input().queueBack();
            return Progress::Done;
        case Kind::LoseFocus:
            // The next frame sees it, as it sees the window's own loss of focus.
            world.input().queueFocusLost();
            return Progress::Done;
        case Kind::Screenshot:
            return screenshot(c);
        case Kind::Quit:
            return Progress::Done;
    }
    return Progress::Done;
}

ScriptRunner::Progress ScriptRunner::click(eng::World& world, const ScriptCommand& c) {
    bool sawButton = false;
    // Several objects may share the name: one that refuses the click does not end the search. The
    // button is called directly, with no pointer events as in press.
    for (eng::GameObject* o : SceneQuery::matching(world, c.target, false)) {
        eng::Button* b = o->GetComponent<eng::Button>();
        if (!b) continue;
        sawButton = true;
        if (b->click()) return Progress::Done;
    }
    return fail(c, sawButton ? "expected " + c.target + " to be clickable, saw it not interactable"
                             : "expected an active button " + c.target + ", saw none");
}

ScriptRunner::Progress ScriptRunner::press(eng::World& world, const ScriptCommand& c) {
    // Down in one frame, up in the next, so the UI sees a whole tap.
    const eng::Vec2 at = designToScreen(world, {c.x, c.y});
    switch (phase_++) {
        case 0:
            world.input().queue(Input::EventKind::Down, at);
            return Progress::Continue;
        case 1:
            world.input().queue(Input::EventKind::Up, at);
            return Progress::Continue;
        // The third call comes after the frame that received the Up, so the next command sees what
        // the tap did.
        default:
            return Progress::Done;
    }
}

// Phase 0 presses, phase 1 moves, and phase 2 means the release is queued and has had its frame.
ScriptRunner::Progress ScriptRunner::drag(eng::World& world, const ScriptCommand& c) {
    const float x0 = c.x, x1 = c.y;
    if (phase_ == 0) {
        startTime_ = world.time().unscaledTime;
        world.input().queue(Input::EventKind::Down, designToScreen(world, {x0, kDragHeight}));
        phase_ = 1;
        return Progress::Continue;
    }
    if (phase_ == 2) return Progress::Done;
    // The parser refuses a drag of 0 seconds, so this cannot divide by zero. From 540 to 940 over
    // 2 seconds, half a second in gives t = 0.25 and x = 640.
    const double t = (world.time().unscaledTime - startTime_) / c.seconds;
    if (t + kTimeSlack < 1.0) {
        const float x = x0 + (x1 - x0) * float(t);
        world.input().queue(Input::EventKind::Move, designToScreen(world, {x, kDragHeight}));
        return Progress::Continue;
    }
    const eng::Vec2 end = designToScreen(world, {x1, kDragHeight});
    // Frames seldom fall exactly on the end time, so the last move goes to X1 itself and the
    // release happens there.
    world.input().queue(Input::EventKind::Move, end);
    world.input().queue(Input::EventKind::Up, end);
    phase_ = 2;
    return Progress::Continue;
}

ScriptRunner::Progress ScriptRunner::expectText(eng::World& world, const ScriptCommand& c) {
    const bool whole = c.kind == Kind::ExpectText;
    const std::string wanted =
        "expected " + c.target + (whole ? " to read " : " to contain ") + quoted(c.expected) + ", saw ";
    const std::string* shown = shownText(world, c.target);
    if (!shown) return fail(c, wanted + "no active text named " + c.target);
    const bool ok = whole ? *shown == c.expected : shown->find(c.expected) != std::string::npos;
    return ok ? Progress::Done : fail(c, wanted + quoted(*shown));
}

ScriptRunner::Progress ScriptRunner::expectActive(eng::World& world, const ScriptCommand& c) {
    // Inactive objects are included so that the message can tell one that is switched off from one
    // that does not exist.
    const auto all = SceneQuery::matching(world, c.target, true);
    bool anyActive = false;
    for (eng::GameObject* o : all) anyActive = anyActive || o->activeInHierarchy();
    if (anyActive == c.active) return Progress::Done;
    if (c.active)
        return fail(c, "expected " + c.target + " active, saw " +
                           (all.empty() ? "no object of that name" : "it inactive"));
    return fail(c, "expected " + c.target + " inactive or absent, saw it active");
}

// Compares as text, so the script must write the value just as StoreText gives it; a missing key
// fails like a wrong value.
ScriptRunner::Progress ScriptRunner::expectStore(const ScriptCommand& c) {
    const auto value = StoreText::read(eng::KeyValueStore::shared(), c.target);
    if (value && *value == c.expected) return Progress::Done;
    return fail(c, "expected stored " + c.target + " = " + quoted(c.expected) + ", saw " +
                       (value ? quoted(*value) : "no such key"));
}

ScriptRunner::Progress ScriptRunner::screenshot(const ScriptCommand& c) {
    // A skipped picture counts as done, which lets the same script run with or without a window.
    if (!screenshooter_) {
        eng::Debug::LogWarning(script_.where(c) + "screenshot skipped: a headless run has no window");
        return Progress::Done;
    }
    // One frame first, so the picture shows what the commands before it did.
    if (phase_++ == 0) return Progress::Continue;
    std::string error;
    if (screenshooter_(c.target, &error)) return Progress::Done;
    return fail(c, "expected a screenshot in " + c.target + ", saw " + (error.empty() ? "it fail" : error));
}

// Prints at once and flushes, so the message is out before the run shuts down. Setting finished_
// too makes pending return null and later calls of beforeFrame do nothing.
ScriptRunner::Progress ScriptRunner::fail(const ScriptCommand& c, const std::string& message) {
    std::fprintf(stderr, "%s%s\n", script_.where(c).c_str(), message.c_str());
    std::fflush(stderr);
    failed_ = true;
    finished_ = true;
    return Progress::Done;
}
