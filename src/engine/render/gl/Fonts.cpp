/*
 * Draws UTF-8 text with SDL_ttf into pictures in memory and keeps them as GL textures, one per
 * text, size and outline. init() builds a chain of the font files found under the root; each code
 * point goes to the first font that has it, and layout() joins neighbours of one font into runs
 * for measure() and render(). texture() renders only on a cache miss or after the GL context
 * changed. The state is one static without a lock, so calls must not overlap across threads.
 */
#include "engine/render/gl/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/gl/GLTextures.h"

namespace eng {

namespace {

struct FontFile {
    std::string path;
    // The index inside a collection as pickFace() chose it; 0 when the candidate names no family.
    long face = 0;
};

struct Candidate {
    const char* path;
    // init() fails unless at least one candidate with this set opens.
    bool cjk;
    const char* preferredFamily;  // in a collection, the face whose family name holds this
};

// CJK fonts first, in the order of preference; then fonts for the Latin glyphs they may lack.
const Candidate kCandidates[] = {
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", true, nullptr},
    {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", true, nullptr},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", true, "SC"},
    {"/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc", true, "SC"},
    {"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc", true, "SC"},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", true, nullptr},
    {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", false, nullptr},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", false, nullptr},
};

struct Entry {
    Fonts::TextImage image;
    long long lastUsed = 0;
    // The GLTextures::context() value the texture was made under; when the current value differs,
    // the id must be neither drawn nor deleted.
    std::uint32_t context = 0;
};

struct State {
    std::string root = "/";
    bool ready = false;
    // Set only when init() itself started SDL_ttf, so that shutdown() leaves a library started
    // elsewhere running.
    bool startedTtf = false;
    std::vector<FontFile> chain;
    std::vector<std::string> paths;
    std::map<std::tuple<size_t, int, int>, TTF_Font*> fonts;  // (chain index, size, outline)
    std::unordered_map<std::string, Entry> cache;
    long long frame = 0;
};

State& S() {
    static State s;
    return s;
}

// Counts entries, not bytes. Above it newFrame() evicts, but entries used lately stay, so the
// cache can remain larger.
constexpr size_t kCacheSoftLimit = 768;
const Fonts::TextImage kNoImage{};

TTF_Font* font(size_t index, int size, int outline) {
    State& s = S();
    // Clamped before the key is made, so sizes 600 and 900 share the font opened at 512.
    size = std::clamp(size, 1, 512);
    const auto key = std::make_tuple(index, size, outline);
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(s.chain[index].path.c_str(), size, s.chain[index].face);
    // The outline is a setting of the open font itself, so fill and edge need separate fonts and
    // the key holds the outline.
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as nullptr too, so it is not tried again at every call; callers must
    // check for it.
    s.fonts.emplace(key, f);
    return f;
}

// The face of a collection whose family name contains `family`; 0 when none does.
long pickFace(const char* path, const char* family) {
    if (!family) return 0;
    for (long face = 0; face < 10; ++face) {
        TTF_Font* f = TTF_OpenFontIndex(path, 12, face);
        // A face that does not open ends the search, as past the last face of a collection.
        if (!f) break;
        const char* name = TTF_FontFaceFamilyName(f);
        const bool match = name && std::string(name).find(family) != std::string::npos;
        TTF_CloseFont(f);
        if (match) return face;
    }
    return 0;
}

std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so three bytes. 0 marks a
        // stray continuation byte or an invalid lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // E4 BD A0 goes from 0x4 to 0x13D to 0x4F60, six bits for each continuation byte.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A broken sequence costs one byte only, so what follows is still read: E4 41 42 gives
        // U+FFFD, then A and B.
        i += ok ? len : 1;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

size_t fontFor(char32_t cp) {
    State& s = S();
    for (size_t i = 0; i < s.chain.size(); ++i) {
        // Whether a glyph exists does not depend on the size, so one plain size serves every
        // lookup.
        TTF_Font* f = font(i, 16, 0);
        if (f && TTF_GlyphIsProvided32(f, Uint32(cp))) return i;
    }
    return 0;  // nobody has it: the first font's missing-glyph box
}

struct Run {
    size_t font;
    std::string text;
    // x counts from the line's left edge without the outline's margin, which render() adds.
    int x = 0, width = 0;
};
struct Line {
    std::vector<Run> runs;
    int width = 0;
};

// Splits into lines and runs of one font each, and measures them at the size.
std::vector<Line> layout(const std::string& utf8, int size) {
    // There is at least one line, and a trailing break adds an empty one that counts in the
    // height: "a\n" is two lines.
    std::vector<Line> lines(1);
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        const size_t f = fontFor(cp);
        Line& line = lines.back();
        // A run ends only where the font changes, so SDL_ttf gets whole stretches and can kern
        // inside them.
        if (line.runs.empty() || line.runs.back().font != f) line.runs.push_back({f, {}});
        appendUtf8(line.runs.back().text, cp);
    }
    for (Line& line : lines) {
        int x = 0;
        for (Run& r : line.runs) {
            int w = 0, h = 0;
            // Measured without outline, since callers add that margin once for the whole picture.
            // A font that did not open leaves the width at 0.
            if (TTF_Font* f = font(r.font, size, 0)) TTF_SizeUTF8(f, r.text.c_str(), &w, &h);
            r.x = x;
            r.width = w;
            x += w;
        }
        line.width = x;
    }
    return lines;
}

// Blends a rendered surface over the picture at (x, y).
void blitSurface(Texture& dst, SDL_Surface* src, int x, int y) {
    // src belongs to this function and is freed after conversion, so a render call's result can be
    // passed straight in; null draws nothing.
    if (!src) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(src);
    if (!rgba) return;
    std::vector<std::uint8_t> px(size_t(rgba->w) * rgba->h * 4);
    // SDL may pad rows, making pitch larger than w * 4, so rows are copied one by one into a
    // tightly packed buffer.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&px[size_t(row) * rgba->w * 4], static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                    size_t(rgba->w) * 4);
    const auto tmp = Texture::fromPixels(rgba->w, rgba->h, std::move(px));
    SDL_FreeSurface(rgba);
    dst.blit(*tmp, x, y);
}

std::string cacheKey(const std::string& utf8, int size, int outline) {
    // The numbers come first, each closed by a colon, so digits or colons in the text cannot make
    // two keys equal: "1:2" at size 20, outline 1 is "20:1:1:2".
    return std::to_string(size) + ":" + std::to_string(outline) + ":" + utf8;
}

void deleteTexture(Entry& e) {
    // An id has meaning only in the context that made it; in another the same number may name a
    // different texture, so then it is just forgotten.
    if (e.image.texture && e.context == GLTextures::context() && e.context != 0) glDeleteTextures(1, &e.image.texture);
    e.image.texture = 0;
}

}  // namespace

