/*
 * Makes the prefabs for the menus: a treasure chest that opens, a tube of lots, and bosses on a
 * stage. Each function builds its meshes and most of its materials once and returns a lambda that
 * holds them; each call of that lambda creates a new object tree around the shared parts. The
 * chest's motion lives in an animator driver that derives lid, shake and light from the current
 * state. The bosses wrap a monster prefab in a circle and motes, and the floor functions look up
 * model and level in one table.
 */
#include "game/content/MenuModels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/BattleEffects.h"
#include "game/content/ContentPalette.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"
#include "game/content/MonsterModels.h"
#include "game/content/DivinationPictures.h"
#include "game/content/MagicCircle.h"
#include "game/content/Turntable.h"

using eng::Color;
using eng::GameObject;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Prefab;
using eng::Vec2;
using eng::Vec3;
using eng::World;
using P = ContentPalette;

namespace {

// The last boss of each floor in the floor tables: its model and level.
struct FloorBoss {
    int model, level;
};
// Indexed by floor from 0: floor 3 holds {12, 4}, model 12 at boss level 4. The accessors below
// clamp to 0..9, so they rely on ten entries.
constexpr std::array<FloorBoss, 10> kFloorBosses{{{2, 2}, {5, 2}, {9, 3}, {12, 4}, {15, 5}, {16, 5}, {17, 5}, {18, 5}, {19, 5}, {20, 5}}};

// Returns steps + 1 points from (r, 0) over the top to (-r, 0); with 8 steps that is 9 points,
// 22.5 degrees apart. The flat side has no points of its own.
std::vector<Vec2> halfDisc(float r, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        const float a = 3.14159265f * float(i) / float(steps);
        pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return pts;
}

Mesh chestBody() {
    const Color wood = P::hex("A0602E"), plank = P::hex("8A4F24"), gold = P::hex("F2C23A"), dark = P::hex("5A3216");
    const float w = 1.4f, d = 0.9f, h = 0.62f;
    MeshBuilder b;
    b.add(MeshBuilder::box(Vec3(w, h, d), wood), MeshBuilder::translate(0, h * 0.5f, 0));
    // Each layer is a little larger than the one below, so that no two faces lie in the same plane
    // and flicker: the plank lines stand out by 0.005, the gold bands in front by 0.02.
    for (int i = 1; i < 4; ++i)
        b.add(MeshBuilder::box(Vec3(w + 0.01f, 0.025f, d + 0.01f), plank), MeshBuilder::translate(0, h * float(i) / 4.0f, 0));
    for (float x : {-w * 0.32f, w * 0.32f})
        b.add(MeshBuilder::box(Vec3(0.12f, h + 0.02f, d + 0.04f), gold), MeshBuilder::translate(x, h * 0.5f, 0));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.add(MeshBuilder::box(Vec3(0.14f, h + 0.04f, 0.14f), gold), MeshBuilder::translate(sx * (w * 0.5f - 0.05f), h * 0.5f, sz * (d * 0.5f - 0.05f)));
    // The body rests on y = 0 and its front is at -z, where the lock goes; lid, hinge and label of
    // the other meshes follow the same facing.
    b.add(MeshBuilder::box(Vec3(w + 0.06f, 0.08f, d + 0.06f), dark), MeshBuilder::translate(0, 0.04f, 0));
    // The lock plate on the front.
    b.add(MeshBuilder::box(Vec3(0.26f, 0.3f, 0.05f), gold), MeshBuilder::translate(0, h - 0.12f, -d * 0.5f - 0.02f));
    b.add(MeshBuilder::icoSphere(0.05f, 0, dark), MeshBuilder::translate(0, h - 0.14f, -d * 0.5f - 0.05f));
    Mesh m = MeshBuilder::flatShaded(b.mesh());
    MeshKit::mottle(m, P::hex("5A3216"), 0.25f, 61);
    return m;
}

Mesh chestLid() {
    // Built with its hinge at the origin, the lid lying towards -z.
    const Color wood = P::hex("A8682F"), gold = P::hex("F2C23A");
    // Width and depth have to match chestBody, or the closed lid would not sit flush with the box.
    const float w = 1.4f, d = 0.9f;
    MeshBuilder b;
    const Mesh arch = MeshKit::extrude(halfDisc(d * 0.5f, 8), w, wood);
    // The half disc is extruded along z, so a quarter turn about y lays its length along x.
    // Shifted by half the depth, the arch covers z from 0 at the hinge to -0.9 at the front.
    b.add(arch, MeshBuilder::place(Vec3(0, 0, -d * 0.5f), Vec3(0, 90, 0)));
    // The same x positions as the bands on the body, so that they run on across the closed lid.
    for (float x : {-w * 0.32f, w * 0.32f})
        b.add(MeshKit::extrude(halfDisc(d * 0.5f + 0.03f, 8), 0.12f, gold), MeshBuilder::place(Vec3(x, 0, -d * 0.5f), Vec3(0, 90, 0)));
    for (float x : {-w * 0.5f + 0.02f, w * 0.5f - 0.02f})
        b.add(MeshKit::extrude(halfDisc(d * 0.5f + 0.02f, 8), 0.06f, gold), MeshBuilder::place(Vec3(x, 0, -d * 0.5f), Vec3(0, 90, 0)));
    b.add(MeshBuilder::box(Vec3(0.2f, 0.16f, 0.06f), gold), MeshBuilder::translate(0, 0.02f, -d - 0.01f));
    Mesh m = MeshBuilder::flatShaded(b.mesh());
    MeshKit::mottle(m, P::hex("5A3216"), 0.25f, 62);
    return m;
}

Mesh coins() {
    MeshBuilder b;
    const Color gold = P::hex("FFD24A");
    for (int i = 0; i < 14; ++i) {
        // Steps of 2.4 radians, close to the golden angle, scatter the coins without visible rows,
        // and the remainders vary radius and tilt. Coin 7 gets radius 0.1 + 0.035 * 2 = 0.17. With
        // no random numbers, the heap is the same each time.
        const float a = float(i) * 2.4f, r = 0.1f + 0.035f * float(i % 5);
        b.add(MeshBuilder::cylinder(0.09f, 0.09f, 0.025f, 8, gold),
              MeshBuilder::place(Vec3(r * std::cos(a) * 1.6f, 0.55f + 0.03f * float(i % 3), r * std::sin(a)), Vec3(float(i * 23 % 40), 0, float(i * 17 % 30))));
    }
    b.add(MeshBuilder::icoSphere(0.12f, 1, P::hex("E8413C")), MeshBuilder::translate(0.2f, 0.62f, 0.05f));
    b.add(MeshBuilder::icoSphere(0.1f, 1, P::hex("60EFFF")), MeshBuilder::translate(-0.25f, 0.6f, -0.05f));
    return MeshBuilder::flatShaded(b.mesh());
}

}  // namespace

