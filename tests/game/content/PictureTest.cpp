/*
 * Checks the painted pictures by reading back their pixels, from single shapes drawn by the
 * painter up to finished icons, badges and frames. Pictures come as shared textures, and comparing
 * the pointers shows whether the cache gave back the same one or painted anew. The cache and the
 * fonts are shared by the whole run, so the test of words depends on what ran before it and skips
 * itself when the fonts are already up.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "game/content/BadgePictures.h"
#include "game/content/DivinationPictures.h"
#include "game/content/HudIcons.h"
#include "game/content/Painter.h"
#include "game/content/PictureCache.h"
#include "game/content/PropIcons.h"
#include "game/content/UiSkin.h"

using eng::Color;
using eng::Texture;
using eng::Vec2;

namespace {

float alphaAt(const Texture& t, int x, int y) { return t.getPixel(x, y).a; }

// Compares the first and fourth values of each pixel, so a change in the other two alone is not
// counted. Different sizes give -1, which fails every "greater than" check made on the result.
int differingPixels(const Texture& a, const Texture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels().size(); i += 4)
        if (a.pixels()[i] != b.pixels()[i] || a.pixels()[i + 3] != b.pixels()[i + 3]) ++n;
    return n;
}

}  // namespace

TEST(Painter, ShapesCoverInsideAndLeaveOutsideClear) {
    auto t = Texture::create(64, 64);
    {
        Painter p(*t);
        // An L: the notch at the top right must stay clear.
        p.fill(Painter::polygon({{8, 8}, {56, 8}, {56, 32}, {32, 32}, {32, 56}, {8, 56}}), Color(1, 0, 0, 1));
    }
    EXPECT_FLOAT_EQ(alphaAt(*t, 16, 16), 1.0f);
    EXPECT_FLOAT_EQ(alphaAt(*t, 16, 48), 1.0f);
    // This point is past 32 on both axes, where the outline steps inwards. A fill of the hull or
    // the bounding box would cover it.
    EXPECT_FLOAT_EQ(alphaAt(*t, 48, 48), 0.0f) << "the notch of the L";
    EXPECT_FLOAT_EQ(alphaAt(*t, 2, 2), 0.0f);
    // Edges are soft: a pixel centred on the edge is half covered.
    auto c = Texture::create(32, 32);
    {
        Painter p(*c);
        // Pixel 16 spans 16 to 17, so an edge at 16.5 covers half of it and its alpha should be
        // 0.5.
        p.fill(Painter::rect(0, 0, 16.5f, 32), Color::white());
    }
    EXPECT_NEAR(alphaAt(*c, 16, 10), 0.5f, 0.02f);
}

TEST(Painter, GradientsRunTopToBottomAndGlowsFadeOut) {
    auto t = Texture::create(32, 64);
    {
        Painter p(*t);
        p.fill(Painter::rect(0, 0, 32, 64), Painter::vertical(0, 64, Color(1, 0, 0, 1), Color(0, 0, 1, 1)));
    }
    EXPECT_GT(t->getPixel(16, 2).r, 0.9f);
    EXPECT_GT(t->getPixel(16, 61).b, 0.9f);
    auto g = Texture::create(64, 64);
    {
        Painter p(*g);
        // The disc has radius 4 and the glow reaches 20 beyond it, so it ends 24 from the centre.
        // The points read below lie 12, 20 and 28 away: brighter, fainter and clear.
        p.glow(Painter::circle(Vec2(32, 32), 4), 20, Color::white());
    }
    EXPECT_FLOAT_EQ(alphaAt(*g, 32, 32), 1.0f);
    EXPECT_GT(alphaAt(*g, 44, 32), alphaAt(*g, 52, 32));
    EXPECT_FLOAT_EQ(alphaAt(*g, 60, 32), 0.0f);
}

// The words on pictures come from the fonts: drawn without them the picture keeps its shape,
// and once the fonts are up it is drawn again with its words.
TEST(Pictures, WordsAreDrawnOnceTheFontsAreUp) {
    // The first half needs a run without fonts, and once they are up that state can't be tested.
    if (eng::TextRaster::ready()) GTEST_SKIP() << "the fonts are already up in this run";
    // Drops any badge an earlier test left behind, so the one fetched next is painted in this
    // test.
    PictureCache::clear();
    const auto without = BadgePictures::title(3);
    (void)without->pixels();  // without a renderer it is painted when first looked at: now
    EXPECT_EQ(BadgePictures::title(3), without) << "without fonts there is nothing better to draw";
    // Fetched before the fonts come up, so that the end of the test can show it survived their
    // arrival.
    const auto plain = UiSkin::panel(UiSkin::PanelStyle::Night);
    if (!contenttest::fontsUp()) GTEST_SKIP() << "no CJK font on this machine";
    const auto with = BadgePictures::title(3);
    // The old badge is still held here, so the new one can't reuse its address and the pointers
    // compare truly.
    EXPECT_NE(with, without) << "drawn again for its words";
    EXPECT_GT(differingPixels(*with, *without), 300) << "the name is written on the badge";
    EXPECT_EQ(BadgePictures::title(3), with) << "kept once it has its words";
    EXPECT_EQ(UiSkin::panel(UiSkin::PanelStyle::Night), plain) << "a picture without words is never redrawn";
    PictureCache::clear();
}

// Every level and title has its own picture.
TEST(Pictures, EachLevelAndTitleLooksDifferent) {
    // Each pair is compared once: five frames make ten comparisons. Pictures of unequal size fail
    // as well, because their count is -1.
    const auto check = [](const std::vector<std::shared_ptr<Texture>>& list, const char* what) {
        for (size_t i = 0; i < list.size(); ++i)
            for (size_t j = i + 1; j < list.size(); ++j)
                EXPECT_GT(differingPixels(*list[i], *list[j]), 500) << what << " " << i << " and " << j;
    };
    check(PropIcons::weaponIconList(), "weapon icon");
    check(PropIcons::bookIconList(), "book icon");
    check(BadgePictures::titleList(), "title");
    check(DivinationPictures::sxQianList(), "lot grade");
    std::vector<std::shared_ptr<Texture>> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(UiSkin::levelFrame(i));
    check(frames, "level frame");
}

TEST(Pictures, SizesAreTheOnesTheScreensLayOut) {
    struct Row {
        const char* what;
        std::shared_ptr<Texture> t;
        int w, h;
    };
    // One variant stands for each kind of picture. A kind whose size changes has to change here
    // and wherever a layout counts on it.
    const Row rows[] = {
        {"weapon icon", PropIcons::weapon(2), 256, 256},
        {"book icon", PropIcons::book(4), 256, 256},
        {"star", PropIcons::star(), 96, 96},
        {"title badge", BadgePictures::title(0), 256, 256},
        {"boss banner", BadgePictures::bossTitle(true), 640, 176},
        {"floor seal", BadgePictures::floorSeal(false), 256, 256},
        {"lot grade", DivinationPictures::grade(0), 256, 256},
        {"lot plate", DivinationPictures::lotWord("第一签"), 96, 896},
        {"button", UiSkin::button(UiSkin::ButtonStyle::Gold), 320, 136},
        {"panel", UiSkin::panel(UiSkin::PanelStyle::Night), 256, 256},
        {"avatar frame", UiSkin::avatarFrame(), 256, 256},
        {"icon", HudIcons::icon(HudIcons::Icon::Advert), 128, 128},
        {"card", UiSkin::card(3), 256, 384},
        {"chest body", UiSkin::chestBody(), 360, 220},
        {"chest lid", UiSkin::chestLid(), 360, 140},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.t->width(), r.w) << r.what;
        EXPECT_EQ(r.t->height(), r.h) << r.what;
    }
}

// Frames are clear in the middle so that the icon inside shows; a sliced button keeps its
// corners inside the border it declares.
TEST(Pictures, FramesAreOpenAndButtonsSliceCleanly) {
    for (int level = 0; level < 5; ++level) EXPECT_FLOAT_EQ(alphaAt(*UiSkin::levelFrame(level), 128, 128), 0.0f) << level;
    EXPECT_FLOAT_EQ(alphaAt(*UiSkin::avatarFrame(), 128, 132), 0.0f);
    const auto b = UiSkin::button(UiSkin::ButtonStyle::Red);
    const eng::SliceBorder border = UiSkin::buttonBorder();
    // Along the stretched middle column every row is the same from left to right.
    const int y = b->height() / 2;
    // Samples every seventh pixel of the middle row, keeping two pixels clear of each border. The
    // colours must match exactly, since this part is stretched and any change across it would be
    // smeared over the button's width.
    const Color mid = b->getPixel(int(border.left) + 2, y);
    for (int x = int(border.left) + 2; x < b->width() - int(border.right) - 2; x += 7) EXPECT_EQ(b->getPixel(x, y), mid) << x;
}

TEST(Pictures, LotNamesCountInChinese) {
    EXPECT_EQ(DivinationPictures::lotName(1), "第一签");
    EXPECT_EQ(DivinationPictures::lotName(10), "第十签");
    // Covers the forms the numerals take: a bare ten has no leading one, 16 is ten and six, and 20
    // puts the two before the ten.
    EXPECT_EQ(DivinationPictures::lotName(16), "第十六签");
    EXPECT_EQ(DivinationPictures::lotName(20), "第二十签");
    // Lots count from 1, so zero is the nearest value out of range and must still give a readable
    // name.
    EXPECT_EQ(DivinationPictures::lotName(0), "第一签") << "out of range reads the first";
}
