#include "engine/render/TextRaster.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/TrueTypeRaster.h"

namespace eng {

namespace {

// The page preloads the desktop's first choice of font into the virtual file system, so that
// both builds lay text out with the same glyphs and metrics; and, when it can, the desktop's
// fallback for the symbols that font lacks (the settings gear).
constexpr const char* kFontFile = "/fonts/wqy-microhei.ttc";
constexpr const char* kFallbackFile = "/fonts/DejaVuSans.ttf";

struct State {
    std::string root = "/";
    bool ready = false;
    TrueTypeRaster font;
    std::vector<std::string> paths;
    std::uint64_t generation = 0;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

bool TextRaster::init(std::string* error) {
    State& s = S();
    if (s.ready) return true;
    auto under = [&](const char* file) {
        return (std::filesystem::path(s.root) / std::filesystem::path(file).relative_path()).string();
    };
    const std::string path = under(kFontFile), fallback = under(kFallbackFile);
    std::string why;
    if (!s.font.open(path, 0, &why)) {
        if (error) *error = "no CJK font: " + why + " (the page should have preloaded it)";
        return false;
    }
    s.paths = {path};
    std::error_code ec;
    if (std::filesystem::exists(fallback, ec)) {
        if (s.font.addFallback(fallback, 0, &why))
            s.paths.push_back(fallback);
        else
            Debug::LogWarning(why + "; symbols the first font lacks draw as boxes");
    }
    s.ready = true;
    ++s.generation;
    return true;
}

bool TextRaster::ready() { return S().ready; }

void TextRaster::setSearchRoot(std::string root) { S().root = root.empty() ? "/" : std::move(root); }

void TextRaster::shutdown() {
    State& s = S();
    s.font.close();
    s.paths.clear();
    s.ready = false;
    ++s.generation;
}

std::uint64_t TextRaster::generation() { return S().generation; }

const std::vector<std::string>& TextRaster::fontFiles() { return S().paths; }

bool TextRaster::hasGlyph(char32_t codePoint) { return S().font.hasGlyph(codePoint); }

int TextRaster::lineHeight(int pixelSize) { return S().font.lineHeight(pixelSize); }

Vec2 TextRaster::measure(const std::string& utf8, int pixelSize, int outline) {
    return S().font.measure(utf8, pixelSize, outline);
}

std::shared_ptr<Texture> TextRaster::render(const std::string& utf8, int pixelSize, int outline) {
    return S().font.render(utf8, pixelSize, outline);
}

}  // namespace eng
