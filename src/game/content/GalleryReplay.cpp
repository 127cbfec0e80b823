/*
 * Restarts a gallery effect on a timer, following its live copy through a weak pointer that is
 * renewed with each new copy.
 */
#include "game/content/GalleryReplay.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"

void GalleryReplay::Update() {
    clock_ += world().time().deltaTime;
    if (!holder || !prefab || clock_ < period) return;
    clock_ = 0;
    if (!animation.empty()) {
        if (auto copy = current.lock())
            if (auto* anim = copy->GetComponentInChildren<eng::Animator>(true)) anim->Play(animation, 0, 0);
        return;
    }
    // The copy may already have destroyed itself; then only the new one is made.
    if (auto old = current.lock(); old && !old->isDestroyed()) world().Destroy(old.get());
    current = world().Instantiate(prefab, holder)->weak();
}
