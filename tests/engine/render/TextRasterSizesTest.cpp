#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/TextRaster.h"

using namespace eng;

namespace {

const char* kWqy = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct Drawn {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    Vec2 measured;
    int lineHeight = 0;
};

Drawn draw(const std::string& text, int size, int outline) {
    const auto picture = TextRaster::render(text, size, outline);
    return {picture->width(), picture->height(), picture->pixels(), TextRaster::measure(text, size, outline),
            TextRaster::lineHeight(size)};
}

void startAfresh() {
    TextRaster::shutdown();
    std::string error;
    ASSERT_TRUE(TextRaster::init(&error)) << error;
}

}  // namespace

// The rasteriser keeps a few open fonts per outline and sets the least recently used one to a
// size it has not open: whatever sizes came before, a text must come out as from a font just
// opened at its size. Six sizes without an outline, more than it keeps open.
TEST(TextRasterSizes, ATextComesOutTheSameWhateverSizesCameBefore) {
    if (!std::filesystem::exists(kWqy)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    struct Case {
        const char* text;
        int size, outline;
    };
    const Case cases[] = {
        {"开始游戏", 40, 0}, {"第 12 层", 24, 2}, {"功德 +99", 13, 0}, {"首领", 64, 3}, {"宝箱 x3", 24, 0},
        {"设置", 20, 0},     {"排行榜", 30, 0},  {"签到 7", 56, 0},
    };
    std::vector<Drawn> fresh;
    for (const Case& c : cases) {
        startAfresh();
        fresh.push_back(draw(c.text, c.size, c.outline));
    }
    EXPECT_GT(fresh[3].height, fresh[0].height) << "64 px letters stand taller than 40 px ones";
    EXPECT_GT(fresh[0].height, fresh[2].height) << "40 px letters stand taller than 13 px ones";

    startAfresh();
    // Every case in turn, twice round, with glyph look-ups in between (they ask a font of any size).
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            EXPECT_TRUE(TextRaster::hasGlyph(U'德'));
            const Drawn again = draw(c.text, c.size, c.outline);
            SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size) + " px, round " + std::to_string(round));
            EXPECT_EQ(again.width, fresh[i].width);
            EXPECT_EQ(again.height, fresh[i].height);
            EXPECT_EQ(again.measured, fresh[i].measured);
            EXPECT_EQ(again.lineHeight, fresh[i].lineHeight);
            EXPECT_TRUE(again.pixels == fresh[i].pixels) << "the letters differ from a font opened at this size";
        }
    TextRaster::shutdown();
}
