/*
 * Builds the battle's visual effects as prefabs: functions that create a new tree of objects under
 * a given parent each time they run. Meshes and materials prepared before the lambda are captured
 * by value, so they outlive the call and are shared by the objects it spawns. A kind or level is
 * clamped first and then sets colour, size and the number of layers. Hits, explosions and pickups
 * end with a component that handles their end of life, while bullets, the experience orb, the boss
 * aura and the portal get none here.
 */
#include "game/content/BattleEffects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/ContentPalette.h"
#include "game/content/EffectAutoDestroy.h"
#include "game/content/GrowAndFade.h"
#include "game/content/MagicCircle.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"
#include "game/content/Turntable.h"
#include "game/foundation/ParticleRecycling.h"

using eng::Color;
using eng::GameObject;
using eng::MeshBuilder;
using eng::ParticleSystem;
using eng::Prefab;
using eng::RandomRange;
using eng::Vec2;
using eng::Vec3;
using eng::World;
using P = ContentPalette;

namespace {

// Kinds outside 0..5 take the nearest valid one instead of failing, so the sword level derived as
// kind - 1 stays within 0..4.
int clampKind(int k) { return std::clamp(k, 0, 5); }

// A flat glow lying on the ground (or standing, when turned), for rings and circles.
std::shared_ptr<eng::Mesh> groundQuad() {
    // Built on the first call and then reused. The side is 1, so an object's scale is directly its
    // size in the world, and the white leaves the colour to the material.
    static const std::shared_ptr<eng::Mesh> m = ModelKit::share(MeshBuilder::plane(1, 1, 1, 1, Color::white()), false);
    return m;
}

// A flash: a soft light that pops and fades.
GameObject* flash(World& w, GameObject* parent, Color c, float size, float duration) {
    GameObject* o = ModelKit::glowSprite(w, "flash", parent, c, size);
    auto* g = o->AddComponent<GrowAndFade>();
    // Opens at 30 % of the full size, so a flash of size 9 grows from 2.7 to 9 over its duration.
    g->startScale = size * 0.3f;
    g->endScale = size;
    g->duration = duration;
    return o;
}

GameObject* shockRing(World& w, GameObject* parent, Color c, float size, float duration, float delay = 0) {
    GameObject* o = ModelKit::meshObject(w, "shockRing", parent, groundQuad(), ModelKit::glow(ModelKit::ringPicture(), c));
    auto* g = o->AddComponent<GrowAndFade>();
    // Starts much smaller than a flash does: a ring of size 16 opens at 2.4. The delay lets a
    // second ring follow the first.
    g->startScale = size * 0.15f;
    g->endScale = size;
    g->duration = duration;
    g->delay = delay;
    return o;
}

}  // namespace

// ---------------------------------------------------------------- bullets

