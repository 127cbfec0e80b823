/*
 * Converts between a pointer's x, a value in the range and a 0..1 fraction that places the fill
 * and the handle. Pointer input, range changes and the whole-number switch all end in setValue,
 * which cleans the value, redraws and then notifies. Changing the range or rounding can therefore
 * reach listeners too.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"

namespace eng {

void Slider::setRange(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    min_ = lo;
    max_ = hi;
    setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    setValue(value_);
}

float Slider::clampValue(float v) const {
    if (v != v) v = min_;
    v = std::clamp(v, min_, max_);
    // Rounding can step outside fractional bounds, hence the second clamp: in 0.5..3.5, the value
    // 3.5 rounds to 4 and comes back to 3.
    if (wholeNumbers_) v = std::clamp(std::round(v), std::ceil(min_), std::floor(max_));
    return v;
}

void Slider::setValue(float v, bool notify) {
    v = clampValue(v);
    const bool changed = v != value_;
    // Stored before listeners run, so one that reads the slider sees the new value.
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::setNormalizedValue(float t, bool notify) { setValue(min_ + std::clamp(t, 0.0f, 1.0f) * (max_ - min_), notify); }

float Slider::valueAtDesignX(float x) const {
    const Rect r = UIRect::placementOf(*gameObject()).bounds();
    // A rect without width has no position to read, so the value stays put.
    if (r.width <= 0) return value_;
    const float t = std::clamp((x - r.x) / r.width, 0.0f, 1.0f);
    return clampValue(min_ + t * (max_ - min_));
}

// Parts assigned after construction get their first layout here, even if the value never changes.
void Slider::Start() { updateVisuals(); }

void Slider::pointerDown(const PointerEvent& e) { setValue(valueAtDesignX(e.position.x)); }

void Slider::pointerDrag(const PointerEvent& e) { setValue(valueAtDesignX(e.position.x)); }

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (fillRect) {
        Image* img = fillRect->GetComponent<Image>();
        // A filled image shows the fraction by its fill amount and keeps its rect; other fills are
        // resized through their anchors.
        if (img && img->type == ImageType::Filled) {
            img->setFillAmount(t);
        } else if (UIRect* r = fillRect->GetComponent<UIRect>()) {
            r->anchorMin = {0, 0};
            r->anchorMax = {t, 1};
            r->size = {0, 0};
            fillRect->transform().setLocalPosition({0, 0, 0});
        }
    }
    if (handleRect) {
        if (UIRect* r = handleRect->GetComponent<UIRect>()) r->setAnchor({t, 0.5f});
        handleRect->transform().setLocalPosition({0, 0, 0});
    }
}

}  // namespace eng
