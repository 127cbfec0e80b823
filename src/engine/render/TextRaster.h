#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

// Text drawn to CPU pictures. Each build brings its own rasteriser: SDL_ttf over a chain of
// the system's fonts on the desktop (a CJK font first, each glyph from the first font that has
// it), stb_truetype over the font the page preloads on the web. All members are static;
// init() once before use.
//
// Pictures are white text on transparent pixels (tint them when drawing); with an outline,
// a dark edge of that many pixels surrounds the glyphs. "\n" breaks lines; lines are left
// aligned. Sizes are pixel heights of one em (the font's point size); both builds round the
// font's metrics alike, so a layout measured on one fits on the other.
class TextRaster {
public:
    // Finds and opens the fonts. With no CJK font the error is one line saying what is missing.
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
    // Whether some font in use has this code point; one that none has draws as a missing-glyph box.
    static bool hasGlyph(char32_t codePoint);
    // Pixel height of one line at a size (the distance between baselines).
    static int lineHeight(int pixelSize);

    // Changes with every init() and shutdown(): a cache of rendered text made under another
    // value may hold pictures of other fonts.
    static std::uint64_t generation();
};

}  // namespace eng
