/*
 * Turns UTF-8 text into pictures of white letters, with a dark edge around them if asked, from one
 * font file and optional fallbacks. Opening a font reads the whole file and checks its tables
 * before the face joins faces_. Measuring and rendering share layout and placeRun, which choose a
 * face for each character and place the glyphs, so both agree on a text's size. Glyph metrics and
 * coverage are kept in glyphs_, keyed by face index, glyph, size and outline; rendering stamps
 * that coverage into alpha planes and blends them into a Texture. A first font must be open before
 * a fallback can be added.
 */
#include "engine/render/TrueTypeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

#include "engine/core/Utf8.h"

// Private to this file: nothing else links stb_truetype's functions by name.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace eng {

namespace {

// Text sizes are clamped to 1..512, which bounds the bitmap of a single glyph: a request for 600
// is measured and drawn as 512.
constexpr int kMaxPixelSize = 512;
// Bounds the work in dilate, where each covered pixel visits a whole disc of offsets, up to 33 by
// 33 at 16.
constexpr int kMaxOutline = 16;
// Enough for every text the game shows at every size it uses; past it the cache starts over.
constexpr size_t kMaxCachedGlyphs = 8192;
const std::uint8_t kEdge[3] = {20, 16, 12};

// Font files are big-endian: bytes 1 and 2 read as 258. None of these readers checks bounds, so
// the caller must know that the bytes lie inside the file.
std::uint16_t u16(const std::vector<std::uint8_t>& d, size_t at) { return std::uint16_t(d[at] << 8 | d[at + 1]); }
// The same bits taken as signed: 0xFF38 gives -200.
std::int16_t s16(const std::vector<std::uint8_t>& d, size_t at) { return std::int16_t(u16(d, at)); }
std::uint32_t u32(const std::vector<std::uint8_t>& d, size_t at) {
    // Each byte is widened before its shift, as a byte of 128 or more shifted by 24 would not fit
    // an int.
    return std::uint32_t(d[at]) << 24 | std::uint32_t(d[at + 1]) << 16 | std::uint32_t(d[at + 2]) << 8 | d[at + 3];
}

// FreeType's 16.16 fixed point, so that rounding at the edges of a pixel goes the same way;
// in 64 bits, as long is 32 on wasm.
std::int64_t divFix(std::int64_t a, std::int64_t b) { return (a * 65536 + b / 2) / b; }
std::int64_t mulFix(std::int64_t a, std::int64_t b) {
    // Rounds the magnitude and puts the sign back afterwards, so halves go away from zero on both
    // sides.
    const std::int64_t r = (std::abs(a) * std::abs(b) + 0x8000) >> 16;
    return (a < 0) != (b < 0) ? -r : r;
}
// Clearing the low six bits rounds down for negative values too, where a plain division would
// round towards zero: 70 gives 1 and -1 gives -1.
int floor26(std::int64_t v) { return int((v & -64) / 64); }
// Adding 63 first rounds up: 65 becomes 128 and gives 2, while 64 stays 1.
int ceil26(std::int64_t v) { return floor26(v + 63); }

// Where stb_truetype trusts the file, this checks: the face's table directory and every table
// it lists lie inside the file. Returns what is wrong, or an empty string.
std::string checkTables(const std::vector<std::uint8_t>& d, size_t start) {
    if (start + 12 > d.size()) return "the font directory is cut off";
    const size_t count = u16(d, start + 4);
    if (count == 0 || start + 12 + 16 * count > d.size()) return "the table directory is cut off";
    for (size_t i = 0; i < count; ++i) {
        const size_t rec = start + 12 + 16 * i;
        // Held in 64 bits so that the sum of two large 32-bit values cannot wrap round and pass
        // the test.
        const std::uint64_t offset = u32(d, rec + 8), length = u32(d, rec + 12);
        if (offset + length > d.size()) return "a table runs past the end of the file";
    }
    return {};
}

// A table of the face: its offset and length, both 0 when the face has none.
std::pair<size_t, size_t> table(const std::vector<std::uint8_t>& d, size_t start, const char* tag) {
    // Reads the directory without bounds, so checkTables must have passed for the same start.
    const size_t count = u16(d, start + 4);
    for (size_t i = 0; i < count; ++i) {
        const size_t rec = start + 12 + 16 * i;
        if (std::memcmp(&d[rec], tag, 4) == 0) return {u32(d, rec + 8), u32(d, rec + 12)};
    }
    return {0, 0};
}

// stb_truetype looks glyphs up through these tables without bounds: each entry must lie inside.
std::string checkGlyphTables(const std::vector<std::uint8_t>& d, size_t start, const stbtt_fontinfo& info) {
    if (table(d, start, "head").second < 54) return "its header is cut off";
    const size_t glyphs = size_t(std::max(info.numGlyphs, 0));
    const auto [hhea, hheaLength] = table(d, start, "hhea");
    const auto [hmtx, hmtxLength] = table(d, start, "hmtx");
    if (hheaLength < 36) return "its horizontal header is cut off";
    const size_t longMetrics = u16(d, hhea + 34);
    // A long entry takes 4 bytes, and glyphs past the long ones keep only a 2-byte bearing: 100
    // glyphs with 90 long entries need 360 + 20 = 380 bytes. Those later glyphs reuse the last
    // long entry's advance, so there must be at least one.
    if (longMetrics == 0 || hmtxLength < 4 * longMetrics + 2 * (glyphs > longMetrics ? glyphs - longMetrics : 0))
        return "its glyph widths are cut off";
    if (!info.glyf) return {};  // outlines in CFF, which stb_truetype reads with bounds
    const auto [loca, locaLength] = table(d, start, "loca");
    const size_t glyfLength = table(d, start, "glyf").second;
    const bool longOffsets = info.indexToLocFormat != 0;
    // One entry more than there are glyphs, because a glyph ends where the next one starts.
    if (locaLength < (glyphs + 1) * (longOffsets ? 4 : 2)) return "its glyph index is cut off";
    for (size_t g = 0; g <= glyphs; ++g) {
        // The short format stores half the offset, hence the doubling.
        const size_t at = longOffsets ? u32(d, loca + 4 * g) : size_t(u16(d, loca + 2 * g)) * 2;
        // An offset equal to the table's length is allowed: it marks the end of the last glyph, or
        // an empty glyph there.
        if (at > glyfLength) return "a glyph lies outside the glyph table";
    }
    return {};
}

// A length in font units at a size, in 26.6 fixed-point pixels, scaled as FreeType scales it.
int scaled(int fontUnits, int unitsPerEm, int size) {
    // 1000 units at size 16 with 2048 units to the em give 500, which is 7.8 pixels.
    return int(mulFix(fontUnits, divFix(std::int64_t(size) * 64, unitsPerEm)));
}

}  // namespace

