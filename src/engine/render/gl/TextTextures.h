#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/gl/GL.h"

namespace eng {

// GL textures of texts, drawn by TextRaster and made once per (text, pixel size, outline).
// Pictures follow TextRaster's contract; a text's texture is as big as TextRaster::measure says.
// All members are static and need a current GL context, but for releaseTextures().
class TextTextures {
public:
    struct TextImage {
        GLuint texture = 0;
        int width = 0, height = 0;
    };

    // An empty image while TextRaster is not ready. The reference stays valid until
    // releaseTextures(), or until the entry is evicted: only entries unused for several frames
    // go, when the cache is full.
    static const TextImage& texture(const std::string& utf8, int pixelSize, int outline = 0);
    // Makes the textures ahead of time, so that no text stutters the first time it shows.
    static void warm(const std::vector<std::string>& texts, int pixelSize, int outline = 0);
    // Marks a new frame for the cache's eviction (the renderer calls it once a frame).
    static void newFrame();
    static size_t cachedTextures();
    // Frees the GL textures (the window calls it before its context goes).
    static void releaseTextures();
};

}  // namespace eng
