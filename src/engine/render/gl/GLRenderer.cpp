/*
 * Draws a world through its main camera into an offscreen frame of the window's size, lets an
 * optional overlay pass draw on top, then copies that frame into the window. render() runs this
 * path each frame: ensureTargets() first, then draw3D(), which sorts the visible things into
 * opaque, transparent, additive and label lists and sends them out in grouped draws. Impl holds
 * those lists, the quad batch and the bound mesh program, and its drawing methods hand work to
 * each other through them, so their call order matters. init() must succeed with a GL context
 * present before render() does anything, and screenshots read the offscreen frame, not the window.
 */
#include "engine/render/gl/GLRenderer.h"

#include "engine/render/gl/GL.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/FreedMemory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PngFile.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRaster.h"
#include "engine/render/gl/TextTextures.h"
#include "engine/render/gl/GLTextures.h"
#include "engine/render/gl/Window.h"

namespace eng {

namespace {

// GLES fragment shaders have no default precision for floats, so one has to be stated. Desktop
// GLSL 3.30 accepts the same statements and gives them no effect, which lets both platforms share
// the text.
const char* kPrecision = "precision highp float;\nprecision highp int;\n";

// A matrix attribute takes one location per column: aModel fills 4 to 7 and aNormalMatrix 8 to 10.
// uploadMesh() and drawInstances() count on these numbers.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// Placement per instance: many copies of one mesh and look go out in one draw.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vLocalPos;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    vLocalPos = aPosition;
    gl_Position = uViewProj * world;
}
)";

// Modes: 0 lit, 1 unlit, 2 additive, 3 transparent. Blended modes write premultiplied colour
// (additive with zero alpha), so one blend function serves both.
const char* kMeshFs = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vLocalPos;
uniform int uMode;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec4 uRimColor;
uniform float uRimPower;
uniform vec3 uEmission;
uniform float uDissolve;
uniform vec4 uEdgeColor;
uniform float uEdgeWidth;
uniform float uNoiseScale;
out vec4 fragColor;

#ifdef DISSOLVE
float hash(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec3 x) {
    vec3 i = floor(x);
    vec3 f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x),
                   mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                   mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
#endif

void main() {
    vec4 base = uColor * vColor * texture(uMainTex, vUv);
    vec3 rgb = base.rgb;
    vec3 glow = uEmission;
    float edge = 0.0;
#ifdef DISSOLVE
    {
        float n = noise(vLocalPos * uNoiseScale) * 0.65 + noise(vLocalPos * uNoiseScale * 2.7 + 5.0) * 0.35;
        if (n < uDissolve) discard;
        edge = (1.0 - clamp((n - uDissolve) / max(uEdgeWidth, 0.0001), 0.0, 1.0)) * uEdgeColor.a;
    }
#endif
#ifdef LIT
    {
        vec3 N = normalize(vNormal);
        if (!gl_FrontFacing) N = -N;
        vec3 V = normalize(uCameraPos - vWorldPos);
        float diffuse = max(dot(N, -uLightDir), 0.0);
        float sky = 0.5 + 0.5 * N.y;
        rgb *= uAmbient * mix(0.7, 1.1, sky) + uLightColor * diffuse;
        float rim = 1.0 - max(dot(N, V), 0.0);
        glow += uRimColor.rgb * uRimColor.a * pow(rim, max(uRimPower, 0.01));
    }
#endif
    rgb += glow;
#ifdef DISSOLVE
    // The burning edge replaces the surface, so it shows on bright and dark parts alike.
    rgb = mix(rgb, uEdgeColor.rgb * 1.6, edge);
#endif
    if (uMode == 2) fragColor = vec4(rgb * base.a, 0.0);
    else if (uMode == 3) fragColor = vec4(rgb * base.a, base.a);
    else fragColor = vec4(rgb, 1.0);
}
)";

// Quad corners arrive already in world space, built on the CPU by pushQuad(), so there is no model
// matrix here.
const char* kQuadVs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The output is premultiplied for the blend ONE, ONE_MINUS_SRC_ALPHA. Red 1 at alpha 0.5 over a
// red of 0.4 gives 0.5 + 0.4 * 0.5 = 0.7; as an additive quad it writes alpha 0, so the background
// stays whole and the sum is 0.9.
const char* kQuadFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAdditive;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    fragColor = vec4(c.rgb * c.a, uAdditive == 1 ? 0.0 : c.a);
}
)";

// Copies the offscreen frame into the window, texel for pixel: one triangle over the whole
// window. Drawn by a shader of the game's own rather than by glBlitFramebuffer, because a
// software rasteriser builds the blit's shader anew on every launch (a tenth of the start-up),
// while a program's own shader comes from the driver's shader cache after the first launch.
const char* kPresentVs = R"(
void main() {
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

// texelFetch reads one texel by whole-number position, with no filtering or scaling. This fits
// because the offscreen frame and the viewport it is copied to have the same size.
const char* kPresentFs = R"(
uniform sampler2D uFrame;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uFrame, ivec2(gl_FragCoord.xy), 0);
}
)";

