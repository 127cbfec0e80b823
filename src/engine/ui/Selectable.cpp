/*
 * Lets a widget take the pointer only while its own flag, its object's state and the CanvasGroups
 * all permit it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && !isDestroyed() && CanvasGroup::interactableAt(*gameObject());
}

bool Selectable::acceptsPointer() const { return isInteractable(); }

}  // namespace eng
