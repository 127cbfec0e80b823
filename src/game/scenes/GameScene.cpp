#include "game/scenes/GameScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ImpulseListener.h"
#include "engine/render/ImpulseSource.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/battle/CameraManager.h"
#include "game/battle/DestroyAfter.h"
#include "game/battle/Ejector.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/ExpController.h"
#include "game/battle/GameController.h"
#include "game/battle/HuluController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle/Prop.h"
#include "game/battle/bullet.h"
#include "game/battle_ui/BattlePanels.h"
#include "game/battle_ui/UIBlood.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ParticleRecycling.h"
#include "game/platform/AndroidSdk.h"

using eng::Color;
using eng::GameObject;
using eng::Material;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Prefab;
using eng::ShaderKind;
using eng::Texture;
using eng::Vec2;
using eng::Vec3;
using eng::World;

namespace {

// Chosen by playing (a steering bot over every floor and several seeds, and by eye):
// blocks come at 3 units/s and spawn 45 units out; at 28 units/s a bullet crosses the 12
// units of starting range in under half a second, so aiming at a block is felt at once and
// a block is worn down during the three and a half seconds it spends in range. Blocks three
// seconds apart let the player break one before turning to the next and keep a round of a
// dozen blocks well under a minute; closer together the player falls behind the health
// curve, further apart the floors drag. A lane half-width of 4 keeps every block within one
// swipe on a phone held upright, with room to slip between two blocks.
constexpr GameSceneTuning kTuning{28.0f, 3.0f, -4.0f, 4.0f};

// ---------------------------------------------------------------- colours

Color hex(const char* text) { return Color::fromHex(text); }

const std::vector<Color>& levelColors() {
    static const std::vector<Color> colors = [] {
        std::vector<Color> c;
        for (const char* h : GameConst::propColorList) c.push_back(hex(h));
        return c;
    }();
    return colors;
}

// Badge and experience-bar colour per title 0..7: from plain grey to imperial gold.
const std::vector<Color>& titleColors() {
    static const std::vector<Color> colors{hex("B8C2CC"), hex("7BD88F"), hex("5CC8F0"), hex("4F7BF2"),
                                           hex("B36CF2"), hex("F26CA7"), hex("F2994A"), hex("FFD24A")};
    return colors;
}

// Bullet colour per kind 0..5.
const std::vector<Color>& bulletColors() {
    static const std::vector<Color> colors{hex("FFF2B0"), hex("9CFFB0"), hex("8CEBFF"),
                                           hex("D59CFF"), hex("FFC46B"), hex("FF6B6B")};
    return colors;
}

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// ---------------------------------------------------------------- building blocks

std::shared_ptr<Material> lit(Color color, Color rim = Color::clear(), float rimPower = 3) {
    auto m = Material::create(ShaderKind::Lit, color);
    if (rim.a > 0) {
        m->SetColor("_RimColor", rim);
        m->SetFloat("_RimPower", rimPower);
    }
    return m;
}

std::shared_ptr<Material> glow(Color color) { return Material::create(ShaderKind::Additive, color); }

GameObject* meshObject(World& w, const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, Vec3 localPosition = Vec3(0)) {
    GameObject* o = w.CreateGameObject(name, parent);
    o->transform().setLocalPosition(localPosition);
    o->AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

std::shared_ptr<Mesh> share(const Mesh& m, bool flat = true) {
    MeshBuilder b;
    b.add(m);
    return b.build(flat);
}

GameObject* label(World& w, const std::string& name, GameObject* parent, Vec3 localPosition, float characterSize,
                  Color color) {
    GameObject* o = w.CreateGameObject(name, parent);
    o->transform().setLocalPosition(localPosition);
    auto* text = o->AddComponent<eng::TextMesh>();
    text->characterSize = characterSize;
    text->fontSize = 10;
    text->color = color;
    text->outline = true;
    return o;
}

// A one-shot particle burst.
eng::ParticleSystem* burst(GameObject* o, Color color, int count, float speed, float lifetime, float size,
                           Vec3 gravity = Vec3(0)) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->duration = lifetime;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->bursts = {eng::ParticleBurst{0, count, 1, 0.1f}};
    ps->startSpeed = eng::RandomRange(speed * 0.5f, speed);
    ps->startLifetime = eng::RandomRange(lifetime * 0.6f, lifetime);
    ps->startSize = eng::RandomRange(size * 0.6f, size);
    ps->startColor = color;
    ps->endSize = 0.3f;
    ps->gravity = gravity;
    ps->shape = eng::ParticleShape::Sphere;
    ps->radius = 0.2f;
    ps->additive = true;
    return ps;
}

// A steady stream of particles rising from a ring or disc.
eng::ParticleSystem* stream(GameObject* o, Color color, float rate, float radius, float speed, float size) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->loop = true;
    ps->duration = 2;
    ps->rateOverTime = rate;
    ps->shape = eng::ParticleShape::Cone;
    ps->angle = 10;
    ps->radius = radius;
    ps->startSpeed = eng::RandomRange(speed * 0.6f, speed);
    ps->startLifetime = eng::RandomRange(0.8f, 1.4f);
    ps->startSize = eng::RandomRange(size * 0.6f, size);
    ps->startColor = color;
    ps->endSize = 0.2f;
    ps->additive = true;
    return ps;
}

// ---------------------------------------------------------------- models