// Returns 0 on failure, with the driver's message in log, cut to what the buffer holds; the failed
// shader is already deleted then, so the caller has nothing to free.
GLuint compile(GLenum type, const char* defines, const char* body, std::string& log) {
    const GLuint s = glCreateShader(type);
    // The order is fixed: GLSL wants the version line before everything else, and the defines must
    // precede the body whose #ifdef blocks they switch.
    const char* parts[4] = {kShaderVersionLine, kPrecision, defines, body};
    glShaderSource(s, 4, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from two shader bodies under one set of defines. Returns 0 on failure, with log
// set by the stage that failed and the pieces made so far deleted.
GLuint link(const char* vs, const char* fs, std::string& log, const char* defines = "") {
    const GLuint v = compile(GL_VERTEX_SHADER, defines, vs, log);
    if (!v) return 0;
    const GLuint f = compile(GL_FRAGMENT_SHADER, defines, fs, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it: it lives on until the program goes. Deleting both
    // here means that only the program has to be tracked afterwards.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[1024] = {};
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void setRgb(GLint loc, const Color& c, float k = 1.0f) { glUniform3f(loc, c.r * k, c.g * k, c.b * k); }

// Nine floats without gaps: position, texture coordinates, colour. The attribute offsets 0, 3 and
// 5 floats set in init() follow this order, so a field moved here must move there too.
struct QuadVertex {
    float x, y, z, u, v, r, g, b, a;
};

// A camera-facing quad: centre, the camera's right and up, half sizes, turned by degrees.
void pushQuad(std::vector<QuadVertex>& out, Vec3 c, Vec3 right, Vec3 up, float hx, float hy, float degrees,
              const Color& col) {
    // The turn mixes the two axes within the picture's plane. At 90 degrees the cosine is 0 and
    // the sine 1, so right becomes up and up becomes minus right: a quarter turn anticlockwise as
    // the camera sees it.
    Vec3 r = right, u = up;
    if (degrees != 0) {
        const float a = glm::radians(degrees), cs = std::cos(a), sn = std::sin(a);
        r = right * cs + up * sn;
        u = up * cs - right * sn;
    }
    const Vec3 p[4] = {c - r * hx - u * hy, c + r * hx - u * hy, c + r * hx + u * hy, c - r * hx + u * hy};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};  // picture rows run top to bottom
    // Two triangles sharing the diagonal from corner 0 to corner 2. Six whole vertices per quad
    // let many quads be joined in one glDrawArrays without an index buffer.
    for (int k : {0, 1, 2, 0, 2, 3})
        out.push_back({p[k].x, p[k].y, p[k].z, uv[k][0], uv[k][1], col.r, col.g, col.b, col.a});
}


}  // namespace

// What a mesh draw reads from its material, gathered once per material a frame. Draws of one
// mesh with equal looks and the same winding go out as one instanced draw: a hundred orbs
// are a handful of draws, not hundreds (each draw has a fixed cost in any driver).
struct SurfaceLook {
    // The numbers are shared with uMode in the fragment shader, and variant() picks the lighting
    // build by testing for 0.
    int mode = 0;  // 0 lit, 1 unlit, 2 additive, 3 transparent
    GLuint texture = 0;
    float color[4] = {}, rim[4] = {}, emission[3] = {}, edge[4] = {};
    float rimPower = 0, dissolve = 0, edgeWidth = 0, noiseScale = 0;
    // Compares all fields, so a field added for the shader takes part in the merging by itself. It
    // must also be filled in lookFor() and sent in useLook().
    bool operator==(const SurfaceLook&) const = default;
};

// One copy's placement, as the vertex shader reads it per instance.
struct Instance {
    // Columns in glm's memory order, copied in with memcpy. The struct is 25 floats, 100 bytes,
    // and the normal matrix starts at byte 64; drawInstances() derives its strides and offsets
    // from this layout.
    float model[16];
    float normal[9];
};

// One mesh to be drawn this frame. look is an index into Impl::looks, which draw3D() empties at
// the start of a frame, so a MeshDraw must not be kept for the next one.
struct MeshDraw {
    const Mesh* mesh = nullptr;
    int look = 0;
    bool mirrored = false;  // a mirroring placement turns the winding around
    // Distance along the camera's forward axis to the object's origin, not the straight-line
    // distance; it is negative behind the camera.
    float depth = 0;
    int layer = 0;  // among blended things: how many transparent ones lie behind it
    Instance placement{};
};

// The GL objects and the per-frame working lists of one renderer. It keeps a reference to the
// window, which therefore has to outlive it.
struct GLRenderer::Impl {
    explicit Impl(Window& w) : window(w) {}
    Window& window;
    OverlayPass overlay;
    bool ready = false;
    // The context in which init() made the GL names below. Names mean nothing in another context,
    // so render(), readFrame() and the destructor compare this with the current one before
    // touching them.
    std::uint32_t context = 0;

    // Builds of the mesh shader, each with only the work its looks need: lighting for lit
    // surfaces; the dissolve for surfaces being eaten away (a shader that can discard loses the
    // early depth test, so only dissolving looks pay for it). Indexed by variant().
    struct MeshProgram {
        GLuint id = 0;
        // A uniform that a build does not use gets location -1, and glUniform calls ignore -1.
        // That is why the same uniforms can be set for all four builds without asking which one
        // has them.
        GLint viewProj, mode, color, mainTex, lightDir, lightColor, ambient, cameraPos, rimColor, rimPower, emission,
            dissolve, edgeColor, edgeWidth, noiseScale;
    };
    MeshProgram programs[4];
    // Bit 0 stands for lighting and bit 1 for dissolving, matching the order of the defines in
    // init(). A lit look with dissolve 0.3 gives 1 | 2 = 3; an additive one with dissolve 0 gives
    // 0.
    static int variant(const SurfaceLook& l) { return (l.mode == 0 ? 1 : 0) | (l.dissolve > 0 ? 2 : 0); }
    // The mesh program that useLook() believes to be bound, so that it can skip binding it again.
    // Code that binds another program during the 3D view has to reset this, as drawQuads() does.
    const MeshProgram* current = nullptr;
    GLuint quadProgram = 0;
    GLuint presentProgram = 0, presentVao = 0;
    struct {
        GLint viewProj, tex, additive;
    } qu{};
    GLuint quadVao = 0, quadVbo = 0, instanceVbo = 0;

    // Size of the targets that exist now, 0 when there are none. samples is the count really in
    // use, after the driver's limit and a possible fallback, unlike askedSamples.
    int width = 0, height = 0, samples = 0;
    int askedSamples = -1;          // -1: chosen by the driver, see requestedSamples()
    bool softwareDriver = false;
    // An explicit request wins, even 0. Left at -1, the result is 4 on a graphics card and 0 on a
    // CPU rasteriser. ensureTargets() still caps it at GL_MAX_SAMPLES.
    int requestedSamples() const { return askedSamples >= 0 ? askedSamples : softwareDriver ? 0 : 4; }
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    GLuint fbo = 0, color = 0, depth = 0;  // color: a texture, read by the copy into the window
    // True once a frame has been finished in the present targets. destroyTargets() clears it, so
    // after a resize nothing can be read back until the next render().
    bool haveFrame = false;
    long long frames = 0;
    int drawCalls = 0;
    // A soft round spot, drawn for particle systems that have no texture of their own.
    std::shared_ptr<Texture> dot;

    // Kept between frames so that a steady frame reuses their storage.
    std::vector<QuadVertex> quad;
    std::vector<SurfaceLook> looks;
    // Two ways to find a look: by the material's address for a repeated material, and by a hash of
    // its values for a different material that looks the same.
    std::unordered_map<const Material*, int> lookOf;
    std::unordered_multimap<std::size_t, int> lookOfValue;
    std::vector<MeshDraw> opaque, additive, single;
    std::vector<Instance> instances;
    // A stretch [first, last) of equal draws. The indices count for both the sorted draws and the
    // instances, which drawRuns() fills in the same order.
    struct Run {
        float nearest;
        std::size_t first, last;
    };
    std::vector<Run> runs;
    // Either mesh or particles is set, never both; the drawing loop tells the two kinds apart by
    // testing mesh.
    struct Blended {
        float depth;
        const MeshRenderer* mesh = nullptr;
        const ParticleSystem* particles = nullptr;
    };
    std::vector<Blended> blended;
    std::vector<std::pair<float, const TextMesh*>> labels;
    struct Glowing {
        int layer;
        const ParticleSystem* particles;
    };
    std::vector<Glowing> glowingParticles;

    void destroyTargets();
    bool ensureTargets(int w, int h);
    // Where the scene and overlay are drawn: the multisampled buffer if there is one, otherwise
    // the plain frame directly.
    GLuint target() const { return samples > 1 ? msFbo : fbo; }
    void uploadMesh(const Mesh& mesh);
    int lookFor(const Material& m);
    MeshDraw meshDraw(const MeshRenderer& r, float depth);
    void useLook(const SurfaceLook& look);
    // Draws the copies [first, first + count) of instances with one mesh and look.
    void drawInstances(const MeshDraw& d, std::size_t first, std::size_t count);
    // Draws mesh draws, one instanced draw per run of equal mesh, look and winding.
    void drawRuns(std::span<MeshDraw> draws);
    // The additive meshes and particles of one layer, grouped.
    void drawGlowLayer(int layer, Vec3 right, Vec3 up, const Mat4& viewProj);
    // Cursors into the additive lists, which are sorted by layer. drawGlowLayer() moves them on as
    // it draws, so it has to be called with rising layers, and after layer i they stand at the
    // first glow of a later layer.
    std::size_t nextGlowMesh = 0, nextGlowParticles = 0;
    void pushParticles(const ParticleSystem& ps, Vec3 right, Vec3 up);
    void drawQuads(GLuint texture, bool additive, const Mat4& viewProj);
    void draw3D(World& world, const Camera& cam);
};

// Zero names are ignored by the glDelete calls, so this works on a half-built or empty set.
// Zeroing fbo is also what makes the next ensureTargets() build again.
void GLRenderer::Impl::destroyTargets() {
    const GLuint fbos[2] = {msFbo, fbo};
    glDeleteFramebuffers(2, fbos);
    glDeleteTextures(1, &color);
    const GLuint rbs[3] = {msColor, msDepth, depth};
    glDeleteRenderbuffers(3, rbs);
    msFbo = msColor = msDepth = fbo = color = depth = 0;
    width = height = 0;
    haveFrame = false;
}

// Makes the offscreen buffers match the window, rebuilding them only when the size changed or
// destroyTargets() dropped them. Returns false when the plain frame cannot be made; failing to get
// the multisampled one only turns smoothing off.
bool GLRenderer::Impl::ensureTargets(int w, int h) {
    if (fbo && w == width && h == height) return true;
    destroyTargets();
    // The smoothed frame's colour is a renderbuffer; the plain frame's a texture that the copy
    // into the window reads.
    auto make = [&](GLuint& f, GLuint& c, GLuint& d, int s) {
        glGenFramebuffers(1, &f);
        glGenRenderbuffers(1, &d);
        glBindFramebuffer(GL_FRAMEBUFFER, f);
        if (s > 0) {
            glGenRenderbuffers(1, &c);
            glBindRenderbuffer(GL_RENDERBUFFER, c);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c);
        } else {
            glGenTextures(1, &c);
            glBindTexture(GL_TEXTURE_2D, c);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The texture has a single level. The default minifying filter expects mipmaps and
            // would leave the texture incomplete, so the filter and the highest level are set to
            // match what exists.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c, 0);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, d);
        // With s = 0 this is the same as plain storage without multisampling, so one call serves
        // both kinds. Colour and depth in one framebuffer must agree in their sample count.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, d);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!make(fbo, color, depth, 0)) {
        Debug::LogError("renderer: cannot create the offscreen frame");
        destroyTargets();
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // For example, a request for 8 on a driver that allows 4 gives 4. A result of 0 or 1 skips the
    // second framebuffer, and target() then returns the plain one.
    samples = std::min(requestedSamples(), int(maxSamples));
    if (samples > 1 && !make(msFbo, msColor, msDepth, samples)) {
        // Drawn without smoothing rather than not at all.
        const GLuint rbs[2] = {msColor, msDepth};
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(2, rbs);
        msFbo = msColor = msDepth = 0;
        samples = 0;
    }
    width = w;
    height = h;
    return true;
}

// Brings a mesh's GL buffers up to date, doing nothing while the uploaded version equals the
// mesh's version. A change to the mesh data therefore shows only if version() changes with it.
// draw3D() calls this before any draw, since drawInstances() reads just the cached result.
void GLRenderer::Impl::uploadMesh(const Mesh& mesh) {
    GpuCache& c = mesh.gpu();
    GLTextures::forgetIfStale(c);
    if (c.ids[0] && c.uploadedVersion == mesh.version()) return;
    if (!c.ids[0]) {
        glGenVertexArrays(1, &c.ids[0]);
        glGenBuffers(1, &c.ids[1]);
        glGenBuffers(1, &c.ids[2]);
        // Kept beside the names because they belong to this context alone.
        c.context = GLTextures::context();
    }
    const size_t n = mesh.positions.size();
    // Interleaved, 12 floats per vertex: position 3, normal 3, colour 4, texture coordinates 2.
    // Shorter attribute arrays are allowed: missing entries become an upward normal, white, and
    // (0, 0), so a mesh with positions alone still draws.
    std::vector<float> v;
    v.reserve(n * 12);
    for (size_t i = 0; i < n; ++i) {
        const Vec3& p = mesh.positions[i];
        const Vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : Vec3(0, 1, 0);
        const Color col = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
        v.insert(v.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, col.r, col.g, col.b, col.a, uv.x, uv.y});
    }
    // Indices out of range would read outside the buffer: they are dropped with their triangle.
    std::vector<std::uint32_t> idx;
    idx.reserve(mesh.indices.size());
    // Whole triangles only: with 7 indices, i takes 0 and 3, and the seventh index is left out.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        if (mesh.indices[i] < n && mesh.indices[i + 1] < n && mesh.indices[i + 2] < n)
            idx.insert(idx.end(), {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
    glBindVertexArray(c.ids[0]);
    glBindBuffer(GL_ARRAY_BUFFER, c.ids[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it must be made while that
    // array is bound. Drawing then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ids[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(std::uint32_t)), idx.data(), GL_STATIC_DRAW);
    const GLsizei stride = 12 * sizeof(float);
    const int sizes[4] = {3, 3, 4, 2};
    size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += size_t(sizes[a]);
    }
    // The placement columns come from the frame's instance buffer, one per copy.
    for (GLuint a = 4; a < 11; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    c.count = int(idx.size());
    c.uploadedVersion = mesh.version();
}

// Turns a material into an index into looks, reading its properties once a frame. A second draw
// with the same material returns at the first line; a different material with equal values gets
// the existing index.
int GLRenderer::Impl::lookFor(const Material& m) {
    if (auto it = lookOf.find(&m); it != lookOf.end()) return it->second;
    SurfaceLook l;
    l.mode = m.shader == ShaderKind::Lit ? 0 : m.shader == ShaderKind::Unlit ? 1 : m.shader == ShaderKind::Additive ? 2 : 3;
    auto put = [](float* out, const Color& c, int n) {
        const float v[4] = {c.r, c.g, c.b, c.a};
        std::copy(v, v + n, out);
    };
    // Names as constants: a lookup then builds no string.
    static const std::string kColor = "_Color", kRim = "_RimColor", kRimPower = "_RimPower", kEmission = "_Emission",
                             kDissolve = "_DissolveThreshold", kEdge = "_EdgeColor", kEdgeWidth = "_EdgeWidth",
                             kScale = "_DissolveScale", kMainTex = "_MainTex";
    put(l.color, m.GetColor(kColor), 4);
    put(l.rim, m.GetColor(kRim, Color::clear()), 4);
    l.rimPower = m.GetFloat(kRimPower, 3.0f);
    put(l.emission, m.GetColor(kEmission, Color::black()), 3);
    // Clamped to the range of the noise it is compared with in the shader. Anything above 0 also
    // selects the dissolve build in variant().
    l.dissolve = std::clamp(m.GetFloat(kDissolve, 0.0f), 0.0f, 1.0f);
    put(l.edge, m.GetColor(kEdge, Color(1.0f, 0.55f, 0.1f, 1.0f)), 4);
    l.edgeWidth = m.GetFloat(kEdgeWidth, 0.08f);
    l.noiseScale = m.GetFloat(kScale, 4.0f);
    const auto tex = m.GetTexture(kMainTex);
    // The shader multiplies by the texture in any case, so a material without one gets white,
    // which leaves its colour as it is.
    l.texture = tex ? GLTextures::get(*tex) : GLTextures::white();
    // Materials equal in value (copies made per object) share one look, so their draws merge.
    std::size_t h = std::hash<int>()(l.mode) ^ (std::size_t(l.texture) << 8);
    // The hash covers only some of the fields and merely narrows the search. Looks that differ
    // elsewhere, say in edge width, may land on the same value; the full comparison below decides.
    for (float f : {l.color[0], l.color[1], l.color[2], l.color[3], l.rim[3], l.emission[0], l.dissolve})
        h = h * 1099511628211ull ^ std::hash<float>()(f);
    int index = -1;
    for (auto [it, end] = lookOfValue.equal_range(h); it != end && index < 0; ++it)
        if (looks[std::size_t(it->second)] == l) index = it->second;
    if (index < 0) {
        looks.push_back(l);
        index = int(looks.size()) - 1;
        lookOfValue.emplace(h, index);
    }
    lookOf.emplace(&m, index);
    return index;
}

// Gathers what one draw needs from a renderer. The mesh and material are dereferenced unchecked,
// so draw3D() passes only renderers whose visible() was true.
MeshDraw GLRenderer::Impl::meshDraw(const MeshRenderer& r, float depth) {
    MeshDraw d;
    d.mesh = r.mesh.get();
    d.look = lookFor(*r.sharedMaterial());
    d.depth = depth;
    const Mat4 model = r.transform().localToWorldMatrix();
    // The inverse transpose keeps normals upright to the surface under uneven scaling. With scale
    // (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), leaning away from the stretched axis;
    // the model matrix itself would give (2, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // A negative determinant means an odd number of mirrored axes: scale (-1, 1, 1) gives -1,
    // while (-1, -1, 1) gives 1 and keeps its winding.
    d.mirrored = glm::determinant(glm::mat3(model)) < 0;
    std::memcpy(d.placement.model, &model[0][0], sizeof d.placement.model);
    std::memcpy(d.placement.normal, &normalMatrix[0][0], sizeof d.placement.normal);
    return d;
}

// Binds the build that a look needs and sends the look's values. They are sent again even if the
// program stays bound, because the previous look left its own there.
void GLRenderer::Impl::useLook(const SurfaceLook& l) {
    const MeshProgram& program = programs[variant(l)];
    if (current != &program) {
        glUseProgram(program.id);
        current = &program;
    }
    const MeshProgram& mu = program;
    glUniform1i(mu.mode, l.mode);
    glUniform4fv(mu.color, 1, l.color);
    glUniform4fv(mu.rimColor, 1, l.rim);
    glUniform1f(mu.rimPower, l.rimPower);
    glUniform3fv(mu.emission, 1, l.emission);
    glUniform1f(mu.dissolve, l.dissolve);
    glUniform4fv(mu.edgeColor, 1, l.edge);
    glUniform1f(mu.edgeWidth, l.edgeWidth);
    glUniform1f(mu.noiseScale, l.noiseScale);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, l.texture);
}

void GLRenderer::Impl::drawInstances(const MeshDraw& d, std::size_t first, std::size_t count) {
    const GpuCache& c = d.mesh->gpu();
    if (c.count == 0 || count == 0) return;
    useLook(looks[std::size_t(d.look)]);
    // Front faces are clockwise here; a mirrored placement reverses them on screen, so the rule is
    // reversed too. Otherwise culling would remove the outside of the object and show its inside.
    glFrontFace(d.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(c.ids[0]);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(Instance);
    // The draw call used here has no parameter for a first instance, so the attribute pointers are
    // moved instead. A run that starts at instance 5 reads from byte 5 * 100 = 500.
    const std::size_t base = first * sizeof(Instance);
    for (GLuint col = 0; col < 4; ++col)
        glVertexAttribPointer(4 + col, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + col * 4 * sizeof(float)));
    for (GLuint col = 0; col < 3; ++col)
        glVertexAttribPointer(8 + col, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, normal) + col * 3 * sizeof(float)));
    glDrawElementsInstanced(GL_TRIANGLES, c.count, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++drawCalls;
}

void GLRenderer::Impl::drawRuns(std::span<MeshDraw> draws) {
    // Equal copies side by side; the order of opaque and additive draws does not show in the
    // picture, so they are grouped by mesh and look, then drawn nearest group first.
    std::sort(draws.begin(), draws.end(), [&](const MeshDraw& a, const MeshDraw& b) {
        // Comparing addresses gives an order with no meaning of its own; it serves to bring equal
        // draws together. Mirrored copies are kept apart because the winding is set once per draw
        // call.
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.look != b.look) return a.look < b.look;
        return a.mirrored < b.mirrored;
    });
    // A new store for the buffer each time: draws already queued keep reading the old one.
    instances.clear();
    // Filled after the sort, so that instances[i] is the placement of draws[i]. The runs use one
    // pair of indices for both.
    for (const MeshDraw& d : draws) instances.push_back(d.placement);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    runs.clear();
    // Finds the runs and the smallest depth in each. Meshes A, A, B at depths 7, 3, 5 give the
    // runs [0, 2) with nearest 3 and [2, 3) with nearest 5, so both A copies are drawn before B.
    for (std::size_t i = 0; i < draws.size();) {
        std::size_t j = i + 1;
        float nearest = draws[i].depth;
        while (j < draws.size() && draws[j].mesh == draws[i].mesh && draws[j].mirrored == draws[i].mirrored &&
               draws[j].look == draws[i].look)
            nearest = std::min(nearest, draws[j++].depth);
        runs.push_back({nearest, i, j});
        i = j;
    }
    // Near runs first: what they cover behind them fails the depth test before it is shaded.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    for (const Run& r : runs) drawInstances(draws[r.first], r.first, r.last - r.first);
}

// Only adds to the shared quad batch; nothing is drawn until drawQuads(). Sizes are halved because
// pushQuad() measures from the centre.
void GLRenderer::Impl::pushParticles(const ParticleSystem& ps, Vec3 right, Vec3 up) {
    for (const Particle& p : ps.particles()) {
        const float size = ps.sizeOf(p) * 0.5f;
        pushQuad(quad, p.position, right, up, size, size, p.rotation, ps.colorOf(p));
    }
}

// Sends the collected quads out as one draw and empties the batch. Everything collected must
// therefore share the texture and blending given here.
void GLRenderer::Impl::drawQuads(GLuint texture, bool additiveBlend, const Mat4& viewProj) {
    if (quad.empty()) return;
    glUseProgram(quadProgram);
    // The quad program has replaced the mesh program. Without this reset, useLook() could skip its
    // glUseProgram and send mesh uniforms to the quad program.
    current = nullptr;
    glUniformMatrix4fv(qu.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(qu.additive, additiveBlend ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quad.size() * sizeof(QuadVertex)), quad.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(quad.size()));
    ++drawCalls;
    quad.clear();
}

// Draws the additive things that lie between two neighbouring transparent ones, meshes first.
// drawRuns() reorders only the part of the list it is given, so the sorting by layer survives.
void GLRenderer::Impl::drawGlowLayer(int layer, Vec3 right, Vec3 up, const Mat4& viewProj) {
    std::size_t end = nextGlowMesh;
    while (end < additive.size() && additive[end].layer == layer) ++end;
    if (end > nextGlowMesh) {
        glEnable(GL_CULL_FACE);
        drawRuns(std::span<MeshDraw>(additive.data() + nextGlowMesh, end - nextGlowMesh));
        nextGlowMesh = end;
    }
    glDisable(GL_CULL_FACE);
    for (; nextGlowParticles < glowingParticles.size() && glowingParticles[nextGlowParticles].layer == layer;
         ++nextGlowParticles) {
        const ParticleSystem& ps = *glowingParticles[nextGlowParticles].particles;
        pushParticles(ps, right, up);
        const std::size_t n = nextGlowParticles + 1;
        // While the next system in this layer has the same texture, its particles join the batch.
        // They are neighbours because draw3D() sorts by texture within a layer.
        if (n < glowingParticles.size() && glowingParticles[n].layer == layer && glowingParticles[n].particles->texture == ps.texture)
            continue;
        drawQuads(ps.texture ? GLTextures::get(*ps.texture) : GLTextures::get(*dot), true, viewProj);
    }
}

// Order of the 3D view: opaque meshes, nearest group first; then the blended things far to
// near, additive ones grouped between the transparent ones; last the labels, far to near.
void GLRenderer::Impl::draw3D(World& world, const Camera& cam) {
    const Transform& ct = cam.transform();
    const Vec3 eye = ct.position(), right = ct.right(), up = ct.up(), forward = ct.forward();
    // ensureTargets() has already run and render() has turned away empty windows, so height is not
    // 0 here.
    const Mat4 viewProj = cam.projectionMatrix(float(width) / float(height)) * cam.viewMatrix();
    auto depthOf = [&](const Behaviour& b) { return glm::dot(b.transform().position() - eye, forward); };

    // Used when the world has no main light. The direction points from the light towards the
    // scene; the shader negates it before comparing it with the normal.
    Vec3 lightDir = glm::normalize(Vec3(0.3f, -1.0f, 0.6f));
    Color lightColor(1, 0.96f, 0.9f), ambient(0.36f, 0.38f, 0.45f);
    if (const Light* l = Light::main(world)) {
        lightDir = l->direction();
        lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity};
        ambient = l->ambient;
    }

    // Emptied each frame so that changed material values are picked up, and so that the address of
    // a material that is gone cannot match a new one placed there. clear() keeps the vectors'
    // storage.
    looks.clear();
    lookOf.clear();
    lookOfValue.clear();
    opaque.clear();
    additive.clear();
    blended.clear();
    labels.clear();
    glowingParticles.clear();
    for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->visible()) continue;
        uploadMesh(*r->mesh);
        const ShaderKind k = r->sharedMaterial()->shader;
        if (k == ShaderKind::Lit || k == ShaderKind::Unlit)
            opaque.push_back(meshDraw(*r, depthOf(*r)));
        else if (k == ShaderKind::Additive)
            additive.push_back(meshDraw(*r, depthOf(*r)));
        else
            blended.push_back({depthOf(*r), r});
    }
    for (const ParticleSystem* p : world.FindObjectsOfType<ParticleSystem>()) {
        if (p->particleCount() == 0) continue;
        // Layer 0 is only a placeholder: the real one can be found once the transparent list is
        // complete and sorted.
        if (p->additive)
            glowingParticles.push_back({0, p});
        else
            blended.push_back({depthOf(*p), nullptr, p});
    }
    for (const TextMesh* t : world.FindObjectsOfType<TextMesh>())
        if (t->visible()) labels.emplace_back(depthOf(*t), t);

    // Set anew each frame because the previous one ended with depth testing off, blending on or
    // off, and whatever the overlay pass left behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Uniform values belong to a program, so the camera and light go to each of the four builds.
    // useLook() sends only what differs between materials.
    for (const MeshProgram& program : programs) {
        const MeshProgram* mu = &program;
        glUseProgram(mu->id);
        glUniform1i(mu->mainTex, 0);
        glUniformMatrix4fv(mu->viewProj, 1, GL_FALSE, &viewProj[0][0]);
        glUniform3f(mu->lightDir, lightDir.x, lightDir.y, lightDir.z);
        setRgb(mu->lightColor, lightColor);
        setRgb(mu->ambient, ambient);
        glUniform3f(mu->cameraPos, eye.x, eye.y, eye.z);
    }
    // The loop left the last program bound; recording that keeps useLook() in step with GL.
    current = &programs[3];
    drawRuns(opaque);

    // The transparent things far to near. Adding light commutes, so additive things need no
    // order among themselves, only against the transparent ones: each goes into the layer
    // between the transparent things behind it and those in front, and a layer's glows are
    // grouped into few draws.
    std::stable_sort(blended.begin(), blended.end(), [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    // Counts the transparent things strictly farther than depth, relying on the far-to-near order.
    // With transparent depths 9, 6 and 2, a glow at 5 gets layer 2: drawn after 9 and 6, before 2.
    // At equal depth the glow goes first.
    auto layerOf = [&](float depth) {
        return int(std::partition_point(blended.begin(), blended.end(), [depth](const Blended& b) { return b.depth > depth; }) -
                   blended.begin());
    };
    for (MeshDraw& d : additive) d.layer = layerOf(d.depth);
    for (Glowing& g : glowingParticles) g.layer = layerOf(depthOf(*g.particles));
    std::stable_sort(additive.begin(), additive.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.layer < b.layer; });
    std::stable_sort(glowingParticles.begin(), glowingParticles.end(), [](const Glowing& a, const Glowing& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.particles->texture < b.particles->texture;
    });
    nextGlowMesh = nextGlowParticles = 0;

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still tested against the opaque depth but write none, so they cannot hide
    // one another or a glow drawn later.
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < blended.size(); ++i) {
        // Layer i lies behind blended[i], so it goes out just before it.
        drawGlowLayer(int(i), right, up, viewProj);
        const Blended& b = blended[i];
        if (b.mesh) {
            glEnable(GL_CULL_FACE);
            // Transparent meshes are drawn one by one, since merging equal ones would break the
            // far-to-near order.
            single.assign(1, meshDraw(*b.mesh, b.depth));
            drawRuns(single);
            continue;
        }
        // Neighbours in depth with the same picture share a draw, unless glows come between.
        const ParticleSystem& ps = *b.particles;
        pushParticles(ps, right, up);
        const Blended* next = i + 1 < blended.size() ? &blended[i + 1] : nullptr;
        // The cursors stand past layer i, so looking at their next entries is enough. If glows do
        // lie between, the batch must be drawn now: drawGlowLayer() would otherwise add its own
        // quads to it and draw the transparent particles as additive.
        const bool glowsBetween = (nextGlowMesh < additive.size() && additive[nextGlowMesh].layer == int(i) + 1) ||
                                  (nextGlowParticles < glowingParticles.size() &&
                                   glowingParticles[nextGlowParticles].layer == int(i) + 1);
        if (next && next->particles && next->particles->texture == ps.texture && !glowsBetween) continue;
        glDisable(GL_CULL_FACE);
        drawQuads(ps.texture ? GLTextures::get(*ps.texture) : GLTextures::get(*dot), false, viewProj);
    }
    // The glows in front of the nearest transparent thing. With no transparent things the loop
    // does not run, and this one call draws layer 0, which then holds all the glows.
    drawGlowLayer(int(blended.size()), right, up, viewProj);

    // Labels last, so that a glow never washes out a number.
    glDisable(GL_CULL_FACE);
    std::stable_sort(labels.begin(), labels.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [depth, label] : labels) {
        const TextMesh& t = *label;
        const TextTextures::TextImage& img = TextTextures::texture(t.text, TextMesh::rasterPixels, t.outline ? t.outlinePixels : 0);
        if (!img.texture) continue;
        const Vec3 scale = t.transform().lossyScale();
        const float perPixel = t.lineHeight() / float(std::max(TextRaster::lineHeight(TextMesh::rasterPixels), 1));
        const float w = float(img.width) * perPixel * std::abs(scale.x);
        const float h = float(img.height) * perPixel * std::abs(scale.y);
        const Vec2 pivot = t.anchorPivot();
        // Moves from the anchor point to the middle of the quad. A pivot.x of 0 puts the position
        // at the left edge, half a width from the centre; 0.5 leaves it centred.
        const Vec3 centre = t.transform().position() + right * (w * (0.5f - pivot.x)) + up * (h * (0.5f - pivot.y));
        pushQuad(quad, centre, right, up, w / 2, h / 2, 0, t.color);
        // Each label is sent at once because it has a texture of its own.
        drawQuads(img.texture, false, viewProj);
    }
    glDepthMask(GL_TRUE);
}

