// The rounded picture behind the battle's panels and buttons: a 64-pixel square with a 4-pixel
// edge and round corners, one picture for every caller asking for the same two colours.
#include <gtest/gtest.h>

#include "game/battle_ui/PanelKit.h"
#include "game/content/PictureCache.h"

namespace {

void expectColor(eng::Color got, eng::Color want, const char* where) {
    constexpr float kByte = 1.0f / 255.0f;
    EXPECT_NEAR(got.r, want.r, kByte) << where;
    EXPECT_NEAR(got.g, want.g, kByte) << where;
    EXPECT_NEAR(got.b, want.b, kByte) << where;
    EXPECT_NEAR(got.a, want.a, kByte) << where;
}

TEST(PanelKit, ARoundedPictureIsOneForTheSameColoursAndShowsItsEdgeAndFill) {
    PictureCache::clear();
    const eng::Color red(1, 0, 0, 1), gold(1, 0.8f, 0.2f, 1), blue(0, 0, 1, 1), white(1, 1, 1, 1);
    const auto redOnGold = PanelKit::roundedTexture(red, gold);
    // Without a world that draws, nothing is painted before it is looked at.
    EXPECT_FALSE(redOnGold->painted());
    EXPECT_EQ(PanelKit::roundedTexture(red, gold), redOnGold);
    const auto blueOnGold = PanelKit::roundedTexture(blue, gold);
    const auto redOnWhite = PanelKit::roundedTexture(red, white);
    EXPECT_NE(blueOnGold, redOnGold) << "another fill";
    EXPECT_NE(redOnWhite, redOnGold) << "another edge";

    ASSERT_EQ(redOnGold->width(), 64);
    ASSERT_EQ(redOnGold->height(), 64);
    expectColor(redOnGold->getPixel(32, 32), red, "the middle");
    expectColor(redOnGold->getPixel(1, 32), gold, "the left edge");
    expectColor(redOnGold->getPixel(32, 62), gold, "the lower edge");
    EXPECT_LT(redOnGold->getPixel(0, 0).a, 0.01f) << "a round corner";
    expectColor(blueOnGold->getPixel(32, 32), blue, "the other fill");
    expectColor(redOnWhite->getPixel(1, 32), white, "the other edge");
    PictureCache::clear();
}

}  // namespace
