#pragma once
#include <memory>
#include <string>

namespace eng {

class World;

// Where the game draws: the desktop's window with an OpenGL 3.3 core context, or the page's
// canvas with WebGL 2; one implementation a build, the shaders kept to what both accept. One at
// a time.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when there is somewhere to draw: a real display for SDL's video (not the dummy or
    // offscreen driver), always in the page. Checked once; safe to call before or without a window.
    // On the desktop a display found keeps SDL's video running for the next window to take over.
    static bool displayAvailable();

    // Opens a resizable window of w x h pixels with a current GL context. On failure returns
    // false with one line in *error (when given) saying what failed.
    bool open(int width, int height, const std::string& title, std::string* error = nullptr);
    void close();
    bool isOpen() const { return native_ != nullptr; }

    // Hands this frame's events to the world: the left mouse button and the first finger as
    // pointer events in window pixels (CSS pixels in the page), Escape, the Android back key and
    // the browser's back as "back", the window losing its focus, minimised or hidden (the page
    // hidden or left) as a loss of focus, size changes as the screen size, and closing the
    // window as a quit request with code 0. The pointer, back and focus only while the window
    // takes the player's input.
    void pollEvents(World& world);
    // Off for runs that must play the same on any machine (a script, the bot), which make their
    // own presses: a desktop on a virtual display moves the focus between windows as they come
    // and go, and a window uncovered under the pointer is sent a move to it at whatever frame
    // the display gets round to it, which would drag the character in the middle of the bot's
    // own drag.
    void setTakesPlayerInput(bool on) { takesPlayerInput_ = on; }
    // Shows the frame drawn since the last swap (the browser shows the page's by itself).
    void swap();
    void setVsync(bool on);

    int width() const { return width_; }
    int height() const { return height_; }
    // The drawable size in pixels (larger than width x height on high-density screens).
    void drawableSize(int& w, int& h) const;

    // What the build's window system holds for an open window.
    struct Native;

private:
    void flushMove(World& world);

    std::unique_ptr<Native> native_;
    int width_ = 0, height_ = 0;
    long long finger_ = -1;  // the touch that drives the pointer; -1: none down
    bool moveQueued_ = false;
    bool takesPlayerInput_ = true;
    float moveX_ = 0, moveY_ = 0;
};

}  // namespace eng
