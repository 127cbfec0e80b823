#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class GameObject;

// A horizontal value picker. A press or drag on its rect sets the value from the pointer's
// x: the rect's left edge is minValue, the right edge maxValue.
class Slider : public Selectable {
public:
    UIEvent<float> onValueChanged;
    // Optional parts kept in step with the value: the fill is stretched from the slider's
    // left edge to the value, the handle is anchored at the value.
    GameObject* fillRect = nullptr;
    GameObject* handleRect = nullptr;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // The bounds are swapped when given in the wrong order; the value is clamped again.
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range and rounded when wholeNumbers; listeners hear real changes only.
    void setValue(float value, bool notify = true);
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = true);

    // The value a pointer at this design x would pick.
    float valueAtDesignX(float designX) const;

    void Start() override;
    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    bool dragsFromPress() const override { return true; }

private:
    float clampValue(float v) const;
    void updateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

}  // namespace eng
