#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Texture.h"

using namespace eng;

namespace {
void expectColor(const Color& got, const Color& want, float tol = 1.5f / 255) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}
}  // namespace

TEST(Texture, FromPixelsKeepsRowsAndRejectsWrongSizes) {
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    auto t = Texture::fromPixels(2, 2, px);
    expectColor(t->getPixel(0, 0), {1, 0, 0, 1});
    expectColor(t->getPixel(1, 0), {0, 1, 0, 1});
    expectColor(t->getPixel(0, 1), {0, 0, 1, 1});
    expectColor(t->getPixel(1, 1), {1, 1, 1, 128 / 255.0f});
    expectColor(t->getPixel(2, 0), Color::clear());

    auto bad = Texture::fromPixels(3, 3, px);
    EXPECT_EQ(bad->width(), 3);
    EXPECT_EQ(bad->pixels().size(), 36u);
    expectColor(bad->getPixel(2, 2), {1, 0, 1, 1});
}

TEST(Texture, ShapesCoverTheirInsideOnly) {
    Texture t(40, 40);
    t.fillCircle(20, 20, 10.3f, Color(1, 0, 0));
    expectColor(t.getPixel(20, 20), {1, 0, 0, 1});
    expectColor(t.getPixel(20, 11), {1, 0, 0, 1});
    expectColor(t.getPixel(20, 8), Color::clear());
    expectColor(t.getPixel(26, 26), {1, 0, 0, 1});  // pixel centre 9.2 from the circle's
    expectColor(t.getPixel(29, 29), Color::clear());
    // The pixel whose centre lies 0.2 outside the radius is partly covered.
    const float rim = t.getPixel(30, 20).a;
    EXPECT_GT(rim, 0.0f);
    EXPECT_LT(rim, 1.0f);

    Texture r(20, 10);
    r.fillRoundedRect(0, 0, 20, 10, 4, Color(0, 0, 1));
    expectColor(r.getPixel(10, 5), {0, 0, 1, 1});
    expectColor(r.getPixel(10, 0), {0, 0, 1, 1});  // straight edge fully in
    EXPECT_LT(r.getPixel(0, 0).a, 0.05f);           // rounded corner cut away
    EXPECT_LT(r.getPixel(19, 9).a, 0.05f);

    Texture ring(40, 40);
    ring.strokeCircle(20, 20, 10, 2, Color::white());
    EXPECT_LT(ring.getPixel(20, 20).a, 0.01f);
    EXPECT_GT(ring.getPixel(20, 11).a, 0.9f);
}

TEST(Texture, DrawingBlendsOverAndClipsAtTheEdges) {
    Texture t(4, 4, Color(0, 0, 1, 1));
    t.fillRect(-2, -2, 4, 4, Color(1, 0, 0, 0.5f));  // only the top-left 2x2 is inside
    expectColor(t.getPixel(0, 0), {0.5f, 0, 0.5f, 1});
    expectColor(t.getPixel(2, 2), {0, 0, 1, 1});

    Texture clearBack(2, 2);
    clearBack.fillRect(0, 0, 2, 2, Color(1, 1, 0, 0.5f));
    expectColor(clearBack.getPixel(1, 1), {1, 1, 0, 0.5f});

    Texture g(1, 3);
    g.verticalGradient(Color(1, 1, 1), Color(0, 0, 0, 0));
    expectColor(g.getPixel(0, 0), {1, 1, 1, 1});
    expectColor(g.getPixel(0, 1), {0.5f, 0.5f, 0.5f, 0.5f}, 2.0f / 255);
    expectColor(g.getPixel(0, 2), {0, 0, 0, 0});

    Texture dst(3, 3);
    Texture src(2, 2, Color(0, 1, 0));
    dst.blit(src, 2, 2, Color(1, 1, 1, 0.5f));
    expectColor(dst.getPixel(2, 2), {0, 1, 0, 0.5f});
    expectColor(dst.getPixel(1, 1), Color::clear());
}

