/*
 * Checks TrueTypeRaster, which reads font files itself, against TextRaster as the reference for
 * sizes and letter shapes, and on its own for line breaks, outlines, missing glyphs, glyph caching
 * and files it must refuse. Fixture tests open the WenQuanYi font first and are skipped where it
 * is not installed. Those that compare also bring up TextRaster, whose state is static and so
 * outlives a single test. Pictures are compared through the alpha of their pixels, with small
 * tolerances where the two rasterisers may round differently.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/TextRaster.h"
#include "engine/render/TrueTypeRaster.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const char* kWqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Font files store numbers with the high byte first. The cast to unsigned char matters where char
// is signed: a byte 0xFF would otherwise widen to 0xFFFFFFFF and spoil the bits above it.
std::uint32_t u32(const std::string& d, size_t at) {
    auto b = [&](size_t k) { return std::uint32_t(static_cast<unsigned char>(d[at + k])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// The collection with one glyph of its first face pointing past the face's outlines.
std::string withAStrayGlyph(std::string ttc) {
    // In a collection header the offset of the first face is at byte 12, after the tag, the
    // version and the face count. The face's own header holds its table count in bytes 4 and 5.
    const size_t face = u32(ttc, 12), tables = size_t(static_cast<unsigned char>(ttc[face + 4])) << 8 |
                                                static_cast<unsigned char>(ttc[face + 5]);
    for (size_t i = 0; i < tables; ++i) {
        // Table records follow the face's 12-byte header, 16 bytes each: tag, checksum, offset,
        // length. The offset read at rec + 8 counts from the start of the file, not of the face.
        const size_t rec = face + 12 + 16 * i;
        if (ttc.compare(rec, 4, "loca") != 0) continue;
        // This table lists where each glyph's outline begins. Bytes 2 to 5 are the short entries
        // of glyphs 1 and 2, or, in the long form, the low half of glyph 0's entry and the high
        // half of glyph 1's, so glyph 1 is spoiled in both forms.
        const size_t loca = u32(ttc, rec + 8);
        // 0xFFFF as a short offset and 0xFFFF.... as a long one: past any glyph table either way.
        ttc[loca + 2] = ttc[loca + 3] = ttc[loca + 4] = ttc[loca + 5] = char(0xFF);
    }
    return ttc;
}

bool opaque(const Texture& t, int x, int y) { return t.getPixel(x, y).a > 0.9f; }
// Alpha is tested along with the colour, so a clear pixel counts as neither white nor dark,
// whatever colour it carries.
bool white(const Texture& t, int x, int y) {
    const Color c = t.getPixel(x, y);
    return c.a > 0.9f && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}
bool dark(const Texture& t, int x, int y) {
    const Color c = t.getPixel(x, y);
    return c.a > 0.9f && c.r < 0.2f && c.g < 0.2f && c.b < 0.2f;
}

// Counts pixels more than half covered. The right and bottom bounds are exclusive, so neighbouring
// areas can share a bound without counting a pixel twice.
int inkIn(const Texture& t, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += t.getPixel(x, y).a > 0.5f ? 1 : 0;
    return n;
}

// The web's rasteriser next to the desktop's (SDL_ttf over the same font, which leads the
// desktop's chain): what one build lays out must fit on the other.
class TrueTypeRasterTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each starts with its own font and an empty
    // glyph cache.
    TrueTypeRaster font;

    void SetUp() override {
        // A skip or a failed ASSERT in SetUp keeps the test body from running, so the bodies can
        // take the font as open.
        if (!fs::exists(kWqy)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
        std::string error;
        ASSERT_TRUE(font.open(kWqy, 0, &error)) << error;
    }
    // The desktop's rasteriser, for the sizes it gives.
    static void desktopUp() {
        std::string error;
        // An earlier test may have left TextRaster running, so it is started only when it is not
        // ready. The font check below then holds for either case.
        ASSERT_TRUE(TextRaster::ready() || TextRaster::init(&error)) << error;
        ASSERT_NE(TextRaster::fontFiles().at(0).find("wqy-microhei"), std::string::npos)
            << "the desktop's first font is not the one compared with";
    }
};

}  // namespace

TEST_F(TrueTypeRasterTest, TextsMeasureAsOnTheDesktop) {
    desktopUp();
    const char* texts[] = {"功德", "攻速+3", "开始挑战", "Hello, world", "(免费) x10", "练气 筑基", "AV To", "\t"};
    for (int size : {9, 16, 24, 32, 40, 48, 51, 64, 100}) {
        // Line heights must agree exactly, since a difference would add up over the lines of a
        // text. Widths and heights of whole texts may differ by two pixels.
        EXPECT_EQ(font.lineHeight(size), TextRaster::lineHeight(size)) << "size " << size;
        for (const char* text : texts)
            for (int outline : {0, 3}) {
                const Vec2 web = font.measure(text, size, outline), desktop = TextRaster::measure(text, size, outline);
                EXPECT_NEAR(web.x, desktop.x, 2) << "'" << text << "' at " << size << ", outline " << outline;
                EXPECT_NEAR(web.y, desktop.y, 2) << "'" << text << "' at " << size << ", outline " << outline;
            }
    }
}

TEST_F(TrueTypeRasterTest, TheLettersAreDrawnWhereTheDesktopDrawsThem) {
    desktopUp();
    for (const char* text : {"功德", "开始挑战"}) {
        const auto web = font.render(text, 40), desktop = TextRaster::render(text, 40);
        ASSERT_EQ(web->width(), desktop->width()) << text;
        ASSERT_EQ(web->height(), desktop->height()) << text;
        // Overlap is the pixels inked in both pictures over those inked in either: 90 shared out
        // of 100 gives 0.9 and passes. A shifted letter loses on both counts, as shared pixels
        // drop and the total grows.
        int both = 0, either = 0;
        for (int y = 0; y < web->height(); ++y)
            for (int x = 0; x < web->width(); ++x) {
                const bool a = web->getPixel(x, y).a > 0.5f, b = desktop->getPixel(x, y).a > 0.5f;
                both += a && b;
                either += a || b;
            }
        // Two blank pictures would otherwise divide zero by zero.
        ASSERT_GT(either, 0) << text;
        EXPECT_GT(float(both) / float(either), 0.85f) << text << ": the strokes lie apart";
    }
}

TEST_F(TrueTypeRasterTest, TextIsWhiteOnClearPixelsAsBigAsMeasured) {
    const auto pic = font.render("功德", 32);
    EXPECT_EQ(pic->width(), int(font.measure("功德", 32).x));
    EXPECT_EQ(pic->height(), int(font.measure("功德", 32).y));
    // Two glyphs at 32 px come to about 64, give or take 4.
    EXPECT_GE(pic->width(), 60) << "two glyphs of about an em each";
    EXPECT_LE(pic->width(), 68);
    int ink = 0, grey = 0;
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x) {
            const Color c = pic->getPixel(x, y);
            if (c.a > 0.5f) ++ink;
            // Soft edges must show in alpha alone. Grey in the colour as well would darken the rim
            // of the letters once they are blended over something.
            if (c.a > 0 && (c.r < 0.99f || c.g < 0.99f || c.b < 0.99f)) ++grey;
        }
    EXPECT_GT(ink, 150);
    EXPECT_LT(ink, pic->width() * pic->height() / 2) << "glyphs, not a filled box";
    EXPECT_EQ(grey, 0) << "without an outline every pixel is white, only its coverage varies";
    EXPECT_EQ(inkIn(*pic, 0, 0, pic->width(), 2), 0) << "the line's top is above the glyphs";
}

TEST_F(TrueTypeRasterTest, ANewLineStartsALineHeightLowerAtTheLeft) {
    const int skip = font.lineHeight(32);
    EXPECT_GE(skip, 36) << "an em and the font's descent";
    EXPECT_LE(skip, 40);
    const auto one = font.render("功德", 32), two = font.render("功\n功德", 32);
    EXPECT_EQ(two->height(), 2 * skip);
    EXPECT_EQ(two->width(), one->width()) << "as wide as the widest line";
    // Both glyphs are about equally wide, so the middle of the longer line is where its second
    // glyph begins. The checks start two pixels further right to stay clear of the first glyph's
    // edge.
    const int half = two->width() / 2;
    EXPECT_GT(inkIn(*two, 0, 0, half, skip), 50) << "the first line starts at the left";
    EXPECT_EQ(inkIn(*two, half + 2, 0, two->width(), skip), 0) << "and is one glyph long";
    EXPECT_GT(inkIn(*two, half + 2, skip, two->width(), 2 * skip), 50) << "the second line has both";
    // The second line is the first one's picture a line lower.
    for (int y = 0; y < skip; ++y)
        for (int x = 0; x < one->width(); ++x)
            ASSERT_NEAR(two->getPixel(x, y + skip).a, one->getPixel(x, y).a, 0.01f) << x << "," << y;
}

TEST_F(TrueTypeRasterTest, AnOutlineIsADarkEdgeAroundTheSameLetters) {
    const int outline = 3;
    const auto plain = font.render("功德", 32), edged = font.render("功德", 32, outline);
    // The outline adds its width on each side, 2 * 3 = 6 pixels in all, which is why plain pixel
    // (x, y) is looked up at (x + 3, y + 3) in the edged picture.
    EXPECT_EQ(edged->width(), plain->width() + 2 * outline);
    EXPECT_EQ(edged->height(), plain->height() + 2 * outline);
    int letters = 0, edge = 0;
    for (int y = 0; y < plain->height(); ++y)
        for (int x = 0; x < plain->width(); ++x) {
            if (!opaque(*plain, x, y)) continue;
            ++letters;
            EXPECT_TRUE(white(*edged, x + outline, y + outline)) << "a letter pixel moved: " << x << "," << y;
            // Everything within the outline's width of a letter is covered, by the letter or its edge.
            for (int dy = -(outline - 1); dy <= outline - 1; ++dy)
                for (int dx = -(outline - 1); dx <= outline - 1; ++dx)
                    if (dx * dx + dy * dy <= (outline - 1) * (outline - 1)) {
                        // For an outline of 3 the radius tested is 2: the offset (1, 1) counts, as
                        // 2 <= 4, while (2, 1) does not, as 5 > 4.
                        ASSERT_TRUE(opaque(*edged, x + outline + dx, y + outline + dy))
                            << "a gap in the edge near " << x << "," << y;
                    }
        }
    for (int y = 0; y < edged->height(); ++y)
        for (int x = 0; x < edged->width(); ++x) edge += dark(*edged, x, y) ? 1 : 0;
    EXPECT_GT(letters, 150);
    EXPECT_GT(edge, letters / 2) << "the edge is dark";
    EXPECT_EQ(inkIn(*edged, 0, 0, edged->width(), 1), 0) << "nothing is cut at the picture's edge";
}

TEST_F(TrueTypeRasterTest, GlyphsTheFontLacksAreFlaggedAndDrawnAsItsMissingGlyph) {
    EXPECT_TRUE(font.hasGlyph(U'功'));
    EXPECT_TRUE(font.hasGlyph(U'A'));
    EXPECT_FALSE(font.hasGlyph(char32_t(0x10FFFD))) << "a private-use code point";
    // Unicode ends at 0x10FFFF, so this is the first value beyond it.
    EXPECT_FALSE(font.hasGlyph(char32_t(0x110000))) << "not a code point at all";
    // These four bytes are U+10FFFD in UTF-8, the code point that hasGlyph has just denied.
    const auto missing = font.render("\xF4\x8F\xBF\xBD", 40);
    EXPECT_GT(missing->width(), 10);
    EXPECT_GT(inkIn(*missing, 0, 0, missing->width(), missing->height()), 20) << "the font's box for it";
    // The byte 0xFF occurs nowhere in valid UTF-8. The readable text before it must still come
    // out.
    EXPECT_GT(font.render("攻速+12 \xff", 24)->width(), 40) << "broken UTF-8 still draws";
}

TEST_F(TrueTypeRasterTest, AFallbackFaceDrawsWhatTheFirstLacksAsOnTheDesktop) {
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const char* gear = "⚙";
    EXPECT_FALSE(font.hasGlyph(U'⚙'));
    // Drawn before the fallback is added, for comparison. The same character at the same size must
    // look different afterwards, so a box kept from this call must not be served again.
    const auto box = font.render(gear, 40);
    const int skip = font.lineHeight(40);
    std::string error;
    ASSERT_TRUE(font.addFallback(kDejaVu, 0, &error)) << error;
    EXPECT_TRUE(font.hasGlyph(U'⚙'));
    EXPECT_EQ(font.lineHeight(40), skip) << "the first face sets the line";
    const auto drawn = font.render(gear, 40);
    ASSERT_EQ(drawn->height(), box->height());
    int differ = 0;
    // Pixels are compared over the width both pictures share, and each column by which the widths
    // differ adds one more to the total.
    for (int y = 0; y < drawn->height(); ++y)
        for (int x = 0; x < std::min(drawn->width(), box->width()); ++x)
            differ += (drawn->getPixel(x, y).a > 0.5f) != (box->getPixel(x, y).a > 0.5f);
    EXPECT_GT(differ + std::abs(drawn->width() - box->width()), 40) << "a gear, not the missing-glyph box";

    desktopUp();
    const std::vector<std::string>& chain = TextRaster::fontFiles();
    // The comparison makes sense only if both sides take the gear from the same file. The checks
    // above have already run by the time this skips.
    if (chain.size() < 2 || chain[1] != kDejaVu) GTEST_SKIP() << "the desktop falls back to another font";
    for (const char* text : {"⚙", "⚙设置", "设置⚙ A", "攻速+3\n⚙⚙"})
        for (int outline : {0, 2}) {
            const Vec2 web = font.measure(text, 36, outline), desktop = TextRaster::measure(text, 36, outline);
            EXPECT_NEAR(web.x, desktop.x, 2) << text << ", outline " << outline;
            EXPECT_EQ(web.y, desktop.y) << text << ", outline " << outline;
            const auto webPic = font.render(text, 36, outline), desktopPic = TextRaster::render(text, 36, outline);
            EXPECT_NEAR(webPic->width(), desktopPic->width(), 2) << text;
            int inkWeb = inkIn(*webPic, 0, 0, webPic->width(), webPic->height());
            int inkDesktop = inkIn(*desktopPic, 0, 0, desktopPic->width(), desktopPic->height());
            // The amount of ink may differ by a tenth of the desktop's, so 500 inked pixels there
            // allow 450 to 550 here.
            EXPECT_NEAR(inkWeb, inkDesktop, inkDesktop * 0.1) << text << ", outline " << outline;
        }
}

TEST_F(TrueTypeRasterTest, GlyphsAreRasterisedOncePerSizeAndOutline) {
    EXPECT_EQ(font.cachedGlyphs(), 0u);
    font.render("功德功", 24);
    EXPECT_EQ(font.cachedGlyphs(), 2u) << "one picture for the two 功";
    font.render("德功", 24);
    EXPECT_EQ(font.cachedGlyphs(), 2u) << "drawn before";
    font.render("功", 32);
    EXPECT_EQ(font.cachedGlyphs(), 3u) << "another size";
    // The letter at 24 px is still cached from the first call, so the outline adds one picture and
    // not two.
    font.render("功", 24, 2);
    EXPECT_EQ(font.cachedGlyphs(), 4u) << "its edge";
}

TEST_F(TrueTypeRasterTest, EmptyTextIsAClearPixel) {
    EXPECT_EQ(font.measure("", 24), Vec2(0, 0));
    const auto pic = font.render("", 24);
    // The measure is zero, yet the picture is one pixel by one, so callers get a texture with a
    // size even for no text.
    EXPECT_EQ(pic->width(), 1);
    EXPECT_EQ(pic->height(), 1);
    EXPECT_EQ(pic->getPixel(0, 0).a, 0);
}

// A plain TEST and not one of the fixture's, so the made-up files are tried even where the real
// font is not installed.
TEST(TrueTypeRasterFiles, AFileItCannotUseIsRefusedWithItsName) {
    // A folder of this run's own: suites run side by side (the sanitizer build's, another
    // clone's) must not remove each other's files.
    std::string pattern = (fs::temp_directory_path() / "gongde-truetype-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer,
    // and pattern holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::string head;
    // Without the installed font head stays empty, and the cases that spoil a real font are left
    // out.
    if (std::ifstream in{kWqy, std::ios::binary}) head.assign(std::istreambuf_iterator<char>(in), {});
    struct Case {
        const char* name;
        std::string bytes;
        int face;
        const char* why;  // what the message says is wrong
    };
    std::vector<Case> cases = {
        {"empty.ttf", "", 0, "too short"},
        {"text.ttf", "this is not a font, only words in a file", 0, "not a"},
    };
    if (!head.empty()) {  // a real font to spoil
        // The first 4096 bytes keep the headers, but the tables these point to are cut off.
        cases.push_back({"cut.ttc", head.substr(0, 4096), 0, "past the end"});
        cases.push_back({"noface.ttc", head, 7, "no face 7"});
        cases.push_back({"negative.ttc", head, -1, "no face -1"});
        cases.push_back({"stray.ttc", withAStrayGlyph(head), 0, "outside the glyph table"});
    }
    for (const Case& c : cases) {
        const fs::path path = dir / c.name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before open reads it.
        std::ofstream(path, std::ios::binary) << c.bytes;
        TrueTypeRaster font;
        std::string error;
        EXPECT_FALSE(font.open(path.string(), c.face, &error)) << c.name;
        EXPECT_NE(error.find(path.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
        // A refused file must leave the font as if never opened: drawing gives the one-pixel
        // picture and measuring gives zero.
        EXPECT_FALSE(font.isOpen()) << c.name;
        EXPECT_EQ(font.render("功德", 24)->width(), 1) << c.name << ": nothing to draw with";
        EXPECT_EQ(font.measure("功德", 24), Vec2(0, 0)) << c.name;
    }
    TrueTypeRaster font;
    std::string error;
    EXPECT_FALSE(font.open((dir / "absent.ttf").string(), 0, &error));
    EXPECT_NE(error.find("absent.ttf"), std::string::npos) << error;
    // A fallback needs an open first face, so this is refused whether or not the font file exists.
    EXPECT_FALSE(font.addFallback(kDejaVu, 0, &error)) << "a fallback to nothing";
    EXPECT_FALSE(font.isOpen());
    fs::remove_all(dir);
}
