#include "engine/core/desktop/SdlCalls.h"
#include "engine/render/gl/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/gl/TextTextures.h"
#include "engine/render/gl/GLTextures.h"

namespace eng {

struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {
bool realDriver(const char* name) {
    if (!name) return false;
    for (const char* fake : {"dummy", "offscreen", "evdev"})
        if (std::strcmp(name, fake) == 0) return false;
    return true;
}

// Wayland's client library prints an error line of its own when it has no runtime folder to
// find a compositor in, and without one there is no Wayland display to find: SDL is then asked
// for the other real drivers only, unless the user named a driver.
void skipUnreachableWayland() {
    if (eng::sdl().GetHint(SDL_HINT_VIDEODRIVER)) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* socket = std::getenv("WAYLAND_DISPLAY");
    if ((runtime && *runtime) || (socket && socket[0] == '/')) return;
    eng::sdl().SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
}
}  // namespace

Window::Window() = default;

Window::~Window() { close(); }

namespace {
// Whether the display check still holds the video subsystem it started. Starting it connects to
// the display and reads its input methods and locales, a tenth of a second on a launch: the
// window that usually follows the check takes it over instead of starting it a second time.
bool g_checkHoldsVideo = false;

void releaseCheckedVideo() {
    if (!g_checkHoldsVideo) return;
    g_checkHoldsVideo = false;
    eng::sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL's video opens the display's input method, and X's own input method (as Wayland's keyboard)
// then parses the locale's compose table: half a megabyte for the UTF-8 locales, a twentieth of
// a launch. The game takes no typed text, so the table is an empty one while the video starts;
// a table the user named is read as before, and the process keeps no setting of its own.
int startVideo(Uint32 subsystems) {
    const bool emptyComposeTable = std::getenv("XCOMPOSEFILE") == nullptr;
    if (emptyComposeTable) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const int result = eng::sdl().InitSubSystem(subsystems);
    if (emptyComposeTable) unsetenv("XCOMPOSEFILE");
    return result;
}
}  // namespace

bool Window::displayAvailable() {
    static int cached = -1;
    if (cached >= 0) return cached == 1;
    std::string noSdl;
    if (!SdlCalls::get(noSdl)) {
        Debug::LogWarning("no window can open: " + noSdl);
        cached = 0;
        return false;
    }
    skipUnreachableWayland();
    if (eng::sdl().WasInit(SDL_INIT_VIDEO)) {
        cached = realDriver(eng::sdl().GetCurrentVideoDriver()) ? 1 : 0;
    } else if (startVideo(SDL_INIT_VIDEO) != 0) {
        cached = 0;
    } else {
        cached = realDriver(eng::sdl().GetCurrentVideoDriver()) ? 1 : 0;
        if (cached == 1)
            g_checkHoldsVideo = true;
        else
            eng::sdl().QuitSubSystem(SDL_INIT_VIDEO);
    }
    return cached == 1;
}

bool Window::open(int width, int height, const std::string& title, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + eng::sdl().GetError();
        close();
        return false;
    };
    if (native_) close();
    std::string noSdl;
    if (!SdlCalls::get(noSdl)) {
        if (error) *error = "cannot load SDL: " + noSdl;
        return false;
    }
    // The Android back key arrives as a key instead of ending the activity.
    eng::sdl().SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    skipUnreachableWayland();
    // SDL falls back to drivers that draw nowhere; a window there would show nothing. An X
    // server busy with other clients can refuse one for a moment (SDL then falls back, or, held
    // to the real drivers, fails), so with a display named, try a few times before giving up.
    for (int attempt = 0;; ++attempt) {
        std::string why;
        if (startVideo(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = std::string("cannot start SDL video: ") + eng::sdl().GetError();
        } else if (realDriver(eng::sdl().GetCurrentVideoDriver())) {
            break;
        } else {
            why = std::string("no display found (SDL video driver '") + eng::sdl().GetCurrentVideoDriver() + "')";
            eng::sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        const char* display = std::getenv("DISPLAY");
        if (attempt >= 4 || !display || !*display) {
            if (error) *error = why;
            return false;
        }
        eng::sdl().Delay(Uint32(100) << attempt);
    }
    eng::sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    eng::sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    eng::sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    eng::sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    eng::sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    eng::sdl().GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    eng::sdl().GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    eng::sdl().GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = eng::sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window) {
        eng::sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (error) *error = std::string("cannot open a window: ") + eng::sdl().GetError();
        return false;
    }
    // The window holds the video subsystem now; the display check lets its hold go.
    releaseCheckedVideo();
    native_ = std::make_unique<Native>();
    native_->window = window;
    native_->context = eng::sdl().GL_CreateContext(window);
    if (!native_->context) return fail("cannot create an OpenGL 3.3 core context");
    if (eng::sdl().GL_MakeCurrent(window, native_->context) != 0)
        return fail("cannot make the OpenGL context current");
    GLTextures::contextCreated();
    setVsync(true);
    eng::sdl().GetWindowSize(window, &width_, &height_);
    finger_ = -1;
    moveQueued_ = false;
    return true;
}

void Window::close() {
    if (!native_) return;
    if (native_->context) {
        // GL names die with the context: free them while it is still current.
        TextTextures::releaseTextures();
        GLTextures::contextDestroyed();
        eng::sdl().GL_DeleteContext(native_->context);
    }
    eng::sdl().DestroyWindow(native_->window);
    native_.reset();
    eng::sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::flushMove(World& world) {
    if (!moveQueued_) return;
    world.input().queue(Input::EventKind::Move, {moveX_, moveY_});
    moveQueued_ = false;
}

void Window::pollEvents(World& world) {
    if (!native_) return;
    world.input().setScreenSize({float(width_), float(height_)});
    SDL_Event e;
    // Moves between presses are folded into one: only the last position matters to a frame.
    auto move = [&](float x, float y) {
        if (!takesPlayerInput_) return;
        moveQueued_ = true;
        moveX_ = x;
        moveY_ = y;
    };
    auto press = [&](Input::EventKind kind, float x, float y) {
        if (!takesPlayerInput_) return;
        flushMove(world);
        world.input().queue(kind, {x, y});
    };
    while (eng::sdl().PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            world.requestQuit(0);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                eng::sdl().GetWindowSize(native_->window, &width_, &height_);
                world.input().setScreenSize({float(width_), float(height_)});
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                world.requestQuit(0);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (takesPlayerInput_) world.input().queueFocusLost();
            }
            break;
        // A phone's app sent to the background.
        case SDL_APP_WILLENTERBACKGROUND:
            if (takesPlayerInput_) world.input().queueFocusLost();
            break;
        case SDL_KEYDOWN:
            if (takesPlayerInput_ && !e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                world.input().queueBack();
            break;
        // The mouse events that SDL makes up from touches are skipped: the finger events count.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                press(Input::EventKind::Down, float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                press(Input::EventKind::Up, float(e.button.x), float(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) move(float(e.motion.x), float(e.motion.y));
            break;
        case SDL_FINGERDOWN:
            if (finger_ < 0) {
                finger_ = e.tfinger.fingerId;
                press(Input::EventKind::Down, e.tfinger.x * width_, e.tfinger.y * height_);
            }
            break;
        case SDL_FINGERMOTION:
            if (e.tfinger.fingerId == finger_) move(e.tfinger.x * width_, e.tfinger.y * height_);
            break;
        case SDL_FINGERUP:
            if (e.tfinger.fingerId == finger_) {
                finger_ = -1;
                press(Input::EventKind::Up, e.tfinger.x * width_, e.tfinger.y * height_);
            }
            break;
        default:
            break;
        }
    }
    flushMove(world);
}

void Window::swap() {
    if (native_) eng::sdl().GL_SwapWindow(native_->window);
}

void Window::setVsync(bool on) {
    if (!native_ || !native_->context) return;
    // Adaptive sync first where asked for; a driver without it gets plain vsync.
    if (on && eng::sdl().GL_SetSwapInterval(-1) == 0) return;
    // Virtual displays often cannot sync, which is nothing to report: the run loop paces itself.
    eng::sdl().GL_SetSwapInterval(on ? 1 : 0);
}

void Window::drawableSize(int& w, int& h) const {
    if (!native_) {
        w = h = 0;
        return;
    }
    eng::sdl().GL_GetDrawableSize(native_->window, &w, &h);
}

}  // namespace eng
