#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

// TrueType faces drawn with stb_truetype, to TextRaster's contract: white text on transparent
// pixels, a dark edge of `outline` pixels when asked, "\n" breaks lines, left aligned, a size is
// one em in pixels. Each glyph comes from the first face that has it, as on the desktop; the
// first face sets the lines' height. Line height, ascent, advances and picture sizes are rounded
// the way SDL_ttf and FreeType round them, so that a text measures the same as on the desktop.
// The web build draws all its text with it; it needs nothing but the font files.
//
// Glyph pictures are kept per (glyph, size, outline): a text drawn again rasterises nothing.
class TrueTypeRaster {
public:
    TrueTypeRaster();
    ~TrueTypeRaster();
    TrueTypeRaster(const TrueTypeRaster&) = delete;
    TrueTypeRaster& operator=(const TrueTypeRaster&) = delete;

    // Reads face `face` of a font file or collection as the first face, closing any before. A
    // missing, unreadable, cut-off or foreign file gives false and one line naming the file and
    // what is wrong with it.
    bool open(const std::string& path, int face = 0, std::string* error = nullptr);
    // Adds a face for the glyphs the ones before lack; false as open(), the others stay.
    bool addFallback(const std::string& path, int face = 0, std::string* error = nullptr);
    bool isOpen() const { return !faces_.empty(); }
    void close();

    // The text as a picture; a 1x1 clear one for the empty text or a closed font.
    std::shared_ptr<Texture> render(const std::string& utf8, int pixelSize, int outline = 0);
    // The size render() gives, without rasterising: the widest line and the lines' height,
    // both grown by twice the outline.
    Vec2 measure(const std::string& utf8, int pixelSize, int outline = 0);
    // Whether some face has the code point; one none has draws as the first face's missing glyph.
    bool hasGlyph(char32_t codePoint) const;
    // The distance between baselines at a size.
    int lineHeight(int pixelSize) const;
    // From the top of a line to its baseline.
    int ascent(int pixelSize) const;
    size_t cachedGlyphs() const { return glyphs_.size(); }

private:
    struct Face;
    struct Glyph {
        int advance = 0;  // 26.6 fixed point: light hinting leaves advances unrounded
        int left = 0, right = 0, top = 0;  // the outline's box in whole pixels, as FreeType rounds it
        // The picture, from the pen on the baseline; stb_truetype rounds its box in floats.
        int bitmapLeft = 0, bitmapTop = 0, bitmapWidth = 0, bitmapHeight = 0;
        std::vector<std::uint8_t> coverage;  // bitmapWidth * bitmapHeight, empty until drawn
        bool drawn = false;
    };
    struct Placed {
        int face, glyph;
        int x;  // the pen's whole pixel on the line
        int raise;  // how far glyphs of its run reaching above the line push the run down
    };
    struct Line {
        std::vector<Placed> glyphs;
        int width = 0;
    };

    bool add(const std::string& path, int face, std::string* error);
    // The glyph's metrics at a size; its coverage may not be drawn yet.
    Glyph& glyph(int face, int index, int size);
    // The glyph drawn, with its edge when outline is above 0.
    const Glyph& picture(int face, int index, int size, int outline);
    std::vector<Line> layout(const std::string& utf8, int size);
    // Places glyphs [begin, end) of the line, all of one face, after what the line holds so far.
    void placeRun(Line& line, size_t begin, size_t end, int size);
    void dilate(const Glyph& fill, int outline, Glyph& edge) const;

    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::tuple<int, int, int, int>, Glyph> glyphs_;  // (face, glyph index, size, outline)
};

}  // namespace eng
