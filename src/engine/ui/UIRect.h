#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/UIGeometry.h"

namespace eng {

// Layout of one UI object inside its parent's rect, in design pixels.
//
// Local values use y UP, like the 3D transform: anchors and the pivot run 0..1 from the
// parent's bottom-left (0,0) to top-right (1,1), and Transform::localPosition moves the pivot
// from the anchor point (x right, y up). worldRect() turns this into design pixels with y
// DOWN and the origin top-left, the coordinates of designToScreen and of pointer input.
//
// With anchorMin == anchorMax on an axis, size is the rect's extent there; where they
// differ, the rect stretches between the two anchor points and size is added to that span
// (negative insets it). The transform's local scale and z rotation apply about the pivot and
// carry to the children, so a scale tween pops a whole panel in.
//
// An object of a canvas tree without a UIRect fills its parent's rect (moved by its
// localPosition), so plain objects can group widgets.
class UIRect : public Behaviour {
public:
    Vec2 size{100, 100};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    void setSize(float width, float height) { size = {width, height}; }
    // One anchor point for both corners.
    void setAnchor(Vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Fills the parent, inset by the given design pixels on every side.
    void setStretch(float inset = 0);

    // The rect's size in local pixels once anchors are resolved against the parent.
    Vec2 rectSize() const;
    // Where the rect sits, with every parent applied.
    UIPlacement placement() const;
    // Axis-aligned design-pixel bounds (top-left origin, y down).
    Rect worldRect() const;

    // Press feedback: a visual scale on top of the transform's, kept apart from it so that
    // a scale tween and a held finger do not fight.
    float feedbackScale = 1;

    // The placement of any object: a canvas-sized root for objects outside a canvas.
    static UIPlacement placementOf(const GameObject& object);
    // The placement of child within a parent placed at parent (for walks down the tree).
    static UIPlacement childPlacement(const UIPlacement& parent, const GameObject& child);
    // The placement of a canvas root of the given design size.
    static UIPlacement rootPlacement(Vec2 designSize);
};

}  // namespace eng
