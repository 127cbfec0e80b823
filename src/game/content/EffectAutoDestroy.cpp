#include "game/content/EffectAutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace {
// Whether a particle system of the active part of the tree still lives; walked in place, as
// this runs every frame of every effect and a list of the systems would allocate.
bool anyAlive(const eng::GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    for (const auto& b : o.components()) {
        const auto* ps = dynamic_cast<const eng::ParticleSystem*>(b.get());
        // A component destroyed on its own is left out, as GetComponentsInChildren leaves it.
        if (ps && !(ps->isDestroyed() && !o.isDestroyed()) && ps->IsAlive(false)) return true;
    }
    for (const eng::GameObject* c : o.transform().children())
        if (anyAlive(*c)) return true;
    return false;
}
}  // namespace

void EffectAutoDestroy::OnEnable() { age_ = 0; }

void EffectAutoDestroy::Update() {
    age_ += world().time().deltaTime;
    // A burst needs a frame to emit before it can count as finished.
    const bool alive = age_ < 0.1f || anyAlive(*gameObject());
    if (alive && age_ < maxSeconds) return;
    if (pooled) gameObject()->SetActive(false);
    else world().Destroy(gameObject());
}
