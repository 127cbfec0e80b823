#pragma once
#include "engine/ui/PointerTarget.h"

namespace eng {

// A widget the player operates (button, toggle, slider, scroll bar).
class Selectable : public PointerTarget {
public:
    bool interactable = true;

    // Active in the hierarchy, enabled, interactable, and no CanvasGroup above forbids it.
    bool isInteractable() const;
    bool acceptsPointer() const override;
};

}  // namespace eng