// A picture drawn over another, pixel by pixel in bytes: source over, the source's colour
// tinted, clipped to the picture. A label's clear pixels leave what is under them, except that a
// clear pixel under them turns clear black, as blending clear over clear gives.
TEST(Texture, BlitBlendsEachPixelOverWhatIsThere) {
    using Px = std::vector<std::uint8_t>;
    struct Case {
        const char* what;
        Px under, over;
        Color tint;
        Px want;
    };
    const Case cases[] = {
        {"a clear pixel over an opaque one", {200, 10, 20, 255}, {90, 80, 70, 0}, Color::white(), {200, 10, 20, 255}},
        {"a clear pixel over a clear one with a colour", {50, 100, 150, 0}, {90, 80, 70, 0}, Color::white(), {0, 0, 0, 0}},
        {"a clear pixel over a half-clear one", {60, 120, 180, 128}, {0, 0, 0, 0}, Color::white(), {60, 120, 180, 128}},
        {"an opaque pixel, tinted", {1, 2, 3, 255}, {51, 102, 153, 255}, Color(1, 0.5f, 1, 1), {51, 51, 153, 255}},
        {"half white over opaque black", {0, 0, 0, 255}, {255, 255, 255, 128}, Color::white(), {128, 128, 128, 255}},
        {"opaque white at half tint over clear", {0, 0, 0, 0}, {255, 255, 255, 255}, Color(1, 1, 1, 0.5f), {255, 255, 255, 128}},
    };
    for (const Case& c : cases) {
        auto under = Texture::fromPixels(1, 1, c.under);
        under->blit(*Texture::fromPixels(1, 1, c.over), 0, 0, c.tint);
        EXPECT_EQ(under->pixels(), c.want) << c.what;
    }

    // Off the edges only the overlap is drawn: a 3x3 red square at (-1, 2) covers the two
    // bottom rows' first two pixels of a 4x4 picture.
    auto picture = Texture::fromPixels(4, 4, Px(64, 255));
    picture->blit(*Texture::create(3, 3, Color(1, 0, 0)), -1, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool covered = y >= 2 && x <= 1;
            expectColor(picture->getPixel(x, y), covered ? Color(1, 0, 0) : Color::white(), 0);
        }
    auto small = Texture::create(2, 2, Color::white());
    small->blit(*Texture::create(3, 3, Color(0, 0, 1)), 1, 1);  // past the right and bottom edges
    expectColor(small->getPixel(1, 1), Color(0, 0, 1), 0);
    expectColor(small->getPixel(0, 1), Color::white(), 0);
    expectColor(small->getPixel(1, 0), Color::white(), 0);
}

TEST(Texture, ChangesAreSeenByTheBackend) {
    Texture t(2, 2);
    t.dirty = false;
    const auto v = t.version();
    t.setPixel(0, 0, Color::white());
    EXPECT_TRUE(t.dirty);
    EXPECT_GT(t.version(), v);
    t.dirty = false;
    t.fillCircle(1, 1, 1, Color::black());
    EXPECT_TRUE(t.dirty);
}

// A deferred picture is painted once, by the first look of any kind, and is then the picture
// its painter made; drawing on it draws over that picture.
TEST(Texture, ADeferredPictureIsPaintedOnceByItsFirstLook) {
    int painted = 0;
    auto painter = [&painted] {
        ++painted;
        auto t = Texture::create(3, 2, Color(1, 0, 0, 1));
        t->setPixel(2, 1, Color(0, 0, 1, 1));
        return t;
    };
    struct Look {
        const char* what;
        std::function<void(Texture&)> look;
    } looks[] = {
        {"width", [](Texture& t) { EXPECT_EQ(t.width(), 3); }},
        {"height", [](Texture& t) { EXPECT_EQ(t.height(), 2); }},
        {"pixels", [](Texture& t) { EXPECT_EQ(t.pixels().size(), 3u * 2 * 4); }},
        {"a pixel", [](Texture& t) { EXPECT_EQ(t.getPixel(2, 1), Color(0, 0, 1, 1)); }},
        {"drawing on it", [](Texture& t) { t.fillRect(0, 0, 1, 1, Color(0, 1, 0, 1)); }},
        {"drawing it elsewhere", [](Texture& t) { Texture::create(3, 2)->blit(t, 0, 0); }},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(l.what);
        painted = 0;
        auto t = Texture::deferred(painter);
        EXPECT_FALSE(t->painted());
        EXPECT_EQ(painted, 0);
        l.look(*t);
        EXPECT_TRUE(t->painted());
        EXPECT_EQ(t->width(), 3);
        EXPECT_EQ(t->getPixel(1, 1), Color(1, 0, 0, 1));
        EXPECT_EQ(painted, 1);
        EXPECT_TRUE(t->dirty) << "the backend uploads it";
    }
}

