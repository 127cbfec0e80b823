// The 3D side of the menu scene: the shrine behind the main menu, the boss stage of the level
// select 36 units to the left, and the lot tube of the divination to the right.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/content/ContentCatalog.h"
#include "game/content/DivinationAltar.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PlayerStorage.h"
#include "game/menu/MainUI.h"
#include "game/menu/MenuKit.h"
#include "game/scenes/MainSceneParts.h"

namespace MainSceneParts {

using eng::Color;
using eng::GameObject;
using eng::Material;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Vec3;
using eng::World;
using MenuKit::hex;
using MenuKit::withAlpha;

namespace {

// The rim is set only when its alpha is above zero. The default is a clear colour, so a plain call
// leaves the shader's rim settings untouched and its rimPower argument has no effect.
std::shared_ptr<Material> lit(Color color, Color rim = Color::clear(), float rimPower = 3) {
    auto m = Material::create(eng::ShaderKind::Lit, color);
    if (rim.a > 0) {
        m->SetColor("_RimColor", rim);
        m->SetFloat("_RimPower", rimPower);
    }
    return m;
}

std::shared_ptr<Material> glowMaterial(Color c) { return Material::create(eng::ShaderKind::Additive, c); }

// Creates a child of parent with one mesh and one material. The position is local to the parent,
// so moving a stage root carries all its pieces along. The returned object lets callers hang
// further parts on it, as the lantern post does with its paper and halo.
GameObject* meshObject(World& w, const std::string& name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, Vec3 localPosition = Vec3(0)) {
    GameObject* o = w.CreateGameObject(name, parent);
    o->transform().setLocalPosition(localPosition);
    o->AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

// The builder is taken by reference, so callers fill a named one first. Faceted pieces keep the
// default; the lantern paper, the halo, the candles and the glow quad pass false.
std::shared_ptr<Mesh> built(MeshBuilder& b, bool flat = true) { return b.build(flat); }

// Rising sparks or flames.
eng::ParticleSystem* embers(GameObject* o, Color color, float rate, float radius, float speed, float size) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->loop = true;
    ps->duration = 2;
    ps->rateOverTime = rate;
    ps->shape = eng::ParticleShape::Cone;
    ps->angle = 12;
    ps->radius = radius;
    // The speed and size arguments are upper limits, and each range starts at a fraction of them.
    // A torch flame with speed 1.4 and size 0.35 gets speeds from 0.7 to 1.4 and sizes from 0.21
    // to 0.35.
    ps->startSpeed = eng::RandomRange(speed * 0.5f, speed);
    ps->startLifetime = eng::RandomRange(0.6f, 1.2f);
    ps->startSize = eng::RandomRange(size * 0.6f, size);
    ps->startColor = color;
    ps->endSize = 0.2f;
    return ps;
}

// The post's origin is at ground level, so the given point is where the lantern stands. Post,
// plate and roof share one mesh because each piece carries its own colour; paper and halo need
// materials of their own and become child objects.
void addLantern(World& w, GameObject* parent, Vec3 at) {
    MeshBuilder b;
    b.add(MeshBuilder::box(Vec3(0.12f, 1.6f, 0.12f), hex("4A2E1C")), MeshBuilder::translate(0, 0.8f, 0));
    b.add(MeshBuilder::box(Vec3(0.5f, 0.1f, 0.5f), hex("4A2E1C")), MeshBuilder::translate(0, 1.62f, 0));
    b.add(MeshBuilder::cone(0.38f, 0.3f, 4, hex("3A2418")), MeshBuilder::translate(0, 2.25f, 0));
    GameObject* post = meshObject(w, "lantern", parent, built(b), lit(Color::white()), at);
    MeshBuilder p;
    p.add(MeshBuilder::cylinder(0.22f, 0.22f, 0.42f, 8, hex("E8452C")));
    auto paperLook = lit(hex("FF7A4A"), hex("FFD08A"), 1.2f);
    paperLook->SetColor("_Emission", withAlpha(hex("FF6A2A"), 0.6f));
    // The paper rests on the plate: the plate's top is at 1.62 + 0.05 = 1.67, and the paper is
    // 0.42 high around 1.88, so it starts at 1.67 and ends at 2.09, just under the roof. The halo
    // shares the same centre, so move both together.
    meshObject(w, "paper", post, built(p, false), paperLook, Vec3(0, 1.88f, 0));
    MeshBuilder h;
    h.add(MeshBuilder::icoSphere(0.45f, 2));
    meshObject(w, "halo", post, built(h, false), glowMaterial(withAlpha(hex("FF9A4A"), 0.25f)), Vec3(0, 1.88f, 0));
}

void addTree(World& w, GameObject* parent, Vec3 at, float scale) {
    MeshBuilder b;
    b.add(MeshBuilder::cylinder(0.12f, 0.1f, 0.8f, 6, hex("5C3A1E")), MeshBuilder::translate(0, 0.4f, 0));
    b.add(MeshBuilder::cone(0.9f, 1.3f, 7, hex("2F6B3A")), MeshBuilder::translate(0, 1.2f, 0));
    b.add(MeshBuilder::cone(0.7f, 1.1f, 7, hex("3C8A48")), MeshBuilder::translate(0, 1.8f, 0));
    b.add(MeshBuilder::cone(0.45f, 0.8f, 7, hex("4FA85A")), MeshBuilder::translate(0, 2.35f, 0));
    GameObject* tree = meshObject(w, "tree", parent, built(b), lit(Color::white(), hex("D8FFB0"), 3), at);
    // The tree is modelled upwards from its origin, so scaling the object keeps the foot of the
    // trunk on the ground.
    tree->transform().setLocalScale(Vec3(scale));
}

// The shrine courtyard seen behind the main menu, with the hero standing before it.
void buildShrine(World& w, GameObject* root) {
    MeshBuilder ground;
    ground.add(MeshBuilder::plane(60, 40, 1, 1, hex("4E7A4F")), MeshBuilder::translate(0, 0, 10));
    ground.add(MeshBuilder::box(Vec3(3.2f, 0.06f, 14), hex("B3A58E")), MeshBuilder::translate(0, 0.02f, 6));
    // Seven joints, one every 2 units from z = 0 to 12. Each tops out at 0.065 while the path tops
    // out at 0.05, so the joints stay visible instead of sharing the path's surface.
    for (int i = 0; i < 7; ++i)
        ground.add(MeshBuilder::box(Vec3(3.3f, 0.07f, 0.08f), hex("8F826D")), MeshBuilder::translate(0, 0.03f, float(i) * 2));
    meshObject(w, "courtyard", root, built(ground), lit(Color::white()));

    MeshBuilder hall;
    hall.add(MeshBuilder::box(Vec3(7, 0.6f, 4), hex("9C8E7A")), MeshBuilder::translate(0, 0.3f, 12));
    // Four columns 1.8 apart, at x = -2.7, -0.9, 0.9 and 2.7, centred on the hall. They are 2.6
    // high around 1.9, so they stand on the base's top at 0.6 and reach 3.2, just inside the roof
    // slab that begins at 3.175.
    for (int i = 0; i < 4; ++i)
        hall.add(MeshBuilder::cylinder(0.18f, 0.18f, 2.6f, 8, hex("A8322B")), MeshBuilder::translate(-2.7f + 1.8f * float(i), 1.9f, 10.6f));
    hall.add(MeshBuilder::box(Vec3(6.4f, 2.4f, 2.6f), hex("6E2A22")), MeshBuilder::translate(0, 1.9f, 12.6f));
    // The wall's front face is at 12.6 - 1.3 = 11.3. The door's front is at 11.28 - 0.05 = 11.23,
    // so it stands slightly proud of the wall; pushed further back it would vanish inside it.
    hall.add(MeshBuilder::box(Vec3(1.4f, 1.6f, 0.1f), hex("2A1A12")), MeshBuilder::translate(0, 1.4f, 11.28f));
    hall.add(MeshBuilder::box(Vec3(8, 0.25f, 5), hex("3A3346")), MeshBuilder::translate(0, 3.3f, 12));
    hall.add(MeshBuilder::cone(5.4f, 1.6f, 4, hex("2E2A3C")), MeshBuilder::place(Vec3(0, 4.2f, 12), Vec3(0, 45, 0), Vec3(1, 1, 0.62f)));
    hall.add(MeshBuilder::box(Vec3(1.6f, 0.5f, 0.08f), hex("FFD45C")), MeshBuilder::translate(0, 2.8f, 11.2f));
    meshObject(w, "hall", root, built(hall), lit(Color::white(), hex("FFE0A8"), 3));

    MeshBuilder mountains;
    // One x per mountain: the loop below indexes this array up to 5, so its count and the loop's
    // limit must change together.
    const float xs[] = {-22, -12, -3, 8, 18, 27};
    // Remainders of the index vary the shapes without random numbers, so the skyline is the same
    // on each build. Radii cycle through 7, 9 and 11, and heights run 9, 13, 17, 11, 15, 9.
    // Centred at y = 4, even the shortest cone reaches down to -0.5.
    for (int i = 0; i < 6; ++i)
        mountains.add(MeshBuilder::cone(7 + float(i % 3) * 2, 9 + float((i * 7) % 5) * 2, 6, i % 2 ? hex("5B6E8C") : hex("4A5A78")),
                      MeshBuilder::translate(xs[i], 4, 30 + float(i % 2) * 4));
    meshObject(w, "mountains", root, built(mountains), lit(Color::white(), hex("C8D8FF"), 2));

    addLantern(w, root, Vec3(-2.4f, 0, 3));
    addLantern(w, root, Vec3(2.4f, 0, 3));
    addLantern(w, root, Vec3(-2.4f, 0, 8));
    addLantern(w, root, Vec3(2.4f, 0, 8));
    // Trees alternate left and right while moving back 2.2 units at a time. The first stands at x
    // = -5.5, z = 4 with scale 1.1, the last at x = 7.5, z = 15 with scale 1.4.
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        addTree(w, root, Vec3(side * (5.5f + float(i % 3)), 0, 4 + float(i) * 2.2f), 1.1f + 0.15f * float(i % 3));
    }

