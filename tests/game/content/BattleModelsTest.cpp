#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "ContentTestSupport.h"
#include "engine/render/Animator.h"
#include "engine/render/TextMesh.h"
#include "game/content/BattleEffects.h"
#include "game/content/BlockModel.h"
#include "game/content/ContentCatalog.h"
#include "game/content/GourdModel.h"
#include "game/content/MonsterModels.h"
#include "game/foundation/ParticleRecycling.h"

using namespace contenttest;

// The boss looks the coloured and dissolved part up as "enemy" + its model index, under the
// copy it renames "EnemyModel", and drives the Animator with "change".
TEST(Monsters, EachHasItsNamedPartAndTheBossController) {
    eng::World w;
    const auto list = ContentCatalog::enemyModelList();
    for (int k = 0; k < int(list.size()); ++k) {
        SCOPED_TRACE(k);
        eng::GameObject* root = make(w, list[size_t(k)]);
        eng::GameObject* part = root->Find("enemy" + std::to_string(k));
        ASSERT_NE(part, nullptr);
        auto* skin = part->GetComponentInChildren<eng::SkinnedMeshRenderer>(true);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(renderers(root).size(), 1u) << "the whole body is one renderer, so it dissolves as one";
        EXPECT_TRUE(skin->sharedMaterial()->HasProperty("_RimColor"));
        auto* anim = root->GetComponentInChildren<eng::Animator>(true);
        ASSERT_NE(anim, nullptr);
        for (const char* s : {"idle", "run", "fight", "die", "main"}) EXPECT_TRUE(anim->HasState(s)) << s;
        anim->SetInteger("change", 1);
        anim->Advance(0.1f);
        EXPECT_EQ(anim->currentState(), "fight");
        anim->SetInteger("change", 2);
        anim->Advance(0.1f);
        EXPECT_EQ(anim->currentState(), "die");
        w.DestroyImmediate(root);
    }
}

// On a block the monster is scaled by the block's table (0.1 for model 5, 1.3 for model 14...);
// each must then stand about as tall as the others, and as a boss about seven units.
TEST(Monsters, HeightsFitTheBlockAndTheBossAlike) {
    eng::World w;
    for (int k = 0; k < MonsterModels::kCount; ++k) {
        SCOPED_TRACE(k);
        eng::GameObject* boss = make(w, MonsterModels::monster(k));
        const float bossHeight = worldHeight(boss);
        EXPECT_GT(bossHeight, 5.0f);
        EXPECT_LT(bossHeight, 9.5f);
        boss->transform().setLocalScale(eng::Vec3(MonsterModels::blockScale(k)));
        const float onBlock = worldHeight(boss);
        EXPECT_GT(onBlock, 1.0f);
        EXPECT_LT(onBlock, 2.2f);
        w.DestroyImmediate(boss);
    }
}

TEST(Monsters, ModelsDiffer) {
    std::set<size_t> sizes;
    for (int k = 0; k < MonsterModels::kCount; ++k) sizes.insert(MonsterModels::rig(k)->rest.positions.size());
    EXPECT_EQ(sizes.size(), size_t(MonsterModels::kCount));
}

// What a rig is made of, by value, to hold a body built again to the first one.
struct RigShape {
    std::vector<eng::Vec3> positions, normals, pivots;
    std::vector<eng::Color> colors;
    std::vector<eng::Vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint16_t> partOf;
    std::vector<int> parents;
    float scale = 0;
    bool operator==(const RigShape&) const = default;
};

RigShape shapeOf(const RigModel& m) {
    RigShape s{m.rest.positions, m.rest.normals, {}, m.rest.colors, m.rest.uvs, m.rest.indices, m.partOf, {}, m.scale};
    for (const RigPart& p : m.parts) {
        s.pivots.push_back(p.pivot);
        s.parents.push_back(p.parent);
    }
    return s;
}

// The fifteen the blocks carry (models 0 to 14) stay built for the process; the six bosses
// only (15 to 20) live while something holds them, are freed when the last holder lets go,
// and come back the same.
TEST(Monsters, ABossLetGoIsFreedAndBuiltAgainTheSame) {
    for (int k = 0; k < MonsterModels::kCount; ++k) {
        SCOPED_TRACE(k);
        const bool bossOnly = k >= 15;
        std::shared_ptr<const RigModel> first = MonsterModels::rig(k);
        ASSERT_GT(first->rest.positions.size(), 0u);
        const RigShape shape = shapeOf(*first);
        EXPECT_EQ(MonsterModels::rig(k), first) << "asked again while held: the same body";
        const std::weak_ptr<const RigModel> watched = first;
        first.reset();
        EXPECT_EQ(watched.expired(), bossOnly) << (bossOnly ? "nothing holds it: freed" : "a block's monster is kept");
        EXPECT_TRUE(shapeOf(*MonsterModels::rig(k)) == shape) << "built again: the same mesh";
    }
}

// A copy holds its boss's body: the last copy destroyed lets it go.
TEST(Monsters, TheLastCopyOfABossLetsItsBodyGo) {
    eng::World w;
    eng::GameObject* a = make(w, MonsterModels::monster(16));
    eng::GameObject* b = make(w, MonsterModels::monster(16));
    const std::weak_ptr<const RigModel> body = MonsterModels::rig(16);
    EXPECT_FALSE(body.expired());
    w.DestroyImmediate(a);
    EXPECT_FALSE(body.expired()) << "one copy is left";
    w.DestroyImmediate(b);
    EXPECT_TRUE(body.expired());
}

