#pragma once
#include <memory>
#include <string>

#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/UIPass.h"
#include "engine/render/gl/Window.h"

// The desktop window and what draws into it: the 3D renderer with the UI pass as its
// overlay. Torn down in the order GL needs: passes, fonts, then the context.
class GameWindow {
public:
    ~GameWindow();

    // Opens the window, the fonts and both passes. nullptr with one line in *error when
    // any of them cannot start.
    static std::unique_ptr<GameWindow> open(int width, int height, std::string* error);

    eng::Window& window() { return window_; }
    eng::GLRenderer& renderer() { return *renderer_; }

private:
    GameWindow() = default;

    eng::Window window_;
    bool fontsUp_ = false;
    std::unique_ptr<eng::GLRenderer> renderer_;
    std::unique_ptr<eng::UIPass> ui_;
};