// A character of title level t: a robe, a head with a topknot, a sword arm; finer robes,
// a crown and a halo as the titles rise.
Prefab playerModel(int t) {
    const Color robe = titleColors()[size_t(t)];
    const Color trim = t >= 6 ? hex("FFE08A") : hex("F4F1E8");
    MeshBuilder body;
    body.add(MeshBuilder::cylinder(0.42f, 0.26f, 0.9f, 8, robe), MeshBuilder::translate(0, 0.45f, 0));
    body.add(MeshBuilder::cylinder(0.27f, 0.22f, 0.08f, 8, trim), MeshBuilder::translate(0, 0.82f, 0));
    body.add(MeshBuilder::icoSphere(0.24f, 1, hex("F6D3B3")), MeshBuilder::translate(0, 1.12f, 0));
    body.add(MeshBuilder::icoSphere(0.12f, 0, hex("2B2B33")), MeshBuilder::translate(0, 1.38f, -0.04f));
    if (t >= 3) body.add(MeshBuilder::cone(0.2f, 0.25f, 6, trim), MeshBuilder::translate(0, 1.5f, 0));
    auto bodyMesh = body.build(true);
    MeshBuilder arm;
    arm.add(MeshBuilder::box(Vec3(0.14f, 0.5f, 0.14f), robe), MeshBuilder::translate(0, -0.25f, 0));
    arm.add(MeshBuilder::box(Vec3(0.06f, 0.9f, 0.03f), hex("DDE6F0")), MeshBuilder::translate(0, -0.2f, 0.45f) *
                                                                         glm::mat4_cast(eng::quatFromEuler(Vec3(90, 0, 0))));
    arm.add(MeshBuilder::box(Vec3(0.24f, 0.05f, 0.08f), hex("E0B04A")), MeshBuilder::translate(0, -0.5f, 0.05f));
    auto armMesh = arm.build(true);
    auto haloMesh = share(MeshBuilder::torus(0.32f, 0.035f, 20, 6, Color::white()), false);
    auto material = lit(Color::white(), withAlpha(robe, 1), 2.5f);
    auto haloMaterial = glow(withAlpha(hex("FFE9A0"), 0.9f));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("playerModel", parent);
        meshObject(w, "body", root, bodyMesh, material);
        GameObject* swordArm = meshObject(w, "arm", root, armMesh, material, Vec3(0.38f, 0.8f, 0.05f));
        GameObject* halo = nullptr;
        if (t >= 5) {
            halo = meshObject(w, "halo", root, haloMesh, haloMaterial, Vec3(0, 1.25f, -0.25f));
            halo->transform().setLocalEulerAngles(Vec3(70, 0, 0));
        }
        auto* anim = root->AddComponent<eng::Animator>();
        anim->addState({"attack0", 0.5f, true, ""});
        anim->addState({"attack1", 0.4f, true, ""});
        eng::Transform* armT = &swordArm->transform();
        eng::Transform* haloT = halo ? &halo->transform() : nullptr;
        anim->driver = [armT, haloT](eng::Animator& a, float) {
            const float swing = std::sin(a.phase() * 6.2831853f);
            const float reach = a.currentState() == "attack1" ? 55.0f : 35.0f;
            armT->setLocalEulerAngles(Vec3(-40 - reach * swing, 0, 0));
            if (haloT) haloT->setLocalEulerAngles(Vec3(70, a.stateTime() * 60, 0));
        };
        return root;
    };
}

