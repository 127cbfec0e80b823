/*
 * Starts window, fonts, renderer and UI pass in that order and stops them in reverse.
 */
#include "app/GameWindow.h"

#include "engine/render/TextRaster.h"

GameWindow::~GameWindow() {
    ui_.reset();
    renderer_.reset();
    if (fontsUp_) eng::TextRaster::shutdown();
    window_.close();
}

std::unique_ptr<GameWindow> GameWindow::open(int width, int height, std::string* error) {
    // An early return destroys this half-built object; fontsUp_ and the null pointers tell the
    // destructor what never started.
    std::unique_ptr<GameWindow> w(new GameWindow());
    if (!w->window_.open(width, height, "功德", error)) return nullptr;
    if (!eng::TextRaster::init(error)) return nullptr;
    w->fontsUp_ = true;
    w->renderer_ = std::make_unique<eng::GLRenderer>(w->window_);
    if (!w->renderer_->init(error)) return nullptr;
    w->ui_ = std::make_unique<eng::UIPass>();
    if (!w->ui_->init(error)) return nullptr;
    eng::UIPass* ui = w->ui_.get();
    // The renderer holds a bare pointer to the pass, so it must not draw once ui_ is reset.
    w->renderer_->setOverlayPass([ui](eng::World& world, int fbWidth, int fbHeight) { ui->draw(world, fbWidth, fbHeight); });
    return w;
}
