/*
 * Draws small scenes through the real GL renderer into a 320 x 240 window, reads the frame back
 * and checks pixels, draw counts and texture contents. The fixture opens the window, the fonts and
 * the renderer once for the suite, while each of its tests gets a new World with a camera at z =
 * -5 and one light. A test adds objects, calls draw(), which steps the world, renders and reads
 * back, then samples the returned Frame. Renderer, fonts and text-texture cache outlive a test, so
 * a test that changes their state has to put it back. The font and driver-name tests need no
 * window.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRaster.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLTextures.h"
#include "engine/render/gl/TextTextures.h"
#include "engine/render/gl/Window.h"

using namespace eng;

namespace {

const Color kBackground(0.1f, 0.2f, 0.3f);

// A frame as read back: four bytes a pixel in RGBA order, rows from the top of the picture down,
// with no padding between rows.
struct Frame {
    std::vector<unsigned char> px;
    int w = 0, h = 0;
    // Byte offset is (y * w + x) * 4, so (160, 120) in a 320-wide frame starts at (38400 + 160) *
    // 4 = 154240. There is no range check: callers keep x and y inside the frame. The stored alpha
    // is ignored and 1 returned.
    Color at(int x, int y) const {
        const unsigned char* p = &px[(size_t(y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
    // The tolerance of 0.02 is about 5 steps of 255. It absorbs the rounding of the clear colour
    // to bytes (0.1 * 255 = 25.5 has to become 25 or 26), but a faint tint within it also counts
    // as background.
    bool isBackground(int x, int y) const {
        const Color c = at(x, y);
        return std::abs(c.r - kBackground.r) < 0.02f && std::abs(c.g - kBackground.g) < 0.02f &&
               std::abs(c.b - kBackground.b) < 0.02f;
    }
    // The right and bottom bounds are exclusive: (0, 60, 150, 180) looks at 150 * 120 = 18000
    // pixels.
    int countNotBackground(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += isBackground(x, y) ? 0 : 1;
        return n;
    }
};

// Runs from 0 for black to 3 for white; the background comes to 0.6, which the thresholds in the
// tests are set against.
float brightness(const Color& c) { return c.r + c.g + c.b; }

// Where the test pictures go, so that a person can look at them.
std::string picturePath(const std::string& name) {
    // An unset variable falls back to the system's temporary directory. One that is set but empty
    // is not null, so the picture then lands in the working directory.
    const char* dir = std::getenv("GONGDE_TEST_PICTURES");
    return (std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / name).string();
}

}  // namespace

// googletest builds a new fixture object for each test, so world, camera and light start fresh.
// The static members last from SetUpTestSuite to TearDownTestSuite, which spares every test the
// cost of opening a window and a renderer.
class GLRendererTest : public ::testing::Test {
protected:
    // The order matters: the renderer is built on the open window, so it comes last. A failing
    // step records its message and stops, leaving renderer_ null. Nothing is asserted here; SetUp
    // reports the message for each test instead.
    static void SetUpTestSuite() {
        if (!Window::displayAvailable()) return;
        window_ = new Window();
        std::string error;
        if (!window_->open(320, 240, "render test", &error)) {
            setupError_ = error;
            return;
        }
        if (!TextRaster::init(&error)) {
            setupError_ = error;
            return;
        }
        renderer_ = new GLRenderer(*window_);
        if (!renderer_->init(&error)) setupError_ = error;
    }
    static void TearDownTestSuite() {
        // The renderer goes before the window it was built on. After a setup that stopped early
        // some pointers are still null, and deleting null does nothing.
        delete renderer_;
        renderer_ = nullptr;
        TextRaster::shutdown();
        delete window_;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!Window::displayAvailable()) GTEST_SKIP() << "no display";
        // A failed ASSERT in SetUp keeps googletest from running the test body, so tests may use
        // renderer_ without checking it.
        ASSERT_EQ(setupError_, "");
        ASSERT_NE(renderer_, nullptr);
        World::BuildScope scope(world);
        auto* camObj = world.CreateGameObject("Main Camera");
        // The tests place their objects around the origin, five units in front of the camera; a
        // larger z is farther away.
        camObj->transform().setPosition({0, 0, -5});
        camera = camObj->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        auto* sun = world.CreateGameObject("Directional Light");
        sun->transform().setEulerAngles({35, 20, 0});  // from behind the camera, above and left
        light = sun->AddComponent<Light>();
    }
    MeshRenderer* addCube(Color color, float size = 2) {
        auto* cube = world.CreateGameObject("cube");
        // Turned about two axes so that several faces are seen at a slant, giving the lighting and
        // rim tests differing angles to work on.
        cube->transform().setEulerAngles({25, 35, 0});
        auto mesh = MeshBuilder().add(MeshBuilder::box({size, size, size}, Color::white())).build();
        return cube->AddComponent<MeshRenderer>(mesh, Material::create(ShaderKind::Lit, color));
    }
    // Each call also advances the world by 1/60 s, so two draws are two moments in time. The check
    // is an EXPECT because ASSERT needs a function returning void; if reading fails, the frame may
    // be empty and must not be sampled.
    Frame draw() {
        world.step(1 / 60.0f);
        renderer_->render(world);
        Frame f;
        EXPECT_TRUE(renderer_->readPixels(f.px, f.w, f.h));
        return f;
    }

    static Window* window_;
    static GLRenderer* renderer_;
    // Empty means that no setup step failed. With no display it stays empty too, but SetUp skips
    // before looking at it.
    static std::string setupError_;
    World world;
    // Raw pointers to components made through world; the fixture deletes neither.
    Camera* camera = nullptr;
    Light* light = nullptr;
};

Window* GLRendererTest::window_ = nullptr;
GLRenderer* GLRendererTest::renderer_ = nullptr;
std::string GLRendererTest::setupError_;

TEST_F(GLRendererTest, ALitCubeFillsTheCentreAndItsRimGlows) {
    MeshRenderer* cube = addCube(Color(0.9f, 0.5f, 0.2f));
    const Frame plain = draw();
    ASSERT_EQ(plain.w, 320);
    ASSERT_EQ(plain.h, 240);
    EXPECT_FALSE(plain.isBackground(160, 120)) << "the cube covers the centre";
    EXPECT_TRUE(plain.isBackground(5, 5)) << "corners show the clear colour";
    const Color centre = plain.at(160, 120);
    EXPECT_GT(centre.r, centre.b) << "orange, lit";
    // The cube's colour sums to 1.6, so this asks for a bit more than 3/8 of it to survive the
    // shading.
    EXPECT_GT(brightness(centre), 0.6f);

    // A rim colour brightens the silhouette far more than the middle of the faces.
    cube->material()->SetColor("_RimColor", Color(0.2f, 0.6f, 1.0f));
    cube->material()->SetFloat("_RimPower", 2.0f);
    const Frame rim = draw();
    ASSERT_TRUE(renderer_->screenshot(picturePath("render_lit_cube.png")));
    // Holds the largest gain over all rows rather than an average, since one clearly glowing
    // stretch of the silhouette is enough.
    float bestEdgeGain = 0;
    for (int y = 30; y < 210; ++y) {
        // The first covered pixel from the left is on the silhouette.
        int x = 0;
        while (x < 160 && rim.isBackground(x, y)) ++x;
        // Rows where the cube does not reach the left half are skipped. The sample is taken two
        // pixels inside the edge, because the edge pixel itself may be a smoothed mix of cube and
        // background.
        if (x >= 160 || x + 2 >= 320) continue;
        bestEdgeGain = std::max(bestEdgeGain, brightness(rim.at(x + 2, y)) - brightness(plain.at(x + 2, y)));
    }
    const float centreGain = brightness(rim.at(160, 120)) - brightness(plain.at(160, 120));
    EXPECT_GT(bestEdgeGain, 0.3f);
    // Checking the gain at the edge alone would let a rim that lights the whole cube evenly pass;
    // the gap of 0.2 over the centre rules that out.
    EXPECT_GT(bestEdgeGain, centreGain + 0.2f);
    EXPECT_GT(renderer_->lastDrawCalls(), 0);

    // The screenshot holds the frame as read, every pixel the right way up and opaque.
    SDL_Surface* loaded = IMG_Load(picturePath("render_lit_cube.png").c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 names the byte order in memory on any machine, so the rows can be compared directly
    // with the bytes of the frame.
    SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(png, nullptr) << SDL_GetError();
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(png->h, 240);
    int differing = 0, seeThrough = 0;
    // The size checks above are EXPECTs and do not stop the test, so the loops are held to the
    // smaller size to stay inside both pictures.
    for (int y = 0; y < std::min(png->h, 240); ++y) {
        // A surface row may be longer than width * 4 bytes, so rows are found by pitch.
        const auto* row = static_cast<const unsigned char*>(png->pixels) + size_t(y) * png->pitch;
        for (int x = 0; x < std::min(png->w, 320); ++x) {
            differing += std::memcmp(row + x * 4, &rim.px[(size_t(y) * 320 + x) * 4], 4) != 0 ? 1 : 0;
            seeThrough += row[x * 4 + 3] != 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(seeThrough, 0);
    SDL_FreeSurface(png);
}

TEST_F(GLRendererTest, DissolveEatsTheSurfaceAwayAndHiddenRenderersAreNotDrawn) {
    MeshRenderer* cube = addCube(Color(0.8f, 0.8f, 0.8f), 2.5f);
    const int whole = draw().countNotBackground(0, 0, 320, 240);
    // At least a tenth of the frame, 7680 of 76800 pixels, so that the shares taken of this count
    // below mean something.
    EXPECT_GT(whole, 320 * 240 / 10);

    cube->material()->SetFloat("_DissolveThreshold", 0.5f);
    const Frame half = draw();
    renderer_->screenshot(picturePath("render_dissolve.png"));
    const int partly = half.countNotBackground(0, 0, 320, 240);
    // The bounds are wide because the exact share eaten at 0.5 depends on the pattern; the test
    // asks only that a good part goes and a part stays.
    EXPECT_LT(partly, whole * 0.9f);
    EXPECT_GT(partly, whole * 0.05f);

    cube->material()->SetFloat("_DissolveThreshold", 1.0f);
    EXPECT_EQ(draw().countNotBackground(0, 0, 320, 240), 0) << "fully dissolved";

    // The threshold goes back to 0 first, so that the empty frame that follows is due to the
    // disabled renderer and not to the dissolve.
    cube->material()->SetFloat("_DissolveThreshold", 0.0f);
    cube->setEnabled(false);
    EXPECT_EQ(draw().countNotBackground(0, 0, 320, 240), 0);
    // Enabled again, so that now only the inactive object can hide the cube.
    cube->setEnabled(true);
    cube->gameObject()->SetActive(false);
    EXPECT_EQ(draw().countNotBackground(0, 0, 320, 240), 0);
}

TEST_F(GLRendererTest, CopiesOfOneLookShareADrawAndEachShowsInItsOwnPlace) {
    // Nine cubes of one mesh: seven red ones with materials of their own but equal in value
    // (one of them mirrored), and two green ones sharing a material.
    auto mesh = MeshBuilder().add(MeshBuilder::box({0.6f, 0.6f, 0.6f}, Color::white())).build();
    // Created once and shared by both green copies, while the red copies get a new material on
    // each pass of the loop. Sharing a draw must therefore work by equal values as well as by the
    // same object.
    auto green = Material::create(ShaderKind::Unlit, Color(0.1f, 0.9f, 0.1f));
    struct Copy {
        Vec3 at;
        bool isGreen;
        bool mirrored;
    };
    const Copy copies[] = {{{-3, 1, 0}, false, false}, {{-2, 1, 0}, false, false}, {{-1, 1, 0}, false, false},
                           {{0, 1, 0}, false, true},   {{1, 1, 0}, false, false},  {{2, 1, 0}, false, false},
                           {{3, 1, 0}, false, false},  {{-1.5f, -1, 0}, true, false}, {{1.5f, -1, 0}, true, false}};
    for (const Copy& c : copies) {
        auto* o = world.CreateGameObject("copy");
        o->transform().setPosition(c.at);
        o->transform().setEulerAngles({20, 30, 0});
        // A negative scale on one axis reverses the winding of the triangles, so this copy needs
        // the other front-face setting and cannot join the red draw.
        if (c.mirrored) o->transform().setLocalScale({-1, 1, 1});
        o->AddComponent<MeshRenderer>(mesh, c.isGreen ? green : Material::create(ShaderKind::Unlit, Color(0.9f, 0.1f, 0.1f)));
    }
    const Frame f = draw();
    renderer_->screenshot(picturePath("render_copies.png"));
    // Red, red mirrored (its winding turned), green: three draws, not nine.
    EXPECT_EQ(renderer_->lastDrawCalls(), 3);
    for (const Copy& c : copies) {
        // The result is used directly as a picture position with y running down. The red row lies
        // at y = 1 and the green at y = -1, so a flipped y would sample the wrong row and fail.
        const Vec3 p = camera->WorldToScreenPoint(c.at, {float(f.w), float(f.h)});
        const int x = int(p.x), y = int(p.y);
        // Checked before sampling, because Frame::at would read outside the pixels for a point off
        // the screen.
        ASSERT_TRUE(x >= 0 && x < f.w && y >= 0 && y < f.h) << c.at.x << "," << c.at.y;
        const Color px = f.at(x, y);
        if (c.isGreen)
            EXPECT_GT(px.g, px.r + 0.5f) << "green copy at " << c.at.x << "," << c.at.y;
        else
            EXPECT_GT(px.r, px.g + 0.5f) << "red copy at " << c.at.x << "," << c.at.y << (c.mirrored ? " (mirrored)" : "");
    }
}

TEST_F(GLRendererTest, AGlowBehindAVeilIsDimmedByItAndOneInFrontIsNot) {
    // A dark see-through sheet across the view; one glow behind it, one in front of it.
    auto slab = [](Vec3 size) { return MeshBuilder().add(MeshBuilder::box(size, Color::white())).build(); };
    auto* veil = world.CreateGameObject("veil");
    // At alpha 0.85 the black sheet lets 15% through. The background's 0.6 falls to 0.09, under
    // the 0.2 asked of the veil itself.
    veil->AddComponent<MeshRenderer>(slab({20, 20, 0.01f}), Material::create(ShaderKind::Transparent, Color(0, 0, 0, 0.85f)));
    // The camera looks towards larger z from -5, so z = 1 is behind the veil at 0 and z = -1 is
    // before it.
    const Vec3 behind(-1.2f, 0, 1), before(1.2f, 0, -1);
    for (Vec3 at : {behind, before}) {
        auto* glow = world.CreateGameObject("glow");
        glow->transform().setPosition(at);
        glow->AddComponent<MeshRenderer>(slab({0.8f, 0.8f, 0.01f}), Material::create(ShaderKind::Additive, Color(1, 0.8f, 0.2f)));
    }
    const Frame f = draw();
    renderer_->screenshot(picturePath("render_veil.png"));
    auto pixel = [&](Vec3 at) {
        const Vec3 p = camera->WorldToScreenPoint(at, {float(f.w), float(f.h)});
        return f.at(int(p.x), int(p.y));
    };
    // Added to the background, the far glow is about (1, 1, 0.5), or 2.5 in all, and 15% of that
    // is 0.375. If it were drawn after the veil it would keep its full 2.0 and fail.
    EXPECT_LT(brightness(pixel(behind)), 0.6f) << "the veil darkens what is behind it";
    // Over the darkened background the near glow gives about 2.08. Drawn before the veil it would
    // be dimmed like the other, so the two limits together pin the drawing order.
    EXPECT_GT(brightness(pixel(before)), 1.6f) << "a glow in front is added over the veil";
    EXPECT_LT(brightness(pixel({0, 2, 0})), 0.2f) << "the veil itself";
}

TEST_F(GLRendererTest, SmoothingCanBeAskedForOrLeftToTheDriver) {
    addCube(Color(0.9f, 0.5f, 0.2f));
    renderer_->setMultisampling(0);
    EXPECT_FALSE(draw().isBackground(160, 120));
    EXPECT_EQ(renderer_->multisampling(), 0);
    renderer_->setMultisampling(4);
    EXPECT_FALSE(draw().isBackground(160, 120)) << "drawn again after the frame was rebuilt";
    EXPECT_EQ(renderer_->multisampling(), 4) << "every GL 3.3 driver offers 4 samples";
    // -1 leaves the choice to the renderer: no samples on a software rasteriser, 4 otherwise. It
    // comes last because the renderer is shared, and later tests should not inherit a fixed count.
    renderer_->setMultisampling(-1);
    draw();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_EQ(renderer_->multisampling(), GLRenderer::softwareRasteriser(name ? name : "") ? 0 : 4) << name;
}

// Needs no fixture, as only the string is looked at. The Intel entry shows that "Mesa" in a name
// is not enough to count as software, and an empty name counts as hardware.
TEST(GLRendererNames, SoftwareRasterisersAreKnownByName) {
    const struct {
        const char* name;
        bool cpu;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Google SwiftShader", true},
                 {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"Mali-G78", false},
                 {"Adreno (TM) 650", false},
                 {"", false}};
    for (const auto& c : cases) EXPECT_EQ(GLRenderer::softwareRasteriser(c.name), c.cpu) << c.name;
}

TEST_F(GLRendererTest, ChineseLabelsAndParticlesShow) {
    auto* label = world.CreateGameObject("HealthText")->AddComponent<TextMesh>();
    label->text = "功德";
    label->fontSize = 20;
    label->color = Color(1, 0.9f, 0.3f);
    label->transform().setPosition({-1.5f, 0, 0});

    auto* fx = world.CreateGameObject("hit")->AddComponent<ParticleSystem>();
    fx->transform().setPosition({1.8f, 0, 0});
    fx->bursts = {{0, 40}};
    // With no steady rate the sparks come from the one burst alone, so their number does not
    // depend on how the time is cut into steps.
    fx->rateOverTime = 0;
    fx->startSpeed = 1.5f;
    fx->startLifetime = 2;
    fx->startColor = Color(1, 0.5f, 0.1f);
    // With the 1/60 s that draw() adds, about 0.217 s have been stepped. At speed 1.5 sparks have
    // flown about 0.33 units, well within their lifetime of 2 s.
    world.step(0.2f);
    const Frame f = draw();
    renderer_->screenshot(picturePath("render_label_particles.png"));
    // The two regions, x below 150 and x from 200, do not overlap, so sparks cannot stand in for
    // missing glyphs. The upper limit on text is 80% of 18000, or 14400 pixels.
    const int text = f.countNotBackground(0, 60, 150, 180);
    EXPECT_GT(text, 300) << "the label's glyphs cover pixels left of centre";
    EXPECT_LT(text, 150 * 120 * 0.8f) << "glyphs, not a filled box";
    EXPECT_GT(f.countNotBackground(200, 40, 320, 200), 50) << "sparks right of centre";

    // The label and the particle system stay in the world; emptied, they must leave no pixel
    // behind.
    label->text.clear();
    fx->Clear();
    EXPECT_EQ(draw().countNotBackground(0, 0, 320, 240), 0);
}

TEST_F(GLRendererTest, TextTexturesAreMadeOncePerTextAndSize) {
    // The cache is shared by the suite, so counts are taken relative to this one. That works only
    // while the texts and sizes below are new to the cache, so tests running earlier must not use
    // the same ones.
    const size_t before = TextTextures::cachedTextures();
    const TextTextures::TextImage& a = TextTextures::texture("攻速+3", 24);
    ASSERT_NE(a.texture, 0u);
    const GLuint id = a.texture;
    EXPECT_EQ(a.width, int(TextRaster::measure("攻速+3", 24).x));
    EXPECT_EQ(a.height, int(TextRaster::measure("攻速+3", 24).y));
    EXPECT_EQ(TextTextures::texture("攻速+3", 24).texture, id);
    EXPECT_EQ(TextTextures::cachedTextures(), before + 1);
    EXPECT_NE(TextTextures::texture("攻速+3", 32).texture, id) << "another size is another picture";
    EXPECT_NE(TextTextures::texture("攻速+3", 24, 2).texture, id) << "so is an outline";
    TextTextures::warm({"重新挑战", "开始挑战", "重新挑战"}, 40);
    // One for size 24, one for size 32, one for the outline and two from warm(), whose list names
    // one text twice: 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(TextTextures::cachedTextures(), before + 5);
    EXPECT_EQ(TextTextures::texture("", 24).width, 1) << "the empty text is a clear pixel";
}

TEST_F(GLRendererTest, TextTexturesOfClosedFontsAreNotShownAgain) {
    TextTextures::warm({"重新挑战", "开始挑战"}, 40);
    // Makes sure there are at least two old pictures; otherwise the count of 1 at the end would
    // not show that any were dropped.
    ASSERT_GE(TextTextures::cachedTextures(), 2u);
    TextRaster::shutdown();
    EXPECT_EQ(TextTextures::texture("重新挑战", 40).texture, 0u) << "no fonts, no text";
    std::string error;
    // The fonts have to be opened again for the tests that follow as well, since the fixture opens
    // them only once.
    ASSERT_TRUE(TextRaster::init(&error)) << error;
    const TextTextures::TextImage& again = TextTextures::texture("重新挑战", 40);
    EXPECT_NE(again.texture, 0u);
    EXPECT_EQ(TextTextures::cachedTextures(), 1u) << "pictures of the fonts opened before are dropped";
}

TEST_F(GLRendererTest, TheOverlayDrawsOverTheSceneAtTheFrameSize) {
    addCube(Color(0.2f, 0.9f, 0.2f));
    int seenW = 0, seenH = 0;
    // The lambda holds references to locals of this test while the renderer outlives it, so the
    // pass is removed right after the draw.
    renderer_->setOverlayPass([&](World&, int w, int h) {
        seenW = w;
        seenH = h;
        // glClear obeys the scissor box, which keeps the rest of the scene. The test is switched
        // off again, or later clears would touch this corner alone.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 40, 40);  // the bottom-left corner
        glClearColor(1, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    });
    const Frame f = draw();
    renderer_->setOverlayPass(nullptr);
    EXPECT_EQ(seenW, 320);
    EXPECT_EQ(seenH, 240);
    // GL counts rows from the bottom, so its rows 0 to 39 are picture rows 200 to 239. (10, 230)
    // lies inside the cleared square and (10, 10) far outside it.
    const Color corner = f.at(10, 230);  // picture rows run top to bottom
    EXPECT_NEAR(corner.r, 1, 0.01f);
    EXPECT_NEAR(corner.g, 0, 0.01f);
    EXPECT_TRUE(f.isBackground(10, 10));
}

TEST(TextRaster, ChineseTextRasterisesWithFallback) {
    std::string error;
    // Opens the fonts itself, because this test runs without the fixture, which may have closed
    // them already or never have opened them.
    ASSERT_TRUE(TextRaster::init(&error)) << error;
    ASSERT_FALSE(TextRaster::fontFiles().empty());
    EXPECT_TRUE(TextRaster::hasGlyph(U'功'));
    EXPECT_TRUE(TextRaster::hasGlyph(U'A'));

    const auto pic = TextRaster::render("功德", 32);
    EXPECT_GE(pic->width(), 50);
    EXPECT_GE(pic->height(), 32);
    int covered = 0;
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x) covered += pic->getPixel(x, y).a > 0.5f ? 1 : 0;
    EXPECT_GT(covered, 100);
    // Strokes cover less than half of the picture; a solid box, as drawn for a missing glyph,
    // would cover more.
    EXPECT_LT(covered, pic->width() * pic->height() / 2);

    const Vec2 size = TextRaster::measure("功德", 32);
    EXPECT_EQ(int(size.x), pic->width());
    EXPECT_EQ(int(size.y), pic->height());
    const Vec2 two = TextRaster::measure("功德\n功德", 32);
    EXPECT_EQ(two.x, size.x);
    // A second line adds height but no width.
    EXPECT_EQ(int(two.y), 2 * TextRaster::lineHeight(32));
    const Vec2 outlined = TextRaster::measure("功德", 32, 3);
    // An outline of 3 adds 3 pixels on the left and 3 on the right.
    EXPECT_EQ(outlined.x, size.x + 6);
    // Mixed scripts and broken UTF-8 still render.
    EXPECT_GT(TextRaster::render("攻速+12 \xff", 24)->width(), 40);
    EXPECT_EQ(TextRaster::measure("", 24), Vec2(0, 0));
}

TEST_F(GLRendererTest, EditedTexturesAndMeshesAreUploadedAgain) {
    auto picture = Texture::create(8, 8, Color(1, 0, 0));
    // Unlit, so that the pixel read is picture times vertex colour, with no shading to allow for.
    auto mat = Material::create(ShaderKind::Unlit);
    mat->setMainTexture(picture);
    auto mesh = std::make_shared<Mesh>(MeshBuilder::quad(3, 3));
    auto* board = world.CreateGameObject("board")->AddComponent<MeshRenderer>(mesh, mat);
    Color c = draw().at(160, 120);
    EXPECT_GT(c.r, 0.95f);
    EXPECT_LT(c.g, 0.05f);

    picture->fill(Color(0, 1, 0));
    c = draw().at(160, 120);
    EXPECT_LT(c.r, 0.05f) << "the changed picture was uploaded again";
    EXPECT_GT(c.g, 0.95f);

    mesh->setColor(Color(0, 0, 1));  // vertex colours tint the picture
    // The picture is still green, and green times blue is black: g must fall from 1 to nearly 0
    // although the picture was not touched.
    c = draw().at(160, 120);
    EXPECT_LT(c.g, 0.05f) << "the changed mesh was uploaded again";

    // Mirrored by a negative scale, the board still shows its front.
    board->transform().setLocalScale({-1, 1, 1});
    // Both go back to white, as their product was black. A shown front then reads near 3, while a
    // culled one would leave the background's 0.6.
    picture->fill(Color::white());
    mesh->setColor(Color::white());
    c = draw().at(160, 120);
    EXPECT_GT(brightness(c), 2.8f);
}

namespace {
// A picture whose every pixel differs from its neighbours, translucent ones included.
std::shared_ptr<Texture> patterned(int w, int h) {
    auto t = Texture::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->setPixel(x, y, Color(x / float(w), y / float(h), 0.5f, (x + y) % 4 / 3.0f));
    return t;
}
}  // namespace

TEST_F(GLRendererTest, AnUploadedPictureLetsGoOfItsCopyAndReadsItBackWhenLookedAt) {
    auto picture = patterned(13, 7);  // an odd size: rows that are not a multiple of four bytes
    // A copy of the bytes, taken while the picture still holds them, to compare with after the
    // round trip.
    const std::vector<std::uint8_t> painted = picture->pixels();
    auto mat = Material::create(ShaderKind::Unlit);
    mat->setMainTexture(picture);
    world.CreateGameObject("board")->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshBuilder::quad(3, 3)), mat);
    draw();
    EXPECT_FALSE(picture->holdsPixels()) << "the driver holds the uploaded picture; the CPU copy goes";

    // Drawn onto another picture, the dropped one comes back as it was painted.
    auto copy = Texture::create(13, 7);
    copy->blit(*picture, 0, 0);
    EXPECT_TRUE(picture->holdsPixels());
    EXPECT_EQ(picture->pixels(), painted);
    // At (5, 2) x + y is 7, and 7 % 4 = 3 gives alpha 1. A translucent pixel could come out
    // blended with the target instead of equal.
    EXPECT_EQ(copy->getPixel(5, 2), picture->getPixel(5, 2));  // an opaque pixel: copied as it is

    // Edited after coming back, it is uploaded and shown again, then let go of again.
    picture->fill(Color(0, 1, 0));
    const Color c = draw().at(160, 120);
    EXPECT_LT(c.r, 0.05f);
    EXPECT_GT(c.g, 0.95f);
    EXPECT_FALSE(picture->holdsPixels());
    // (12, 6) is the last pixel of the 13 x 7 picture. Asking for it after the copy was let go
    // reads the edited picture back, not the one first uploaded.
    EXPECT_EQ(picture->getPixel(12, 6), Color(0, 1, 0, 1));
}

TEST(GLTexturesReadBack, DroppedPicturesComeBackBeforeTheirContextEnds) {
    if (!Window::displayAvailable()) GTEST_SKIP() << "no display";
    auto picture = patterned(9, 5);
    const std::vector<std::uint8_t> painted = picture->pixels();
    auto gone = patterned(4, 4);  // destroyed while dropped: forgotten, not read back
    {
        // The window lives in this inner block, and its closing is the event under test. The
        // picture is declared outside, so it outlives the context.
        Window window;
        std::string error;
        ASSERT_TRUE(window.open(64, 64, "read back test", &error)) << error;
        GLTextures::get(*picture);
        GLTextures::get(*gone);
        ASSERT_FALSE(picture->holdsPixels());
        ASSERT_FALSE(gone->holdsPixels());
        // Destroyed while its texture still exists: closing the window afterwards must no longer
        // reach for this picture.
        gone.reset();
    }
    EXPECT_TRUE(picture->holdsPixels()) << "read back as the window closed";
    EXPECT_EQ(picture->pixels(), painted);
    // Without a context nothing can bring a picture back, so nothing is let go of: a headless
    // run keeps every picture.
    picture->dropPixels();
    EXPECT_TRUE(picture->holdsPixels());
    EXPECT_EQ(picture->pixels(), painted);
}

namespace {
// The RGBA bytes of one level of the texture bound now, and its size.
std::vector<unsigned char> boundLevel(int level, int& w, int& h) {
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> px(size_t(std::max(w, 0)) * size_t(std::max(h, 0)) * 4);
    // Rows are written without padding, which matches the w * h * 4 bytes reserved.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!px.empty()) glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// Every level below the first down to 1 x 1 is there (a picture sampled with mipmaps and a level
// missing draws nothing), each half the size of the one above, and the first of them is the
// rounded mean of each 2 x 2 of the picture.
void expectFullMipChain(GLuint texture, const std::string& what) {
    glBindTexture(GL_TEXTURE_2D, texture);
    int w0 = 0, h0 = 0;
    const std::vector<unsigned char> top = boundLevel(0, w0, h0);
    // A 1 x 1 picture has no level below it, and the comparison further down needs one. A failed
    // ASSERT leaves this helper only; the calling test goes on.
    ASSERT_GT(w0 * h0, 1) << what;
    int w = w0, h = h0, level = 0;
    while (w > 1 || h > 1) {
        // Halves round down and stop at 1, so 5 x 3 is followed by 2 x 1 and then 1 x 1.
        const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
        int gw = 0, gh = 0;
        boundLevel(++level, gw, gh);
        EXPECT_EQ(gw, nw) << what << " level " << level;
        EXPECT_EQ(gh, nh) << what << " level " << level;
        w = nw;
        h = nh;
    }
    int w1 = 0, h1 = 0;
    const std::vector<unsigned char> second = boundLevel(1, w1, h1);
    for (int y = 0; y < h1; ++y)
        for (int x = 0; x < w1; ++x)
            for (int c = 0; c < 4; ++c) {
                // Positions past the edge repeat the last column or row. That happens where a side
                // is 1 already: the level below is 1 as well and asks for index 1.
                const auto at = [&](int tx, int ty) {
                    return int(top[(size_t(std::min(ty, h0 - 1)) * size_t(w0) + size_t(std::min(tx, w0 - 1))) * 4 + size_t(c)]);
                };
                const int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11 and 11 sum to 42,
                // and 44 / 4 gives 11, where 42 / 4 would be cut to 10.
                ASSERT_EQ(int(second[(size_t(y) * size_t(w1) + size_t(x)) * 4 + size_t(c)]), (sum + 2) / 4)
                    << what << " texel " << x << "," << y << " channel " << c;
            }
}

}  // namespace

// Pictures and labels get their smaller levels from the CPU, not from the driver.
TEST_F(GLRendererTest, PicturesAndLabelsCarryEveryMipLevel) {
    // A 5 x 3 picture: its odd last column and row are counted twice in the level below.
    auto picture = Texture::create(5, 3, Color::clear());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) picture->setPixel(x, y, Color(float(x) / 4, float(y) / 2, 1, float(x + y) / 6));
    expectFullMipChain(GLTextures::get(*picture), "a 5 x 3 picture");
    glBindTexture(GL_TEXTURE_2D, GLTextures::get(*picture));
    int w = 0, h = 0;
    const std::vector<unsigned char> second = boundLevel(1, w, h);
    // Level 1 of a 5 x 3 picture is 2 x 1 texels of four bytes, so bytes 2 and 6 are the blue of
    // its two texels.
    ASSERT_EQ(second.size(), 2u * 1u * 4u);
    // The pixel at (0, 0) has alpha 0 but full blue, so smaller levels that scaled colour by alpha
    // would fall short of 255 here.
    EXPECT_EQ(int(second[2]), 255) << "blue, full everywhere, stays full";
    EXPECT_EQ(int(second[6]), 255);
    expectFullMipChain(TextTextures::texture("攻速+3", 24).texture, "the label 攻速+3");
    expectFullMipChain(TextTextures::texture("开始挑战", 40, 2).texture, "an outlined label");
}

// What the window shows is the frame that was read, pixel for pixel: the copy into the window
// neither blends, filters, shifts nor turns it over. The window's frame is read after the swap,
// which keeps it on the software rasteriser the suite runs on (GL leaves it undefined).
TEST_F(GLRendererTest, TheWindowShowsTheFrameAsRead) {
    const GLubyte* driver = glGetString(GL_RENDERER);
    if (!driver || !GLRenderer::softwareRasteriser(reinterpret_cast<const char*>(driver)))
        GTEST_SKIP() << "the window's frame after a swap is only known on a software rasteriser";
    addCube(Color(0.9f, 0.5f, 0.2f));
    world.CreateGameObject("label")->AddComponent<TextMesh>()->text = "功德";
    const Frame read = draw();
    std::vector<unsigned char> raw(read.px.size());
    // Framebuffer 0 is the window's own; without this the read could come from whichever
    // framebuffer the renderer left bound.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, read.w, read.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // A failed read would leave raw at zeros, so an error ends the test here instead of showing up
    // as a flood of differing bytes.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    int differing = 0;
    for (int y = 0; y < read.h; ++y)
        for (int x = 0; x < read.w; ++x)
            for (int c = 0; c < 3; ++c)
                differing += raw[(size_t(read.h - 1 - y) * size_t(read.w) + size_t(x)) * 4 + size_t(c)] !=
                             read.px[(size_t(y) * size_t(read.w) + size_t(x)) * 4 + size_t(c)];
    EXPECT_EQ(differing, 0) << "of " << read.w * read.h * 3 << " channel values";
    // Two equally empty frames would also match, so this makes sure there was something to
    // compare.
    EXPECT_FALSE(read.isBackground(160, 120)) << "the cube is in the frame";
}