// One opened font. info points into data, so data must neither change nor go away while the face
// is in use.
struct TrueTypeRaster::Face {
    std::vector<std::uint8_t> data;
    stbtt_fontinfo info{};
    int unitsPerEm = 0;
    int ascender = 0, descender = 0, lineGap = 0;

    int scaled(int fontUnits, int size) const { return eng::scaled(fontUnits, unitsPerEm, size); }
    int ascent(int size) const { return ceil26(scaled(ascender, size)); }
    // Glyph 0 stands for a missing character. Values past the Unicode range get it without a
    // lookup.
    int glyphOf(char32_t cp) const { return cp <= 0x10FFFF ? stbtt_FindGlyphIndex(&info, int(cp)) : 0; }
};

// Defined here, where Face is complete, because destroying the faces needs its definition.
TrueTypeRaster::TrueTypeRaster() = default;
TrueTypeRaster::~TrueTypeRaster() = default;

void TrueTypeRaster::close() {
    faces_.clear();
    // The keys hold only a face's index, so glyphs left here would be taken for those of the next
    // font opened.
    glyphs_.clear();
}

bool TrueTypeRaster::open(const std::string& path, int face, std::string* error) {
    // The old fonts go before the new one is read, so a failed open leaves no font at all.
    close();
    return add(path, face, error);
}