bool Fonts::init(std::string* error) {
    State& s = S();
    if (s.ready) return true;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            if (error) *error = std::string("cannot start the font library: ") + TTF_GetError();
            return false;
        }
        s.startedTtf = true;
    }
    bool haveCjk = false;
    for (const Candidate& c : kCandidates) {
        // Joining an absolute path would replace the root, hence relative_path(): root "/tmp/r"
        // gives "/tmp/r/usr/share/...".
        const std::string path = (std::filesystem::path(s.root) / std::filesystem::path(c.path).relative_path()).string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        const long face = pickFace(path.c_str(), c.preferredFamily);
        TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 12, face);
        if (!probe) continue;  // unreadable: try the next
        TTF_CloseFont(probe);
        s.chain.push_back({path, face});
        haveCjk = haveCjk || c.cjk;
    }
    if (!haveCjk) {
        // Undoes the partial chain and the library start, so a later init() begins from an empty
        // chain.
        shutdown();
        if (error) *error = "no CJK font found: install fonts-wqy-microhei or fonts-noto-cjk";
        return false;
    }
    for (const FontFile& f : s.chain) s.paths.push_back(f.path);
    s.ready = true;
    return true;
}

bool Fonts::ready() { return S().ready; }

// Only an init() that builds the chain reads the root; a chain already built keeps its paths until
// shutdown().
void Fonts::setSearchRoot(std::string root) { S().root = root.empty() ? "/" : std::move(root); }

void Fonts::shutdown() {
    State& s = S();
    releaseTextures();
    // Fonts are closed before TTF_Quit(), as SDL_ttf must still be running to free them.
    for (auto& [key, f] : s.fonts)
        if (f) TTF_CloseFont(f);
    s.fonts.clear();
    s.chain.clear();
    s.paths.clear();
    s.ready = false;
    if (s.startedTtf) {
        TTF_Quit();
        s.startedTtf = false;
    }
}

const std::vector<std::string>& Fonts::fontFiles() { return S().paths; }

// Tells a real match in the first font from the missing-glyph fallback, which fontFor() reports
// alike as 0.
bool Fonts::hasGlyph(char32_t cp) {
    State& s = S();
    for (size_t i = 0; i < s.chain.size(); ++i)
        if (TTF_Font* f = font(i, 16, 0); f && TTF_GlyphIsProvided32(f, Uint32(cp))) return true;
    return false;
}

