#pragma once
#include <memory>
#include <string>

namespace eng {

class World;

// Draws every active Canvas of a world over the 3D view: canvases by sortingOrder, each tree
// in hierarchy order with children after parents. Images are tinted textured quads that
// honour their fill (horizontal, vertical, radial) and slicing; texts are TextTextures of
// TextRaster's pictures; the pillarbox bars of a window wider than 9:16 are drawn last, in black.
//
// Needs a current OpenGL 3.3 core context (shaders stay within the GLES 3.0 subset).
class UIPass {
public:
    UIPass();
    ~UIPass();
    UIPass(const UIPass&) = delete;
    UIPass& operator=(const UIPass&) = delete;

    // Compiles the shaders and creates the buffers; false with a message on failure.
    bool init(std::string* error);
    // Draws into the bound framebuffer of the given size, blending over what is there.
    void draw(World& world, int framebufferWidth, int framebufferHeight);
    // Number of quads drawn by the last draw (for tests and the frame overlay).
    int lastQuadCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace eng