Prefab BattleEffects::bullet(int kind) {
    // Kind 0 is the bolt; kinds 1 to 5 are swords of level 0 to 4. Both branches return their own
    // prefab, and the kind also goes into the object's name.
    kind = clampKind(kind);
    const Color c = P::bullet(kind);
    if (kind == 0) {
        // A talisman bolt: a bright core in a glowing shell, trailing sparks.
        auto core = ModelKit::share(MeshBuilder::capsule(0.07f, 0.5f, 6, 2, Color::white()), false);
        auto coreMaterial = ModelKit::glow(P::withAlpha(P::hex("FFF6D0"), 1));
        // The capture must be by value: the lambda runs long after bullet() has returned, and its
        // copies of the shared pointers keep the mesh and material alive.
        return [=](World& w, GameObject* parent) {
            GameObject* root = w.CreateGameObject("bullet0", parent);
            ModelKit::meshObject(w, "core", root, core, coreMaterial, Vec3(0), Vec3(90, 0, 0));
            ModelKit::glowSprite(w, "shell", root, P::withAlpha(c, 0.8f), 0.75f);
            GameObject* trail = ModelKit::node(w, "trail", root, Vec3(0, 0, -0.2f));
            auto* ps = ModelKit::stream(trail, P::withAlpha(c, 0.9f), 40, 0.05f, 0.2f, 0.2f, 0.22f);
            ps->shape = eng::ParticleShape::Sphere;
            return root;
        };
    }
    // A flying sword of weapon level kind - 1, point first, wrapped in its colour.
    const int level = kind - 1;
    // From 0.55 at level 0 to 0.87 at level 4. The aura below adds 0.2 to this, so it surrounds
    // the blade at each level.
    const float length = 0.55f + 0.08f * float(level);
    MeshBuilder b;
    // The sword is assembled upright along y, with the grip lowest, then the guard, then the
    // blade. The quarter turn about x at spawn time lays it along the direction of flight.
    b.add(MeshKit::blade(length, 0.11f + 0.01f * float(level), 0.035f, 0.12f, P::hex("F2F6FA")), MeshBuilder::translate(0, 0.14f, 0));
    // Levels 3 and 4 get a gold guard; lower ones a darker shade of the bullet's colour.
    b.add(MeshBuilder::box(Vec3(0.2f + 0.02f * float(level), 0.04f, 0.06f), level >= 3 ? P::gold() : P::shade(c, -0.35f)),
          MeshBuilder::translate(0, 0.13f, 0));
    b.add(MeshBuilder::cylinder(0.028f, 0.025f, 0.14f, 5, P::hex("5A3020")), MeshBuilder::translate(0, 0.05f, 0));
    auto mesh = b.build(true);
    auto material = ModelKit::lit(c, 1.2f);
    material->SetColor("_Emission", P::withAlpha(P::shade(c, -0.6f), 1));
    auto aura = ModelKit::share(MeshKit::blade(length + 0.2f, 0.3f + 0.03f * float(level), 0.14f, 0.25f, Color::white()), false);
    // The opacity rises with the level, from 0.35 to 0.55.
    auto auraMaterial = ModelKit::glow(P::withAlpha(c, 0.35f + 0.05f * float(level)));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("bullet" + std::to_string(kind), parent);
        // Point along +z, the hilt behind.
        GameObject* sword = ModelKit::meshObject(w, "sword", root, mesh, material, Vec3(0, 0, -0.3f), Vec3(90, 0, 0));
        // A child of the sword, so it takes over the turn and the backward shift. Its own offset
        // of 0.05 is therefore measured along the blade.
        ModelKit::meshObject(w, "aura", sword, aura, auraMaterial, Vec3(0, 0.05f, 0));
        GameObject* trail = ModelKit::node(w, "trail", root, Vec3(0, 0, -0.3f));
        // The figures grow with the level, the first from 30 at level 0 to 54 at level 4, so
        // better swords leave a richer trail.
        auto* ps = ModelKit::stream(trail, P::withAlpha(c, 0.85f), 30.0f + 6.0f * float(level), 0.04f, 0.15f,
                                    0.16f + 0.02f * float(level), 0.25f);
        ps->shape = eng::ParticleShape::Sphere;
        if (level >= 3) ps->texture = ModelKit::spark();
        return root;
    };
}

// ---------------------------------------------------------------- hits and breaks

Prefab BattleEffects::hit(int kind) {
    kind = clampKind(kind);
    const Color c = P::bullet(kind);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("hit" + std::to_string(kind), parent);
        // Higher kinds hit harder to the eye: 10 and 5.0 are passed for kind 0, 25 and 7.5 for
        // kind 5.
        auto* sparks = ModelKit::burst(root, P::withAlpha(c, 1), 10 + 3 * kind, 5.0f + 0.5f * float(kind), 0.35f, 0.2f);
        sparks->texture = ModelKit::spark();
        sparks->startRotation = RandomRange(0, 90);
        // The puff gets an object of its own, because the root already carries the sparks and the
        // two need different settings.
        GameObject* glowObj = ModelKit::node(w, "glow", root);
        auto* puff = ModelKit::burst(glowObj, P::withAlpha(P::mix(c, Color::white(), 0.5f), 0.9f), 2, 0.1f, 0.18f, 0.9f + 0.1f * float(kind));
        puff->endSize = 1.4f;
        flash(w, root, P::withAlpha(c, 0.6f), 0.7f + 0.08f * float(kind), 0.15f);
        if (kind >= 3) {
            GameObject* ring = shockRing(w, root, P::withAlpha(c, 0.9f), 1.3f, 0.25f);
            // The shared quad lies flat, so a quarter turn about x stands the ring upright at the
            // point of impact.
            ring->transform().setLocalEulerAngles(Vec3(-90, 0, 0));
        }
        root->AddComponent<ParticleRecycling>();
        return root;
    };
}