// Monster k (0..14): five body plans in three palettes. The model stands on its origin and is
// about 1.6 units tall at scale 1; as a boss it is shown five times larger. The child
// "enemy" + k carries the whole body so that it can be tinted and dissolved as one.
Prefab monsterModel(int k) {
    static const Color palettes[3][3] = {
        {hex("6FBF73"), hex("3E7D4A"), hex("FFE066")},
        {hex("B565D9"), hex("6B2F8F"), hex("FF5C5C")},
        {hex("E07A3F"), hex("8F3E1E"), hex("7CF2FF")},
    };
    const Color* p = palettes[(k / 5) % 3];
    const Color skin = p[0], dark = p[1], eye = p[2];
    MeshBuilder b;
    switch (k % 5) {
        case 0:  // blob
            b.add(MeshBuilder::icoSphere(0.75f, 1, skin), MeshBuilder::place(Vec3(0, 0.7f, 0), Vec3(0), Vec3(1, 0.9f, 1)));
            b.add(MeshBuilder::cone(0.18f, 0.4f, 5, dark), MeshBuilder::translate(0, 1.45f, 0));
            break;
        case 1:  // horned ogre
            b.add(MeshBuilder::box(Vec3(1.1f, 1.0f, 0.8f), skin), MeshBuilder::translate(0, 0.7f, 0));
            b.add(MeshBuilder::box(Vec3(0.7f, 0.55f, 0.6f), skin), MeshBuilder::translate(0, 1.45f, 0));
            b.add(MeshBuilder::cone(0.12f, 0.45f, 5, dark), MeshBuilder::place(Vec3(-0.3f, 1.85f, 0), Vec3(0, 0, 25)));
            b.add(MeshBuilder::cone(0.12f, 0.45f, 5, dark), MeshBuilder::place(Vec3(0.3f, 1.85f, 0), Vec3(0, 0, -25)));
            b.add(MeshBuilder::box(Vec3(0.3f, 0.25f, 0.3f), dark), MeshBuilder::translate(-0.35f, 0.1f, 0));
            b.add(MeshBuilder::box(Vec3(0.3f, 0.25f, 0.3f), dark), MeshBuilder::translate(0.35f, 0.1f, 0));
            break;
        case 2:  // wraith
            b.add(MeshBuilder::cone(0.7f, 1.5f, 7, skin), MeshBuilder::place(Vec3(0, 0.75f, 0)));
            b.add(MeshBuilder::icoSphere(0.42f, 1, skin), MeshBuilder::translate(0, 1.55f, 0));
            b.add(MeshBuilder::torus(0.5f, 0.06f, 12, 4, dark), MeshBuilder::translate(0, 1.05f, 0));
            break;
        case 3:  // beetle
            b.add(MeshBuilder::icoSphere(0.8f, 1, skin), MeshBuilder::place(Vec3(0, 0.6f, 0), Vec3(0), Vec3(1, 0.6f, 1.2f)));
            b.add(MeshBuilder::icoSphere(0.38f, 1, dark), MeshBuilder::translate(0, 0.7f, -0.85f));
            for (int i = -1; i <= 1; ++i) {
                b.add(MeshBuilder::box(Vec3(0.1f, 0.5f, 0.1f), dark), MeshBuilder::place(Vec3(-0.75f, 0.25f, 0.4f * i), Vec3(0, 0, 30)));
                b.add(MeshBuilder::box(Vec3(0.1f, 0.5f, 0.1f), dark), MeshBuilder::place(Vec3(0.75f, 0.25f, 0.4f * i), Vec3(0, 0, -30)));
            }
            b.add(MeshBuilder::cone(0.1f, 0.5f, 4, eye), MeshBuilder::place(Vec3(0, 1.0f, -0.9f), Vec3(-60, 0, 0)));
            break;
        default:  // serpent
            for (int i = 0; i < 4; ++i)
                b.add(MeshBuilder::icoSphere(0.42f - 0.05f * i, 1, i % 2 ? dark : skin),
                      MeshBuilder::translate(0.25f * std::sin(float(i) * 1.7f), 0.35f + 0.38f * float(i), 0.1f * float(i)));
            b.add(MeshBuilder::cone(0.2f, 0.35f, 5, dark), MeshBuilder::place(Vec3(0, 1.85f, -0.1f), Vec3(-20, 0, 0)));
            break;
    }
    // Eyes facing the player (at -z).
    const float eyeY = k % 5 == 2 ? 1.6f : (k % 5 == 3 ? 0.75f : (k % 5 == 4 ? 1.5f : 1.0f));
    const float eyeZ = k % 5 == 3 ? -1.2f : (k % 5 == 1 ? -0.32f : -0.55f);
    b.add(MeshBuilder::icoSphere(0.1f, 0, eye), MeshBuilder::translate(-0.16f, k % 5 == 1 ? 1.5f : eyeY, eyeZ));
    b.add(MeshBuilder::icoSphere(0.1f, 0, eye), MeshBuilder::translate(0.16f, k % 5 == 1 ? 1.5f : eyeY, eyeZ));
    auto mesh = b.build(true);
    auto material = lit(Color::white(), withAlpha(skin, 1), 2);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("EnemyModel", parent);
        root->transform().setLocalScale(Vec3(5));
        GameObject* part = meshObject(w, "enemy" + std::to_string(k), root, mesh, material);
        auto* anim = root->AddComponent<eng::Animator>();
        anim->addState({"idle", 1.6f, true, ""});
        anim->addState({"run", 0.6f, true, ""});
        anim->addState({"fight", 0.8f, true, ""});
        anim->addState({"die", 1.0f, false, ""});
        anim->addTransition({"", "fight", "change", 1});
        anim->addTransition({"", "die", "change", 2});
        anim->Play("idle");
        eng::Transform* body = &part->transform();
        anim->driver = [body](eng::Animator& a, float) {
            const float t = a.phase() * 6.2831853f;
            const std::string& s = a.currentState();
            if (s == "die") {
                body->setLocalEulerAngles(Vec3(-25 * std::min(a.normalizedTime(), 1.0f), 0, 0));
                return;
            }
            const float hop = s == "idle" ? 0.04f : 0.1f;
            body->setLocalPosition(Vec3(0, hop * std::fabs(std::sin(t)), 0));
            body->setLocalEulerAngles(Vec3(0, 0, (s == "fight" ? 8.0f : 4.0f) * std::sin(t)));
        };
        return root;
    };
}

// Books 0..4 by level, then the five swords.
std::vector<Prefab> propModels() {
    std::vector<Prefab> list;
    for (int level = 0; level < 5; ++level) {
        MeshBuilder b;
        b.add(MeshBuilder::box(Vec3(0.7f, 0.9f, 0.22f), levelColors()[size_t(level)]));
        b.add(MeshBuilder::box(Vec3(0.62f, 0.82f, 0.24f), hex("FFF8E6")), MeshBuilder::translate(0.05f, 0, 0));
        b.add(MeshBuilder::box(Vec3(0.12f, 0.92f, 0.26f), hex("8A5A2B")), MeshBuilder::translate(-0.33f, 0, 0));
        auto mesh = b.build(true);
        auto material = lit(Color::white(), withAlpha(levelColors()[size_t(level)], 1), 1.5f);
        list.push_back([=](World& w, GameObject* parent) {
            GameObject* o = meshObject(w, "book", parent, mesh, material);
            o->transform().setLocalEulerAngles(Vec3(-15, 20, 0));
            return o;
        });
    }
    for (int level = 0; level < 5; ++level) {
        MeshBuilder b;
        const float length = 1.1f + 0.1f * float(level);
        b.add(MeshBuilder::box(Vec3(0.12f, length, 0.04f), hex("E6EEF5")), MeshBuilder::translate(0, length * 0.5f, 0));
        b.add(MeshBuilder::cone(0.06f, 0.18f, 4, hex("E6EEF5")), MeshBuilder::translate(0, length + 0.09f, 0));
        b.add(MeshBuilder::box(Vec3(0.46f, 0.07f, 0.1f), levelColors()[size_t(level)]), MeshBuilder::translate(0, 0, 0));
        b.add(MeshBuilder::box(Vec3(0.07f, 0.3f, 0.07f), hex("6B3F1F")), MeshBuilder::translate(0, -0.18f, 0));
        auto mesh = b.build(true);
        auto material = lit(Color::white(), withAlpha(levelColors()[size_t(level)], 1), 1.5f);
        list.push_back([=](World& w, GameObject* parent) {
            GameObject* o = meshObject(w, "sword", parent, mesh, material);
            o->transform().setLocalEulerAngles(Vec3(0, 0, -35));
            return o;
        });
    }
    return list;
}

// The glow around a block's prop: a soft halo, with sparks from level 2 up.
std::vector<Prefab> propEffects() {
    std::vector<Prefab> list;
    auto halo = share(MeshBuilder::icoSphere(0.75f, 2, Color::white()), false);
    for (int level = 0; level < 5; ++level) {
        const Color c = levelColors()[size_t(level)];
        auto material = glow(withAlpha(c, 0.12f + 0.04f * float(level)));
        list.push_back([=](World& w, GameObject* parent) {
            GameObject* o = meshObject(w, "glow", parent, halo, material);
            if (level >= 2) stream(o, withAlpha(c, 0.9f), 4.0f * float(level), 0.5f, 0.8f, 0.18f);
            return o;
        });
    }
    return list;
}

