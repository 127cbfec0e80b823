#pragma once
// Math.h first: it sets the glm options every file must agree on.
#include "engine/core/Math.h"

namespace eng {

class GameObject;

// An axis-aligned rectangle in design pixels: origin top-left, y down (the pixels of a
// screenshot of a 1080-wide window).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    // Edges included, so that a point on the border of two touching rects hits both.
    bool contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    // The overlap; zero-sized (not negative) when there is none.
    Rect intersect(const Rect& o) const;
    bool operator==(const Rect&) const = default;
};

// Where one UI object sits. Its local frame has its origin at the pivot, x right and y up,
// in the object's own unscaled pixels; toDesign maps that frame to design pixels (y down),
// with every scale, rotation and offset up to the canvas applied.
struct UIPlacement {
    glm::mat3 toDesign{1.0f};
    Vec2 size{0, 0};       // the rect's size in local pixels
    Vec2 pivot{0.5f, 0.5f};  // 0..1 within the rect, y up

    // The rect's corners in local pixels.
    Vec2 localMin() const { return -pivot * size; }
    Vec2 localMax() const { return (Vec2(1.0f) - pivot) * size; }
    Vec2 designPoint(Vec2 local) const;
    Vec2 localPoint(Vec2 design) const;
    // The design-pixel bounds of the (possibly rotated) rect.
    Rect bounds() const;
    // Exact for rotated rects; false for a rect scaled to nothing.
    bool contains(Vec2 design) const;
    // Design pixels per local pixel along each axis (the accumulated scale).
    Vec2 scale() const;
};

// One object met while walking a canvas in draw order.
struct UINode {
    GameObject* object = nullptr;
    UIPlacement placement;
    float alpha = 1;              // CanvasGroup alphas multiplied down the tree
    bool interactable = true;     // no CanvasGroup above says otherwise
    bool blocksRaycasts = true;   // no CanvasGroup above says otherwise
    bool clipped = false;         // a RectMask above limits drawing and hits to clip
    Rect clip;
    int depth = 0;                // 0 for the canvas's direct children
};

}  // namespace eng
