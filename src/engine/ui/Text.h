#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A UTF-8 label drawn in its rect: wrapped to the rect's width (at spaces, or between any
// two CJK characters), lines placed by alignment. Unlike images, labels do not catch presses
// unless asked (raycastTarget starts false), so a caption over the battle never eats a drag.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    int fontSize = 40;  // design pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool outline = false;
    Color outlineColor = Color::black();
    float outlineWidth = 3;   // design pixels
    float lineSpacing = 1;    // multiple of the font's line height
    bool wrap = true;         // false: lines only break at '\n' and may overflow

    const std::string& text() const { return text_; }
    void setText(std::string&& text) { text_ = std::move(text); }
    // Copies into the storage the text already has: a label that changes often stops allocating.
    void setText(const std::string& text) { text_ = text; }

private:
    std::string text_;
};

}  // namespace eng
