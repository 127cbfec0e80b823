#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class GameObject;

// A vertical scroll bar: value 1 is the top, 0 the bottom. Its handle covers `size` of the
// track; dragging the handle (or pressing the track) moves the value with the pointer.
class Scrollbar : public Selectable {
public:
    UIEvent<float> onValueChanged;
    GameObject* handleRect = nullptr;  // stretched along the track to show value and size

    float value() const { return value_; }
    // Clamped to 0..1; listeners hear real changes only.
    void setValue(float value, bool notify = true);
    float size() const { return size_; }
    void setSize(float size);  // clamped to 0..1

    void pointerDown(const PointerEvent& e) override;
    void pointerDrag(const PointerEvent& e) override;
    bool dragsFromPress() const override { return true; }

private:
    float valueAtDesignY(float designY) const;
    void updateVisuals();
    float value_ = 1, size_ = 0.2f;
    float grabOffset_ = 0;  // design pixels between the pointer and the handle's centre
};

}  // namespace eng