// The block: a spinning rock with the health number on its face and the prop on top.
Prefab blockTemplate() {
    auto rockMesh = share(MeshBuilder::icoSphere(1.0f, 1, Color::white()));
    auto normal = lit(hex("8C7B6B"), hex("FFE7C2"), 2.5f);
    auto hitLook = lit(hex("FFB39A"), hex("FFFFFF"), 1.2f);
    hitLook->SetColor("_Emission", withAlpha(hex("FF6A3D"), 0.5f));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("prop", parent);
        auto* box = root->AddComponent<eng::BoxCollider>();
        box->size = Vec3(2, 2, 2);
        GameObject* rock = meshObject(w, "rock", root, rockMesh, normal);
        rock->transform().setLocalScale(Vec3(1.05f, 0.95f, 1.0f));
        w.CreateGameObject("propInfo", root);
        label(w, "HealthText", root, Vec3(0, 0.05f, -1.2f), 0.85f, Color::white());
        label(w, "NameText", root, Vec3(0, 2.7f, 0), 0.45f, Color::white());
        auto* prop = root->AddComponent<Prop>();
        prop->defaultMaterial = normal;
        prop->hitMaterial = hitLook;
        return root;
    };
}

Prefab bossTemplate() {
    auto explosion = [](World& w, GameObject* parent) {
        GameObject* o = w.CreateGameObject("bossExplosion", parent);
        burst(o, hex("FFB347"), 60, 9, 1.2f, 1.1f, Vec3(0, -4, 0));
        o->AddComponent<DestroyAfter>()->lifetime = 2.5f;
        return o;
    };
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("Boss", parent);
        auto* box = root->AddComponent<eng::BoxCollider>();
        // As wide as the lane and more: a boss the player could step around would walk on
        // for ever, and the next round only starts with its death.
        box->center = Vec3(0, 2.5f, 0);
        box->size = Vec3(10.5f, 7, 2.5f);
        auto* enemy = root->AddComponent<Enemy>();
        enemy->dieEffect = explosion;
        return root;
    };
}

std::vector<Prefab> bossAuras() {
    std::vector<Prefab> list;
    auto ring = share(MeshBuilder::torus(3.6f, 0.1f, 40, 4, Color::white()), false);
    for (int level = 0; level <= GameConst::BOSS_LEVEL_MAX; ++level) {
        const Color c = GameConst::getEnemyColor(level);
        auto material = glow(withAlpha(c, 0.8f));
        list.push_back([=](World& w, GameObject* parent) {
            GameObject* o = meshObject(w, "aura", parent, ring, material);
            stream(o, withAlpha(c, 0.8f), 18.0f + 6.0f * float(level), 3.4f, 2.5f, 0.4f);
            return o;
        });
    }
    return list;
}

Prefab bossPortal() {
    auto disc = share(MeshBuilder::cylinder(3.2f, 3.2f, 0.02f, 32, Color::white()), false);
    auto ring = share(MeshBuilder::torus(3.2f, 0.12f, 32, 4, Color::white()), false);
    auto discMaterial = glow(withAlpha(hex("B0182E"), 0.55f));
    auto ringMaterial = glow(withAlpha(hex("FF4D4D"), 0.9f));
    return [=](World& w, GameObject* parent) {
        GameObject* o = meshObject(w, "showBossEffect", parent, disc, discMaterial);
        meshObject(w, "ring", o, ring, ringMaterial);
        stream(o, withAlpha(hex("FF5A4D"), 0.9f), 40, 3.0f, 3.0f, 0.4f);
        return o;
    };
}

Prefab gourdTemplate() {
    MeshBuilder b;
    b.add(MeshBuilder::icoSphere(0.55f, 1, hex("F2A93B")), MeshBuilder::translate(0, 0.55f, 0));
    b.add(MeshBuilder::icoSphere(0.38f, 1, hex("F2A93B")), MeshBuilder::translate(0, 1.25f, 0));
    b.add(MeshBuilder::torus(0.2f, 0.05f, 10, 4, hex("B23A2E")), MeshBuilder::translate(0, 0.95f, 0));
    b.add(MeshBuilder::cylinder(0.05f, 0.04f, 0.25f, 5, hex("5C3A1E")), MeshBuilder::translate(0, 1.7f, 0));
    auto mesh = b.build(true);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("hulu", parent);
        auto material = lit(Color::white(), hex("FFF2A8"), 0.8f);
        GameObject* gourd = meshObject(w, "propHulu", root, mesh, material);
        gourd->transform().setLocalScale(Vec3(1.6f));
        root->AddComponent<HuluController>();
        return root;
    };
}

// ---------------------------------------------------------------- pooled objects

Prefab bulletTemplate(int kind) {
    auto mesh = share(MeshBuilder::capsule(0.11f + 0.015f * float(kind), 0.55f, 6, 2, Color::white()), false);
    auto material = glow(withAlpha(bulletColors()[size_t(kind)], 1));
    return [=](World& w, GameObject* parent) {
        GameObject* o = w.CreateGameObject("bullet" + std::to_string(kind), parent);
        GameObject* shape = meshObject(w, "shape", o, mesh, material);
        shape->transform().setLocalEulerAngles(Vec3(90, 0, 0));
        o->AddComponent<eng::SphereCollider>()->radius = 0.2f;
        o->AddComponent<bullet>()->hitEffect = GAMEOBJ(int(GAMEOBJ::hit0) + kind);
        return o;
    };
}

Prefab hitTemplate(int kind) {
    const Color c = bulletColors()[size_t(kind)];
    return [=](World& w, GameObject* parent) {
        GameObject* o = w.CreateGameObject("hit" + std::to_string(kind), parent);
        burst(o, withAlpha(c, 1), 10, 4, 0.3f, 0.22f);
        o->AddComponent<ParticleRecycling>();
        return o;
    };
}

