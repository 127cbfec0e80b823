/*
 * Draws the UI canvases over the finished frame as textured, tinted triangles. Each draw() fits
 * the layout to the framebuffer, walks the canvases and their nodes in order, and turns images and
 * text lines into vertices already in normalised device coordinates. The vertices gather in one
 * batch, which goes to GL when the texture or the clip changes and once more at the end, so
 * overlapping elements keep their order. Text pictures come from TextTextures, and line breaks are
 * cached here between draws. init() has to succeed first: without a program, draw() returns at
 * once.
 */
#include "engine/render/gl/UIPass.h"

#include "engine/render/gl/GL.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/TextRaster.h"
#include "engine/render/gl/TextTextures.h"
#include "engine/render/gl/GLTextures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImageMesh.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIRect.h"

namespace eng {

namespace {

// Kept to what GLES 3.0 also compiles; the version line comes first.
const char* kVertexShader = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// The vertex colour tints the texel, so a white texture gives a plain coloured area and a white
// text picture takes the label's colour.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTex;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTex, vUV) * vColor;
}
)";

struct Vertex {
    float x, y;  // normalised device coordinates
    float u, v;
    float r, g, b, a;
};

GLuint compile(GLenum type, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* parts[2] = {kShaderVersionLine, source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("UI shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

Color clamped(Color c, float alpha) {
    // Only NaN differs from itself; it becomes 0 here because std::clamp would pass it through.
    const auto unit = [](float v) { return std::clamp(v == v ? v : 0.0f, 0.0f, 1.0f); };
    return {unit(c.r), unit(c.g), unit(c.b), unit(c.a) * unit(alpha)};
}

}  // namespace

struct UIPass::State {
    GLuint program = 0, vao = 0, vbo = 0;
    GLint texLocation = -1;
    std::uint32_t context = 0;  // the GL context the objects above belong to

    // Per draw.
    int fbW = 1, fbH = 1;
    CanvasLayout layout;
    // Vertices waiting for one draw call; they share batchTexture and the current clip.
    std::vector<Vertex> batch;
    GLuint batchTexture = 0;
    bool scissor = false;
    Rect scissorRect;
    int quads = 0;
    long long drawCount = 0;

    // Wrapped lines by text, pixel size and width: measuring is the slow part of a label.
    struct Wrapped {
        std::vector<std::string> lines;
        long long lastUsed = 0;
    };
    std::unordered_map<std::string, Wrapped> wrapCache;
    bool warnedNoFonts = false;

    // Screen pixels count down from the top while GL's y points up, hence the flipped sign. In an
    // 800 x 600 frame, pixel (200, 150) becomes (-0.5, 0.5).
    Vec2 toNdc(const UIPlacement& p, Vec2 local) const {
        const Vec2 px = layout.toScreen(p.designPoint(local));
        return {px.x / float(fbW) * 2.0f - 1.0f, 1.0f - px.y / float(fbH) * 2.0f};
    }

    void flush() {
        if (batch.empty()) return;
        // Bound here and not in useTexture(), because uploading a new picture between the two
        // binds a texture of its own.
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.size() * sizeof(Vertex)), batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(batch.size()));
        batch.clear();
    }

    void useTexture(GLuint texture) {
        if (texture == batchTexture) return;
        // The waiting vertices were made for the old texture and must be drawn before it is
        // replaced.
        flush();
        batchTexture = texture;
    }

    // The scissor box applies when GL draws, not when vertices are queued, so the batch is flushed
    // before the box changes. While clipping stays off, the rectangle is ignored.
    void setClip(bool on, const Rect& design) {
        if (on == scissor && (!on || design == scissorRect)) return;
        flush();
        scissor = on;
        scissorRect = design;
        if (!on) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const Vec2 lo = layout.toScreen({design.x, design.y});
        const Vec2 hi = layout.toScreen({design.xMax(), design.yMax()});
        // Rounded outwards so that partly covered pixels stay visible, then flipped, since
        // glScissor counts from the bottom. In a frame 600 high, x 10.3 to 50.2 and y 20.6 to 80.1
        // give glScissor(10, 519, 41, 61).
        const int x0 = int(std::floor(lo.x)), x1 = int(std::ceil(hi.x));
        const int y0 = int(std::floor(lo.y)), y1 = int(std::ceil(hi.y));
        glEnable(GL_SCISSOR_TEST);
        // GL rejects a negative width or height and would keep the previous box, so both stop at
        // 0.
        glScissor(x0, fbH - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
    }

    void triangles(const UIPlacement& p, const std::vector<UIVertex>& tris, Color c) {
        for (const UIVertex& v : tris) {
            const Vec2 n = toNdc(p, v.position);
            batch.push_back({n.x, n.y, v.uv.x, v.uv.y, c.r, c.g, c.b, c.a});
        }
        // Six vertices count as one quad and a remainder as one more: 15 vertices count as 3.
        quads += int(tris.size() / 6 + (tris.size() % 6 ? 1 : 0));
    }

    void quad(const UIPlacement& p, Vec2 lo, Vec2 hi, Color c) {
        // Local y points up but a picture's first row is its top, so the lower edge takes v = 1
        // and the upper edge v = 0.
        const std::vector<UIVertex> tris{{lo, {0, 1}}, {{hi.x, lo.y}, {1, 1}}, {hi, {1, 0}},
                                         {lo, {0, 1}}, {hi, {1, 0}},          {{lo.x, hi.y}, {0, 0}}};
        triangles(p, tris, c);
    }

    void drawImage(const Image& image, const UINode& node) {
        const Color c = clamped(image.color, node.alpha);
        if (c.a <= 0) return;
        std::vector<UIVertex> tris;
        buildImageMesh(image, node.placement.localMin(), node.placement.localMax(), tris);
        if (tris.empty()) return;
        useTexture(image.sprite ? GLTextures::get(*image.sprite) : GLTextures::white());
        triangles(node.placement, tris, c);
    }

    // The returned lines live in the cache; pruning waits until the end of draw(), so they hold
    // while a label is drawn. Widths are keyed in whole units: "Hi" at 24 pixels, unwrapped, in a
    // width of 200.7 has the key "Hi", the separator, then "24:200n".
    const std::vector<std::string>& wrapped(const Text& text, int px, float width) {
        std::string key = text.text();
        key += '\x1f';
        key += std::to_string(px) + ':' + std::to_string(int(width)) + (text.wrap ? "w" : "n");
        auto it = wrapCache.find(key);
        if (it == wrapCache.end()) {
            const float perLocal = layout.scale;
            Wrapped w;
            // TextRaster measures in pixels while the width is in local units, so the measure is
            // divided by the layout's scale.
            w.lines = wrapText(text.text(), width, text.wrap,
                               [&](const std::string& s) { return TextRaster::measure(s, px).x / perLocal; });
            it = wrapCache.emplace(std::move(key), std::move(w)).first;
        }
        it->second.lastUsed = drawCount;
        return it->second.lines;
    }

    void drawText(const Text& text, const UINode& node) {
        if (text.text().empty()) return;
        const Color c = clamped(text.color, node.alpha);
        if (c.a <= 0) return;
        if (!TextRaster::ready()) {
            if (!warnedNoFonts) Debug::LogWarning("UI: fonts are not initialised; texts are not drawn");
            warnedNoFonts = true;
            return;
        }
        // Rasterised at the size the screen shows an unscaled label; scale tweens stretch the
        // quads instead of making a texture per frame.
        const int px = std::max(1, int(std::lround(float(text.fontSize) * layout.scale)));
        const float toLocal = 1.0f / layout.scale;
        const UIPlacement& p = node.placement;
        const Vec2 lo = p.localMin(), hi = p.localMax();
        const std::vector<std::string>& lines = wrapped(text, px, hi.x - lo.x);

        // One fixed character sets the height, so the spacing does not depend on which letters a
        // line holds.
        const float lineH = TextRaster::measure("国", px).y * toLocal;
        const float advance = lineH * text.lineSpacing;
        const float blockH = lineH + advance * float(lines.size() - 1);
        // The alignment is read as a 3 x 3 grid, row by row from the top left: 5 gives row 1,
        // column 2, the middle right.
        const int align = int(text.alignment);
        const int row = align / 3, col = align % 3;
        // The upper edge of the first line. For the middle row, a block of 80 in a box from 0 to
        // 100 starts at 90 and ends at 10.
        float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + blockH) * 0.5f : lo.y + blockH;

        // The outline fades with the text too: a node and a text both at alpha 0.5 leave it a
        // quarter of its own alpha.
        const Color outline = clamped(text.outlineColor, node.alpha * text.color.a);
        const float ow = text.outlineWidth;
        // Bold is a second copy moved right by px / 24 pixels, at least one: 2 pixels at size 48.
        const float boldShift = std::max(1.0f, float(px) / 24.0f) * toLocal;
        for (const std::string& line : lines) {
            if (!line.empty()) {
                const TextTextures::TextImage& img = TextTextures::texture(line, px);
                const Vec2 size = Vec2(float(img.width), float(img.height)) * toLocal;
                const float left = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x - size.x) * 0.5f : hi.x - size.x;
                const Vec2 base{left, top - size.y};
                useTexture(img.texture);
                // Drawn before the face, which then covers the middle. The copies reuse the line's
                // own texture, so outline and face stay in one batch; a bold outlined line takes
                // 18 quads.
                if (text.outline && outline.a > 0) {
                    static const Vec2 kRing[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
                    for (Vec2 d : kRing) {
                        // Normalising puts the diagonal copies at the same distance as the
                        // straight ones: (1, 1) becomes about (0.71, 0.71).
                        const Vec2 o = base + glm::normalize(d) * ow;
                        quad(p, o, o + size, outline);
                        if (text.bold) quad(p, o + Vec2(boldShift, 0), o + size + Vec2(boldShift, 0), outline);
                    }
                }
                quad(p, base, base + size, c);
                if (text.bold) quad(p, base + Vec2(boldShift, 0), base + size + Vec2(boldShift, 0), c);
            }
            // Empty lines move down as well, which keeps blank lines in the text visible as gaps.
            top -= advance;
        }
    }

    // Below 512 entries nothing goes. Above that, at draw 500 an entry last used at draw 379 is
    // erased and one from draw 380 stays.
    void pruneWrapCache() {
        if (wrapCache.size() < 512) return;
        for (auto it = wrapCache.begin(); it != wrapCache.end();)
            it = drawCount - it->second.lastUsed > 120 ? wrapCache.erase(it) : std::next(it);
    }
};