Prefab BattleEffects::expOrb() {
    // Meshes and materials are made once here, so the many orbs of a battle can share them.
    auto core = ModelKit::share(MeshBuilder::icoSphere(0.13f, 1, Color::white()), false);
    auto ring = ModelKit::share(MeshBuilder::torus(0.24f, 0.02f, 16, 3, Color::white()), false);
    auto coreMaterial = ModelKit::lit(P::hex("FFF0A0"), 1.0f);
    coreMaterial->setColor(P::hex("FFD45C"));
    coreMaterial->SetColor("_Emission", P::hex("8A5A10"));
    auto ringMaterial = ModelKit::glow(P::withAlpha(P::hex("FFF0B0"), 0.9f));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("exp", parent);
        ModelKit::meshObject(w, "core", root, core, coreMaterial);
        ModelKit::glowSprite(w, "shell", root, P::withAlpha(P::hex("FFC940"), 0.8f), 0.8f);
        GameObject* r = ModelKit::meshObject(w, "ring", root, ring, ringMaterial, Vec3(0), Vec3(70, 0, 20));
        // At 220 degrees a second a turn takes about 1.6 seconds. The ring starts tilted, which
        // makes the spin visible; a flat ring turning about its own axis would look still.
        r->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 220, 0);
        auto* trail = ModelKit::stream(ModelKit::node(w, "trail", root), P::withAlpha(P::gold(), 0.9f), 24, 0.08f, 0.1f, 0.14f, 0.35f);
        trail->shape = eng::ParticleShape::Sphere;
        trail->texture = ModelKit::spark();
        return root;
    };
}

Prefab BattleEffects::blockExplosion() {
    // Nothing is captured, as no setting varies: the whole effect is put together from constants
    // at each spawn.
    return [](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("dieEffect", parent);
        // Shards of rock: dark, not glowing, falling back down.
        auto* shards = ModelKit::burst(root, P::hex("7A6E62"), 22, 8.0f, 0.9f, 0.32f);
        // Additive blending can only brighten what is behind it, so dark rock needs it switched
        // off. The dust below needs the same.
        shards->additive = false;
        // More than twice the pull given to the sparks, so the rock drops back sooner while the
        // sparks hang in the air.
        shards->gravity = Vec3(0, -14, 0);
        shards->drag = 0.6f;
        shards->texture = ModelKit::smoke();
        shards->endColor = P::hex("4E463E");
        shards->fadeOut = true;
        shards->shape = eng::ParticleShape::Cone;
        shards->angle = 55;
        shards->radius = 0.5f;
        shards->endSize = 0.6f;
        GameObject* sparkObj = ModelKit::node(w, "sparks", root, Vec3(0, 0.8f, 0));
        auto* sparks = ModelKit::burst(sparkObj, P::withAlpha(P::hex("FFB347"), 1), 30, 9.0f, 0.6f, 0.26f);
        sparks->texture = ModelKit::spark();
        sparks->gravity = Vec3(0, -6, 0);
        GameObject* dustObj = ModelKit::node(w, "dust", root, Vec3(0, 0.3f, 0));
        auto* dust = ModelKit::burst(dustObj, P::withAlpha(P::hex("D9CBB5"), 0.55f), 10, 2.5f, 0.9f, 1.2f);
        dust->additive = false;
        dust->texture = ModelKit::smoke();
        dust->endSize = 2.2f;
        // flash() and shockRing() take no position and place their object at the parent's origin.
        // The holder nodes supply the height: 0.9 for the flash, and 0.05 for the ring to keep it
        // just clear of the ground.
        flash(w, ModelKit::node(w, "flashHolder", root, Vec3(0, 0.9f, 0)), P::withAlpha(P::hex("FFD27A"), 0.8f), 2.6f, 0.22f);
        shockRing(w, ModelKit::node(w, "ringHolder", root, Vec3(0, 0.05f, 0)), P::withAlpha(P::hex("FFC870"), 0.9f), 4.5f, 0.45f);
        root->AddComponent<ParticleRecycling>();
        return root;
    };
}

