#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

// One pointer gesture as the UI sees it, in design pixels (top-left origin, y down).
struct PointerEvent {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where the gesture began
    Vec2 delta;          // movement since the previous event of the gesture
};

// A component that takes pointer gestures from the UIEventSystem. A press goes to the
// nearest target at or above the object that was hit.
class PointerTarget : public Behaviour {
public:
    // Whether gestures reach it now.
    virtual bool acceptsPointer() const { return isActiveAndEnabled() && !isDestroyed(); }

    virtual void pointerDown(const PointerEvent& /*e*/) {}
    virtual void pointerDrag(const PointerEvent& /*e*/) {}
    // overTarget: the release happened over this same target.
    virtual void pointerUp(const PointerEvent& /*e*/, bool /*overTarget*/) {}
    // The gesture was taken away (by a scroll drag) or the target went inactive.
    virtual void pointerCancel() {}

    // Sliders and scroll bars take the drag from the press on.
    virtual bool dragsFromPress() const { return false; }
    // Scroll views take a drag that began on anything inside them once it moves far enough.
    virtual bool scrollsOnDrag() const { return false; }
};

}  // namespace eng
