#include "game/content/GalleryReplay.h"

#include "engine/core/GameObject.h"

void GalleryReplay::Update() {
    clock_ += world().time().deltaTime;
    if (!holder || !prefab || clock_ < period) return;
    clock_ = 0;
    if (auto old = current.lock(); old && !old->isDestroyed()) world().Destroy(old.get());
    current = world().Instantiate(prefab, holder)->weak();
}
