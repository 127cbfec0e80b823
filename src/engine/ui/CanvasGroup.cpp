/*
 * Works out the combined effect of the enabled groups at and above an object, climbing its parents
 * afresh on each call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace eng {

float CanvasGroup::alphaAt(const GameObject& object) {
    float a = 1;
    // Groups of 0.5 and 0.4 on the way give 0.2; with none the result is 1.
    for (const GameObject* o = &object; o; o = o->transform().parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
    // One enabled group that refuses settles it.
    for (const GameObject* o = &object; o; o = o->transform().parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->transform().parent())
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

}  // namespace eng