    // The hero of the best title won so far, on a small stone stage, turned to face the player.
    MeshBuilder stage;
    // The stone is 0.22 high with its foot on the ground, which is why the hero below is placed at
    // y = 0.22. Both also use z = 3.2; change the pairs together.
    stage.add(MeshBuilder::cylinder(0.95f, 1.05f, 0.22f, 20, hex("8F826D")), MeshBuilder::translate(0, 0.11f, 0));
    stage.add(MeshBuilder::torus(0.98f, 0.05f, 24, 4, hex("FFD45C")), MeshBuilder::translate(0, 0.2f, 0));
    meshObject(w, "heroStage", root, built(stage), lit(Color::white(), hex("FFE0A8"), 2.5f), Vec3(0, 0, 3.2f));
    const auto heroes = ContentCatalog::playerList();
    // The stored title picks the hero by index, so it is held within the list: with three heroes,
    // a title of 5 shows the third. The list must hold at least one hero, or the upper bound would
    // be -1 and there would be nothing to index.
    const int title = std::clamp(PlayerStorage::Instance().getTitle(), 0, int(heroes.size()) - 1);
    GameObject* heroObj = w.CreateGameObject("hero", root);
    heroObj->transform().setLocalPosition(Vec3(0, 0.22f, 3.2f));
    heroObj->transform().setLocalEulerAngles(Vec3(0, 180, 0));
    // The holder carries the place and the turn, and the model is built beneath it. A missing
    // model or one without an Animator is tolerated; the scene then simply has no idle motion.
    if (GameObject* model = heroes[size_t(title)](w, heroObj))
        if (auto* anim = model->GetComponent<eng::Animator>()) anim->Play("idle");
    // Attached to the holder rather than the model, so it does not depend on the model having been
    // built.
    GameObject* aura = w.CreateGameObject("heroAura", heroObj);
    embers(aura, withAlpha(hex("FFE9A0"), 0.8f), 8, 0.5f, 0.8f, 0.12f);
}

void buildLevelStage(World& w, GameObject* stage) {
    MeshBuilder b;
    // Slightly below zero so that it does not share a plane with the courtyard floor. The two
    // overlap: with the stage at x = -36 this floor spans -56 to -16, while the courtyard reaches
    // out to -30.
    b.add(MeshBuilder::plane(40, 30, 1, 1, hex("2B2338")), MeshBuilder::translate(0, -0.01f, 4));
    b.add(MeshBuilder::cylinder(3.2f, 3.5f, 0.4f, 16, hex("6B6378")), MeshBuilder::translate(0, 0.2f, 0));
    b.add(MeshBuilder::cylinder(2.6f, 2.6f, 0.06f, 16, hex("5A3A4A")), MeshBuilder::translate(0, 0.42f, 0));
    // A gate behind the boss.
    for (int side = -1; side <= 1; side += 2)
        b.add(MeshBuilder::box(Vec3(0.5f, 6, 0.5f), hex("8E2B24")), MeshBuilder::translate(3.6f * float(side), 3, 3));
    b.add(MeshBuilder::box(Vec3(9, 0.5f, 0.7f), hex("2E2A3C")), MeshBuilder::translate(0, 6.1f, 3));
    b.add(MeshBuilder::box(Vec3(8, 0.35f, 0.5f), hex("8E2B24")), MeshBuilder::translate(0, 5.3f, 3));
    GameObject* arena = meshObject(w, "arena", stage, built(b), lit(Color::white(), hex("FFB08A"), 4));
    arena->transform().SetAsFirstSibling();
    for (int side = -1; side <= 1; side += 2) {
        MeshBuilder t;
        t.add(MeshBuilder::cylinder(0.15f, 0.2f, 1.6f, 6, hex("4A3A2A")), MeshBuilder::translate(0, 0.8f, 0));
        t.add(MeshBuilder::cylinder(0.35f, 0.2f, 0.25f, 8, hex("2E2A3C")), MeshBuilder::translate(0, 1.7f, 0));
        GameObject* torch = meshObject(w, "torch", stage, built(t), lit(Color::white()), Vec3(2.8f * float(side), 0, -1.2f));
        GameObject* flame = w.CreateGameObject("flame", torch);
        // The bowl's rim is at 1.7 + 0.125 = 1.825, so the fire starts just inside it.
        flame->transform().setLocalPosition(Vec3(0, 1.8f, 0));
        embers(flame, withAlpha(hex("FF8A2A"), 1), 30, 0.15f, 1.4f, 0.35f);
    }
}

// The table's top face, where the mat, the burner and the tube stand.
constexpr float kAltarTop = 0.61f;

// The mat under the tube, the burner beside it and the blocks before it, leaving the tube
// itself clear from the divination view.
void dressAltar(World& w, GameObject* stage) {
    const eng::Prefab mat = DivinationAltar::mat(1.7f, 1.0f);
    const eng::Prefab censer = DivinationAltar::censer();
    const eng::Prefab blocks = DivinationAltar::blocks();
    // The table top's height comes from the slab in buildDivineStage: centre 0.55 plus half its
    // 0.12 thickness gives 0.61. If the slab changes, kAltarTop must follow.
    mat(w, stage)->transform().setLocalPosition(Vec3(0, kAltarTop, 0.02f));
    // The burner and the blocks stand on the mat, not on the bare table, so the mat's own top
    // height is added.
    const float onMat = kAltarTop + DivinationAltar::kMatTop;
    GameObject* burner = censer(w, stage);
    burner->transform().setLocalPosition(Vec3(0.6f, onMat, 0.2f));
    GameObject* pair = blocks(w, stage);
    pair->transform().setLocalPosition(Vec3(-0.56f, onMat, -0.18f));
}

void buildDivineStage(World& w, GameObject* stage) {
    MeshBuilder room;
    room.add(MeshBuilder::plane(20, 16, 1, 1, hex("5A3A2A")), MeshBuilder::translate(0, 0, 2));
    room.add(MeshBuilder::box(Vec3(14, 7, 0.4f), hex("7A2E24")), MeshBuilder::translate(0, 3.5f, 4.5f));
    room.add(MeshBuilder::box(Vec3(2.6f, 0.12f, 1.6f), hex("6B3F1F")), MeshBuilder::translate(0, 0.55f, 0));
    room.add(MeshBuilder::box(Vec3(2.4f, 0.55f, 1.4f), hex("8A2B20")), MeshBuilder::translate(0, 0.27f, 0));
    room.add(MeshBuilder::box(Vec3(3.4f, 1.2f, 0.1f), hex("FFD45C")), MeshBuilder::translate(0, 4.2f, 4.28f));
    meshObject(w, "altar", stage, built(room), lit(Color::white(), hex("FFC080"), 2.5f));
    dressAltar(w, stage);
    for (int side = -1; side <= 1; side += 2) {
        MeshBuilder c;
        c.add(MeshBuilder::cylinder(0.06f, 0.06f, 0.35f, 8, hex("F4F1E8")));
        // The candle is placed by its centre: 0.79 less half of 0.35 puts its foot at 0.615, on
        // the table top. The flame's 0.22 is measured from that centre too, leaving it 0.045 above
        // the candle's end.
        GameObject* candle = meshObject(w, "candle", stage, built(c, false), lit(hex("F4F1E8")), Vec3(0.95f * float(side), 0.79f, -0.45f));
        GameObject* flame = w.CreateGameObject("flame", candle);
        flame->transform().setLocalPosition(Vec3(0, 0.22f, 0));
        embers(flame, withAlpha(hex("FFB347"), 1), 14, 0.02f, 0.5f, 0.12f);
    }

    // The tube and its five sticks, at half size.
    GameObject* chouqian = ContentCatalog::chouqian()(w, stage);
    // The same height as kAltarTop, written out here; it has to change along with the table.
    chouqian->transform().setLocalPosition(Vec3(0, 0.61f, 0));
    chouqian->transform().setLocalScale(Vec3(0.5f));

    // The light behind the stick when it stands before the camera.
    MeshBuilder glowQuad;
    glowQuad.add(MeshBuilder::quad(3.2f, 3.2f));
    auto glow = Material::create(eng::ShaderKind::Additive, withAlpha(hex("FFB347"), 0.9f));
    // The texture is white, so the orange comes from the material's colour alone.
    glow->setMainTexture(MenuKit::glow(Color::white()));
    GameObject* bg = meshObject(w, "chouQianBg", stage, built(glowQuad, false), glow, Vec3(0.035f, 1.75f, -0.9f));
    // Tilted by the same pitch as the divination view, so the quad faces that camera squarely; a
    // change of the view's pitch carries over by itself.
    bg->transform().setLocalEulerAngles(Vec3(MainUI::divineViewPitch, 0, 0));
    bg->SetActive(false);
}

}  // namespace

