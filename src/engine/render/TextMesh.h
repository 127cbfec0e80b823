#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

// A text label in the 3D scene that always faces the camera (health numbers and names over
// blocks). Its line height in world units is characterSize * fontSize / 10, times the
// object's scale; the backend rasterises it through the fonts and draws it depth tested.
class TextMesh : public Behaviour {
public:
    enum class Anchor {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    std::string text;  // UTF-8; "\n" breaks lines
    Color color = Color::white();
    float characterSize = 1.0f;
    int fontSize = 10;
    Anchor anchor = Anchor::MiddleCenter;
    // Labels are rasterised at this em size in pixels and scaled to their world size.
    static constexpr int rasterPixels = 64;

    bool outline = false;  // a dark edge for labels over busy backgrounds
    // The edge's width in raster pixels: thicker reads from further off.
    int outlinePixels = 4;

    const std::string& getText() const { return text; }
    void setText(std::string t) { text = std::move(t); }

    // World height of one line.
    float lineHeight() const;
    // World width and height of the picture drawn, object scale included; zero while no font
    // is loaded (headless runs without text).
    Vec2 drawnSize() const;
    // The fraction of the label's width and height left of / below its position (0..1 each):
    // MiddleCenter is (0.5, 0.5), UpperLeft (0, 1).
    Vec2 anchorPivot() const;
    // Drawn at all: enabled, active, with some text and some alpha.
    bool visible() const;
};

}  // namespace eng
