#include "engine/render/gl/GLTextures.h"

namespace eng {

namespace {
std::uint32_t g_context = 0;   // the live context's number
std::uint32_t g_lastContext = 0;
GLuint g_white = 0;
std::uint32_t g_whiteContext = 0;

void releaseCache(GpuCache::Kind kind, GpuCache& cache) {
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

void GLTextures::contextCreated() {
    g_context = ++g_lastContext;
    GpuCache::setReleaser(releaseCache);
}

void GLTextures::contextDestroyed() {
    if (g_white && g_whiteContext == g_context) glDeleteTextures(1, &g_white);
    g_white = 0;
    g_context = 0;
    GpuCache::setReleaser({});
}

std::uint32_t GLTextures::context() { return g_context; }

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
    if (texture.smooth) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    c.uploadedVersion = texture.version();
    texture.dirty = false;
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