Prefab BattleEffects::pickup(int level) {
    // Five levels here, against six for bullets and bosses; playerEffects() walks the same range.
    level = std::clamp(level, 0, 4);
    const Color c = P::level(level);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("pickupEffect", parent);
        // A column of light rising around the hero, a ring on the ground, sparkles.
        auto* column = ModelKit::burst(root, P::withAlpha(c, 0.9f), 16 + 6 * level, 3.5f, 0.8f, 0.22f);
        column->shape = eng::ParticleShape::Cone;
        column->angle = 6;
        column->radius = 0.55f;
        // The pull is upwards, so within a cone of only 6 degrees the sparks keep climbing as a
        // narrow column.
        column->gravity = Vec3(0, 2.5f, 0);
        column->drag = 0.5f;
        column->texture = ModelKit::spark();
        GameObject* ring = shockRing(w, ModelKit::node(w, "ringHolder", root, Vec3(0, 0.05f, 0)), P::withAlpha(c, 0.95f),
                                     2.2f + 0.3f * float(level), 0.5f);
        (void)ring;
        // From level 2 a smaller ring follows 0.12 seconds later and higher up, so the two read as
        // one wave rising.
        if (level >= 2) shockRing(w, ModelKit::node(w, "ringHolder2", root, Vec3(0, 0.6f, 0)), P::withAlpha(c, 0.7f), 1.6f, 0.45f, 0.12f);
        if (level >= 3) {
            // The profile is a list of radius and height pairs: 0.5 wide at the foot, 0.1 at
            // height 3, turned around the axis in 14 segments.
            auto beam = ModelKit::share(MeshKit::lathe({{0.5f, 0}, {0.42f, 1.5f}, {0.1f, 3.0f}}, 14, Color::white()), false);
            GameObject* pillar = ModelKit::meshObject(w, "pillar", root, beam, ModelKit::glow(P::withAlpha(c, 0.35f)));
            auto* g = pillar->AddComponent<GrowAndFade>();
            g->startScale = 0.6f;
            g->endScale = 1.1f;
            g->duration = 0.7f;
        }
        // Longer than the parts timed here: the pillar takes 0.7 seconds, and the second ring's
        // delay and duration add up to 0.57.
        root->AddComponent<EffectAutoDestroy>()->maxSeconds = 2.0f;
        return root;
    };
}

std::vector<Prefab> BattleEffects::playerEffects() {
    std::vector<Prefab> list;
    // Filled in order, so the position in the list is the pickup's level.
    for (int level = 0; level < 5; ++level) list.push_back(pickup(level));
    return list;
}

// ---------------------------------------------------------------- the boss

