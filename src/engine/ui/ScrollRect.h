#pragma once
#include <memory>

#include "engine/ui/PointerTarget.h"

namespace eng {

class GameObject;
class Scrollbar;

// A vertically scrolling view: `content` (a child of the viewport, usually taller) moves up
// and down inside `viewport`, which clips it. A drag that starts anywhere inside, buttons of
// the rows included, scrolls once it has moved a few pixels; the offset is clamped so the
// content never leaves a gap at either end.
//
// Positions: verticalNormalizedPosition 1 shows the top of the content, 0 the bottom; a
// content no taller than the viewport stays at the top and reads 1.
class ScrollRect : public PointerTarget {
public:
    GameObject* content = nullptr;
    GameObject* viewport = nullptr;  // nullptr: the scroll rect's own object
    // Kept in step both ways: scrolling moves the bar, moving the bar scrolls.
    Scrollbar* verticalScrollbar = nullptr;

    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float position);
    // Design pixels the content is scrolled down from its top position, and the largest.
    float scrollOffset() const;
    float maxScrollOffset() const;
    void setScrollOffset(float offset);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    bool scrollsOnDrag() const override { return true; }

private:
    GameObject* viewportObject() const;
    void syncScrollbar();
    void wireScrollbar();
    void unwireScrollbar();
    Scrollbar* wiredBar_ = nullptr;
    std::weak_ptr<GameObject> wiredBarObject_;  // the bar may go first
    int barListener_ = 0;
    bool syncing_ = false;
};

}  // namespace eng
