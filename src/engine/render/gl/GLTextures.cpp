#include "engine/render/gl/GLTextures.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace eng {

namespace {
std::uint32_t g_context = 0;   // the live context's number
std::uint32_t g_lastContext = 0;
GLuint g_white = 0;
std::uint32_t g_whiteContext = 0;

// The desktop's GL reads a texture back (glGetTexImage), so a picture there is held once, by
// the driver, after its upload; GLES (the page, phones) cannot, and keeps the CPU copy.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
constexpr bool kReadsTexturesBack = false;
bool readBack(const Texture&, std::vector<std::uint8_t>&) { return false; }
#else
constexpr bool kReadsTexturesBack = true;
bool readBack(const Texture& texture, std::vector<std::uint8_t>& rgba) {
    const GpuCache& c = texture.gpu();
    if (g_context == 0 || c.context != g_context || c.ids[0] == 0) return false;
    // Asked for in the middle of a frame as well: the binding and packing are left as found.
    GLint bound = 0, pack = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    rgba.resize(size_t(texture.width()) * size_t(texture.height()) * 4);
    glBindTexture(GL_TEXTURE_2D, c.ids[0]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, pack);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    return true;
}
#endif
// The pictures whose CPU copy was let go of, by their cache: read back before their context
// ends, which takes the driver's copy with it.
std::unordered_map<const GpuCache*, const Texture*> g_dropped;
size_t g_droppedBytes = 0;  // since the renderer last asked

void releaseCache(GpuCache::Kind kind, GpuCache& cache) {
    if (kind == GpuCache::Kind::Texture) g_dropped.erase(&cache);
    // Names of a context that is gone went with it.
    if (cache.context == 0 || cache.context != g_context) return;
    if (kind == GpuCache::Kind::Texture) {
        if (cache.ids[0]) glDeleteTextures(1, &cache.ids[0]);
    } else {
        if (cache.ids[0]) glDeleteVertexArrays(1, &cache.ids[0]);
        if (cache.ids[1]) glDeleteBuffers(1, &cache.ids[1]);
        if (cache.ids[2]) glDeleteBuffers(1, &cache.ids[2]);
    }
}
}  // namespace

void GLTextures::uploadSmallerLevels(const Texture& texture) {
    int w = texture.width(), h = texture.height();
    // The first level below is made from the picture itself; the ones after it take turns in
    // two buffers, each a quarter of the last, so the picture is never copied whole.
    const std::uint8_t* above = texture.pixels().data();
    std::vector<std::uint8_t> levels[2];
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        std::vector<std::uint8_t>& below = levels[level % 2];
        below.resize(size_t(nw) * size_t(nh) * 4);
        for (int y = 0; y < nh; ++y) {
            const std::uint8_t* row0 = &above[size_t(std::min(2 * y, h - 1)) * size_t(w) * 4];
            const std::uint8_t* row1 = &above[size_t(std::min(2 * y + 1, h - 1)) * size_t(w) * 4];
            std::uint8_t* out = &below[size_t(y) * size_t(nw) * 4];
            for (int x = 0; x < nw; ++x) {
                const size_t x0 = size_t(std::min(2 * x, w - 1)) * 4, x1 = size_t(std::min(2 * x + 1, w - 1)) * 4;
                for (size_t c = 0; c < 4; ++c)
                    out[size_t(x) * 4 + c] =
                        std::uint8_t((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, below.data());
        above = below.data();
        w = nw;
        h = nh;
    }
}

void GLTextures::contextCreated() {
    g_context = ++g_lastContext;
    GpuCache::setReleaser(releaseCache);
    if (kReadsTexturesBack) Texture::setReadBack(readBack);
}

void GLTextures::contextDestroyed() {
    // Every dropped picture comes back to the CPU while its texture still exists.
    const auto dropped = std::move(g_dropped);
    g_dropped.clear();
    for (const auto& [cache, texture] : dropped) texture->pixels();
    Texture::setReadBack({});
    if (g_white && g_whiteContext == g_context) glDeleteTextures(1, &g_white);
    g_white = 0;
    g_context = 0;
    GpuCache::setReleaser({});
}

std::uint32_t GLTextures::context() { return g_context; }

size_t GLTextures::takeDroppedBytes() { return std::exchange(g_droppedBytes, 0); }

void GLTextures::forgetIfStale(GpuCache& cache) {
    if (cache.context != g_context) cache = GpuCache{};
}

GLuint GLTextures::get(const Texture& texture) {
    GpuCache& c = texture.gpu();
    forgetIfStale(c);
    if (c.ids[0] != 0 && c.uploadedVersion == texture.version()) return c.ids[0];
    if (c.ids[0] == 0) {
        glGenTextures(1, &c.ids[0]);
        c.context = g_context;
    }
    glBindTexture(GL_TEXTURE_2D, c.ids[0]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Smooth pictures get mipmaps: shrunk far below their size they would shimmer.
    if (texture.smooth) uploadSmallerLevels(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    c.uploadedVersion = texture.version();
    texture.dirty = false;
    texture.dropPixels();
    if (!texture.holdsPixels()) {
        g_dropped[&c] = &texture;
        g_droppedBytes += size_t(texture.width()) * size_t(texture.height()) * 4;
    }
    return c.ids[0];
}

GLuint GLTextures::white() {
    if (g_white && g_whiteContext == g_context) return g_white;
    const unsigned char px[4] = {255, 255, 255, 255};
    glGenTextures(1, &g_white);
    g_whiteContext = g_context;
    glBindTexture(GL_TEXTURE_2D, g_white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return g_white;
}

}  // namespace eng