// All three stages stand in one world at the same time, far enough apart for a single camera to
// move between them, and share one sun. The camera and the two side stages are returned because
// buildScreens takes them, so this has to run before it.
Stages buildStages(World& w) {
    Stages s;
    s.camera = w.CreateGameObject("Main Camera");
    // The camera starts in the main menu's own view, taken from MainUI's constants, so the first
    // frame already shows the shrine.
    s.camera->transform().setLocalPosition(MainUI::menuViewPosition);
    s.camera->transform().setLocalEulerAngles(Vec3(MainUI::menuViewPitch, 0, 0));
    auto* camera = s.camera->AddComponent<eng::Camera>();
    camera->fieldOfView = 60;
    camera->backgroundColor = hex("2C3E66");

    GameObject* sun = w.CreateGameObject("Directional Light");
    sun->transform().setLocalEulerAngles(Vec3(48, -30, 0));
    auto* light = sun->AddComponent<eng::Light>();
    light->color = hex("FFE8C8");
    light->ambient = hex("5A5E7A");

    buildShrine(w, w.CreateGameObject("Shrine"));

    s.cjLevel = w.CreateGameObject("cjLevel");
    // Everything in buildLevelStage is placed relative to this root, so the stage can be moved
    // here alone, provided the camera's view of it is moved to match.
    s.cjLevel->transform().setLocalPosition(Vec3(-36, 0, 6.5f));
    buildLevelStage(w, s.cjLevel);

    s.cjDivine = w.CreateGameObject("CjDivine");
    s.cjDivine->transform().setLocalPosition(Vec3(14.085f, 0, 9.445f));
    buildDivineStage(w, s.cjDivine);
    return s;
}

}  // namespace MainSceneParts