Prefab orbTemplate() {
    auto mesh = share(MeshBuilder::icoSphere(0.2f, 1, Color::white()), false);
    auto core = glow(withAlpha(hex("FFE066"), 1));
    return [=](World& w, GameObject* parent) {
        GameObject* o = meshObject(w, "exp", parent, mesh, core);
        o->AddComponent<ExpController>();
        return o;
    };
}

Prefab blockBreakTemplate() {
    return [](World& w, GameObject* parent) {
        GameObject* o = w.CreateGameObject("dieEffect", parent);
        burst(o, hex("FFB15C"), 28, 7, 0.7f, 0.5f, Vec3(0, -9, 0));
        o->AddComponent<ParticleRecycling>();
        return o;
    };
}

std::vector<Prefab> pickupEffects() {
    std::vector<Prefab> list;
    for (int level = 0; level < 5; ++level) {
        const Color c = levelColors()[size_t(level)];
        list.push_back([=](World& w, GameObject* parent) {
            GameObject* o = w.CreateGameObject("pickupEffect", parent);
            auto* ps = burst(o, withAlpha(c, 1), 14 + 6 * level, 3.5f, 0.7f, 0.3f, Vec3(0, 2, 0));
            ps->shape = eng::ParticleShape::Cone;
            ps->radius = 0.5f;
            o->AddComponent<DestroyAfter>()->lifetime = 1.2f;
            return o;
        });
    }
    return list;
}

// The gun: an empty muzzle that the firing routine takes positions from.
Prefab gunTemplate() {
    return [](World& w, GameObject* parent) {
        GameObject* o = w.CreateGameObject("ejector", parent);
        o->transform().setLocalPosition(Vec3(0, 1.21f, 0.88f));
        o->AddComponent<Ejector>();
        return o;
    };
}

// ---------------------------------------------------------------- sound

// Short synthesised effects, one per clip name the game plays, and a pentatonic loop.
std::shared_ptr<eng::AudioClip> synthClip(const std::string& name) {
    constexpr int rate = 22050;
    auto tone = [](float seconds, float f0, float f1, float noise, float volume) {
        std::vector<float> s(size_t(seconds * rate));
        float phase = 0;
        unsigned seed = 12345;
        for (size_t i = 0; i < s.size(); ++i) {
            const float t = float(i) / float(s.size());
            phase += (f0 + (f1 - f0) * t) / rate;
            seed = seed * 1103515245u + 12345u;
            const float n = float((seed >> 16) & 0x7fff) / 16384.0f - 1.0f;
            const float env = (1 - t) * (1 - t) * std::min(1.0f, float(i) / 80.0f);
            s[i] = volume * env * ((1 - noise) * std::sin(phase * 6.2831853f) + noise * n);
        }
        return s;
    };
    std::vector<float> samples;
    if (name == "shoot1" || name == "shoot0")
        samples = tone(0.07f, 1400, 700, 0.15f, 0.25f);
    else if (name.rfind("hit", 0) == 0)
        samples = tone(0.09f, 320 + 40 * float(name.back() - '0'), 160, 0.6f, 0.4f);
    else if (name.rfind("boss_hit", 0) == 0)
        samples = tone(0.12f, 180, 90, 0.5f, 0.45f);
    else if (name == "explosion")
        samples = tone(0.45f, 120, 40, 0.85f, 0.7f);
    else if (name.rfind("playEffect", 0) == 0)
        samples = tone(0.28f, 520 + 90 * float(name.back() - '0'), 1320, 0.0f, 0.35f);
    else if (name == "boss_roar0" || name == "boss_fight")
        samples = tone(1.2f, 110, 70, 0.45f, 0.7f);
    else if (name == "boss_coming_tip")
        samples = tone(0.9f, 660, 440, 0.05f, 0.45f);
    else if (name == "die" || name == "boss_die")
        samples = tone(0.8f, 440, 90, 0.2f, 0.55f);
    else if (name.rfind("bgm", 0) == 0) {
        static const float notes[] = {392, 440, 523.25f, 587.33f, 659.25f, 587.33f, 523.25f, 440};
        for (float f : notes) {
            std::vector<float> n = tone(0.5f, f, f, 0.0f, 0.18f);
            samples.insert(samples.end(), n.begin(), n.end());
        }
    } else
        samples = tone(0.12f, 880, 660, 0.0f, 0.3f);
    return eng::AudioClip::fromSamples(name, std::move(samples), rate);
}

// ---------------------------------------------------------------- textures for the HUD

std::shared_ptr<Texture> roundTexture(int size, Color fill, Color ring) {
    auto t = Texture::create(size, size);
    const float r = float(size) * 0.5f;
    t->fillCircle(r, r, r - 1, ring);
    t->fillCircle(r, r, r * 0.82f, fill);
    return t;
}

std::shared_ptr<Texture> panelTexture(Color fill) {
    auto t = Texture::create(64, 64);
    t->fillRoundedRect(0, 0, 64, 64, 14, fill);
    return t;
}

std::shared_ptr<Texture> glowTexture(Color c) {
    auto t = Texture::create(128, 128);
    t->radialGradient(64, 64, 64, c, withAlpha(c, 0));
    return t;
}

// Title emblem t: a medallion with one pip per title step.
std::shared_ptr<Texture> titlePicture(int t) {
    auto tex = Texture::create(128, 128);
    const Color c = titleColors()[size_t(t)];
    tex->fillCircle(64, 64, 62, hex("2A2238"));
    tex->strokeCircle(64, 64, 60, 6, c);
    tex->fillCircle(64, 64, 30, c);
    tex->fillCircle(64, 64, 18, hex("FFF6D8"));
    for (int i = 0; i <= t; ++i) {
        const float a = -1.5707963f + 6.2831853f * float(i) / 8.0f;
        tex->fillCircle(64 + 45 * std::cos(a), 64 + 45 * std::sin(a), 6, hex("FFF6D8"));
    }
    return tex;
}

