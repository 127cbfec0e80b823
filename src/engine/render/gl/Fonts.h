#pragma once
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

// Text rasterised with SDL_ttf through a chain of fonts: a CJK font first, then the others
// found, each glyph taken from the first font that has it (so a glyph missing in one falls
// back to the next). All members are static; init() once before use, after SDL is up.
//
// Pictures are white text on transparent pixels (tint them when drawing); with an outline,
// a dark edge of that many pixels surrounds the glyphs. "\n" breaks lines; lines are left
// aligned. Sizes are pixel heights of one line (the font's point size).
class Fonts {
public:
    // A GL texture of a text, made once per (text, pixel size, outline) and kept.
    struct TextImage {
        GLuint texture = 0;
        int width = 0, height = 0;
    };

    // Finds and opens the fonts. With no CJK font the error is one line naming the packages.
    static bool init(std::string* error = nullptr);
    // Looks for the font files under this folder instead of "/" (tests); takes effect at init.
    static void setSearchRoot(std::string root);
    static bool ready();
    static void shutdown();
    // The font files in use, in fallback order.
    static const std::vector<std::string>& fontFiles();

    // The text as a CPU picture (a 1x1 clear picture for the empty text).
    static std::shared_ptr<Texture> render(const std::string& utf8, int pixelSize, int outline = 0);
    // Width and height in pixels that render() would give, without drawing.
    static Vec2 measure(const std::string& utf8, int pixelSize, int outline = 0);
    // Whether some font of the chain has this code point.
    static bool hasGlyph(char32_t codePoint);

    // Needs a current GL context. The reference stays valid until shutdown(), or until the
    // entry is evicted: only entries unused for several frames go, when the cache is full.
    static const TextImage& texture(const std::string& utf8, int pixelSize, int outline = 0);
    // Makes the textures ahead of time, so that no text stutters the first time it shows.
    static void warm(const std::vector<std::string>& texts, int pixelSize, int outline = 0);
    // Marks a new frame for the cache's eviction (the renderer calls it once a frame).
    static void newFrame();
    static size_t cachedTextures();
    // Frees the GL textures (the window calls it before its context goes); CPU fonts stay.
    static void releaseTextures();
    // Pixel height of one line at a size (the distance between baselines).
    static int lineHeight(int pixelSize);
};

}  // namespace eng