TEST(Texture, ADroppedPictureComesBackForEveryLookAndEveryDrawing) {
    // A stand-in backend that keeps the bytes of each picture it was given, as a driver does.
    std::vector<std::uint8_t> held;
    bool holds = true;
    Texture::setReadBack([&](const Texture&, std::vector<std::uint8_t>& rgba) {
        if (!holds) return false;
        rgba = held;
        return true;
    });
    auto picture = Texture::create(6, 4, Color(0, 0, 1));
    picture->fillRect(0, 0, 3, 4, Color(1, 0, 0));
    const std::vector<std::uint8_t> painted = picture->pixels();

    // Each way of looking at or drawing on the picture, on a dropped copy each time.
    struct Use {
        const char* what;
        std::function<void(Texture&)> apply;
        Color left, right;  // pixels (1, 1) and (4, 1) afterwards
    };
    const Use uses[] = {
        {"pixels", [](Texture& t) { (void)t.pixels(); }, Color(1, 0, 0), Color(0, 0, 1)},
        {"getPixel", [](Texture& t) { (void)t.getPixel(0, 0); }, Color(1, 0, 0), Color(0, 0, 1)},
        {"setPixel", [](Texture& t) { t.setPixel(4, 1, Color::white()); }, Color(1, 0, 0), Color::white()},
        {"fillRect", [](Texture& t) { t.fillRect(4, 0, 2, 4, Color(0, 1, 0)); }, Color(1, 0, 0), Color(0, 1, 0)},
        {"fillCircle", [](Texture& t) { t.fillCircle(4.5f, 1.5f, 0.6f, Color(0, 1, 0)); }, Color(1, 0, 0), Color(0, 1, 0)},
        {"blit onto it", [](Texture& t) { t.blit(*Texture::create(1, 1, Color::white()), 4, 1); }, Color(1, 0, 0),
         Color::white()},
    };
    for (const Use& use : uses) {
        held = painted;
        picture->pixels() = painted;
        picture->dropPixels();
        ASSERT_FALSE(picture->holdsPixels()) << use.what;
        use.apply(*picture);
        EXPECT_TRUE(picture->holdsPixels()) << use.what;
        EXPECT_EQ(picture->getPixel(1, 1), use.left) << use.what << ": the rest of the picture came back";
        EXPECT_EQ(picture->getPixel(4, 1), use.right) << use.what;
    }

    // A dropped picture drawn onto another gives its own pixels.
    held = painted;
    picture->pixels() = painted;
    picture->dropPixels();
    const std::uint64_t version = picture->version();
    auto copy = Texture::create(6, 4);
    copy->blit(*picture, 0, 0);
    EXPECT_EQ(copy->pixels(), painted);
    EXPECT_EQ(picture->version(), version) << "read back, not changed: nothing to upload again";

    // A backend that lost its copy gives a magenta picture of the same size, marked changed.
    picture->dropPixels();
    holds = false;
    const std::uint64_t before = picture->version();
    EXPECT_EQ(picture->getPixel(5, 3), Color(1, 0, 1, 1));
    EXPECT_EQ(picture->pixels().size(), 6u * 4u * 4u);
    EXPECT_GT(picture->version(), before);

    // Without a backend to give it back, a picture keeps its copy.
    Texture::setReadBack({});
    picture->dropPixels();
    EXPECT_TRUE(picture->holdsPixels());
}