std::shared_ptr<Texture> bannerPicture(Color band, Color edge) {
    auto t = Texture::create(256, 64);
    t->fillRoundedRect(0, 8, 256, 48, 18, edge);
    t->fillRoundedRect(6, 14, 244, 36, 14, band);
    return t;
}

// ---------------------------------------------------------------- HUD widgets

GameObject* uiNode(World& w, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size,
                   Vec2 pivot = Vec2(0.5f, 0.5f)) {
    GameObject* o = w.CreateGameObject(name, parent);
    auto* rect = o->AddComponent<eng::UIRect>();
    rect->setAnchor(anchor);
    rect->pivot = pivot;
    rect->size = size;
    o->transform().setLocalPosition(Vec3(position, 0));
    return o;
}

eng::Image* uiImage(GameObject* o, Color color, std::shared_ptr<Texture> sprite = nullptr) {
    auto* image = o->AddComponent<eng::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    image->raycastTarget = false;
    return image;
}

eng::Text* uiText(World& w, const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                  const std::string& text, int fontSize, Color color,
                  eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter) {
    GameObject* o = uiNode(w, name, parent, Vec2(0.5f, 0.5f), position, size);
    auto* t = o->AddComponent<eng::Text>();
    t->setText(text);
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->outline = true;
    t->outlineColor = withAlpha(hex("1A1020"), 0.85f);
    return t;
}

GameObject* stretchedPanel(World& w, const std::string& name, GameObject* parent) {
    GameObject* o = w.CreateGameObject(name, parent);
    o->AddComponent<eng::UIRect>()->setStretch(0);
    return o;
}

// The screens that open over the battle; each starts hidden.
GameObject* buildPropChoicePanel(World& w, GameObject* canvas) {
    GameObject* panel = stretchedPanel(w, kPropChoicePanelName, canvas);
    panel->SetActive(false);
    BattlePanels::buildPropChoice(w, panel);
    return panel;
}

GameObject* buildDefeatPanel(World& w, GameObject* canvas) {
    GameObject* panel = stretchedPanel(w, kDefeatPanelName, canvas);
    panel->SetActive(false);
    BattlePanels::buildDefeat(w, panel);
    return panel;
}

GameObject* buildVictoryPanel(World& w, GameObject* canvas) {
    GameObject* panel = stretchedPanel(w, kVictoryPanelName, canvas);
    panel->SetActive(false);
    BattlePanels::buildVictory(w, panel);
    return panel;
}