UIPass::UIPass() : state_(std::make_unique<State>()) {}

UIPass::~UIPass() {
    // Only delete names of a context that is still the live one.
    if (state_->program && state_->context == GLTextures::context() && GLTextures::context() != 0) {
        glDeleteProgram(state_->program);
        glDeleteBuffers(1, &state_->vbo);
        glDeleteVertexArrays(1, &state_->vao);
    }
}

bool UIPass::init(std::string* error) {
    State& s = *state_;
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    s.program = glCreateProgram();
    glAttachShader(s.program, vs);
    glAttachShader(s.program, fs);
    glLinkProgram(s.program);
    // A shader still attached is only marked for deletion; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(s.program, sizeof log, nullptr, log);
        if (error) *error = std::string("UI shader link: ") + log;
        glDeleteProgram(s.program);
        s.program = 0;
        return false;
    }
    s.texLocation = glGetUniformLocation(s.program, "uTex");
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    // The vertex array records the attribute layout and its buffer, so draw() binds only this. The
    // array buffer binding itself is not part of it, which is why flush() binds the buffer before
    // filling it.
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    glBindVertexArray(0);
    s.context = GLTextures::context();
    return true;
}

// Depth test and culling are put back as found; blending, the blend function and the viewport stay
// as set here.
void UIPass::draw(World& world, int fbW, int fbH) {
    State& s = *state_;
    if (!s.program || fbW <= 0 || fbH <= 0) return;
    ++s.drawCount;
    s.fbW = fbW;
    s.fbH = fbH;
    s.layout = CanvasLayout::forScreen({float(fbW), float(fbH)});
    s.quads = 0;
    s.batch.clear();
    s.batchTexture = 0;
    // Has to agree with the scissor test being disabled below, since setClip() skips GL calls when
    // its record says nothing changed.
    s.scissor = false;

    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque frame stays opaque: alpha 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, fbW, fbH);
    glUseProgram(s.program);
    glUniform1i(s.texLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.vao);

    for (Canvas* canvas : Canvas::ordered(world)) {
        canvas->refreshLayout();
        for (const UINode& node : canvas->nodes(s.layout.design)) {
            s.setClip(node.clipped, node.clip);
            if (node.clipped && (node.clip.width <= 0 || node.clip.height <= 0)) continue;
            for (const auto& c : node.object->components()) {
                if (!c->enabled() || c->isDestroyed()) continue;
                if (const auto* img = dynamic_cast<const Image*>(c.get()))
                    s.drawImage(*img, node);
                else if (const auto* txt = dynamic_cast<const Text*>(c.get()))
                    s.drawText(*txt, node);
            }
        }
    }
    // Also draws what is still waiting under the last clip, so the bars below are not cut by it.
    s.setClip(false, {});

    // Pillarbox bars over everything, so nothing placed off the design shows in them.
    if (s.layout.letterboxed()) {
        s.useTexture(GLTextures::white());
        const UIPlacement screen = UIRect::rootPlacement(s.layout.design);
        const Vec2 half = s.layout.design * 0.5f;
        // The side offset in design units, plus one unit to reach past the frame's edge: 160
        // pixels at scale 2 give 81.
        const float bar = s.layout.offset.x / s.layout.scale + 1.0f;
        s.quad(screen, {-half.x - bar, -half.y - 1}, {-half.x, half.y + 1}, Color::black());
        s.quad(screen, {half.x, -half.y - 1}, {half.x + bar, half.y + 1}, Color::black());
    }
    // The last batch has no later texture or clip change to push it out.
    s.flush();

    glBindVertexArray(0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    s.pruneWrapCache();
}

int UIPass::lastQuadCount() const { return state_->quads; }

}  // namespace eng
