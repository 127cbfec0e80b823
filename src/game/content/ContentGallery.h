#pragma once

namespace eng {
class World;
}

// The "content" scene: every model, effect and picture of the game on one page per group,
// for looking at them (and screenshotting them) without playing. The buttons "btnPrev" and
// "btnNext" turn the pages.
class ContentGallery {
public:
    static constexpr const char* kName = "content";
    static void build(eng::World& world);
};