bool TrueTypeRaster::addFallback(const std::string& path, int face, std::string* error) {
    if (faces_.empty()) {
        if (error) *error = "font " + path + ": a fallback needs a first font";
        return false;
    }
    // Faces are appended, so the indices in cached glyph keys stay right.
    return add(path, face, error);
}

// The face is pushed to faces_ only after the last check, so a failure leaves the faces already
// there untouched.
bool TrueTypeRaster::add(const std::string& path, int face, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "font " + path + ": " + why;
        return false;
    };
    auto f = std::make_unique<Face>();
    std::vector<std::uint8_t>& data = f->data;
    // Opened at its end, so that the position gives the file's length.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff length = in ? std::streamoff(in.tellg()) : -1;
    if (length < 0) return fail("cannot be read");
    data.resize(size_t(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), length)) return fail("cannot be read");
    if (data.size() < 12) return fail("too short to be a font");
    const bool collection = std::memcmp(data.data(), "ttcf", 4) == 0;
    // A plain font file counts as one face; a collection gives its count at byte 8, followed by a
    // list of 4-byte offsets.
    const std::uint64_t faces = collection ? u32(data, 8) : 1;
    if (collection && data.size() < 12 + 4 * faces) return fail("the collection's list is cut off");
    if (collection && (face < 0 || std::uint64_t(face) >= faces))
        return fail("the collection has no face " + std::to_string(face));
    const int start = stbtt_GetFontOffsetForIndex(data.data(), face);
    if (start < 0) return fail(face == 0 ? "not a TrueType font" : "no face " + std::to_string(face));
    // Must come before stbtt_InitFont, which follows the directory unchecked. The glyph tables are
    // checked after it, as that check needs the glyph count and offset format it finds.
    if (const std::string why = checkTables(data, size_t(start)); !why.empty()) return fail(why);
    if (!stbtt_InitFont(&f->info, data.data(), start)) return fail("not a TrueType font");
    if (const std::string why = checkGlyphTables(data, size_t(start), f->info); !why.empty()) return fail(why);
    f->unitsPerEm = u16(data, size_t(f->info.head) + 18);
    // scaled divides by this value, so zero must never get through.
    if (f->unitsPerEm < 16) return fail("its em is not a usable size");
    // The vertical metrics FreeType picks: hhea's, unless OS/2 asks for its own ("use typo metrics"),
    // or hhea has none.
    stbtt_GetFontVMetrics(&f->info, &f->ascender, &f->descender, &f->lineGap);
    const auto [os2, os2Length] = table(data, size_t(start), "OS/2");
    const bool haveTypo = os2 && os2Length >= 78;  // a shorter table holds none
    const bool useTypo = haveTypo && (u16(data, os2 + 62) & 0x80);
    if (haveTypo && (useTypo || (f->ascender == 0 && f->descender == 0))) {
        f->ascender = s16(data, os2 + 68);
        f->descender = s16(data, os2 + 70);
        f->lineGap = s16(data, os2 + 72);
    }
    if (f->ascender - f->descender <= 0) return fail("it gives its lines no height");
    faces_.push_back(std::move(f));
    return true;
}

int TrueTypeRaster::ascent(int pixelSize) const {
    // Line metrics come from the first face alone, even for text drawn with a fallback. Without a
    // font the size is returned unclamped.
    if (faces_.empty()) return pixelSize;
    return faces_[0]->ascent(std::clamp(pixelSize, 1, kMaxPixelSize));
}

int TrueTypeRaster::lineHeight(int pixelSize) const {
    if (faces_.empty()) return pixelSize;
    const Face& f = *faces_[0];
    // Summed in font units and rounded up once: 1900 + 500 units at size 16 and 2048 to the em
    // give 1200, or 18.75 pixels, so 19.
    return ceil26(f.scaled(f.ascender - f.descender + f.lineGap, std::clamp(pixelSize, 1, kMaxPixelSize)));
}

