#include "engine/render/gl/Window.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/gl/TextTextures.h"
#include "engine/render/gl/GLTextures.h"

namespace eng {

namespace {

// The page lays the canvas over the whole viewport from its top-left corner, so a page
// coordinate is a canvas coordinate.
constexpr const char* kCanvas = "#canvas";

struct PointerEvent {
    Input::EventKind kind;
    float x, y;
};

}  // namespace

// The browser calls back between frames; what it reports waits here for the next pollEvents.
struct Window::Native {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::vector<PointerEvent> events;
    int backPresses = 0;
    bool hidden = false;  // the page was hidden or left since the last pollEvents
    bool resized = true;
    long finger = -1;
};

namespace {

Window::Native* g_native = nullptr;

void queue(Input::EventKind kind, float x, float y) {
    if (g_native) g_native->events.push_back({kind, x, y});
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!g_native) return EM_FALSE;
    long& finger = g_native->finger;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const float x = float(t.clientX), y = float(t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && finger < 0) {
            finger = t.identifier;
            queue(Input::EventKind::Down, x, y);
        } else if (t.identifier == finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                queue(Input::EventKind::Move, x, y);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                finger = -1;
                queue(Input::EventKind::Up, x, y);
            }
        }
    }
    // Taken: the page neither scrolls, zooms nor makes up mouse events from the touch.
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (!g_native || e->button != 0) return EM_FALSE;
    const float x = float(e->clientX), y = float(e->clientY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) queue(Input::EventKind::Down, x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP) queue(Input::EventKind::Up, x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) queue(Input::EventKind::Move, x, y);
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!g_native || e->repeat) return EM_FALSE;
    const std::string_view key = e->key;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack") {
        ++g_native->backPresses;
        return EM_TRUE;
    }
    return EM_FALSE;
}

// A phone's browser hides the page when the player switches apps or tabs; a page left for another
// may come back from the browser's cache.
EM_JS(void, gongde_watch_visibility, (), {
    if (Module["gongdeWatchesVisibility"]) return;
    Module["gongdeWatchesVisibility"] = true;
    const hidden = function() {
        if (Module["_gongde_page_hidden"]) Module["_gongde_page_hidden"]();
    };
    document.addEventListener("visibilitychange", function() {
        if (document.hidden) hidden();
    });
    window.addEventListener("pagehide", hidden);
});

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    if (g_native) g_native->resized = true;
    return EM_FALSE;
}

void listen(bool on) {
    const auto touch = on ? &onTouch : nullptr;
    const auto mouse = on ? &onMouse : nullptr;
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, touch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, mouse);
    // A drag that leaves the canvas still ends where the button comes up.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on ? &onKey : nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, on ? &onResize : nullptr);
}

}  // namespace

Window::Window() = default;

Window::~Window() { close(); }

bool Window::displayAvailable() { return true; }

bool Window::open(int, int, const std::string&, std::string* error) {
    if (native_) close();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The renderer smooths its own offscreen frame; the canvas only receives it.
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        if (error) *error = "this browser cannot give the page WebGL 2 (error " + std::to_string(int(context)) + ")";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    native_ = std::make_unique<Native>();
    native_->context = context;
    g_native = native_.get();
    GLTextures::contextCreated();
    listen(true);
    gongde_watch_visibility();
    finger_ = -1;
    moveQueued_ = false;
    return true;
}

void Window::close() {
    if (!native_) return;
    listen(false);
    // GL names die with the context: free them while it is still current.
    TextTextures::releaseTextures();
    GLTextures::contextDestroyed();
    emscripten_webgl_destroy_context(native_->context);
    g_native = nullptr;
    native_.reset();
}

void Window::flushMove(World& world) {
    if (!moveQueued_) return;
    world.input().queue(Input::EventKind::Move, {moveX_, moveY_});
    moveQueued_ = false;
}

void Window::pollEvents(World& world) {
    if (!native_) return;
    if (native_->resized) {
        native_->resized = false;
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        // The drawing buffer at the device's pixel ratio, so text stays sharp on a phone.
        const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
        width_ = std::max(1, int(std::lround(cssWidth)));
        height_ = std::max(1, int(std::lround(cssHeight)));
        emscripten_set_canvas_element_size(kCanvas, std::max(1, int(std::lround(cssWidth * ratio))),
                                           std::max(1, int(std::lround(cssHeight * ratio))));
    }
    world.input().setScreenSize({float(width_), float(height_)});
    if (!takesPlayerInput_) {
        native_->events.clear();
        native_->backPresses = 0;
        native_->hidden = false;
    }
    // Moves between presses are folded into one: only the last position matters to a frame.
    for (const PointerEvent& e : native_->events) {
        if (e.kind == Input::EventKind::Move) {
            moveQueued_ = true;
            moveX_ = e.x;
            moveY_ = e.y;
            continue;
        }
        flushMove(world);
        world.input().queue(e.kind, {e.x, e.y});
    }
    native_->events.clear();
    flushMove(world);
    for (; native_->backPresses > 0; --native_->backPresses) world.input().queueBack();
    if (native_->hidden) world.input().queueFocusLost();
    native_->hidden = false;
}

void Window::swap() {}

void Window::setVsync(bool) {}

void Window::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (native_) emscripten_get_canvas_element_size(kCanvas, &w, &h);
}

}  // namespace eng

// The page's own back (the browser's back gesture, which the page turns into this call).
extern "C" EMSCRIPTEN_KEEPALIVE void gongde_back() {
    if (eng::g_native) ++eng::g_native->backPresses;
}

// The page hidden or left (gongde_watch_visibility).
extern "C" EMSCRIPTEN_KEEPALIVE void gongde_page_hidden() {
    if (eng::g_native) eng::g_native->hidden = true;
}
