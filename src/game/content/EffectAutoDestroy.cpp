#include "game/content/EffectAutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

void EffectAutoDestroy::Update() {
    age_ += world().time().deltaTime;
    // A burst needs a frame to emit before it can count as finished.
    bool alive = age_ < 0.1f;
    for (eng::ParticleSystem* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>())
        alive = alive || ps->IsAlive(false);
    if (!alive || age_ >= maxSeconds) world().Destroy(gameObject());
}
