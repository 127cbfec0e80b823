/*
 * Holds plain pointers to its toggles and enforces one choice among them. Both sides unlink on
 * destruction, so neither keeps a pointer to the other.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace eng {

void ToggleGroup::add(Toggle* t) {
    if (t && std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::remove(Toggle* t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end()); }

Toggle* ToggleGroup::activeToggle() const {
    for (Toggle* t : toggles_)
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::turnedOn(Toggle* on, bool notify) {
    // A copy: a listener may move toggles between groups.
    const std::vector<Toggle*> all = toggles_;
    for (Toggle* t : all)
        if (t != on && t->isOn()) t->setIsOn(false, notify);
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : toggles_)
        if (t->group == this) t->group = nullptr;
    toggles_.clear();
}

}  // namespace eng
