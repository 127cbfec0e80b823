/*
 * Compares the asked window with the smallest readable size and, when known, the screen, side by
 * side.
 */
#include "app/WindowSizeCheck.h"

namespace {
std::string shown(WindowSizeCheck::Size s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
}  // namespace

std::vector<std::string> WindowSizeCheck::warnings(Size window, std::optional<Size> screen) {
    std::vector<std::string> out;
    // One short side is enough: 300x1000 warns, exactly 360x640 does not.
    if (window.width < kReadable.width || window.height < kReadable.height)
        out.push_back("--window " + shown(window) + " is smaller than " + shown(kReadable) +
                      ": the smallest texts will be hard to read");
    // Independent of the check above: 300x2000 on a 1920x1080 screen gets both warnings.
    if (screen && (window.width > screen->width || window.height > screen->height))
        out.push_back("--window " + shown(window) + " is larger than the screen's " + shown(*screen) +
                      ": part of the game will be off screen");
    return out;
}
