#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/TextRaster.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// A fake root holding links to some of the system's font files at their usual places.
struct FontRoot {
    fs::path dir;
    explicit FontRoot(const std::string& name) : dir(fs::temp_directory_path() / ("gongde_fonts_" + name)) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~FontRoot() {
        TextRaster::shutdown();
        TextRaster::setSearchRoot("/");
        fs::remove_all(dir);
    }
    bool link(const std::string& systemPath) {
        if (!fs::exists(systemPath)) return false;
        const fs::path at = dir / fs::path(systemPath).relative_path();
        fs::create_directories(at.parent_path());
        fs::create_symlink(systemPath, at);
        return true;
    }
};
const char* kWqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

TEST(TextRasterSearch, WithoutACjkFontTheErrorNamesThePackages) {
    FontRoot root("none");
    const bool haveLatin = root.link(kDejaVu);
    TextRaster::shutdown();
    TextRaster::setSearchRoot(root.dir.string());
    std::string error;
    EXPECT_FALSE(TextRaster::init(&error)) << (haveLatin ? "a Latin font alone is not enough" : "");
    EXPECT_EQ(error, "no CJK font found: install fonts-wqy-microhei or fonts-noto-cjk");
    EXPECT_FALSE(TextRaster::ready());
    EXPECT_EQ(TextRaster::render("功德", 20)->width(), 1) << "nothing to draw with";
}

TEST(TextRasterSearch, ACjkFontLeadsAndOthersFollow) {
    FontRoot root("some");
    if (!root.link(kWqy)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    const bool haveLatin = root.link(kDejaVu);
    TextRaster::shutdown();
    TextRaster::setSearchRoot(root.dir.string());
    std::string error;
    ASSERT_TRUE(TextRaster::init(&error)) << error;
    ASSERT_EQ(TextRaster::fontFiles().size(), haveLatin ? 2u : 1u);
    EXPECT_NE(TextRaster::fontFiles()[0].find("wqy-microhei"), std::string::npos);
    EXPECT_EQ(TextRaster::fontFiles()[0].rfind(root.dir.string(), 0), 0u);
    EXPECT_TRUE(TextRaster::hasGlyph(U'德'));
    EXPECT_FALSE(TextRaster::hasGlyph(char32_t(0x10FFFD))) << "a private-use code point no font has";
    // A glyph missing everywhere still leaves room (the first font's missing-glyph box).
    EXPECT_GT(TextRaster::measure(std::string("\xF4\x8F\xBF\xBD"), 20).x, 0);
}

// A font file that is empty or no font at all is passed over for the next one, and the fonts
// read from the next are whole: text measured and drawn with them has its size.
TEST(TextRasterSearch, AFileThatIsNoFontIsPassedOver) {
    FontRoot root("broken");
    if (!fs::exists(kWqy)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    const fs::path broken = root.dir / fs::path(kWqy).relative_path();
    fs::create_directories(broken.parent_path());
    { std::ofstream(broken) << "not a font"; }
    const fs::path empty = root.dir / "usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
    fs::create_directories(empty.parent_path());
    { std::ofstream{empty}; }
    // The next candidate in the order of preference is the real font under another name.
    const fs::path next = root.dir / "usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";
    fs::create_symlink(kWqy, next);
    TextRaster::shutdown();
    TextRaster::setSearchRoot(root.dir.string());
    std::string error;
    ASSERT_TRUE(TextRaster::init(&error)) << error;
    ASSERT_EQ(TextRaster::fontFiles().size(), 1u);
    EXPECT_EQ(TextRaster::fontFiles()[0], next.string());
    EXPECT_TRUE(TextRaster::hasGlyph(U'德'));
    const auto picture = TextRaster::render("功德", 40);
    EXPECT_GT(picture->width(), 60);
    EXPECT_EQ(picture->height(), TextRaster::lineHeight(40));
    int inked = 0;
    for (std::size_t i = 3; i < picture->pixels().size(); i += 4) inked += picture->pixels()[i] > 128;
    EXPECT_GT(inked, 100) << "the glyphs are drawn";
}