// Builds everything that instances can share before the lambda is made; the lambda captures it by
// value, so the prefab keeps meshes and materials alive on its own. Objects, particles and
// animation state are made afresh for each instance.
Prefab MenuModels::chest() {
    auto body = ModelKit::share(chestBody(), false);
    auto lid = ModelKit::share(chestLid(), false);
    auto loot = ModelKit::share(coins(), false);
    auto material = ModelKit::lit(P::hex("FFE2A0"), 2.2f);
    auto beams = ModelKit::share(MeshKit::lathe({{0.4f, 0}, {0.7f, 1.2f}, {1.1f, 2.4f}}, 16, Color::white()), false);
    auto beamMaterial = ModelKit::glow(P::withAlpha(P::hex("FFD27A"), 0.22f));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("baoxiang", parent);
        GameObject* box = ModelKit::meshObject(w, "body", root, body, material);
        ModelKit::meshObject(w, "loot", box, loot, material);
        // The hinge sits on the body's upper back edge: 0.62 is its height and 0.45 half its
        // depth. Turning this node swings the lid, whose mesh has the hinge at its origin.
        GameObject* hinge = ModelKit::node(w, "lidHinge", box, Vec3(0, 0.62f, 0.45f));
        ModelKit::meshObject(w, "lid", hinge, lid, material);
        // Beam, glow and burst hang under this one node, so that a single scale in the driver
        // opens and closes the light.
        GameObject* light = ModelKit::node(w, "light", box, Vec3(0, 0.62f, 0));
        GameObject* beam = ModelKit::meshObject(w, "beam", light, beams, beamMaterial);
        GameObject* glow = ModelKit::glowSprite(w, "glow", light, P::withAlpha(P::hex("FFD27A"), 0.9f), 2.4f, Vec3(0, 0.3f, 0));
        GameObject* burstObj = ModelKit::node(w, "burst", light);
        auto* sparks = ModelKit::burst(burstObj, P::withAlpha(P::hex("FFE9A0"), 1), 40, 5.0f, 1.1f, 0.25f);
        sparks->texture = ModelKit::spark();
        sparks->gravity = Vec3(0, -3.0f, 0);
        sparks->shape = eng::ParticleShape::Cone;
        sparks->angle = 30;
        // The burst waits for the driver, which starts it as the chest begins to open.
        sparks->playOnAwake = false;
        GameObject* glint = ModelKit::node(w, "glint", box, Vec3(0, 0.7f, -0.3f));
        ModelKit::sparkle(glint, P::withAlpha(P::gold(), 1), 3, 0.6f, 0.22f);

        auto* anim = root->AddComponent<eng::Animator>();
        anim->addState({"idle", 2.0f, true, ""});
        // The only state here that does not loop; it names "open" as its successor, and the driver
        // holds the lid there at the angle where this clip ends.
        anim->addState({"BoxOpen", 0.9f, false, "open"});
        anim->addState({"open", 2.0f, true, ""});
        anim->Play("idle");
        eng::Transform* lidT = &hinge->transform();
        eng::Transform* boxT = &box->transform();
        eng::Transform* lightT = &light->transform();
        GameObject* beamObj = beam;
        GameObject* glowObj = glow;
        // The last state change for which sparks were started. The driver's captures are constant
        // copies, so the number lives behind a shared pointer, one for each chest. It starts at -1
        // so as not to match a real count.
        auto seen = std::make_shared<int>(-1);
        anim->driver = [=](eng::Animator& a, float) {
            const std::string& s = a.currentState();
            const float n = std::clamp(a.normalizedTime(), 0.0f, 1.0f);
            float angle = 0, shake = 0, light01 = 0;
            if (s == "BoxOpen") {
                if (*seen != a.stateChanges()) {
                    *seen = a.stateChanges();
                    // Reached once for each entry into BoxOpen, not on every update, and so the
                    // burst plays again if the chest is opened a second time.
                    sparks->Clear();
                    sparks->Play();
                }
                // A rattle, then the lid flies back past its stop and settles.
                if (n < 0.3f) shake = std::sin(n * 90.0f) * (1 - n / 0.3f);
                // The lid starts at n = 0.25, shortly before the rattle has died away at 0.3, so
                // that the two movements blend.
                const float t = std::clamp((n - 0.25f) / 0.75f, 0.0f, 1.0f);
                // The curve starts at 0, peaks at about 1.05 near t = 0.64 and ends at exactly 1.
                // In degrees, the lid swings to about 121 and settles at 115, the angle of the
                // open state, so the change of state shows no jump.
                const float back = 1 + 2.2f * (t - 1) * (t - 1) * (t - 1) + 1.2f * (t - 1) * (t - 1);
                angle = 115.0f * std::clamp(back, 0.0f, 1.15f);
                light01 = t;
            } else if (s == "open") {
                angle = 115.0f;
                // Pulses between 0.7 and 1.0 of the full size, once in each loop.
                light01 = 0.85f + 0.15f * std::sin(a.phase() * 6.2831853f);
            } else {
                // The absolute sine makes two small hops per loop, never below the ground.
                boxT->setLocalPosition(Vec3(0, 0.02f * std::abs(std::sin(a.phase() * 6.2831853f)), 0));
            }
            // Written in every state: idle leaves angle, shake and light at 0, and so going back
            // to it shuts the lid and puts out the light.
            lidT->setLocalEulerAngles(Vec3(angle, 0, 0));
            boxT->setLocalEulerAngles(Vec3(0, 0, 4.0f * shake));
            // The lower limit keeps the scale above zero, which would leave the node with a matrix
            // that has no inverse. The beam and glow are switched off below 0.01 anyway.
            lightT->setLocalScale(Vec3(std::max(light01, 0.001f)));
            beamObj->SetActive(light01 > 0.01f);
            glowObj->SetActive(light01 > 0.01f);
        };
        return root;
    };
}

