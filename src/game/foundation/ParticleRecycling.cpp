/*
 * Polls the effect's particles from a coroutine started at each enabling, so an object reused from
 * the pool is watched again.
 */
#include "game/foundation/ParticleRecycling.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "game/foundation/ObjectPooler.h"

void ParticleRecycling::OnEnable() { StartCoroutine(CheckIfAlive()); }

eng::Routine ParticleRecycling::CheckIfAlive() {
    for (;;) {
        // Waiting first means the effect stays for at least one interval.
        co_await eng::WaitSeconds{checkInterval};
        auto* particles = gameObject()->GetComponent<eng::ParticleSystem>();
        if (!particles || !particles->IsAlive(true)) break;
    }
    if (OnlyDeactivate || !ObjectPooler::Instance) gameObject()->SetActive(false);
    else ObjectPooler::Instance->PushObj(gameObject());
}
