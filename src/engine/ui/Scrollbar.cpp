/*
 * Turns a pointer's y on the track into a value and stretches the handle to match. Pointer input
 * goes through setValue, which clamps, redraws and then notifies. A press has to come before a
 * drag, because it records the grab offset that the drag subtracts.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"

namespace eng {

void Scrollbar::setValue(float v, bool notify) {
    // NaN fails v == v and becomes 1, the top.
    v = v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
    const bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Scrollbar::setSize(float s) {
    size_ = s == s ? std::clamp(s, 0.0f, 1.0f) : 1.0f;
    updateVisuals();
}

float Scrollbar::valueAtDesignY(float y) const {
    const Rect track = UIRect::placementOf(*gameObject()).bounds();
    const float handle = size_ * track.height;
    const float travel = track.height - handle;
    if (travel <= 0) return value_;
    const float handleTop = y - grabOffset_ - handle * 0.5f;
    // Design y grows downwards, the value upwards. On a track at 100, 200 high, with size 0.2,
    // travel is 160; pressing at 250 puts the handle's top at 230, giving 1 - 130/160 = 0.1875.
    return 1.0f - std::clamp((handleTop - track.y) / travel, 0.0f, 1.0f);
}

void Scrollbar::pointerDown(const PointerEvent& e) {
    const Rect track = UIRect::placementOf(*gameObject()).bounds();
    const float handle = size_ * track.height;
    const float centre = track.y + (1.0f - value_) * (track.height - handle) + handle * 0.5f;
    // Grabbing the handle keeps it under the finger where it was taken; a press on the track
    // brings the handle's centre to the finger.
    grabOffset_ = std::abs(e.position.y - centre) <= handle * 0.5f ? e.position.y - centre : 0.0f;
    setValue(valueAtDesignY(e.position.y));
}

void Scrollbar::pointerDrag(const PointerEvent& e) { setValue(valueAtDesignY(e.position.y)); }

void Scrollbar::updateVisuals() {
    if (!handleRect) return;
    UIRect* r = handleRect->GetComponent<UIRect>();
    if (!r) return;
    // Value 0.5 with size 0.2 spans the anchors 0.4 to 0.6.
    const float bottom = value_ * (1.0f - size_);
    r->anchorMin = {0, bottom};
    r->anchorMax = {1, bottom + size_};
    r->size = {0, 0};
    handleRect->transform().setLocalPosition({0, 0, 0});
}

}  // namespace eng