Prefab MenuModels::lotTube() {
    const Color lacquer = P::hex("B02A22"), gold = P::hex("F2C23A"), bamboo = P::hex("E2C07A"), tip = P::hex("C0392B");
    MeshBuilder tube;
    tube.add(MeshKit::lathe({{0.44f, 0}, {0.5f, 0.08f}, {0.47f, 0.4f}, {0.45f, 1.2f}, {0.5f, 1.52f}, {0.5f, 1.6f}}, 16, lacquer));
    // A dark disc just below the rim at 1.6 closes the mouth, so that one looks into shadow
    // instead of down the tube.
    tube.add(MeshBuilder::cylinder(0.43f, 0.43f, 0.02f, 16, P::hex("3A1410")), MeshBuilder::translate(0, 1.5f, 0));
    for (float y : {0.12f, 1.5f}) tube.add(MeshBuilder::torus(0.5f, 0.045f, 18, 4, gold), MeshBuilder::translate(0, y, 0));
    tube.add(MeshBuilder::torus(0.47f, 0.025f, 18, 3, gold), MeshBuilder::translate(0, 0.3f, 0));
    tube.add(MeshBuilder::torus(0.46f, 0.025f, 18, 3, gold), MeshBuilder::translate(0, 1.32f, 0));
    Mesh tubeMesh = MeshBuilder::flatShaded(tube.mesh());
    MeshKit::mottle(tubeMesh, P::hex("6A1410"), 0.2f, 71);
    auto tubeShared = ModelKit::share(tubeMesh, false);
    auto tubeMaterial = ModelKit::lit(P::hex("FFD08A"), 2.0f);
    // The label on the tube's front, facing the camera.
    auto label = ModelKit::share(MeshBuilder::quad(0.42f, 0.62f, Color::white()), false);
    auto labelMaterial = ModelKit::picture(DivinationPictures::tubeLabel());
    MeshBuilder stick;
    // The stick reaches from -0.9 to 1.5 about its origin. Placed at a height of 1.0 or slightly
    // more, it starts inside the tube and stands about 0.9 above the rim.
    stick.add(MeshBuilder::box(Vec3(0.16f, 2.4f, 0.05f), bamboo), MeshBuilder::translate(0, 0.3f, 0));
    stick.add(MeshBuilder::box(Vec3(0.17f, 0.22f, 0.06f), tip), MeshBuilder::translate(0, 1.42f, 0));
    for (float y : {-0.5f, 0.1f}) stick.add(MeshBuilder::box(Vec3(0.17f, 0.03f, 0.055f), P::shade(bamboo, -0.2f)), MeshBuilder::translate(0, y, 0));
    auto stickMesh = stick.build(true);
    auto stickMaterial = ModelKit::lit(P::hex("FFF0C0"), 2.5f);
    auto plate = ModelKit::share(MeshBuilder::quad(0.14f, 1.3f, Color::white()), false);
    auto blank = DivinationPictures::blankLot();
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("chouqian", parent);
        GameObject* t = ModelKit::meshObject(w, "pr_qiantong", root, tubeShared, tubeMaterial);
        // At this height the tube's radius is about 0.46, so z = -0.47 puts the label just clear
        // of the surface. It spans y 0.47 to 1.09, between the gold rings at 0.3 and 1.32.
        ModelKit::meshObject(w, "label", t, label, labelMaterial, Vec3(0, 0.78f, -0.47f), Vec3(0, 0, 0));
        const float xs[5] = {-0.22f, -0.1f, 0.02f, 0.14f, 0.24f};
        const float zs[5] = {0.05f, -0.12f, 0.1f, -0.06f, 0.12f};
        const float lean[5] = {-7, -3, 1, 4, 8};
        for (int i = 0; i < 5; ++i) {
            // The number in the name tells the five sticks apart, while their word plates all have
            // the same name and must be found through their stick.
            GameObject* s = ModelKit::meshObject(w, "qian" + std::to_string(i), root, stickMesh, stickMaterial,
                                                 Vec3(xs[i], 1.0f + 0.04f * float(i % 3), zs[i]), Vec3(0, 0, lean[i]));
            // Each plate its own material, so that the drawn word shows on one stick only.
            GameObject* word = ModelKit::meshObject(w, "pr_qian_word", s, plate, ModelKit::picture(blank), Vec3(0, 0.45f, 0.03f),
                                                    Vec3(0, 180, 0));
            (void)word;
        }
        return root;
    };
}

