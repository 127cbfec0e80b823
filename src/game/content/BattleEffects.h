#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"

// The battle's effects and small flying things. Bullets and the orb are the looks only: the
// battle adds its own components (collider, bullet, orb) to the returned root, e.g.
//
//   Prefab look = BattleEffects::bullet(k);
//   pool->poolList.push_back({"bullet" + std::to_string(k), [look, k](World& w, GameObject* p) {
//       GameObject* o = look(w, p);
//       o->AddComponent<eng::SphereCollider>()->radius = 0.2f;
//       o->AddComponent<bullet>()->hitEffect = GAMEOBJ(int(GAMEOBJ::hit0) + k);
//       return o;
//   }});
//
// The pooled effects (hits, the block explosion) are complete: they carry ParticleRecycling
// and go back to the pool by themselves. The copied one-off effects (pick-ups, the boss's
// explosion) remove themselves when they are done.
class BattleEffects {
public:
    // Bullet kind 0..5: "bullet" + k, flying along +z. Kind 0 is the starting gun's golden
    // talisman bolt; kinds 1..5 are flying swords in the colours of weapon levels 0..4.
    static eng::Prefab bullet(int kind);
    // Hit effect 0..5: "hit" + k, a flash and sparks in the bullet's colour, pooled.
    static eng::Prefab hit(int kind);
    // The experience orb: "exp", a golden bead of merit with a short trail.
    static eng::Prefab expOrb();
    // The block's break: "dieEffect", rock shards, sparks, dust and a shock ring, pooled.
    static eng::Prefab blockExplosion();
    // The pick-up of a prop of level 0..4 at the hero's feet (PlayerCol.playerEffects).
    static eng::Prefab pickup(int level);
    static std::vector<eng::Prefab> playerEffects();

    // The boss's aura by bossLevel 0..5 (EnemyManager.enemyEffectList): a magic circle on
    // the ground in the boss colour, rising motes, and from level 2 more rings and pillars.
    static eng::Prefab bossAura(int bossLevel);
    static std::vector<eng::Prefab> enemyEffectList();
    // "showBossEffect": the portal where the boss will rise.
    static eng::Prefab bossPortal();
    // The boss's death blast (Enemy.dieEffect).
    static eng::Prefab bossExplosion();
    // The dissolve the dying boss turns to (EnemyManager.deadMaterial): lit, burning away
    // from "_DissolveThreshold" 0 to 1 with a glowing orange edge.
    static std::shared_ptr<eng::Material> deadMaterial();
};