GLRenderer::GLRenderer(Window& window) : impl_(std::make_unique<Impl>(window)) {}

GLRenderer::~GLRenderer() {
    Impl& s = *impl_;
    // Names of a context that already went with its window are not ours to free.
    if (s.ready && s.context == GLTextures::context()) {
        s.destroyTargets();
        for (const Impl::MeshProgram& p : s.programs) glDeleteProgram(p.id);
        glDeleteProgram(s.quadProgram);
        glDeleteProgram(s.presentProgram);
        glDeleteVertexArrays(1, &s.presentVao);
        glDeleteVertexArrays(1, &s.quadVao);
        glDeleteBuffers(1, &s.quadVbo);
        glDeleteBuffers(1, &s.instanceVbo);
    }
}

// Builds the programs, buffers and default particle picture. On failure it returns false with the
// first line of the driver's message, and ready stays false, so render() does nothing.
bool GLRenderer::init(std::string* error) {
    Impl& s = *impl_;
    if (GLTextures::context() == 0) {
        if (error) *error = "renderer: no OpenGL context (open the window first)";
        return false;
    }
    std::string log;
    const char* defines[4] = {"", "#define LIT 1\n", "#define DISSOLVE 1\n", "#define LIT 1\n#define DISSOLVE 1\n"};
    bool linked = true;
    // Stops at the first build that fails, and the later programs are linked only if the earlier
    // ones succeeded, so log still holds the message of the failure.
    for (int v = 0; v < 4 && linked; ++v) linked = (s.programs[v].id = link(kMeshVs, kMeshFs, log, defines[v])) != 0;
    if (linked) s.quadProgram = link(kQuadVs, kQuadFs, log);
    if (s.quadProgram) s.presentProgram = link(kPresentVs, kPresentFs, log);
    if (!linked || !s.quadProgram || !s.presentProgram) {
        std::string line = log.substr(0, log.find('\n'));
        if (error) *error = "renderer: shader failed: " + line;
        return false;
    }
    for (Impl::MeshProgram& program : s.programs) {
        Impl::MeshProgram* mp = &program;
        auto u = [&](const char* name) { return glGetUniformLocation(mp->id, name); };
        *mp = {mp->id,           u("uViewProj"), u("uMode"),      u("uColor"),     u("uMainTex"),
               u("uLightDir"),   u("uLightColor"), u("uAmbient"), u("uCameraPos"), u("uRimColor"),
               u("uRimPower"),   u("uEmission"),  u("uDissolve"), u("uEdgeColor"), u("uEdgeWidth"),
               u("uNoiseScale")};
    }
    s.qu = {glGetUniformLocation(s.quadProgram, "uViewProj"), glGetUniformLocation(s.quadProgram, "uTex"),
            glGetUniformLocation(s.quadProgram, "uAdditive")};
    glUseProgram(s.presentProgram);
    // A sampler's texture unit stays with its program, so setting it once to unit 0 is enough. The
    // program must be bound when it is set.
    glUniform1i(glGetUniformLocation(s.presentProgram, "uFrame"), 0);
    glGenVertexArrays(1, &s.presentVao);  // the triangle's corners come from gl_VertexID
    glUseProgram(s.quadProgram);
    glUniform1i(s.qu.tex, 0);

    glGenVertexArrays(1, &s.quadVao);
    glGenBuffers(1, &s.quadVbo);
    glGenBuffers(1, &s.instanceVbo);
    // The vertex array remembers the buffer and offsets given here. drawQuads() later replaces the
    // buffer's contents under the same name, so the pointers need no renewal.
    glBindVertexArray(s.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    const GLubyte* name = glGetString(GL_RENDERER);
    // Has to be known before the first ensureTargets(), which takes its default sample count from
    // it. The name may be null, which counts as not software.
    s.softwareDriver = name && softwareRasteriser(reinterpret_cast<const char*>(name));
    if (s.softwareDriver)
        Debug::Log(std::string("renderer: ") + reinterpret_cast<const char*>(name) +
                   " draws on the CPU: edges are not smoothed unless asked (--msaa)");
    s.dot = Texture::create(32, 32);
    s.dot->radialGradient(16, 16, 16, Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    s.context = GLTextures::context();
    // Set last, after everything render() relies on exists.
    s.ready = true;
    return true;
}

void GLRenderer::setOverlayPass(OverlayPass pass) { impl_->overlay = std::move(pass); }

// Looks for known CPU rasterisers anywhere in the name, with case mattering, since drivers add
// details around it: "llvmpipe (256 bits)" matches.
bool GLRenderer::softwareRasteriser(std::string_view rendererName) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (rendererName.find(cpu) != std::string_view::npos) return true;
    return false;
}

void GLRenderer::setMultisampling(int samples) {
    Impl& s = *impl_;
    // Negative counts mean the driver's default, and 0 and 1 both mean off: -5 becomes -1, 1
    // becomes 0, 4 stays 4. Equal requests then compare equal and do not rebuild the targets.
    const int asked = samples < 0 ? -1 : samples <= 1 ? 0 : samples;
    if (asked == s.askedSamples) return;
    s.askedSamples = asked;
    // Built again at the next frame with the new count.
    if (s.ready && s.context == GLTextures::context()) s.destroyTargets();
}

// Reports what the last built targets use, which can be less than what was asked for.
int GLRenderer::multisampling() const { return impl_->samples > 1 ? impl_->samples : 0; }

// Draws and shows one frame. It returns without drawing when init() has not succeeded, the context
// has changed, the window has no area (as when minimised) or the targets cannot be made.
void GLRenderer::render(World& world) {
    Impl& s = *impl_;
    if (!s.ready || s.context != GLTextures::context()) return;
    TextTextures::newFrame();
    int w = 0, h = 0;
    s.window.drawableSize(w, h);
    if (w <= 0 || h <= 0 || !s.ensureTargets(w, h)) return;
    s.drawCalls = 0;

    glBindFramebuffer(GL_FRAMEBUFFER, s.target());
    glViewport(0, 0, w, h);
    // A world without a main camera still gets a black frame with the overlay on it.
    const Camera* cam = Camera::main(world);
    const Color bg = cam ? cam->backgroundColor : Color::black();
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask: with writes off, the old depths would stay and hide the new
    // frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) s.draw3D(world, *cam);

    // The overlay starts from the usual state: no depth, no culling, alpha blending.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    if (s.overlay) {
        s.overlay(world, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, s.target());  // in case the pass bound another
    }

    // Averages the samples into the plain frame, which the copy to the window and readFrame()
    // read. Source and destination rectangles are equal, as a multisampled blit needs.
    if (s.samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Viewport, blending and scissor are set again because the overlay pass may have changed them;
    // a scissor left on would cut the copy to a part of the window.
    glViewport(0, 0, w, h);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(s.presentProgram);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.color);
    glBindVertexArray(s.presentVao);
    // Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3). That triangle contains the whole
    // clip square, and the parts outside are clipped away.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    s.haveFrame = true;
    ++s.frames;
    s.window.swap();
    // Pictures uploaded in this frame let go of their CPU copies: the pages those held go back
    // to the system rather than waiting in the heap (a scene's first frames upload most).
    if (GLTextures::takeDroppedBytes() > 0) returnFreedMemory();
}

