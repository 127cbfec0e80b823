#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace eng {

class Window;

// Draws the world after each frame into an offscreen frame (4x multisampled where the driver
// allows, not smoothed by default on a software rasteriser, where it doubles the cost of a
// frame), then shows it: the 3D view from Camera::main() — every visible MeshRenderer lit by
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

    // Samples per pixel of the offscreen frame: 0 (no smoothing), 2, 4, 8 (capped by the
    // driver); below 0 chooses: 4, or none on a software rasteriser.
    void setMultisampling(int samples);
    // The samples per pixel of the last frame (0 when not smoothed).
    int multisampling() const;
    // Whether a GL_RENDERER name is one of the rasterisers that draw on the CPU.
    static bool softwareRasteriser(std::string_view rendererName);

    // Writes the last rendered frame as a PNG (top row first). False with a warning in the log
    // when nothing was rendered yet or the file cannot be written.
    bool screenshot(const std::string& pngPath);
    // The last rendered frame's RGBA pixels, top row first (empty before the first render).
    bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height);

    // Frames drawn so far; draw calls of the last frame (for tests and the debug line).
    long long frames() const;
    int lastDrawCalls() const;

private:
    // readPixels with spareBytes of room past the pixels (a PNG's filter bytes).
    bool readFrame(std::vector<unsigned char>& rgba, size_t spareBytes, int& width, int& height);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
