#pragma once
#include <optional>
#include <string>
#include <vector>

// Whether the window the command line asked for suits the game and the screen: the interface
// is drawn for a phone's width, so a narrow window shrinks its texts, and a window larger than
// the screen hides part of the game.
class WindowSizeCheck {
public:
    struct Size {
        int width = 0;
        int height = 0;
    };

    // The smallest window whose smallest texts (36 design pixels of 1080) are 12 pixels high.
    static constexpr Size kReadable{360, 640};

    // One warning line for each way `window` does not suit; none when it does. `screen` is the
    // screen's usable area, when it is known.
    static std::vector<std::string> warnings(Size window, std::optional<Size> screen);

    // The usable area of the first screen once the window system is up; nothing before that,
    // or in the page, whose canvas fits the browser by itself.
    static std::optional<Size> usableScreen();
};
