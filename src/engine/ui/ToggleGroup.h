#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {

class Toggle;

// Toggles that exclude each other: turning one on turns the others off.
class ToggleGroup : public Behaviour {
public:
    // Whether a click may turn off the toggle that is on, leaving none on.
    bool allowSwitchOff = false;

    void add(Toggle* toggle);
    void remove(Toggle* toggle);
    const std::vector<Toggle*>& toggles() const { return toggles_; }
    // The first toggle that is on, or nullptr.
    Toggle* activeToggle() const;
    // Called by a toggle that was just turned on: the others go off (notifying).
    void turnedOn(Toggle* toggle, bool notify);

    void OnDestroy() override;

private:
    std::vector<Toggle*> toggles_;
};

}  // namespace eng