void buildHud(World& w) {
    GameObject* canvas = w.CreateGameObject("UIGame");
    canvas->AddComponent<eng::Canvas>();
    const Vec2 topLeft(0, 1), topRight(1, 1), top(0.5f, 1), centre(0.5f, 0.5f);
    const Color gold = hex("FFD45C"), ink = hex("FFF6E0");
    auto panelDark = panelTexture(withAlpha(hex("1C1530"), 0.72f));

    // Full-screen red tint behind the boss warning.
    GameObject* tintObj = stretchedPanel(w, "tipBossBg", canvas);
    eng::Image* tint = uiImage(tintObj, Color(1, 0, 0, 0));

    // Title badge, its glow and the experience bar.
    eng::Image* buff = uiImage(uiNode(w, "buffLight", canvas, topLeft, Vec2(135, -150), Vec2(190, 190)),
                               Color(0.85f, 0.85f, 0.1f, 0), glowTexture(Color::white()));
    GameObject* badgeObj = uiNode(w, "titleBg", canvas, topLeft, Vec2(135, -150), Vec2(190, 190));
    eng::Image* badge = uiImage(badgeObj, titleColors()[0], roundTexture(128, Color::white(), withAlpha(hex("1C1530"), 0.9f)));
    std::vector<std::shared_ptr<Texture>> titles;
    for (int t = 0; t < GameConst::TITLE_COUNT; ++t) titles.push_back(titlePicture(t));
    uiImage(uiNode(w, "title", badgeObj, centre, Vec2(0), Vec2(150, 150)), Color::white(), titles[0]);

    GameObject* bar = uiNode(w, "titleExp", canvas, topLeft, Vec2(245, -150), Vec2(380, 44), Vec2(0, 0.5f));
    uiImage(bar, withAlpha(hex("1C1530"), 0.8f), panelDark);
    GameObject* fillObj = stretchedPanel(w, "barProgress", bar);
    fillObj->GetComponent<eng::UIRect>()->setStretch(-6);
    eng::Image* fill = uiImage(fillObj, titleColors()[0], panelTexture(Color::white()));
    fill->type = eng::ImageType::Filled;
    fill->fillMethod = eng::FillMethod::Horizontal;
    uiText(w, "txtGongDe", bar, Vec2(0, 52), Vec2(380, 50), "功德", 34, gold, eng::TextAnchor::MiddleLeft);

    // The rival to overtake.
    GameObject* rank = uiNode(w, "PanelRank", canvas, topRight, Vec2(-40, -80), Vec2(360, 150), Vec2(1, 1));
    uiImage(rank, Color::white(), panelDark);
    uiText(w, "txtRankLabel", rank, Vec2(0, 45), Vec2(330, 44), "下一个目标", 30, withAlpha(ink, 0.8f));
    uiText(w, "txtRankName", rank, Vec2(0, 0), Vec2(340, 50), "", 38, ink);
    uiText(w, "txtRankZhanLi", rank, Vec2(0, -45), Vec2(330, 44), "0", 36, gold);

    eng::Text* progress = uiText(w, "txtDy", canvas, Vec2(0, 0), Vec2(700, 60), "", 40, ink);
    progress->gameObject()->GetComponent<eng::UIRect>()->setAnchor(top);
    progress->transform().setLocalPosition(Vec3(0, -290, 0));

    // The boss warning banner slides in from the left.
    GameObject* warning = uiNode(w, "tipBoss", canvas, centre, Vec2(-1080, 360), Vec2(1080, 220));
    uiImage(warning, withAlpha(hex("5A0A14"), 0.9f), bannerPicture(hex("7A0F1E"), hex("FFB347")));
    uiText(w, "txtTipBoss", warning, Vec2(0, 0), Vec2(1000, 200), "强大的妖魔即将来袭！", 76, gold);

    // The boss introduction.
    GameObject* intro = uiNode(w, "BossTitle", canvas, centre, Vec2(0, 260), Vec2(860, 320));
    uiImage(intro, Color::white(), panelDark);
    uiImage(uiNode(w, "imageBossTitle", intro, centre, Vec2(0, 80), Vec2(760, 130)), Color::white());
    uiText(w, "txtBossName", intro, Vec2(0, -60), Vec2(800, 110), "", 80, gold);

    // The boss health panel.
    GameObject* hp = uiNode(w, "BossHp", canvas, top, Vec2(0, -240), Vec2(900, 120), Vec2(0.5f, 1));
    uiImage(hp, Color::white(), panelDark);
    uiText(w, "txtBossName", hp, Vec2(0, 28), Vec2(860, 50), "", 40, gold);
    GameObject* redObj = uiNode(w, "BooldRed", hp, centre, Vec2(0, -28), Vec2(840, 34));
    eng::Image* red = uiImage(redObj, hex("E8413C"), panelTexture(Color::white()));
    GameObject* greenObj = uiNode(w, "BooldGreed", hp, centre, Vec2(0, -28), Vec2(840, 34));
    eng::Image* green = uiImage(greenObj, hex("5BE36B"), panelTexture(Color::white()));
    for (eng::Image* layer : {red, green}) {
        layer->type = eng::ImageType::Filled;
        layer->fillMethod = eng::FillMethod::Horizontal;
    }
    hp->AddComponent<UIBlood>();

    // Tip pop-up.
    GameObject* tip = uiNode(w, "propTip", canvas, centre, Vec2(0, -260), Vec2(760, 120));
    uiImage(tip, Color::white(), panelDark);
    uiText(w, "txtTips", tip, Vec2(0, 0), Vec2(720, 110), "", 50, gold);

    GameObject* choice = buildPropChoicePanel(w, canvas);
    GameObject* defeat = buildDefeatPanel(w, canvas);
    GameObject* victory = buildVictoryPanel(w, canvas);

    auto* hud = canvas->AddComponent<UIGame>();
    hud->PanelRank = rank;
    hud->buffLight = buff;
    hud->tipBoss = warning;
    hud->tipBossBg = tint;
    hud->titleList = titles;
    hud->titleBg = badge;
    hud->PanelPropList = choice;
    hud->titleExp = bar;
    hud->sTitleColorList = titleColors();
    hud->panelGameOver = defeat;
    hud->panelWin = victory;
    hud->propTip = tip;
    hud->listBossTitle = {bannerPicture(hex("8A1C2B"), hex("FFB347")), bannerPicture(hex("3A0A4F"), hex("FFD45C"))};
    hud->txtDy = progress;
    hud->adTips = [panelDark](World& world, GameObject* parent) {
        GameObject* toast = uiNode(world, "adTips", parent, Vec2(0.5f, 0.5f), Vec2(0), Vec2(640, 100));
        uiImage(toast, Color::white(), panelDark);
        uiText(world, "txtTips", toast, Vec2(0), Vec2(600, 90), "", 44, hex("FFF6E0"));
        toast->AddComponent<DestroyAfter>()->lifetime = 2;
        return toast;
    };
}

// ---------------------------------------------------------------- the lane

void buildLane(World& w, GameObject* battle) {
    MeshBuilder ground;
    ground.add(MeshBuilder::plane(80, 120, 1, 1, hex("3F5B45")), MeshBuilder::translate(0, -0.02f, 30));
    ground.add(MeshBuilder::box(Vec3(11, 0.1f, 80), hex("A39580")), MeshBuilder::translate(0, -0.03f, 22));
    for (int i = 0; i < 16; ++i) {
        const float z = -14 + 5.0f * float(i);
        ground.add(MeshBuilder::box(Vec3(10.6f, 0.02f, 0.12f), hex("8A7D6A")), MeshBuilder::translate(0, 0.03f, z));
    }
    for (int side = -1; side <= 1; side += 2) {
        ground.add(MeshBuilder::box(Vec3(0.5f, 0.35f, 80), hex("6E6458")), MeshBuilder::translate(5.8f * float(side), 0.15f, 22));
        for (int i = 0; i < 9; ++i) {
            const float z = -10 + 8.0f * float(i);
            ground.add(MeshBuilder::box(Vec3(0.45f, 1.6f, 0.45f), hex("7A2E2A")), MeshBuilder::translate(6.6f * float(side), 0.8f, z));
            ground.add(MeshBuilder::box(Vec3(0.7f, 0.5f, 0.7f), hex("F2C14E")), MeshBuilder::translate(6.6f * float(side), 1.85f, z));
            ground.add(MeshBuilder::cone(0.75f, 1.8f + 0.4f * float(i % 3), 6, hex("2F5E3A")),
                       MeshBuilder::translate(9.5f * float(side), 0.9f, z + 3));
        }
    }
    meshObject(w, "lane", battle, ground.build(true), lit(Color::white()));

    // Far mountains and a few clouds, so that the sky over the boss is not empty.
    MeshBuilder hills;
    const float peaks[][4] = {{-60, 120, 26, 34}, {-25, 135, 30, 46}, {15, 125, 24, 30}, {50, 140, 34, 52},
                              {85, 115, 22, 28}, {-90, 110, 20, 24}, {0, 160, 40, 62}};
    for (const auto& p : peaks) {
        hills.add(MeshBuilder::cone(p[2], p[3], 7, hex("5E7A8C")), MeshBuilder::translate(p[0], p[3] * 0.5f - 1, p[1]));
        // The cap a little wider than the peak it sits on, so that the two never share a surface.
        hills.add(MeshBuilder::cone(p[2] * 0.36f, p[3] * 0.345f, 7, hex("F2F5F7")),
                  MeshBuilder::translate(p[0], p[3] * (1 - 0.1725f) - 1 + 0.3f, p[1]));
    }
    meshObject(w, "mountains", battle, hills.build(true), lit(hex("DDE6EE")));
    MeshBuilder clouds;
    const float puffs[][3] = {{-30, 38, 95}, {22, 44, 105}, {-5, 52, 120}, {45, 34, 90}, {-55, 46, 110}};
    for (const auto& c : puffs)
        for (int i = 0; i < 3; ++i)
            clouds.add(MeshBuilder::icoSphere(5.0f - float(i), 1, Color::white()),
                       MeshBuilder::place(Vec3(c[0] + 5.5f * float(i), c[1] + 0.8f * float(i % 2), c[2]), Vec3(0),
                                          Vec3(1.6f, 0.8f, 1)));
    meshObject(w, "clouds", battle, clouds.build(true), Material::create(ShaderKind::Unlit, withAlpha(hex("FFFFFF"), 1)));
}

}  // namespace