bool TrueTypeRaster::hasGlyph(char32_t cp) const {
    return std::any_of(faces_.begin(), faces_.end(), [cp](const auto& f) { return f->glyphOf(cp) != 0; });
}

// Finds or makes the metrics of a plain glyph without drawing it, which is all that measuring
// needs; picture adds the coverage to the same entry. References to entries must survive later
// insertions, as picture holds one while adding another.
TrueTypeRaster::Glyph& TrueTypeRaster::glyph(int face, int index, int size) {
    const auto key = std::make_tuple(face, index, size, 0);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const Face& f = *faces_[size_t(face)];
    Glyph& g = glyphs_[key];
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, index, &advance, &bearing);
    g.advance = f.scaled(advance, size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (stbtt_GetGlyphBox(&f.info, index, &x0, &y0, &x1, &y1)) {
        g.left = floor26(f.scaled(x0, size));
        g.right = ceil26(f.scaled(x1, size));
        // Font units grow upwards and picture rows downwards, so the top is negated: a glyph
        // reaching 8 pixels above the baseline has top -8.
        g.top = -ceil26(f.scaled(y1, size));
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, float(size));
    // A second box, by stb_truetype's own rounding, sizes the bitmap; the one above serves only
    // the layout. Its rows already grow downwards.
    stbtt_GetGlyphBitmapBox(&f.info, index, scale, scale, &x0, &y0, &x1, &y1);
    g.bitmapLeft = x0;
    g.bitmapTop = y0;
    g.bitmapWidth = std::max(x1 - x0, 0);
    g.bitmapHeight = std::max(y1 - y0, 0);
    return g;
}

const TrueTypeRaster::Glyph& TrueTypeRaster::picture(int face, int index, int size, int outline) {
    if (outline > 0) {
        const auto key = std::make_tuple(face, index, size, outline);
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
        // The edge is grown from the plain glyph, which this call draws if it has not been drawn
        // yet.
        const Glyph& fill = picture(face, index, size, 0);
        Glyph& edge = glyphs_[key];
        dilate(fill, outline, edge);
        return edge;
    }
    Glyph& g = glyph(face, index, size);
    if (!g.drawn) {
        g.coverage.assign(size_t(g.bitmapWidth) * g.bitmapHeight, 0);
        if (!g.coverage.empty()) {
            const stbtt_fontinfo& info = faces_[size_t(face)]->info;
            // Must be the scale used in glyph, or the outline would not fit the bitmap sized
            // there.
            const float scale = stbtt_ScaleForMappingEmToPixels(&info, float(size));
            stbtt_MakeGlyphBitmap(&info, g.coverage.data(), g.bitmapWidth, g.bitmapHeight, g.bitmapWidth, scale, scale,
                                  index);
        }
        g.drawn = true;
    }
    return g;
}

// The edge is every pixel within `outline` of the glyph: each covered pixel spreads its coverage
// over a disc, fading over the last pixel, which gives the round joins of a stroked outline.
void TrueTypeRaster::dilate(const Glyph& fill, int outline, Glyph& edge) const {
    // Copies the metrics and the drawn flag as well; the lines below replace only the bitmap's
    // place, size and coverage.
    edge = fill;
    edge.bitmapLeft = fill.bitmapLeft - outline;
    edge.bitmapTop = fill.bitmapTop - outline;
    edge.bitmapWidth = fill.bitmapWidth + 2 * outline;
    edge.bitmapHeight = fill.bitmapHeight + 2 * outline;
    edge.coverage.assign(size_t(edge.bitmapWidth) * edge.bitmapHeight, 0);
    struct Offset {
        int dx, dy;
        float reach;  // coverage added at this distance: the outline minus the distance
    };
    std::vector<Offset> disc;
    for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx) {
            const float reach = float(outline) - std::sqrt(float(dx * dx + dy * dy));
            // With an outline of 2, a full pixel gives 255 up to distance 2 and 195 at an offset
            // of (2, 1); distance 3 is left out.
            if (reach > -1.0f) disc.push_back({dx, dy, reach * 255.0f});
        }
    for (int y = 0; y < fill.bitmapHeight; ++y)
        for (int x = 0; x < fill.bitmapWidth; ++x) {
            const float c = fill.coverage[size_t(y) * fill.bitmapWidth + x];
            if (c <= 0) continue;
            for (const Offset& o : disc) {
                const float v = std::min(c + o.reach, 255.0f);
                if (v <= 0) continue;
                std::uint8_t& e = edge.coverage[size_t(y + outline + o.dy) * edge.bitmapWidth + (x + outline + o.dx)];
                // The maximum keeps overlapping discs from adding up. No clipping is needed, as
                // the bitmap has a margin of `outline` on each side.
                e = std::max(e, std::uint8_t(v + 0.5f));
            }
        }
}

