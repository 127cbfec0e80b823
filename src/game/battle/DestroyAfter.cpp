/*
 * Adds up frame time and destroys its object once the sum reaches lifetime.
 */
#include "game/battle/DestroyAfter.h"

#include "engine/core/World.h"

void DestroyAfter::Update() {
    age_ += world().time().deltaTime;
    if (age_ >= lifetime) eng::Destroy(gameObject());
}
