#pragma once
#include "engine/core/Math.h"

namespace eng {

// How the design area maps onto a window. The design is 1080 pixels wide and as tall as the
// window's aspect ratio asks (portrait). A window wider than 9:16 keeps a 1080x1920 design,
// scaled to the window's height and centred between pillarbox bars.
struct CanvasLayout {
    static constexpr float kDesignWidth = 1080.0f;
    static constexpr float kMinDesignHeight = 1920.0f;

    Vec2 design{kDesignWidth, kMinDesignHeight};  // design pixels
    float scale = 1;       // screen pixels per design pixel
    Vec2 offset{0, 0};     // screen position of the design's top-left corner

    // A degenerate (zero or negative) screen size gives the 1080x1920 design at scale 1.
    static CanvasLayout forScreen(Vec2 screenPixels);
    Vec2 toScreen(Vec2 design) const { return offset + design * scale; }
    Vec2 toDesign(Vec2 screen) const { return (screen - offset) / scale; }
    bool letterboxed() const { return offset.x > 0.5f || offset.y > 0.5f; }
};

}  // namespace eng