// Splits the text at newlines and picks the first face that has each character. Needs at least one
// face. A trailing newline gives an empty last line, and a carriage return is dropped.
std::vector<TrueTypeRaster::Line> TrueTypeRaster::layout(const std::string& utf8, int size) {
    std::vector<Line> lines(1);
    for (char32_t cp : Utf8::decode(utf8)) {
        if (cp == '\n') {
            lines.emplace_back();
        } else if (cp != '\r') {
            Placed p{0, 0, 0, 0};  // nobody has it: the first face's missing glyph
            for (size_t f = 0; f < faces_.size(); ++f)
                if (const int g = faces_[f]->glyphOf(cp)) {
                    p = {int(f), g, 0, 0};
                    break;
                }
            lines.back().glyphs.push_back(p);
        }
    }
    // A line is runs of one face each, side by side, as the desktop draws a run per font.
    for (Line& line : lines)
        for (size_t begin = 0, end = 0; begin < line.glyphs.size(); begin = end) {
            while (end < line.glyphs.size() && line.glyphs[end].face == line.glyphs[begin].face) ++end;
            // Runs must be placed from left to right, as each starts at the width the line has
            // reached.
            placeRun(line, begin, end, size);
        }
    return lines;
}

// As SDL_ttf measures a text: pen positions in 26.6 with kerning, each glyph's box at the pen's
// whole pixel, the run as wide as the boxes and the pen's end reach; glyphs reaching above the
// line push the run down.
void TrueTypeRaster::placeRun(Line& line, size_t begin, size_t end, int size) {
    const int face = line.glyphs[begin].face;
    const Face& f = *faces_[size_t(face)];
    const int top = f.ascent(size);
    std::int64_t pen = 0;
    int minX = 0, maxX = 0, minY = 0, previous = -1;
    for (size_t i = begin; i < end; ++i) {
        Placed& p = line.glyphs[i];
        // previous starts at -1 in each run, so there is no kerning before its first glyph or
        // across a change of face.
        if (previous >= 0) pen += f.scaled(stbtt_GetGlyphKernAdvance(&f.info, previous, p.glyph), size);
        const Glyph& g = glyph(face, p.glyph, size);
        // Only the drawn position is rounded; the pen keeps its fraction. Advances of 500 put
        // glyphs at 0, 7 and 15.
        p.x = floor26(pen);
        minX = std::min(minX, p.x + g.left);
        maxX = std::max(maxX, p.x + g.right);
        // With the ascent at 15 and a glyph top of -17 this is -2, and the run is lowered by 2
        // pixels.
        minY = std::min(minY, top + g.top);
        pen += g.advance;
        previous = p.glyph;
    }
    // Counts the pen's end too, so a trailing space widens the run.
    maxX = std::max(maxX, floor26(pen));
    for (size_t i = begin; i < end; ++i) {
        // Moves the run to the line's current end. If its first glyph hangs one pixel to the left,
        // minX is -1 and the whole run shifts right by one.
        line.glyphs[i].x += line.width - minX;
        line.glyphs[i].raise = -minY;
    }
    line.width += maxX - minX;
}

