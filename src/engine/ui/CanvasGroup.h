#pragma once
#include "engine/core/Behaviour.h"

namespace eng {

class GameObject;

// Settings for a whole subtree: alpha multiplies down into every graphic below; a group
// that is not interactable disables the widgets below; one that does not block raycasts
// lets presses fall through everything below to what lies beneath.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The product of the enabled groups' alphas from object up to the root.
    static float alphaAt(const GameObject& object);
    static bool interactableAt(const GameObject& object);
    static bool blocksRaycastsAt(const GameObject& object);
};

}  // namespace eng
