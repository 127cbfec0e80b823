#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class GameObject;
class ToggleGroup;

// An on/off switch. A click flips it; inside a ToggleGroup a click on the toggle that is on
// keeps it on unless the group allows switching off.
class Toggle : public Selectable {
public:
    UIEvent<bool> onValueChanged;
    // Shown while on, hidden while off (a check mark); may be null.
    GameObject* graphic = nullptr;
    // Set before the toggle is enabled, or through setGroup.
    ToggleGroup* group = nullptr;

    bool isOn() const { return isOn_; }
    // Listeners hear only real changes, and only when notify is true.
    void setIsOn(bool on, bool notify = true);
    // Flips the toggle if it is interactable; returns whether it acted.
    bool click();
    void setGroup(ToggleGroup* group);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void pointerUp(const PointerEvent& e, bool overTarget) override;

private:
    void showGraphic();
    bool isOn_ = true;
};

}  // namespace eng
