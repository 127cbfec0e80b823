#pragma once
#include <string>

struct SDL_Window;

namespace eng {

class World;

// The desktop window with an OpenGL 3.3 core context (the shaders keep to what GLES 3.0
// also accepts, for the phone build). One at a time.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when SDL's video starts with a real display (not the dummy or offscreen driver).
    // Checked once; safe to call before or without a window.
    static bool displayAvailable();

    // Opens a resizable window of w x h pixels with a current GL context. On failure returns
    // false with one line in *error (when given) saying what failed.
    bool open(int width, int height, const std::string& title, std::string* error = nullptr);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Hands this frame's events to the world: the left mouse button and the first finger as
    // pointer events in window pixels, Escape and the Android back key as "back", size changes
    // as the screen size, and closing the window as a quit request with code 0.
    void pollEvents(World& world);
    // Shows the frame drawn since the last swap.
    void swap();
    void setVsync(bool on);

    int width() const { return width_; }
    int height() const { return height_; }
    // The drawable size in pixels (larger than width x height on high-density screens).
    void drawableSize(int& w, int& h) const;
    SDL_Window* handle() const { return window_; }

private:
    void flushMove(World& world);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    long long finger_ = -1;  // the touch that drives the pointer; -1: none down
    bool moveQueued_ = false;
    float moveX_ = 0, moveY_ = 0;
};

}  // namespace eng
