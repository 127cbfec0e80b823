/*
 * Keeps GL textures of rasterised texts, so that a string drawn frame after frame is rasterised
 * and uploaded once. A lookup that misses renders the text, uploads it with its mipmaps and stamps
 * the entry with the frame and the GL context. The frame counter moves on in newFrame(), which
 * also thins a large cache by those stamps. The state is one object shared by the static members
 * without a lock, so calls belong on the thread that owns the GL context.
 */
#include "engine/render/gl/TextTextures.h"

#include <cstdint>
#include <unordered_map>

#include "engine/render/TextRaster.h"
#include "engine/render/gl/GLTextures.h"

namespace eng {

namespace {

struct Entry {
    TextTextures::TextImage image;
    long long lastUsed = 0;
    std::uint32_t context = 0;
};

struct State {
    std::unordered_map<std::string, Entry> cache;
    long long frame = 0;
    std::uint64_t fonts = 0;  // the TextRaster generation the cached pictures were drawn with
};

State& S() {
    static State s;
    return s;
}

constexpr size_t kCacheSoftLimit = 768;
const TextTextures::TextImage kNoImage{};

// The numbers come first so that a colon inside the text cannot make two keys alike: "Hi" at size
// 24 without outline gives "24:0:Hi".
std::string cacheKey(const std::string& utf8, int size, int outline) {
    return std::to_string(size) + ":" + std::to_string(outline) + ":" + utf8;
}

// An id from an ended context may name another texture in the live one, so it is forgotten without
// a GL call.
void deleteTexture(Entry& e) {
    if (e.image.texture && e.context == GLTextures::context() && e.context != 0) glDeleteTextures(1, &e.image.texture);
    e.image.texture = 0;
}

}  // namespace

const TextTextures::TextImage& TextTextures::texture(const std::string& utf8, int pixelSize, int outline) {
    State& s = S();
    if (!TextRaster::ready() || GLTextures::context() == 0) return kNoImage;
    // Fonts opened again may be other fonts: what was drawn with the old ones goes.
    if (s.fonts != TextRaster::generation()) {
        releaseTextures();
        s.fonts = TextRaster::generation();
    }
    // An unordered_map keeps its elements in place when it grows, so images returned earlier
    // survive this insertion.
    Entry& e = s.cache[cacheKey(utf8, pixelSize, outline)];
    e.lastUsed = s.frame;
    if (e.image.texture && e.context == GLTextures::context()) return e.image;
    const auto pic = TextRaster::render(utf8, pixelSize, outline);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width(), pic->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pic->pixels().data());
    // Labels in the 3D view shrink with distance: mipmaps keep them from shimmering.
    GLTextures::uploadSmallerLevels(*pic);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.image = {id, pic->width(), pic->height()};
    e.context = GLTextures::context();
    return e.image;
}

void TextTextures::warm(const std::vector<std::string>& texts, int pixelSize, int outline) {
    for (const std::string& t : texts) texture(t, pixelSize, outline);
}

void TextTextures::newFrame() {
    State& s = S();
    ++s.frame;
    if (s.cache.size() <= kCacheSoftLimit) return;
    for (auto it = s.cache.begin(); it != s.cache.end();) {
        // At frame 10 an entry last used in frame 7 goes and one used in frame 8 stays.
        if (it->second.lastUsed < s.frame - 2) {
            deleteTexture(it->second);
            it = s.cache.erase(it);
        } else {
            ++it;
        }
    }
}

size_t TextTextures::cachedTextures() { return S().cache.size(); }

void TextTextures::releaseTextures() {
    State& s = S();
    for (auto& [key, e] : s.cache) deleteTexture(e);
    s.cache.clear();
}

}  // namespace eng