Vec2 TrueTypeRaster::measure(const std::string& utf8, int pixelSize, int outline) {
    if (faces_.empty() || utf8.empty()) return {0, 0};
    // Emptied only before a text is laid out, when no reference into the cache is held; a single
    // text may still take it past the limit.
    if (glyphs_.size() > kMaxCachedGlyphs) glyphs_.clear();
    const int size = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    const auto lines = layout(utf8, size);
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    // The outline counts on both sides: two lines of 19 with an outline of 2 are 42 high.
    return {float(width + 2 * outline), float(int(lines.size()) * lineHeight(size) + 2 * outline)};
}

std::shared_ptr<Texture> TrueTypeRaster::render(const std::string& utf8, int pixelSize, int outline) {
    // Gives a clear one-pixel picture, so the caller gets a texture even without text or font.
    if (faces_.empty() || utf8.empty()) return Texture::create(1, 1);
    if (glyphs_.size() > kMaxCachedGlyphs) glyphs_.clear();
    const int size = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    const auto lines = layout(utf8, size);
    const int skip = lineHeight(size), top = ascent(size);
    int textWidth = 0;
    for (const Line& l : lines) textWidth = std::max(textWidth, l.width);
    const int width = std::max(textWidth + 2 * outline, 1);
    const int height = std::max(int(lines.size()) * skip + 2 * outline, 1);

    std::vector<std::uint8_t> fillAlpha(size_t(width) * height, 0), edgeAlpha(outline > 0 ? fillAlpha.size() : 0, 0);
    // Copies a glyph's coverage into a plane, clipped to the picture; at x0 = -2 it starts from
    // the glyph's column 2. Where neighbours overlap the stronger coverage wins, so one glyph's
    // clear corner cannot erase another.
    auto stamp = [&](std::vector<std::uint8_t>& into, const Glyph& g, int x0, int y0) {
        for (int y = std::max(0, -y0); y < g.bitmapHeight && y0 + y < height; ++y)
            for (int x = std::max(0, -x0); x < g.bitmapWidth && x0 + x < width; ++x) {
                std::uint8_t& px = into[size_t(y0 + y) * width + (x0 + x)];
                px = std::max(px, g.coverage[size_t(y) * g.bitmapWidth + x]);
            }
    };
    for (size_t li = 0; li < lines.size(); ++li)
        for (const Placed& p : lines[li].glyphs) {
            // On the second line, with a line height of 19, an ascent of 15, an outline of 2 and
            // no raise, the baseline is at 2 + 19 + 15 = 36.
            const int x = outline + p.x, baseline = outline + int(li) * skip + p.raise + top;
            const Glyph& fill = picture(p.face, p.glyph, size, 0);
            stamp(fillAlpha, fill, x + fill.bitmapLeft, baseline + fill.bitmapTop);
            if (outline > 0) {
                const Glyph& edge = picture(p.face, p.glyph, size, outline);
                // Uses the same pen position as the letter: the edge's bitmap offsets already
                // reach `outline` further left and up.
                stamp(edgeAlpha, edge, x + edge.bitmapLeft, baseline + edge.bitmapTop);
            }
        }

    // Composed as the desktop composes SDL_ttf's pictures: the dark edge, then the white letters over it.
    auto layer = [&](const std::vector<std::uint8_t>& alpha, const std::uint8_t* rgb) {
        std::vector<std::uint8_t> px(alpha.size() * 4);
        for (size_t i = 0; i < alpha.size(); ++i) {
            std::copy(rgb, rgb + 3, &px[i * 4]);
            px[i * 4 + 3] = alpha[i];
        }
        return Texture::fromPixels(width, height, std::move(px));
    };
    auto image = Texture::create(width, height);
    if (outline > 0) image->blit(*layer(edgeAlpha, kEdge), 0, 0);
    const std::uint8_t white[3] = {255, 255, 255};
    // Blended last, so a letter's soft rim mixes with the edge beneath: coverage 128 over a full
    // edge turns its red from 20 to 138.
    image->blit(*layer(fillAlpha, white), 0, 0);
    return image;
}

}  // namespace eng
