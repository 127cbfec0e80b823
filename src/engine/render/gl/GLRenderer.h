#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace eng {

class Window;

// Draws the world after each frame into an offscreen frame (4x multisampled where the driver
// allows), then shows it: the 3D view from Camera::main() — every visible MeshRenderer lit by
// Light::main(), particle systems as camera-facing quads, TextMesh labels — then the overlay
// pass (the UI) over it, then the window swaps. render() ends with window.swap(): the caller
// does not swap again. The frame stays readable for screenshot() until the next render().
class GLRenderer : public FrameRenderer {
public:
    explicit GLRenderer(Window& window);
    ~GLRenderer() override;

    // Compiles the shaders; needs the window's context. One line in *error on failure.
    bool init(std::string* error = nullptr);

    void render(World& world) override;

    using OverlayPass = std::function<void(World&, int fbWidth, int fbHeight)>;
    void setOverlayPass(OverlayPass pass);

    // Writes the last rendered frame as a PNG (top row first). False with a warning in the log
    // when nothing was rendered yet or the file cannot be written.
    bool screenshot(const std::string& pngPath);
    // The last rendered frame's RGBA pixels, top row first (empty before the first render).
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);

    // Frames drawn so far; draw calls of the last frame (for tests and the debug line).
    long long frames() const;
    int lastDrawCalls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