int Fonts::lineHeight(int pixelSize) {
    if (!ready()) return pixelSize;
    // The first font spaces every line, even one drawn wholly from another font.
    TTF_Font* f = font(0, pixelSize, 0);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

Vec2 Fonts::measure(const std::string& utf8, int pixelSize, int outline) {
    if (!ready() || utf8.empty()) return {0, 0};
    const auto lines = layout(utf8, pixelSize);
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    // The outline is added once around all lines: widths 80 and 95, line height 24 and outline 2
    // give 99 by 52.
    return {float(width + 2 * outline), float(int(lines.size()) * lineHeight(pixelSize) + 2 * outline)};
}

std::shared_ptr<Texture> Fonts::render(const std::string& utf8, int pixelSize, int outline) {
    if (!ready() || utf8.empty()) return Texture::create(1, 1);
    outline = std::clamp(outline, 0, 16);
    const auto lines = layout(utf8, pixelSize);
    const int skip = lineHeight(pixelSize);
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    auto image = Texture::create(std::max(width + 2 * outline, 1), std::max(int(lines.size()) * skip + 2 * outline, 1));
    TTF_Font* primary = font(0, pixelSize, 0);
    const int baseline = primary ? TTF_FontAscent(primary) : pixelSize;
    const SDL_Color white{255, 255, 255, 255}, dark{20, 16, 12, 255};
    // Every outline first, then every fill, so that no outline covers a neighbouring glyph.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass)
        for (size_t li = 0; li < lines.size(); ++li)
            for (const Run& r : lines[li].runs) {
                TTF_Font* fill = font(r.font, pixelSize, 0);
                if (!fill || r.text.empty()) continue;
                // Runs of different fonts share the first font's baseline: with ascents of 22
                // there and 19 here, this run starts 3 pixels lower.
                const int top = int(li) * skip + baseline - TTF_FontAscent(fill);
                if (pass == 0) {
                    if (TTF_Font* edge = font(r.font, pixelSize, outline))
                        blitSurface(*image, TTF_RenderUTF8_Blended(edge, r.text.c_str(), dark), r.x, top);
                } else {
                    // The outlined picture reaches `outline` pixels further left and up than the
                    // plain one, so the fill moves in by that much to sit inside its edge.
                    blitSurface(*image, TTF_RenderUTF8_Blended(fill, r.text.c_str(), white), r.x + outline,
                                top + outline);
                }
            }
    return image;
}

const Fonts::TextImage& Fonts::texture(const std::string& utf8, int pixelSize, int outline) {
    State& s = S();
    if (!s.ready || GLTextures::context() == 0) return kNoImage;
    // A miss creates an entry with no texture, which fails the check below and is rendered.
    // References into the map survive rehashing, so the returned one holds until its entry is
    // erased.
    Entry& e = s.cache[cacheKey(utf8, pixelSize, outline)];
    e.lastUsed = s.frame;
    if (e.image.texture && e.context == GLTextures::context()) return e.image;
    const auto pic = render(utf8, pixelSize, outline);
    GLuint id = 0;
    glGenTextures(1, &id);
    // The texture stays bound and the unpack alignment stays 1 after return, so callers must not
    // count on their earlier values.
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width(), pic->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pic->pixels().data());
    // Labels in the 3D view shrink with distance: mipmaps keep them from shimmering.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.image = {id, pic->width(), pic->height()};
    e.context = GLTextures::context();
    return e.image;
}

void Fonts::warm(const std::vector<std::string>& texts, int pixelSize, int outline) {
    // Warmed texts count as used in the current frame and age like the others.
    for (const std::string& t : texts) texture(t, pixelSize, outline);
}

void Fonts::newFrame() {
    State& s = S();
    ++s.frame;
    if (s.cache.size() <= kCacheSoftLimit) return;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        // With frame now at 10, entries last used in frame 8 or later stay and those from 7 or
        // earlier go.
        if (it->second.lastUsed < s.frame - 2) {
            deleteTexture(it->second);
            it = s.cache.erase(it);
        } else {
            ++it;
        }
    }
}

size_t Fonts::cachedTextures() { return S().cache.size(); }

void Fonts::releaseTextures() {
    State& s = S();
    // GL textures are freed only while the context that made them is current; otherwise just the
    // entries go. References from texture() end here.
    for (auto& [key, e] : s.cache) deleteTexture(e);
    s.cache.clear();
}

}  // namespace eng