namespace {

// How far a model's meshes reach above `base`, the stage top it stands on, in world units.
float heightAbove(GameObject* model, float base) {
    // Starting from the base means that the result is never negative; a model without meshes gives
    // 0.
    float hi = base;
    for (eng::MeshRenderer* r : model->GetComponentsInChildren<eng::MeshRenderer>(true)) {
        if (!r->mesh) continue;
        // Vertices are measured in world space, so the model must have its parent and its scale
        // before the call. This visits each vertex of each mesh, which is work for creation, not
        // for every frame.
        const eng::Mat4 m = r->transform().localToWorldMatrix();
        for (const Vec3& p : r->mesh->positions) hi = std::max(hi, (m * eng::Vec4(p, 1.0f)).y);
    }
    return hi - base;
}

}  // namespace

Prefab MenuModels::levelBoss(int model, int bossLevel) {
    // Both numbers are limited before they are used, so a value out of range gives the nearest
    // model or level.
    model = std::clamp(model, 0, MonsterModels::kCount - 1);
    bossLevel = std::clamp(bossLevel, 0, 5);
    const Prefab monster = MonsterModels::monster(model);
    const Color c = P::boss(bossLevel);
    auto ring = ModelKit::share(MeshBuilder::plane(1, 1, 1, 1, Color::white()), false);
    auto circle = ModelKit::glow(MagicCircle::texture(bossLevel), P::withAlpha(c, 0.8f));
    const float height = 3.0f;
    const float scale = height / 1.5f * MonsterModels::blockScale(model);
    return [=](World& w, GameObject* parent) {
        GameObject* root = ModelKit::node(w, "boss", parent, Vec3(0, 0.45f, 0));
        GameObject* m = monster(w, root);
        // The wanted scale is set first because heightAbove measures the model as it stands. If it
        // proves too tall, the scale shrinks in proportion: at 1.25 times the headroom it drops to
        // 0.8 of its value.
        m->transform().setLocalScale(Vec3(scale));
        if (const float tall = heightAbove(m, root->transform().position().y); tall > kStageHeadroom)
            m->transform().setLocalScale(Vec3(scale * kStageHeadroom / tall));
        // Only the first renderer found gets the boss colour on its rim, the same colour that
        // tints the circle and the motes.
        if (auto* r = m->GetComponentInChildren<eng::MeshRenderer>(true)) r->material()->SetColor("_RimColor", c);
        if (auto* a = m->GetComponent<eng::Animator>()) a->Play("main");
        // Raised by 0.02 so that the circle does not flicker against the stage top.
        GameObject* disc = ModelKit::meshObject(w, "circle", root, ring, circle, Vec3(0, 0.02f, 0), Vec3(0), Vec3(3.4f));
        disc->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 20, 0);
        auto* motes = ModelKit::stream(ModelKit::node(w, "motes", root), P::withAlpha(c, 0.9f), 16, 1.4f, 1.2f, 0.18f, 1.8f);
        motes->texture = ModelKit::spark();
        return root;
    };
}

// The clamp comes before the cast: a negative floor would otherwise turn into a huge index. Floor
// 12 gives the entry of floor 9.
int MenuModels::stageModel(int floor) { return kFloorBosses[size_t(std::clamp(floor, 0, 9))].model; }
int MenuModels::stageLevel(int floor) { return kFloorBosses[size_t(std::clamp(floor, 0, 9))].level; }

Prefab MenuModels::levelBoss(int floor) {
    const FloorBoss b = kFloorBosses[size_t(std::clamp(floor, 0, 9))];
    return levelBoss(b.model, b.level);
}

// The index in the list is the floor. This builds the shared meshes for all ten bosses at once,
// but a boss object appears only when its prefab is called.
std::vector<Prefab> MenuModels::levelsEnemyList() {
    std::vector<Prefab> list;
    for (int f = 0; f < 10; ++f) list.push_back(levelBoss(f));
    return list;
}