bool GLRenderer::readPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    return readFrame(rgba, 0, width, height);
}

// Reads the last finished frame as RGBA rows from top to bottom, followed by spareBytes of extra
// room. Returns false with an empty buffer and zero sizes if there is no frame in the current
// context.
bool GLRenderer::readFrame(std::vector<unsigned char>& rgba, size_t spareBytes, int& width, int& height) {
    Impl& s = *impl_;
    rgba.clear();
    width = height = 0;
    if (!s.haveFrame || s.context != GLTextures::context()) return false;
    width = s.width;
    height = s.height;
    const size_t row = size_t(width) * 4;
    const size_t bytes = row * size_t(height);
    // Room for the spare bytes is reserved up front, so the last resize does not move the pixels
    // into a second buffer.
    rgba.reserve(bytes + spareBytes);
    rgba.resize(bytes);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    // Rows must follow each other without padding, as the flip assumes. With an alignment of 8, a
    // row of 5 pixels would take 24 bytes rather than 20.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows run bottom to top; a picture's top to bottom. Turned over in place, so that a
    // screenshot holds one copy of the frame. The frame is opaque.
    unsigned char* px = rgba.data();
    // Swaps outer rows inwards; with 5 rows it swaps 0 with 4 and 1 with 3, and the middle row
    // stays.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(px + size_t(top) * row, px + size_t(top + 1) * row, px + size_t(bottom) * row);
    // Blending changes the stored alpha as well: an overlay pixel of alpha 0.5 over 1 leaves 0.5 *
    // 0.5 + 1 * 0.5 = 0.75, which would show as see-through in a picture file.
    for (size_t i = 3; i < bytes; i += 4) px[i] = 255;
    rgba.resize(bytes + spareBytes);
    return true;
}

bool GLRenderer::screenshot(const std::string& pngPath) {
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    // The spare room is worked out from the height of the current targets, the same height that
    // readFrame() returns, so that the PNG can be written within the pixel buffer.
    if (!readFrame(px, pngSpareBytes(impl_->height), w, h)) {
        Debug::LogWarning("screenshot " + pngPath + ": nothing rendered yet");
        return false;
    }
    std::string error;
    if (writePngInPlace(pngPath, std::move(px), w, h, &error)) return true;
    Debug::LogWarning("screenshot " + error);
    return false;
}

long long GLRenderer::frames() const { return impl_->frames; }
// Counts the mesh and quad draws of the 3D view; the overlay and the copy into the window are not
// included. A render() that returns early leaves the previous count.
int GLRenderer::lastDrawCalls() const { return impl_->drawCalls; }

}  // namespace eng
