/*
 * Feeds made-up SDL events through a real window and checks what reaches the world's input. The
 * helpers push events onto SDL's queue, pollEvents passes them to the world, and the next step
 * applies them, so a test pushes first, runs a frame and only then looks at the input. Tests on
 * the fixture share one open window and one world within a test, and skip themselves where there
 * is no display. The tests after them open windows of their own to check failure without a
 * display, the release of SDL's video and the handling of the compose variable.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/gl/Window.h"

using namespace eng;

namespace {
// SDL_PushEvent copies the event into its queue, so the local may go out of scope at once. The
// defaults make an ordinary left click; a caller passes SDL_TOUCH_MOUSEID as which to imitate a
// mouse event that SDL derives from a touch.
void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}
void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}
// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels as for the
// mouse. The id tells fingers apart for as long as they are down.
void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}
void pushKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}
}  // namespace

class WindowTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests themselves
    // may take the window as open.
    void SetUp() override {
        if (!Window::displayAvailable()) GTEST_SKIP() << "no display";
        std::string error;
        ASSERT_TRUE(window.open(320, 240, "events", &error)) << error;
        window.pollEvents(world);  // whatever the window system sent on opening
        // This step applies whatever the poll above queued, so a test begins with its own events
        // alone.
        world.step(1 / 60.0f);
    }
    // Polls, then runs the frame whose input phase applies what was polled.
    void frame() {
        window.pollEvents(world);
        world.step(1 / 60.0f);
    }
    Window window;
    World world;
};

TEST_F(WindowTest, MouseBecomesThePointerInWindowPixels) {
    EXPECT_EQ(world.input().screenSize(), Vec2(320, 240));
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    frame();
    EXPECT_TRUE(world.input().GetMouseButtonDown());
    EXPECT_EQ(world.input().mousePosition(), Vec2(100, 50));
    pushMotion(110, 60);
    // Both moves arrive in one frame and the later one decides the position, while the button
    // stays held from the frame before.
    pushMotion(120, 70);
    frame();
    EXPECT_TRUE(world.input().GetMouseButton());
    EXPECT_EQ(world.input().mousePosition(), Vec2(120, 70));
    pushMouse(SDL_MOUSEBUTTONUP, 130, 80);
    frame();
    EXPECT_TRUE(world.input().GetMouseButtonUp());
    EXPECT_EQ(world.input().mousePosition(), Vec2(130, 80));

    // The right button and mouse events made up from touches are not the pointer.
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_FALSE(world.input().GetMouseButtonDown());
}

TEST_F(WindowTest, TheFirstFingerDrivesThePointer) {
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
    frame();
    EXPECT_TRUE(world.input().GetMouseButtonDown());
    // The fractions are scaled by the window's size: 0.5 of 320 is 160 and 0.25 of 240 is 60. The
    // second finger at 0.9, 0.9 would have put the pointer at 288, 216.
    EXPECT_EQ(world.input().mousePosition(), Vec2(160, 60));
    pushFinger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    // Lifting the second finger must not count as a release, since finger 7 still holds the
    // pointer down.
    pushFinger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    frame();
    EXPECT_TRUE(world.input().GetMouseButton());
    EXPECT_EQ(world.input().mousePosition(), Vec2(160, 60));
    // The release carries a position too, and the pointer moves there: 0.25 of 320 is 80 and 0.5
    // of 240 is 120.
    pushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    frame();
    EXPECT_TRUE(world.input().GetMouseButtonUp());
    EXPECT_EQ(world.input().mousePosition(), Vec2(80, 120));
}

TEST_F(WindowTest, BackKeysAndClosing) {
    pushKey(SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(world.input().backPressed());
    frame();
    EXPECT_FALSE(world.input().backPressed()) << "for one frame";
    pushKey(SDLK_AC_BACK);
    frame();
    EXPECT_TRUE(world.input().backPressed());
    // Neither back key ends the run by itself; the quit event below does.
    EXPECT_FALSE(world.quitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame();
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(world.exitCode(), 0);
}

TEST_F(WindowTest, TheWindowGoingOutOfSightIsALossOfFocusUnlessThePlayersInputIsOff) {
    // The window fields are filled in for the background event as well, where they carry no
    // meaning; its type alone tells it apart.
    const auto push = [this](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        e.window.windowID = 0;
        SDL_PushEvent(&e);
    };
    const struct {
        const char* what;
        Uint32 type;
        Uint8 event;
    } cases[] = {{"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST},
                 {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED},
                 {"hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN},
                 {"the app sent to the background", SDL_APP_WILLENTERBACKGROUND, 0}};
    for (const auto& c : cases) {
        window.setTakesPlayerInput(true);
        push(c.type, c.event);
        window.pollEvents(world);
        // Polling only queues the loss, and the step after it makes it visible through focusLost.
        // That is why this case polls and steps separately instead of calling frame().
        EXPECT_TRUE(world.input().focusLossQueued()) << c.what;
        world.step(1 / 60.0f);
        EXPECT_TRUE(world.input().focusLost()) << c.what;

        // The same event is sent again with input turned off. The check also needs the loss of the
        // previous frame to have ended, as focusLost would otherwise still be true.
        window.setTakesPlayerInput(false);
        push(c.type, c.event);
        frame();
        EXPECT_FALSE(world.input().focusLost()) << c.what << ", turned off";
    }
}

TEST_F(WindowTest, WithoutThePlayersInputOnlyClosingComesThrough) {
    window.setTakesPlayerInput(false);
    // Taken before any event is sent, so that each case can show the pointer has not moved from
    // where it was.
    const Vec2 before = world.input().mousePosition();
    const struct {
        const char* what;
        // Lambdas without captures convert to a plain function pointer, which is all these cases
        // need.
        void (*push)();
    } cases[] = {
        {"a press", [] { pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50); }},
        {"a move", [] { pushMotion(110, 60); }},
        {"a release", [] { pushMouse(SDL_MOUSEBUTTONUP, 130, 80); }},
        {"a finger down", [] { pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f); }},
        {"the finger moved", [] { pushFinger(SDL_FINGERMOTION, 7, 0.2f, 0.5f); }},
        {"the finger up", [] { pushFinger(SDL_FINGERUP, 7, 0.2f, 0.5f); }},
        {"Escape", [] { pushKey(SDLK_ESCAPE); }},
        {"the Android back key", [] { pushKey(SDLK_AC_BACK); }},
    };
    // Each event gets a frame of its own, so a failure names the event that came through. The
    // events follow the order of a real press, move and release, and likewise for the finger.
    for (const auto& c : cases) {
        c.push();
        frame();
        const Input& in = world.input();
        EXPECT_FALSE(in.GetMouseButtonDown() || in.GetMouseButton() || in.GetMouseButtonUp()) << c.what;
        EXPECT_EQ(in.mousePosition(), before) << c.what;
        EXPECT_FALSE(in.backPressed()) << c.what;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    frame();
    EXPECT_TRUE(world.quitRequested()) << "closing the window still ends the run";

    window.setTakesPlayerInput(true);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    frame();
    EXPECT_TRUE(world.input().GetMouseButtonDown()) << "taken again once turned back on";
    EXPECT_EQ(world.input().mousePosition(), Vec2(100, 50));
}

// Takes the display's variables away for as long as it lives.
class WithoutDisplayVariables {
public:
    // The value is copied into a string before unsetenv, because the pointer from getenv may not
    // survive a change to the environment. The optional keeps a variable that was not set apart
    // from one set to nothing.
    WithoutDisplayVariables() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    // A variable that was not set has nothing to restore and stays unset.
    ~WithoutDisplayVariables() {
        for (const auto& [name, value] : saved_)
            if (value) setenv(name, value->c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"DISPLAY", "WAYLAND_DISPLAY"};
    // Keeping the names as bare pointers is enough, since they point at the literals in kNames,
    // which last for the whole run.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// ctest runs every test in a process of its own, so SDL has not looked for a display yet and
// finds none once the variables naming one are gone.
TEST(WindowWithoutDisplay, OpenFailsWithOneLine) {
    WithoutDisplayVariables noDisplay;
    if (Window::displayAvailable()) GTEST_SKIP() << "a display was found (run alone, this test hides DISPLAY)";
    Window w;
    std::string error;
    EXPECT_FALSE(w.open(320, 240, "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(w.isOpen());
}

// The display check leaves the video subsystem running for the window that follows it, and the
// window takes it over: once that window is closed nothing of SDL's video is left running (the
// display connection included), and another window opens as the first did.
TEST(WindowAfterTheDisplayCheck, TakesTheChecksVideoOverAndLeavesNoneRunningOnceClosed) {
    if (!Window::displayAvailable()) GTEST_SKIP() << "no display";
    std::string error;
    {
        // The inner block destroys the first window before SDL is asked about its video; no
        // explicit close is made.
        Window first;
        ASSERT_TRUE(first.open(320, 240, "first", &error)) << error;
    }
    // SDL_WasInit returns the flags that are running out of those asked for, so 0 means the video
    // subsystem is down.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the closed window left the video subsystem running";
    Window second;
    EXPECT_TRUE(second.open(320, 240, "second", &error)) << error;
    EXPECT_TRUE(second.isOpen());
}

// The video starts on an empty compose table (the game takes no typed text), and the process is
// left with the compose setting it had: none, or the table the user named, which is then used.
TEST(WindowVideoStart, LeavesTheComposeSettingAsItFoundIt) {
    if (!Window::displayAvailable()) GTEST_SKIP() << "no display";
    const char* before = std::getenv("XCOMPOSEFILE");
    // Copied into a string, as the loop below changes the variable and the pointer from getenv may
    // go stale.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    const std::optional<std::string> cases[] = {std::nullopt, std::string("/usr/share/X11/locale/en_US.UTF-8/Compose")};
    for (const std::optional<std::string>& named : cases) {
        if (named)
            setenv("XCOMPOSEFILE", named->c_str(), 1);
        else
            unsetenv("XCOMPOSEFILE");
        std::string error;
        {
            Window w;
            ASSERT_TRUE(w.open(320, 240, "compose", &error)) << error;
            // Read while the window is still open, so a value set only for the video start must
            // already have been taken back once open returns.
            const char* now = std::getenv("XCOMPOSEFILE");
            if (named) {
                ASSERT_NE(now, nullptr);
                EXPECT_EQ(std::string(now), *named) << "the user's table is kept";
            } else {
                EXPECT_EQ(now, nullptr) << "the empty table stays the video start's own";
            }
        }
    }
    if (saved)
        setenv("XCOMPOSEFILE", saved->c_str(), 1);
    else
        unsetenv("XCOMPOSEFILE");
}