// The block swaps the rock's shared material between its two looks, and finds its parts by name.
TEST(Block, TemplateHasThePartsAndMaterialsTheBlockUses) {
    eng::World w;
    const BlockModel look = BlockModel::make();
    eng::GameObject* root = make(w, look.prefab);
    EXPECT_EQ(root->name(), "prop");
    eng::GameObject* rock = root->Find("rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetComponent<eng::MeshRenderer>()->sharedMaterial(), look.defaultMaterial);
    EXPECT_NE(look.hitMaterial, look.defaultMaterial);
    EXPECT_NE(look.hitMaterial->GetColor("_Emission", eng::Color::black()), eng::Color::black()) << "a hit flashes";
    EXPECT_NE(root->Find("propInfo"), nullptr);
    for (const char* label : {"HealthText", "NameText"}) {
        eng::GameObject* o = root->Find(label);
        ASSERT_NE(o, nullptr) << label;
        ASSERT_NE(o->GetComponent<eng::TextMesh>(), nullptr) << label;
        EXPECT_GT(o->GetComponent<eng::TextMesh>()->lineHeight(), 0.2f) << label << " must be readable";
    }
}

// Pooled objects are recognised by name, and the effects go back to the pool by themselves.
TEST(Pool, BulletsAndEffectsAreNamedAsTheirPoolKeys) {
    eng::World w;
    for (int k = 0; k < 6; ++k) {
        eng::GameObject* b = make(w, ContentCatalog::bullet(k));
        EXPECT_EQ(b->name(), "bullet" + std::to_string(k));
        eng::GameObject* h = make(w, ContentCatalog::hit(k));
        EXPECT_EQ(h->name(), "hit" + std::to_string(k));
        EXPECT_NE(h->GetComponent<ParticleRecycling>(), nullptr) << "hit" << k;
        EXPECT_NE(h->GetComponent<eng::ParticleSystem>(), nullptr) << "hit" << k << ": the recycler asks this one";
    }
    eng::GameObject* orb = make(w, ContentCatalog::exp());
    EXPECT_EQ(orb->name(), "exp");
    eng::GameObject* rubble = make(w, ContentCatalog::dieEffect());
    EXPECT_EQ(rubble->name(), "dieEffect");
    EXPECT_NE(rubble->GetComponent<ParticleRecycling>(), nullptr);
    EXPECT_NE(rubble->GetComponent<eng::ParticleSystem>(), nullptr);
}

// A pooled hit must be finished soon after it is enabled, and start afresh when enabled again.
TEST(Pool, HitEffectFinishesAndReplays) {
    eng::World w;
    eng::GameObject* h = make(w, ContentCatalog::hit(3));
    auto* ps = h->GetComponent<eng::ParticleSystem>();
    for (int i = 0; i < 5; ++i) w.step(1.0f / 60);
    EXPECT_TRUE(ps->IsAlive(true));
    for (int i = 0; i < 90; ++i) w.step(1.0f / 60);
    EXPECT_FALSE(ps->IsAlive(true)) << "finished within a second and a half";
    h->SetActive(false);
    h->SetActive(true);
    w.step(1.0f / 60);
    EXPECT_TRUE(ps->IsAlive(true)) << "enabled again, it plays again";
}

TEST(Battle, DissolveAndGourdCarryTheParametersTheBattleTweens) {
    const auto dead = ContentCatalog::deadMaterial();
    EXPECT_TRUE(dead->HasProperty("_DissolveThreshold"));
    EXPECT_FLOAT_EQ(dead->GetFloat("_DissolveThreshold", -1), 0.0f);
    EXPECT_TRUE(dead->HasProperty("_EdgeColor"));
    EXPECT_TRUE(dead->HasProperty("_RimColor"));

    eng::World w;
    eng::GameObject* gourd = make(w, GourdModel::prefab());
    eng::GameObject* part = gourd->Find("propHulu");
    ASSERT_NE(part, nullptr);
    auto* r = part->GetComponentInChildren<eng::MeshRenderer>(true);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->gameObject(), part) << "the first renderer under propHulu is its own";
    EXPECT_TRUE(r->sharedMaterial()->HasProperty("_RimPower"));
    // Two gourds pulse apart: each has its own material.
    eng::GameObject* other = make(w, GourdModel::prefab());
    EXPECT_NE(other->Find("propHulu")->GetComponent<eng::MeshRenderer>()->sharedMaterial(), r->sharedMaterial());
}

// One-off effects copied under the hero or the boss remove themselves.
TEST(Battle, OneOffEffectsRemoveThemselves) {
    const std::vector<eng::Prefab> effects{BattleEffects::pickup(0), BattleEffects::pickup(4), BattleEffects::bossExplosion()};
    for (size_t i = 0; i < effects.size(); ++i) {
        eng::World w;
        std::weak_ptr<eng::GameObject> fx = make(w, effects[i])->weak();
        for (int f = 0; f < 60 * 4; ++f) w.step(1.0f / 60);
        EXPECT_TRUE(fx.expired()) << "effect " << i << " is still there after four seconds";
    }
}
