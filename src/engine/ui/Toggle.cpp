/*
 * Keeps the on/off state, the check mark and the group's choice in step. Clicks and code both go
 * through setIsOn, which has the group switch the others off before this toggle's own listeners
 * hear of the change.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

void Toggle::setIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    showGraphic();
    if (on && group) group->turnedOn(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

bool Toggle::click() {
    if (!isInteractable()) return false;
    // In a group the toggle that is on stays on, unless the group allows none.
    if (isOn_ && group && !group->allowSwitchOff) return true;
    setIsOn(!isOn_);
    return true;
}

void Toggle::setGroup(ToggleGroup* g) {
    if (g == group) return;
    if (group) group->remove(this);
    group = g;
    if (group) {
        group->add(this);
        // A toggle moved in while on wins over the group's current choice, unlike one joining in
        // OnEnable.
        if (isOn_) group->turnedOn(this, true);
    }
}

void Toggle::Awake() { showGraphic(); }

void Toggle::OnEnable() {
    if (!group) return;
    // Disabling does not leave the group, so a toggle enabled again is usually still listed and
    // keeps its state.
    const bool known = [&] {
        for (Toggle* t : group->toggles())
            if (t == this) return true;
        return false;
    }();
    if (known) return;
    // Looked up before joining, so that the newcomer cannot be found as the existing choice.
    Toggle* alreadyOn = group->activeToggle();
    group->add(this);
    // Joining a group whose choice is made: the newcomer yields.
    if (isOn_ && alreadyOn && alreadyOn != this) setIsOn(false, false);
}

void Toggle::OnDestroy() {
    if (group) group->remove(this);
    group = nullptr;
}

void Toggle::pointerUp(const PointerEvent&, bool overTarget) {
    if (overTarget) click();
}

void Toggle::showGraphic() {
    if (graphic && graphic->activeSelf() != isOn_) graphic->SetActive(isOn_);
}

}  // namespace eng