Prefab BattleEffects::bossAura(int bossLevel) {
    // Each threshold below adds to the layers of the levels under it: an inner ring from 2, rising
    // rings from 3, pillars from 4 and embers at 5.
    bossLevel = std::clamp(bossLevel, 0, 5);
    const Color c = P::boss(bossLevel);
    auto circle = MagicCircle::texture(bossLevel);
    auto circleMaterial = ModelKit::glow(circle, P::withAlpha(c, 0.85f));
    auto groundGlow = ModelKit::glow(ModelKit::halo(), P::withAlpha(c, 0.45f));
    auto ringMaterial = ModelKit::glow(ModelKit::ringPicture(), P::withAlpha(c, 0.8f));
    auto pillarMesh = ModelKit::share(MeshKit::lathe({{0.18f, 0}, {0.14f, 2.5f}, {0.02f, 5.0f}}, 8, Color::white()), false);
    auto pillarMaterial = ModelKit::glow(P::withAlpha(c, 0.3f));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("bossAura", parent);
        // Runs from 7.0 to 9.0. The discs, rings, pillar circle and motes are all measured from
        // it, so the aura grows as a whole.
        const float size = 7.0f + 0.4f * float(bossLevel);
        // The flat layers lie at heights 0.03, 0.06 and 0.09. At one height they would compete for
        // the same depth and flicker.
        ModelKit::meshObject(w, "glow", root, groundQuad(), groundGlow, Vec3(0, 0.03f, 0), Vec3(0), Vec3(size * 1.4f));
        GameObject* disc = ModelKit::meshObject(w, "circle", root, groundQuad(), circleMaterial, Vec3(0, 0.06f, 0), Vec3(0), Vec3(size));
        disc->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 18, 0);
        if (bossLevel >= 2) {
            GameObject* inner = ModelKit::meshObject(w, "innerRing", root, groundQuad(), ringMaterial, Vec3(0, 0.09f, 0), Vec3(0),
                                                     Vec3(size * 0.55f));
            // Turns against the outer circle and faster: once in 8 seconds, where the circle takes
            // 20.
            inner->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, -45, 0);
        }
        if (bossLevel >= 3) {
            // Floating rings that climb the boss's body.
            for (int i = 0; i < 2; ++i) {
                // The rings hang at heights 1.8 and 3.4, the upper one smaller at 0.5 of the size
                // instead of 0.6. They turn in opposite directions, and the phase keeps them from
                // bobbing in step.
                GameObject* halo = ModelKit::meshObject(w, "risingRing", root, groundQuad(), ringMaterial,
                                                        Vec3(0, 1.8f + 1.6f * float(i), 0), Vec3(0), Vec3(size * (0.6f - 0.1f * float(i))));
                auto* t = halo->AddComponent<Turntable>();
                t->degreesPerSecond = Vec3(0, 30.0f * (i ? -1.0f : 1.0f), 0);
                t->bobHeight = 0.35f;
                t->bobSeconds = 2.6f;
                t->bobPhase = 0.5f * float(i);
            }
        }
        if (bossLevel >= 4) {
            GameObject* pillars = ModelKit::node(w, "pillars", root);
            // One turntable on the shared parent carries all the pillars round together, so their
            // spacing stays fixed.
            pillars->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 25, 0);
            const int n = bossLevel == 4 ? 4 : 6;
            for (int i = 0; i < n; ++i) {
                // A full circle in radians split evenly: 4 pillars stand 90 degrees apart, 6 stand
                // 60 apart. At level 5 their radius is 9 * 0.42 = 3.78, inside the circle's edge
                // at 4.5.
                const float a = 6.2831853f * float(i) / float(n);
                ModelKit::meshObject(w, "pillar", pillars, pillarMesh, pillarMaterial,
                                     Vec3(size * 0.42f * std::cos(a), 0, size * 0.42f * std::sin(a)));
            }
        }
        GameObject* motes = ModelKit::node(w, "motes", root, Vec3(0, 0.1f, 0));
        // Uses the same 0.42 of the size as the pillars, so the motes stay within the drawn circle
        // at each level.
        auto* ps = ModelKit::stream(motes, P::withAlpha(c, 0.9f), 14.0f + 8.0f * float(bossLevel), size * 0.42f,
                                    1.8f + 0.3f * float(bossLevel), 0.32f, 2.2f);
        ps->texture = ModelKit::spark();
        ps->angle = 4;
        if (bossLevel >= 5) {
            GameObject* embers = ModelKit::node(w, "embers", root, Vec3(0, 3.0f, 0));
            ModelKit::sparkle(embers, P::withAlpha(P::mix(c, Color::white(), 0.4f), 1), 24, 3.2f, 0.35f);
        }
        return root;
    };
}

std::vector<Prefab> BattleEffects::enemyEffectList() {
    std::vector<Prefab> list;
    // The bound is inclusive, which gives six auras with the boss level as the index.
    for (int level = 0; level <= 5; ++level) list.push_back(bossAura(level));
    return list;
}

