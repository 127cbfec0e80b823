/*
 * Checks which warnings a window size earns, against the smallest readable size and against the
 * screen when its size is known.
 */
#include <gtest/gtest.h>

#include "app/WindowSizeCheck.h"

namespace {

using Size = WindowSizeCheck::Size;

TEST(WindowSizeCheck, WarnsOfANarrowWindowAndOfOneLargerThanTheScreen) {
    const std::string small = " is smaller than 360x640: the smallest texts will be hard to read";
    const std::string large = " is larger than the screen's 1280x1024: part of the game will be off screen";
    const Size screen{1280, 1024};
    // Both limits are inclusive: 360x640 and 1280x1024 pass, and one pixel beyond on either side
    // warns. A window can earn both, as 300x2000 does, with the small warning first. Without a
    // screen size only the small warning remains possible.
    const struct {
        Size window;
        std::optional<Size> screen;
        std::vector<std::string> warnings;
    } cases[] = {
        {{540, 960}, screen, {}},
        {{360, 640}, screen, {}},
        {{1280, 1024}, screen, {}},
        {{359, 960}, screen, {"--window 359x960" + small}},
        {{540, 639}, screen, {"--window 540x639" + small}},
        {{1281, 1000}, screen, {"--window 1281x1000" + large}},
        {{540, 1025}, screen, {"--window 540x1025" + large}},
        {{300, 2000}, screen, {"--window 300x2000" + small, "--window 300x2000" + large}},
        {{5000, 5000}, std::nullopt, {}},
        {{200, 300}, std::nullopt, {"--window 200x300" + small}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowSizeCheck::warnings(c.window, c.screen), c.warnings) << c.window.width << "x" << c.window.height;
}

}  // namespace
