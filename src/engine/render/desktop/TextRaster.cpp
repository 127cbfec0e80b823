#include "engine/core/desktop/SdlCalls.h"
#include "engine/render/TextRaster.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>

#include "engine/core/Utf8.h"
#include "engine/render/desktop/TtfCalls.h"

namespace eng {

namespace {

// The font library's calls; every caller runs after init loaded it.
const TtfCalls& ttf();

// A font file mapped into memory. Read through a file, FreeType's every look into the font is
// a seek and a read of the system's: some thirty thousand of them before the first frame of the
// loading screen. Mapped, they are copies, and only the pages it looks at are read in.
class MappedFile {
public:
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= INT_MAX) {
            void* at = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                data_ = at;
                size_ = size_t(st.st_size);
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_) munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // A face of the font at a size; nullptr when the file could not be mapped or is no font.
    TTF_Font* open(int size, long face) const {
        if (!data_) return nullptr;
        SDL_RWops* rw = eng::sdl().RWFromConstMem(data_, int(size_));
        return rw ? ttf().OpenFontIndexRW(rw, 1, size, face) : nullptr;
    }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

struct FontFile {
    std::string path;
    long face = 0;
    std::shared_ptr<MappedFile> file;  // outlives every font opened from it (shutdown closes them first)
};

struct Candidate {
    const char* path;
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

struct SizedFont {
    TTF_Font* font = nullptr;
    int size = 0;            // 0: not opened yet
    std::uint64_t used = 0;  // when last asked for
};

// A few sizes of each font stay open at once; the least recently used is set to a new size.
constexpr size_t kSizesKept = 4;
using KeptSizes = std::array<SizedFont, kSizesKept>;

struct State {
    std::string root = "/";
    bool ready = false;
    bool startedTtf = false;
    std::vector<FontFile> chain;
    std::vector<std::string> paths;
    // A few open fonts per (chain index, outline), each set to the size last asked of it:
    // each open font holds its own copy of the face's tables and a glyph cache (about 0.3 MB
    // for the CJK face), and the game asks for a score of sizes, most of them for a few texts
    // each; the sizes in use stay open, so their glyphs stay cached.
    std::map<std::pair<size_t, int>, KeptSizes> fonts;
    std::uint64_t uses = 0;
    std::uint64_t generation = 0;
    const TtfCalls* ttf = nullptr;  // the font library, loaded by the first init
};

State& S() {
    static State s;
    return s;
}

const TtfCalls& ttf() { return *S().ttf; }

TTF_Font* openFont(size_t index, int size, int outline) {
    State& s = S();
    TTF_Font* f = s.chain[index].file->open(size, s.chain[index].face);
    if (f && outline > 0) ttf().SetFontOutline(f, outline);
    if (f) ttf().SetFontHinting(f, TTF_HINTING_LIGHT);
    return f;
}

// The font at this size. Setting the size again gives the same glyphs and metrics as a font
// opened at it (SDL_ttf recomputes the metrics, the outline's included, and drops its glyph
// cache), so a few open fonts serve every size.
TTF_Font* font(size_t index, int size, int outline) {
    State& s = S();
    size = std::clamp(size, 1, 512);
    KeptSizes& kept = s.fonts[{index, outline}];
    SizedFont* slot = &kept[0];
    for (SizedFont& k : kept) {
        if (k.size == size) {  // nullptr too: it would not open at this size
            k.used = ++s.uses;
            return k.font;
        }
        if (k.used < slot->used) slot = &k;
    }
    if (slot->font && ttf().SetFontSize(slot->font, size) != 0) {
        ttf().CloseFont(slot->font);
        slot->font = nullptr;
    }
    if (!slot->font) slot->font = openFont(index, size, outline);
    slot->size = size;
    slot->used = ++s.uses;
    return slot->font;
}

// An open font of a chain entry at whatever size it is: whether a glyph is there does not
// depend on the size, so asking must not make a font drop its glyphs.
TTF_Font* anySize(size_t index) {
    if (const auto it = S().fonts.find({index, 0}); it != S().fonts.end())
        for (const SizedFont& k : it->second)
            if (k.font) return k.font;
    return font(index, 16, 0);
}

// The face of a collection whose family name contains `family`; 0 when none does.
long pickFace(const MappedFile& file, const char* family) {
    if (!family) return 0;
    for (long face = 0; face < 10; ++face) {
        TTF_Font* f = file.open(12, face);
        if (!f) break;
        const char* name = ttf().FontFaceFamilyName(f);
        const bool match = name && std::string(name).find(family) != std::string::npos;
        ttf().CloseFont(f);
        if (match) return face;
    }
    return 0;
}

size_t fontFor(char32_t cp) {
    State& s = S();
    for (size_t i = 0; i < s.chain.size(); ++i) {
        TTF_Font* f = anySize(i);
        if (f && ttf().GlyphIsProvided32(f, Uint32(cp))) return i;
    }
    return 0;  // nobody has it: the first font's missing-glyph box
}

struct Run {
    size_t font;
    std::string text;
    int x = 0, width = 0;
};
struct Line {
    std::vector<Run> runs;
    int width = 0;
};

// Splits into lines and runs of one font each, and measures them at the size.
std::vector<Line> layout(const std::string& utf8, int size) {
    std::vector<Line> lines(1);
    for (char32_t cp : Utf8::decode(utf8)) {
        if (cp == '\n') {
            lines.emplace_back();
            continue;
        }
        if (cp == '\r') continue;
        const size_t f = fontFor(cp);
        Line& line = lines.back();
        if (line.runs.empty() || line.runs.back().font != f) line.runs.push_back({f, {}});
        Utf8::append(line.runs.back().text, cp);
    }
    for (Line& line : lines) {
        int x = 0;
        for (Run& r : line.runs) {
            int w = 0, h = 0;
            if (TTF_Font* f = font(r.font, size, 0)) ttf().SizeUTF8(f, r.text.c_str(), &w, &h);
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
    if (!src) return;
    SDL_Surface* rgba = eng::sdl().ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    eng::sdl().FreeSurface(src);
    if (!rgba) return;
    std::vector<std::uint8_t> px(size_t(rgba->w) * rgba->h * 4);
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&px[size_t(row) * rgba->w * 4], static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                    size_t(rgba->w) * 4);
    const auto tmp = Texture::fromPixels(rgba->w, rgba->h, std::move(px));
    eng::sdl().FreeSurface(rgba);
    dst.blit(*tmp, x, y);
}

}  // namespace

bool TextRaster::init(std::string* error) {
    State& s = S();
    if (s.ready) return true;
    std::string whyNot;
    s.ttf = TtfCalls::get(whyNot);
    if (!s.ttf || !SdlCalls::get(whyNot)) {
        if (error) *error = "cannot load the font library: " + whyNot;
        return false;
    }
    if (!ttf().WasInit()) {
        if (ttf().Init() != 0) {
            if (error) *error = std::string("cannot start the font library: ") + eng::sdl().GetError();
            return false;
        }
        s.startedTtf = true;
    }
    bool haveCjk = false;
    for (const Candidate& c : kCandidates) {
        const std::string path = (std::filesystem::path(s.root) / std::filesystem::path(c.path).relative_path()).string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        auto file = std::make_shared<MappedFile>(path);
        const long face = pickFace(*file, c.preferredFamily);
        TTF_Font* probe = file->open(12, face);
        if (!probe) continue;  // unreadable: try the next
        ttf().CloseFont(probe);
        s.chain.push_back({path, face, std::move(file)});
        haveCjk = haveCjk || c.cjk;
    }
    if (!haveCjk) {
        shutdown();
        if (error) *error = "no CJK font found: install fonts-wqy-microhei or fonts-noto-cjk";
        return false;
    }
    for (const FontFile& f : s.chain) s.paths.push_back(f.path);
    s.ready = true;
    ++s.generation;
    return true;
}

bool TextRaster::ready() { return S().ready; }

void TextRaster::setSearchRoot(std::string root) { S().root = root.empty() ? "/" : std::move(root); }

void TextRaster::shutdown() {
    State& s = S();
    for (auto& [key, kept] : s.fonts)
        for (SizedFont& k : kept)
            if (k.font) ttf().CloseFont(k.font);
    s.fonts.clear();
    s.chain.clear();
    s.paths.clear();
    s.ready = false;
    ++s.generation;
    if (s.startedTtf) {
        ttf().Quit();
        s.startedTtf = false;
    }
}

std::uint64_t TextRaster::generation() { return S().generation; }

const std::vector<std::string>& TextRaster::fontFiles() { return S().paths; }

bool TextRaster::hasGlyph(char32_t cp) {
    State& s = S();
    for (size_t i = 0; i < s.chain.size(); ++i)
        if (TTF_Font* f = anySize(i); f && ttf().GlyphIsProvided32(f, Uint32(cp))) return true;
    return false;
}

int TextRaster::lineHeight(int pixelSize) {
    if (!ready()) return pixelSize;
    TTF_Font* f = font(0, pixelSize, 0);
    return f ? ttf().FontLineSkip(f) : pixelSize;
}

Vec2 TextRaster::measure(const std::string& utf8, int pixelSize, int outline) {
    if (!ready() || utf8.empty()) return {0, 0};
    const auto lines = layout(utf8, pixelSize);
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    return {float(width + 2 * outline), float(int(lines.size()) * lineHeight(pixelSize) + 2 * outline)};
}

std::shared_ptr<Texture> TextRaster::render(const std::string& utf8, int pixelSize, int outline) {
    if (!ready() || utf8.empty()) return Texture::create(1, 1);
    outline = std::clamp(outline, 0, 16);
    const auto lines = layout(utf8, pixelSize);
    const int skip = lineHeight(pixelSize);
    int width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    auto image = Texture::create(std::max(width + 2 * outline, 1), std::max(int(lines.size()) * skip + 2 * outline, 1));
    TTF_Font* primary = font(0, pixelSize, 0);
    const int baseline = primary ? ttf().FontAscent(primary) : pixelSize;
    const SDL_Color white{255, 255, 255, 255}, dark{20, 16, 12, 255};
    // Every outline first, then every fill, so that no outline covers a neighbouring glyph.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass)
        for (size_t li = 0; li < lines.size(); ++li)
            for (const Run& r : lines[li].runs) {
                TTF_Font* fill = font(r.font, pixelSize, 0);
                if (!fill || r.text.empty()) continue;
                const int top = int(li) * skip + baseline - ttf().FontAscent(fill);
                if (pass == 0) {
                    if (TTF_Font* edge = font(r.font, pixelSize, outline))
                        blitSurface(*image, ttf().RenderUTF8_Blended(edge, r.text.c_str(), dark), r.x, top);
                } else {
                    blitSurface(*image, ttf().RenderUTF8_Blended(fill, r.text.c_str(), white), r.x + outline,
                                top + outline);
                }
            }
    return image;
}

}  // namespace eng