Prefab BattleEffects::bossPortal() {
    auto circle = MagicCircle::texture(5);
    // One material serves both the outer and the inner circle; only their scale and spin differ.
    auto circleMaterial = ModelKit::glow(circle, P::withAlpha(P::hex("FF4D5A"), 0.95f));
    // A plain transparent material instead of a glow, because the hole has to darken the ground
    // beneath it.
    auto darkMaterial = eng::Material::create(eng::ShaderKind::Transparent, P::withAlpha(P::hex("1A0612"), 0.85f));
    darkMaterial->setMainTexture(ModelKit::halo());
    auto glowMaterial = ModelKit::glow(ModelKit::halo(), P::withAlpha(P::hex("FF2A4A"), 0.7f));
    auto column = ModelKit::share(MeshKit::lathe({{3.0f, 0}, {2.4f, 2.0f}, {1.2f, 6.0f}}, 24, Color::white()), false);
    auto columnMaterial = ModelKit::glow(P::withAlpha(P::hex("FF3050"), 0.12f));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("showBossEffect", parent);
        // Stacked upwards from 0.01 to 0.05: the wide glow, the dark hole over its middle, then
        // the two circles on top. The order of heights is what keeps the hole from covering the
        // circles.
        ModelKit::meshObject(w, "glow", root, groundQuad(), glowMaterial, Vec3(0, 0.01f, 0), Vec3(0), Vec3(11));
        ModelKit::meshObject(w, "hole", root, groundQuad(), darkMaterial, Vec3(0, 0.02f, 0), Vec3(0), Vec3(5.5f));
        GameObject* outer = ModelKit::meshObject(w, "circle", root, groundQuad(), circleMaterial, Vec3(0, 0.04f, 0), Vec3(0), Vec3(7.5f));
        outer->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 40, 0);
        GameObject* inner = ModelKit::meshObject(w, "circleInner", root, groundQuad(), circleMaterial, Vec3(0, 0.05f, 0), Vec3(0), Vec3(4.2f));
        // The opposite direction and a higher speed keep the two circles, which share one picture,
        // from looking like a single disc.
        inner->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, -70, 0);
        ModelKit::meshObject(w, "column", root, column, columnMaterial);
        auto* swirl = ModelKit::stream(ModelKit::node(w, "swirl", root), P::withAlpha(P::hex("FF5A6A"), 0.9f), 60, 3.0f, 3.5f, 0.35f, 1.6f);
        swirl->texture = ModelKit::spark();
        auto* smoke = ModelKit::stream(ModelKit::node(w, "smoke", root), P::withAlpha(P::hex("5A0A2A"), 0.5f), 14, 2.2f, 1.2f, 1.8f, 2.0f);
        // Smoke is blended normally, since added light would lose its dark colour.
        smoke->additive = false;
        smoke->texture = ModelKit::smoke();
        smoke->endSize = 1.8f;
        return root;
    };
}

Prefab BattleEffects::bossExplosion() {
    return [](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("bossExplosion", parent);
        // Raised to 2.5 so that the blast starts at body height. The fire, sparks and flash all
        // hang from this node, while the smoke and rings are placed from the root.
        GameObject* core = ModelKit::node(w, "core", root, Vec3(0, 2.5f, 0));
        auto* fire = ModelKit::burst(core, P::withAlpha(P::hex("FFB347"), 1), 70, 11.0f, 1.3f, 1.0f);
        fire->gravity = Vec3(0, -3, 0);
        fire->endColor = P::hex("FF4A2A");
        auto* sparks = ModelKit::burst(ModelKit::node(w, "sparks", core), P::withAlpha(P::hex("FFF0A0"), 1), 60, 16.0f, 1.0f, 0.35f);
        sparks->texture = ModelKit::spark();
        auto* smoke = ModelKit::burst(ModelKit::node(w, "smoke", root, Vec3(0, 1.5f, 0)), P::withAlpha(P::hex("6A5A60"), 0.35f), 16, 4.0f, 2.0f, 2.4f);
        smoke->additive = false;
        smoke->texture = ModelKit::smoke();
        smoke->endSize = 2.5f;
        flash(w, core, P::withAlpha(P::hex("FFE0A0"), 0.9f), 9.0f, 0.35f);
        shockRing(w, ModelKit::node(w, "ring", root, Vec3(0, 0.1f, 0)), P::withAlpha(P::hex("FFC870"), 1), 16.0f, 0.7f);
        // A smaller ring 0.15 seconds behind the first and 0.05 above it, so the two do not share
        // a plane.
        shockRing(w, ModelKit::node(w, "ring2", root, Vec3(0, 0.15f, 0)), P::withAlpha(P::hex("FF7A4A"), 0.8f), 11.0f, 0.7f, 0.15f);
        // The second ring's delay and duration add up to 0.85 seconds, well within this limit.
        root->AddComponent<EffectAutoDestroy>()->maxSeconds = 3.0f;
        return root;
    };
}

std::shared_ptr<eng::Material> BattleEffects::deadMaterial() {
    auto m = ModelKit::lit(P::hex("FFB347"), 1.5f);
    m->name = "dissolve";
    // Starts at 0, the beginning of the dissolve. These values are set by name, so the strings
    // must match the shader's own property names.
    m->SetFloat("_DissolveThreshold", 0);
    m->SetColor("_EdgeColor", P::hex("FF8A3D"));
    m->SetFloat("_EdgeWidth", 0.1f);
    m->SetFloat("_DissolveScale", 5.0f);
    return m;
}
