/*
 * Checks the UI drawing pass by its pixels. Each test builds widgets in design coordinates, calls
 * render to draw them into an offscreen texture and read it back, then samples colours or counts
 * bright pixels at the matching frame positions. One window, shared by the suite, supplies the GL
 * context and text rasterizer; without it the tests are skipped. Several tests also save their
 * frame as a PNG in the build directory for viewing.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "UITestWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/TextRaster.h"
#include "engine/render/gl/UIPass.h"
#include "engine/render/gl/Window.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using eng::Color;
using eng::GameObject;
using eng::Image;
using eng::Vec2;

namespace {

// Draws a world's UI into an offscreen frame of a given size and reads it back.
class UIPassDraw : public UITestWorld {
protected:
    // Shared by the suite's tests. It stays null when there is no display or opening fails, and
    // SetUp skips on null.
    static eng::Window* window;
    // Both are 0 until the first render creates them, which is how TearDown knows whether there is
    // anything to delete.
    GLuint fbo = 0, colour = 0;
    int width = 0, height = 0;
    // RGBA bytes as glReadPixels delivers them, bottom row first.
    std::vector<unsigned char> pixels;
    eng::UIPass pass;

    static void SetUpTestSuite() {
        if (!eng::Window::displayAvailable()) return;
        window = new eng::Window;
        std::string error;
        // The window's own size does not matter, because the tests draw into a separate
        // framebuffer.
        if (!window->open(64, 64, "ui pass test", &error)) {
            ADD_FAILURE() << error;
            delete window;
            window = nullptr;
            return;
        }
        if (!eng::TextRaster::ready() && !eng::TextRaster::init(&error)) ADD_FAILURE() << error;
    }
    static void TearDownTestSuite() {
        if (window) eng::TextRaster::shutdown();
        delete window;
        window = nullptr;
    }

    void SetUp() override {
        // A skip leaves SetUp at once and the test body does not run, but TearDown still does. The
        // GL handles are 0 then, so no GL call is made without a context.
        if (!window) GTEST_SKIP() << "no display";
        UITestWorld::SetUp();
        std::string error;
        ASSERT_TRUE(pass.init(&error)) << error;
    }
    void TearDown() override {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteTextures(1, &colour);
    }

    // Draws one frame and leaves it in pixels for at, brightIn and savePng. It returns void
    // because the ASSERT macros need that.
    void render(int w, int h, Color background = {0.1f, 0.2f, 0.4f, 1}) {
        width = w;
        height = h;
        // The canvas scales to the screen size, so it has to match the frame before the pass
        // draws.
        world.input().setScreenSize({float(w), float(h)});
        // The texture takes the size given in the first call and is reused after that, so a test
        // has to keep to one size.
        if (!fbo) {
            glGenTextures(1, &colour);
            glBindTexture(GL_TEXTURE_2D, colour);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
            ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        }
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT);
        pass.draw(world, w, h);
        // Widened before multiplying so the product is computed in size_t.
        pixels.assign(size_t(w) * h * 4, 0);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Catches a GL error left by any call above, including those made inside the pass.
        ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // The pixel at framebuffer (x, y), y down.
    Color at(int x, int y) const {
        // GL's rows start at the bottom, so y is flipped: in a frame 960 high, y = 0 reads row
        // 959.
        const unsigned char* p = &pixels[(size_t(height - 1 - y) * width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    // Compares colour channels only; alpha is ignored.
    static bool near(Color a, Color b, float tol = 0.03f) {
        return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
    }
    // Pixels in a framebuffer box at least this bright on every channel.
    int brightIn(int x0, int y0, int x1, int y1, float level = 0.8f) const {
        // The right and bottom edges are excluded, so adjoining boxes do not count a pixel twice.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color c = at(x, y);
                if (c.r > level && c.g > level && c.b > level) ++n;
            }
        return n;
    }
    void savePng(const std::string& name) const {
        // PNG rows run from the top, so the rows are copied in reverse order.
        std::vector<unsigned char> flipped(pixels.size());
        for (int y = 0; y < height; ++y)
            std::copy_n(&pixels[size_t(height - 1 - y) * width * 4], width * 4, &flipped[size_t(y) * width * 4]);
        // The surface borrows the buffer without copying it, so flipped has to outlive the
        // surface. The packed ABGR format means bytes in the order R, G, B, A on a little-endian
        // machine.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(flipped.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_ABGR8888);
        IMG_SavePNG(s, (std::string(GONGDE_BINARY_DIR) + "/" + name).c_str());
        SDL_FreeSurface(s);
    }

    Image* filled(const char* name, float x, float y, float w, float h, Color c, eng::FillMethod m, float amount) {
        Image* img = box(name, nullptr, x, y, w, h)->AddComponent<Image>();
        img->color = c;
        img->type = eng::ImageType::Filled;
        img->fillMethod = m;
        img->setFillAmount(amount);
        return img;
    }
};

eng::Window* UIPassDraw::window = nullptr;

// Equal to render's default background, so a pixel that nothing was drawn on compares near to it.
const Color kBackground{0.1f, 0.2f, 0.4f, 1};

TEST_F(UIPassDraw, FilledImagesTextAndBlending) {
    // Design 1080x1920 drawn at half size: design pixel (x, y) lands on (x/2, y/2).
    filled("barProgress", 100, 100, 400, 100, {1, 0, 0, 1}, eng::FillMethod::Horizontal, 0.5f);
    filled("imgCooldown", 600, 100, 300, 300, {0, 1, 0, 1}, eng::FillMethod::Radial360, 0.25f);
    // A tint far above 1 draws as full red (the boss warning's tint is set so).
    box("tipBossBg", nullptr, 100, 300, 200, 100)->AddComponent<Image>()->color = {255, 0, 0, 1};
    // Half-transparent black over the background.
    box("bg", nullptr, 100, 500, 200, 100)->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    // A picture: top row white, bottom row black; it must show upright.
    auto sprite = eng::Texture::create(2, 2, Color::black());
    // The texture starts black, so whitening the two pixels of row 0 leaves row 1 as the black
    // half.
    sprite->setPixel(0, 0, Color::white());
    sprite->setPixel(1, 0, Color::white());
    // Without smoothing each texel stays a flat block, so samples inside a block are not mixed
    // with its neighbour.
    sprite->smooth = false;
    box("imgAdIcon", nullptr, 600, 500, 200, 200)->AddComponent<Image>()->sprite = sprite;
    eng::Text* label = box("txtTips", nullptr, 40, 800, 1000, 200)->AddComponent<eng::Text>();
    label->setText("功德 123");
    label->fontSize = 120;
    label->color = Color::white();

    render(540, 960);
    savePng("ui_pass_basic.png");

    // Horizontal fill: left half of the bar red, right half untouched.
    EXPECT_TRUE(near(at(60, 75), {1, 0, 0, 1}));
    // The bar spans x 50 to 250 in the frame, so half a fill ends at 150; the samples at 140 and
    // 160 lie on either side of that edge.
    EXPECT_TRUE(near(at(140, 75), {1, 0, 0, 1}));
    EXPECT_TRUE(near(at(160, 75), kBackground));
    // Radial fill from the bottom, clockwise, a quarter: the lower-left quarter only.
    EXPECT_TRUE(near(at(320, 180), {0, 1, 0, 1}));
    // The image covers (300, 50) to (450, 200) with its centre at (375, 125). This sample is in
    // the lower-right quarter and the next in the upper-left.
    EXPECT_TRUE(near(at(420, 180), kBackground));
    EXPECT_TRUE(near(at(320, 90), kBackground));
    EXPECT_TRUE(near(at(100, 175), {1, 0, 0, 1}));
    // Half of the background's 0.1, 0.2, 0.4 remains under the half-transparent black.
    EXPECT_TRUE(near(at(100, 275), {0.05f, 0.1f, 0.2f, 1}, 0.02f)) << "alpha blended over the view";
    // The picture covers y 250 to 350, so 260 falls in its top row and 340 in its bottom row.
    EXPECT_TRUE(near(at(350, 260), Color::white()));
    EXPECT_TRUE(near(at(350, 340), Color::black()));
    // The label: white glyph pixels inside its rect, roughly centred, nothing far outside.
    const int inside = brightIn(20, 400, 520, 500);
    EXPECT_GT(inside, 300);
    // Measured as a share of the label's own bright pixels, so the check does not depend on how
    // heavy the font is.
    EXPECT_GT(brightIn(200, 400, 340, 500), inside / 4) << "centred";
    EXPECT_EQ(brightIn(20, 500, 520, 600), 0);
    EXPECT_GT(pass.lastQuadCount(), 5);
}

TEST_F(UIPassDraw, MasksClipAndWideWindowsGetBars) {
    GameObject* view = box("Scroll View", nullptr, 0, 0, 1080, 400);
    view->AddComponent<eng::RectMask>();
    GameObject* row = box("row", view, 0, 300, 1080, 400);  // half outside the mask
    row->AddComponent<Image>()->color = Color::white();
    GameObject* full = box("plFull", nullptr, 0, 1000, 1080, 920);
    full->AddComponent<Image>()->color = {1, 1, 0, 1};
    // Off the design to the left: hidden under the bar.
    box("tipBoss", nullptr, -1080, 1000, 1080, 400)->AddComponent<Image>()->color = Color::white();

    render(960, 540);  // design 1080x1920 at 0.28125, bars of 328.125 pixels
    savePng("ui_pass_wide.png");
    // At this scale the row starts at y 84.4 and the mask ends at 112.5, so y = 100 is inside
    // both.
    EXPECT_TRUE(near(at(480, 100), Color::white())) << "the row inside the mask";
    // y = 130 is about 462 in the design: still within the row, which reaches 700, but past the
    // mask's end at 400.
    EXPECT_TRUE(near(at(480, 130), kBackground)) << "the row below the mask is clipped";
    EXPECT_TRUE(near(at(480, 500), {1, 1, 0, 1}));
    EXPECT_TRUE(near(at(100, 500), Color::black())) << "left bar";
    EXPECT_TRUE(near(at(900, 100), Color::black())) << "right bar";
    EXPECT_TRUE(near(at(320, 400), Color::black())) << "the off-design image stays hidden";
}

TEST_F(UIPassDraw, WrappedOutlinedTextAndRadialSweep) {
    eng::Text* tip = box("txtTips", nullptr, 140, 100, 800, 400)->AddComponent<eng::Text>();
    tip->setText("提示:尽可能打爆每一个道具...");
    tip->fontSize = 90;
    tip->alignment = eng::TextAnchor::UpperLeft;
    tip->outline = true;
    tip->outlineColor = {1, 0, 0, 1};
    tip->outlineWidth = 4;
    Image* ring = filled("imgCountDown", 340, 700, 400, 400, {1, 0.8f, 0.2f, 1}, eng::FillMethod::Radial360, 0.6f);
    ring->fillOrigin = eng::Origin360Top;

    render(540, 960);
    savePng("ui_pass_text.png");
    // Too wide for 800 design pixels at 90: two lines, both starting at the left edge.
    const int line1 = brightIn(70, 50, 470, 100), line2 = brightIn(70, 100, 470, 150);
    EXPECT_GT(line1, 200);
    // The second line holds just the remainder of the text, so less is asked of it.
    EXPECT_GT(line2, 50);
    EXPECT_GT(brightIn(70, 100, 110, 150), 0) << "the second line starts at the left";
    int red = 0;
    for (int y = 50; y < 150; ++y)
        for (int x = 70; x < 470; ++x)
            if (near(at(x, y), {1, 0, 0, 1}, 0.1f)) ++red;
    EXPECT_GT(red, 100) << "the outline";
    // Clockwise from the top, 0.6 of a turn: the right half and the lower-left, not the
    // upper-left.
    const Color gold{1, 0.8f, 0.2f, 1};
    EXPECT_TRUE(near(at(320, 400), gold, 0.05f));
    // From the centre (270, 450) this sample lies about 215 degrees clockwise from the top, just
    // inside the 216 degrees that 0.6 of a turn covers. Moving it to the left or up would take it
    // out of the fill.
    EXPECT_TRUE(near(at(220, 520), gold, 0.05f));
    EXPECT_TRUE(near(at(220, 380), kBackground));
}

TEST_F(UIPassDraw, InactiveAndTransparentThingsDrawNothing) {
    GameObject* panel = box("plResult", nullptr, 0, 0, 1080, 1920);
    panel->AddComponent<Image>()->color = Color::white();
    panel->SetActive(false);
    box("imgGone", nullptr, 0, 0, 1080, 1920)->AddComponent<Image>()->color = {1, 1, 1, 0};
    render(270, 480);
    // The threshold is 0.5 because the background's brightest channel is 0.4, so even a faint
    // white wash has a chance to show.
    EXPECT_EQ(brightIn(0, 0, 270, 480, 0.5f), 0);
    // A count of zero shows that the hidden panel and the fully transparent image are left out of
    // the drawing, which the pixels alone could not tell.
    EXPECT_EQ(pass.lastQuadCount(), 0);
}

}  // namespace