const GameSceneTuning& gameSceneTuning() { return kTuning; }

void registerGameScene(World& world) { world.registerScene(kGameSceneName, &buildGameScene); }

void buildGameScene(World& w) {
    World::BuildScope scope(w);

    // The camera's manager first: its start-up puts the run in BOSS before the controller's
    // start-up sets BEGIN.
    GameObject* cameraObj = w.CreateGameObject("Main Camera");
    cameraObj->transform().setLocalEulerAngles(Vec3(40, 0, 0));
    auto* cameraManager = cameraObj->AddComponent<CameraManager>();
    auto* camera = cameraObj->AddComponent<eng::Camera>();
    camera->fieldOfView = 60;
    camera->backgroundColor = hex("9CC7E8");
    auto* impulse = cameraObj->AddComponent<eng::ImpulseSource>();
    impulse->amplitude = 0.22f;
    impulse->duration = 0.35f;

    GameObject* controllerObj = w.CreateGameObject("GameController");
    auto* controller = controllerObj->AddComponent<GameController>();
    controller->bulletSpeed = kTuning.bulletSpeed;
    for (int t = 0; t < GameConst::TITLE_COUNT; ++t) controller->playerList.push_back(playerModel(t));

    GameObject* sun = w.CreateGameObject("Directional Light");
    sun->transform().setLocalEulerAngles(Vec3(50, -35, 0));
    sun->AddComponent<eng::Light>();

    GameObject* audioObj = w.CreateGameObject("AudioManager");
    for (int i = 0; i < 5; ++i) audioObj->AddComponent<eng::AudioSource>();
    auto* audio = audioObj->AddComponent<AudioManager>();
    for (const std::string& name : GameConst::allAudioNames()) audio->AudioClipArray.push_back(synthClip(name));

    GameObject* poolObj = w.CreateGameObject("ObjectPooler");
    GameObject* parked = w.CreateGameObject("PoolHolder", poolObj);
    auto* pool = poolObj->AddComponent<ObjectPooler>();
    pool->parent = parked;
    for (int k = 0; k < 6; ++k) pool->poolList.push_back({"bullet" + std::to_string(k), bulletTemplate(k)});
    for (int k = 0; k < 6; ++k) pool->poolList.push_back({"hit" + std::to_string(k), hitTemplate(k)});
    pool->poolList.push_back({"exp", orbTemplate()});
    pool->poolList.push_back({"dieEffect", blockBreakTemplate()});

    GameObject* battle = w.CreateGameObject("Battle");
    buildLane(w, battle);

    GameObject* spawnerObj = w.CreateGameObject("EnemyManager", battle);
    auto* spawner = spawnerObj->AddComponent<EnemyManager>();
    spawner->intervalTime = kTuning.intervalTime;
    spawner->sProp = blockTemplate();
    spawner->propColorList = levelColors();
    spawner->propEffectList = propEffects();
    spawner->propModelList = propModels();
    spawner->sEnemy = bossTemplate();
    spawner->showBossEffect = bossPortal();
    for (int k = 0; k < GameConst::BOSS_MODEL_COUNT; ++k) spawner->enemyModelList.push_back(monsterModel(k));
    spawner->enemyEffectList = bossAuras();
    spawner->deadMaterial = lit(Color::white(), hex("FFB347"), 1.5f);
    spawner->deadMaterial->SetFloat("_DissolveThreshold", 0);
    spawner->deadMaterial->SetColor("_EdgeColor", hex("FF8A3D"));
    spawner->HuluObject = gourdTemplate();

    GameObject* playerObj = w.CreateGameObject("playerController", battle);
    auto* collider = playerObj->AddComponent<eng::SphereCollider>();
    collider->center = Vec3(0, 0.8f, 0);
    collider->radius = 0.6f;
    const Prefab gun = gunTemplate();
    gun(w, playerObj);
    GameObject* lookTarget = w.CreateGameObject("cameraLookatOjb", playerObj);
    auto* player = playerObj->AddComponent<PlayerCol>();
    player->min_x = kTuning.minX;
    player->max_x = kTuning.maxX;
    player->playerEffects = pickupEffects();
    player->ejectorTemplate = gun;

    cameraManager->cameraLookatOjb = lookTarget;
    cameraManager->player = playerObj;
    // The rig after the player, so that it sees this frame's placement of what it follows.
    auto* rig = cameraObj->AddComponent<eng::CameraRig>();
    rig->follow = lookTarget;
    rig->offset = Vec3(0, 7.5f, -4.5f);
    rig->damping = 0.25f;
    cameraObj->AddComponent<eng::ImpulseListener>();
    cameraObj->transform().setPosition(rig->offset);

    buildHud(w);
    // The host addresses its replies to this object.
    w.CreateGameObject("AndroidSdk")->AddComponent<AndroidSdk>();
}
