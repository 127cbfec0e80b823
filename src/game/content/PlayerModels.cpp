/*
 * Builds the hero as one prefab for each title from 0 to 7, the title number deciding colours,
 * sizes and which extras appear. heroRig() gathers the body into one rigged model, keeps it in a
 * static slot for its title and hands the same one to later callers. hero() prepares the shared
 * meshes and materials, then returns a function that makes one copy: a pose over the shared body,
 * the title's glowing extras as child objects, and last the motion. playerList() calls heroRig()
 * before hero() for each title, so copies find the body ready.
 */
#include "game/content/PlayerModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ContentPalette.h"
#include "game/content/CreatureKit.h"
#include "game/content/HeroMotion.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"
#include "game/content/Turntable.h"

using eng::Color;
using eng::GameObject;
using eng::Mat4;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Prefab;
using eng::Vec2;
using eng::Vec3;
using eng::World;
using P = ContentPalette;
using R = PartRole;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Hex colours of one title's clothes, turned into Color by P::hex() where they are used. The robe
// colour also covers the sleeves and, shaded, the cape of titles 3 to 5; the sash colour returns
// in the bow, in the hair ribbons of titles 1 to 4 and in the grips of the flying swords.
struct HeroLook {
    const char* robe;
    const char* inner;
    const char* trim;
    const char* sash;
    const char* hair;
};

// One row for each title, in rising order. heroRig() and hero() use the title as the index, so the
// number of rows has to match PlayerModels::kCount, and a row put in the middle shifts the look of
// the titles after it.
const std::array<HeroLook, 8> kLooks{{
    {"C9CFD6", "F4F1E8", "8A8F96", "7A5A3A", "2B2630"},  // 练气: undyed cloth
    {"4FB06A", "F4F1E8", "2E7D46", "E8E2C8", "2B2630"},  // 筑基: green
    {"3FA9D8", "F4F6FA", "FFD45C", "1F5E8E", "2B2630"},  // 金丹: azure with gold
    {"3E63C8", "EEF2FF", "D9E0EA", "FFD45C", "1E1C2A"},  // 元婴: deep blue, silver
    {"8E4FD0", "F7F0FF", "FFD45C", "4A2378", "1E1C2A"},  // 化神: violet
    {"E060A0", "FFF0F6", "FFE08A", "8A2A5A", "241A22"},  // 炼虚: rose
    {"E88A32", "FFF4E0", "FFE08A", "8A3A12", "241A18"},  // 合体: sunset armour
    {"FFCC3A", "FFFFFF", "FFF4C0", "C23A2A", "2A1A10"},  // 大乘: imperial gold
}};

// Runs from the top edge at y 0 downwards, so the cape hangs from the point where it is placed. It
// is widest at 0.7 of the length, and the middle of the lower edge stops at 0.92 of it, which cuts
// a shallow notch. At title 7 heroRig() asks for 0.68 by 1.22; hung from y 1.3 that ends near
// 0.08, before the tilt, just off the ground.
std::vector<Vec2> capeOutline(float width, float length) {
    return {{-width * 0.35f, 0}, {width * 0.35f, 0}, {width * 0.5f, -length * 0.7f}, {width * 0.42f, -length},
            {0, -length * 0.92f}, {-width * 0.42f, -length}, {-width * 0.5f, -length * 0.7f}};
}

// A wing spread along +x from its root, the leading edge rising to the tip, feathers below.
std::vector<Vec2> wingOutline() {
    // The outline is one closed loop, so the order matters: out along the leading edge to the tip,
    // then back along the feathers to the root.
    std::vector<Vec2> pts{{0, 0.05f}, {0.3f, 0.22f}, {0.62f, 0.42f}, {0.9f, 0.5f}};
    const int feathers = 6;
    // Each feather gives a low point and then a shallower one nearer the root, the notch before
    // the next. The sine makes the middle feathers longest, and dividing by feathers + 1 keeps it
    // above zero at the tip: i = 6 gives a drop of about 0.34, i = 3 about 0.61.
    for (int i = feathers; i >= 1; --i) {
        const float x = 0.9f * float(i) / float(feathers);
        const float drop = 0.12f + 0.5f * std::sin(3.14159f * float(i) / float(feathers + 1));
        pts.emplace_back(x - 0.03f, 0.45f * x - drop);
        pts.emplace_back(x - 0.9f / float(feathers) * 0.55f, 0.45f * x - drop * 0.55f);
    }
    pts.emplace_back(0, -0.12f);
    return pts;
}

// A small sword along +y from its hilt (for the hand and the flying swords).
Mesh smallSword(float length, Color steel, Color guard, Color grip) {
    // The hilt end is the origin, so a caller places the sword by where it is gripped. The guard
    // at 0.17 covers the joint between the grip and the blade, which is set at 0.18.
    MeshBuilder b;
    b.add(MeshBuilder::cylinder(0.025f, 0.022f, 0.16f, 5, grip), MeshBuilder::translate(0, 0.08f, 0));
    b.add(MeshBuilder::box(Vec3(0.16f, 0.035f, 0.05f), guard), MeshBuilder::translate(0, 0.17f, 0));
    b.add(MeshKit::blade(length, 0.075f, 0.025f, 0.08f, steel), MeshBuilder::translate(0, 0.18f, 0));
    return b.mesh();
}

// Built once per process and shared by every copy.
std::shared_ptr<const RigModel> heroRig(int t) {
    // A slot is empty until the first call for its title. The index is not checked here: hero()
    // clamps the title and playerList() counts only up to kCount, and a new caller must keep to
    // 0..kCount - 1 as well.
    static std::array<std::shared_ptr<const RigModel>, PlayerModels::kCount> kept;
    if (kept[size_t(t)]) return kept[size_t(t)];
    const HeroLook& look = kLooks[size_t(t)];
    const Color robe = P::hex(look.robe), inner = P::hex(look.inner), trim = P::hex(look.trim), sash = P::hex(look.sash);
    const Color hair = P::hex(look.hair), skin = P::skin(), boot = P::hex("3A2A22"), gold = P::gold();
    RigBuilder rig;
    CreatureKit k(rig);
    // Robe: a flared skirt up to the waist, the chest above, a sash between.
    const float flare = 0.34f + 0.02f * float(t);
    // Lathe profiles are pairs of radius and height, from the bottom up. The skirt ends at 0.9
    // with radius 0.21 and the chest starts at 0.88 with the same radius; the sash, radius 0.23
    // around height 0.9, hides the overlap. Part 0 is the body that the other parts hang from.
    rig.add(0, MeshKit::lathe({{flare, 0.06f}, {flare * 0.92f, 0.3f}, {0.25f, 0.72f}, {0.21f, 0.9f}}, 10, robe));
    MeshBuilder hem;
    // Stands slightly outside the skirt; at the same radius the two surfaces would fight for the
    // same pixels.
    hem.add(MeshKit::lathe({{flare + 0.015f, 0.05f}, {flare + 0.01f, 0.11f}}, 10, trim));
    rig.add(0, hem.mesh());
    rig.add(0, MeshKit::lathe({{0.21f, 0.88f}, {0.24f, 1.1f}, {0.22f, 1.25f}, {0.1f, 1.32f}}, 10, robe));
    rig.add(0, MeshBuilder::cylinder(0.23f, 0.23f, 0.09f, 10, sash), MeshBuilder::translate(0, 0.9f, 0));
    // The crossed collar of the inner robe, on the front (+z).
    k.box(0, Vec3(-0.05f, 1.16f, 0.2f), Vec3(0.05f, 0.28f, 0.03f), inner, Vec3(0, 0, -28));
    k.box(0, Vec3(0.05f, 1.16f, 0.2f), Vec3(0.05f, 0.28f, 0.03f), inner, Vec3(0, 0, 28));
    k.box(0, Vec3(0, 0.6f, 0.26f), Vec3(0.07f, 0.5f, 0.02f), trim, Vec3(-9, 0, 0));
    if (t >= 1) k.egg(0, Vec3(0.12f, 0.78f, 0.24f), Vec3(0.045f, 0.06f, 0.02f), t >= 3 ? gold : P::hex("6BE0A0"));
    if (t >= 2) {
        rig.add(0, MeshBuilder::torus(0.235f, 0.02f, 12, 3, trim), MeshBuilder::translate(0, 0.95f, 0));
        rig.add(0, MeshBuilder::torus(0.235f, 0.02f, 12, 3, trim), MeshBuilder::translate(0, 0.85f, 0));
    }
    if (t >= 3) {
        const Color pad = t >= 6 ? gold : trim;
        k.eggPair(0, Vec3(0.24f, 1.25f, 0), Vec3(0.13f, 0.07f, 0.13f), pad, Vec3(0, 0, -18));
    }
    if (t >= 6) {
        // Armour: a breastplate and a belt buckle.
        k.egg(0, Vec3(0, 1.1f, 0.16f), Vec3(0.2f, 0.16f, 0.1f), gold);
        k.egg(0, Vec3(0, 0.9f, 0.235f), Vec3(0.06f, 0.06f, 0.03f), P::hex("E8413C"));
    }
    // What the camera sees most, the back: a scabbard across it and the sash tied in a bow.
    k.limb(0, Vec3(0.2f, 1.26f, -0.22f), Vec3(-0.2f, 0.72f, -0.26f), 0.038f, 0.034f, t >= 4 ? P::hex("5A1A2A") : P::hex("4A3020"));
    k.egg(0, Vec3(0.2f, 1.26f, -0.22f), Vec3(0.05f, 0.05f, 0.05f), t >= 2 ? gold : P::hex("8A8F96"));
    k.egg(0, Vec3(-0.2f, 0.72f, -0.26f), Vec3(0.045f, 0.045f, 0.045f), t >= 2 ? gold : P::hex("8A8F96"));
    k.eggPair(0, Vec3(0.075f, 0.92f, -0.25f), Vec3(0.075f, 0.045f, 0.03f), P::shade(sash, 0.1f), Vec3(0, 0, 15));
    k.egg(0, Vec3(0, 0.9f, -0.255f), Vec3(0.04f, 0.04f, 0.03f), sash);
    // part() gives the index of a new moving part, and pieces added under that index go with it.
    // Their positions are still those of the whole standing figure, not offsets from the joint:
    // the joint is at height 0.88 and the tails are placed at 0.88 too.
    const int bowTail = k.part(Vec3(0, 0.88f, -0.26f), 0, R::Tail, 0.3f, 0.6f);
    k.flat(bowTail, {{-0.03f, 0}, {0.03f, 0}, {0.05f, -0.3f}, {0.0f, -0.26f}, {-0.05f, -0.3f}}, 0.012f, sash,
           Vec3(-0.03f, 0.88f, -0.265f), Vec3(0, 0, -8));
    k.flat(bowTail, {{-0.03f, 0}, {0.03f, 0}, {0.05f, -0.24f}, {0.0f, -0.2f}, {-0.05f, -0.24f}}, 0.012f, sash,
           Vec3(0.04f, 0.88f, -0.265f), Vec3(0, 0, 10));
    // pair() gives the index of the left part and the right one follows it, which the sword below
    // relies on. Only boots are modelled, since the skirt reaches down to 0.06. Their centre at
    // 0.05 with a half height of 0.05 puts the soles at 0, the ground.
    const int legs = k.pair(Vec3(0.1f, 0.45f, 0), 0, R::LegLeft, R::LegRight);
    k.eggPair(legs, Vec3(0.11f, 0.05f, 0.08f), Vec3(0.08f, 0.05f, 0.13f), boot);

    const int head = k.part(Vec3(0, 1.32f, 0), 0, R::Head);
    k.egg(head, Vec3(0, 1.36f, 0), Vec3(0.07f, 0.07f, 0.07f), skin);
    k.egg(head, Vec3(0, 1.52f, 0.01f), Vec3(0.18f, 0.19f, 0.18f), skin);
    // The hair is a larger egg set back from the face. The skin reaches forward to z 0.01 + 0.18 =
    // 0.19 and this egg only to -0.03 + 0.185 = 0.155, so the face stays bare while the top and
    // back are covered. Moving either in z can bury the face.
    k.egg(head, Vec3(0, 1.57f, -0.03f), Vec3(0.195f, 0.17f, 0.185f), hair);
    k.egg(head, Vec3(0, 1.54f, -0.07f), Vec3(0.18f, 0.17f, 0.14f), hair);
    k.egg(head, Vec3(0, 1.73f, -0.03f), Vec3(0.08f, 0.08f, 0.08f), hair);
    for (float side : {-1.0f, 1.0f}) k.egg(head, Vec3(side * 0.065f, 1.52f, 0.17f), Vec3(0.025f, 0.035f, 0.015f), P::hex("2A1A14"));
    k.egg(head, Vec3(0, 1.45f, 0.175f), Vec3(0.03f, 0.012f, 0.01f), P::hex("D2706A"));
    // A hairpin through the topknot.
    k.limb(head, Vec3(-0.14f, 1.74f, -0.03f), Vec3(0.14f, 1.76f, -0.03f), 0.012f, 0.012f, t >= 2 ? gold : P::hex("6B4A2A"), 4);
    if (t <= 2) {
        rig.add(head, MeshBuilder::cylinder(0.05f, 0.05f, 0.04f, 6, t == 0 ? P::hex("7A5A3A") : trim), MeshBuilder::translate(0, 1.73f, -0.03f));
    } else {
        // A crown on the topknot, taller with rank.
        const float h = 0.08f + 0.015f * float(t - 3);
        // h runs from 0.08 at title 3 to 0.14 at title 7, so the top of the crown rises from about
        // 1.83 to 1.92.
        rig.add(head, MeshKit::lathe({{0.07f, 1.7f}, {0.1f, 1.7f + h}, {0.0f, 1.72f + h * 1.4f}}, 6, gold));
        if (t >= 7)
            for (int i = 0; i < 5; ++i) {
                // Angles from 27 to 153 degrees, where the sine is positive, so the five spikes
                // fan out over the front half, from one side to the other.
                const float a = kPi * (0.15f + 0.7f * float(i) / 4.0f);
                k.spike(head, Vec3(0.1f * std::cos(a), 1.76f, 0.1f * std::sin(a) - 0.03f),
                        Vec3(0.2f * std::cos(a), 1.92f, 0.16f * std::sin(a) - 0.03f), 0.025f, gold, 4);
            }
    }
    if (t >= 1) {
        // Hair ribbons streaming from the topknot.
        for (float side : {-1.0f, 1.0f}) {
            // Hung from the head part and not from the body, so that the ribbons follow the head.
            const int ribbon = k.part(Vec3(side * 0.04f, 1.72f, -0.1f), head, R::Tail, side > 0 ? 0.2f : 0.0f, 1.0f);
            k.flat(ribbon, {{-0.025f, 0}, {0.025f, 0}, {0.035f, -0.34f}, {0, -0.3f}, {-0.035f, -0.34f}}, 0.01f,
                   t >= 5 ? trim : sash, Vec3(side * 0.04f, 1.72f, -0.12f), Vec3(20, side * 12, side * 10));
        }
    }

    // Arms: sleeves widen with rank; the right hand holds the sword along the arm.
    const int arms = k.pair(Vec3(0.24f, 1.24f, 0), 0, R::ArmLeft, R::ArmRight);
    // The radius is shared by the sleeve's end and the trim ring round it: 0.08 for titles 0 and
    // 1, then 0.14 growing to 0.19 at title 7. The ring's direction (0.05, -0.37, 0.02) is the
    // sleeve's end minus its start, so moving either end means changing it too.
    const float cuff = t >= 2 ? 0.12f + 0.01f * float(t) : 0.08f;
    k.limbPair(arms, Vec3(0.25f, 1.23f, 0), Vec3(0.3f, 0.86f, 0.02f), 0.07f, cuff, robe);
    if (t >= 2)
        k.mirrored(arms, MeshBuilder::torus(cuff, 0.018f, 10, 3, trim),
                   CreatureKit::along(Vec3(0.3f, 0.86f, 0.02f), Vec3(0.05f, -0.37f, 0.02f)));
    k.eggPair(arms, Vec3(0.3f, 0.8f, 0.03f), Vec3(0.055f, 0.06f, 0.055f), skin);
    const Color steel = t == 0 ? P::hex("A87A4A") : t >= 3 ? P::hex("F4F8FF") : P::hex("D6DEE6");
    // The length grows from 0.55 to 0.75 and stops at title 4. The sword becomes part of the body
    // mesh under the arm, so it needs no object of its own.
    const Mesh sword = smallSword(0.55f + 0.05f * float(std::min(t, 4)), steel, t >= 2 ? gold : P::hex("5A5F66"),
                                  t >= 4 ? P::hex("8A1F2A") : P::hex("4A3020"));
    // Hilt in the right hand, blade running on down the line of the arm.
    rig.add(arms + 1, sword, glm::translate(Mat4(1.0f), Vec3(0.3f, 0.82f, 0.05f)) *
                                 glm::mat4_cast(eng::quatFromEuler(Vec3(180 + 12, 0, 0))));
    if (t >= 3) {
        const int cape = k.part(Vec3(0, 1.28f, -0.16f), 0, R::Tail, 0.1f, 1.0f);
        k.flat(cape, capeOutline(0.52f + 0.04f * float(t - 3), 0.9f + 0.08f * float(t - 3)), 0.02f,
               t >= 6 ? P::hex("C23A2A") : P::shade(robe, -0.25f), Vec3(0, 1.3f, -0.2f), Vec3(-8, 0, 0));
    }
    if (t >= 5) {
        // A floating sash over the shoulders, held out behind.
        const int sashPart = k.part(Vec3(0, 1.3f, -0.1f), 0, R::Sway, 0.3f, 1.2f);
        k.curve(sashPart, {Vec3(-0.26f, 1.3f, 0), Vec3(-0.5f, 1.45f, -0.2f), Vec3(-0.62f, 1.1f, -0.3f), Vec3(-0.55f, 0.7f, -0.2f)},
                0.035f, P::hex("FFF0F6"), 4);
        k.curve(sashPart, {Vec3(0.26f, 1.3f, 0), Vec3(0.5f, 1.45f, -0.2f), Vec3(0.62f, 1.1f, -0.3f), Vec3(0.55f, 0.7f, -0.2f)},
                0.035f, P::hex("FFF0F6"), 4);
    }
    std::shared_ptr<RigModel> model = rig.build(1.0f);
    // Done while the model can still be changed: once it is in its slot it is const and shared by
    // the copies of this title.
    MeshKit::mottle(model->rest, Color(0, 0, 0, 1), 0.08f, 31 + t);
    kept[size_t(t)] = model;
    return model;
}

}  // namespace

// An odd title still gives a valid prefab: -3 counts as 0 and 12 as 7. The meshes and materials
// are made outside the returned function and captured by value, so the copies share them and they
// live at least as long as the prefab.
Prefab PlayerModels::hero(int t) {
    t = std::clamp(t, 0, kCount - 1);
    const Color accent = P::title(t);
    auto material = ModelKit::lit(accent, t >= 4 ? 1.8f : 2.4f);
    const HeroLook& look = kLooks[size_t(t)];
    auto swordMesh = ModelKit::share(smallSword(0.55f, P::hex("F4F8FF"), P::gold(), P::hex(look.sash)), false);
    auto swordMaterial = ModelKit::lit(accent, 1.4f);
    auto bladeGlow = ModelKit::glow(P::withAlpha(accent, 0.6f));
    auto glowBlade = ModelKit::share(MeshKit::blade(0.62f, 0.13f, 0.06f, 0.12f, Color::white()), false);
    // Made for each title but shown only from 4 on, with a radius of 0.30 to 0.39. Below that the
    // added term is negative, yet title 0 still gets 0.18, a valid ring.
    auto haloMesh = ModelKit::share(MeshBuilder::torus(0.3f + 0.03f * float(t - 4), 0.025f, 28, 4, Color::white()), false);
    auto haloMaterial = ModelKit::glow(P::withAlpha(P::mix(accent, Color::white(), 0.4f), 0.95f));
    auto discMesh = ModelKit::share(MeshBuilder::quad(1.0f, 1.0f, Color::white()), false);
    auto discMaterial = ModelKit::glow(ModelKit::halo(), P::withAlpha(accent, 0.7f));
    auto coreMesh = ModelKit::share(MeshBuilder::icoSphere(0.06f, 1, Color::white()), false);
    auto coreMaterial = ModelKit::glow(P::withAlpha(P::gold(), 1.0f));
    auto wingMesh = ModelKit::share(MeshKit::extrude(wingOutline(), 0.01f, Color::white()), false);
    auto wingMaterial = ModelKit::glow(P::withAlpha(accent, 0.62f));
    auto wingInner = ModelKit::glow(P::withAlpha(P::mix(accent, Color::white(), 0.45f), 0.45f));
    auto spikeMesh = ModelKit::share(MeshBuilder::cone(0.03f, 0.22f, 4, Color::white()), false);

    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("playerModel", parent);
        // The body is built with the first copy into a world that is drawn.
        auto pose = std::make_shared<RigPose>(w.drawn() ? heroRig(t) : RigPose::unshown());
        GameObject* bodyObj = w.CreateGameObject("body", root);
        // The pose belongs to this copy, while the rig model behind it is shared.
        // HeroMotion::attach() at the end is given the same pose that this renderer draws.
        bodyObj->AddComponent<eng::SkinnedMeshRenderer>(pose->mesh, material);
        std::vector<HeroMotion::Flapper> flappers;
        // Titles 3 and 4 go without the core; it returns at 5. The orbit turns 160 degrees a
        // second, a round in 2.25 seconds, and carries the core and its sparks at the same offset,
        // so they stay together.
        if (t == 2 || t >= 5) {
            GameObject* orbit = ModelKit::node(w, "coreOrbit", root, Vec3(0, 1.05f, 0));
            orbit->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 160, 0);
            ModelKit::meshObject(w, "goldenCore", orbit, coreMesh, coreMaterial, Vec3(0.42f, 0, 0));
            ModelKit::sparkle(ModelKit::node(w, "coreSparks", orbit, Vec3(0.42f, 0, 0)), P::withAlpha(P::gold(), 0.9f), 6, 0.05f, 0.1f);
        }
        if (t >= 4) {
            // Halo behind the head, seen from both sides.
            GameObject* halo = ModelKit::node(w, "halo", root, Vec3(0, 1.62f, -0.24f));
            // A torus lies flat round the y axis, as the belt rings of the body do, so it is
            // tipped by 90 degrees to stand upright behind the head.
            ModelKit::meshObject(w, "ring", halo, haloMesh, haloMaterial, Vec3(0), Vec3(90, 0, 0));
            const float disc = 0.85f + 0.12f * float(t - 4);
            ModelKit::meshObject(w, "discFront", halo, discMesh, discMaterial, Vec3(0), Vec3(0, 180, 0), Vec3(disc));
            ModelKit::meshObject(w, "discBack", halo, discMesh, discMaterial, Vec3(0), Vec3(0), Vec3(disc));
            if (t >= 7) {
                GameObject* rays = ModelKit::node(w, "rays", halo);
                rays->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 0, 25);
                for (int i = 0; i < 12; ++i) {
                    // Counted from the top: the sine gives x, the cosine y, and turning the cone
                    // by -a points it outwards. For i = 3, a is 90, so the ray sits at (0.44, 0)
                    // and lies along +x. Even and odd rays alternate in length, scaled by 1.2 and
                    // 1.8.
                    const float a = 360.0f * float(i) / 12.0f;
                    const float r = 0.44f;
                    ModelKit::meshObject(w, "ray", rays, spikeMesh, haloMaterial,
                                         Vec3(r * std::sin(glm::radians(a)), r * std::cos(glm::radians(a)), 0), Vec3(0, 0, -a),
                                         Vec3(1, 1.2f + 0.6f * float(i % 2), 1));
                }
            }
            // Flying swords in an arc behind the back, points outwards.
            const int swords = t == 4 ? 2 : t == 5 ? 3 : t == 6 ? 4 : 6;
            GameObject* ring = ModelKit::node(w, "flyingSwords", root, Vec3(0, 1.2f, -0.45f));
            auto* bob = ring->AddComponent<Turntable>();
            // No turning here: the component serves for its bobbing alone, and the arc of swords
            // stays upright.
            bob->degreesPerSecond = Vec3(0);
            bob->bobHeight = 0.05f;
            for (int i = 0; i < swords; ++i) {
                const float span = swords <= 3 ? 100.0f : 180.0f;
                // Spreads the swords evenly from -span/2 to span/2, with 0 straight up. Three
                // swords stand at -50, 0 and 50 degrees, six from -90 to 90 in steps of 36. A
                // single sword would divide by zero, hence its own case.
                const float a = swords == 1 ? 0 : -span * 0.5f + span * float(i) / float(swords - 1);
                const float r = 0.55f + 0.05f * float(t - 4);
                GameObject* s = ModelKit::meshObject(w, "flyingSword", ring, swordMesh, swordMaterial,
                                                     Vec3(r * std::sin(glm::radians(a)), r * std::cos(glm::radians(a)) - 0.1f, 0),
                                                     Vec3(0, 0, -a));
                ModelKit::meshObject(w, "swordGlow", s, glowBlade, bladeGlow, Vec3(0, 0.2f, 0), Vec3(0), Vec3(0.7f));
            }
        }
        if (t >= 6) {
            // Wings of light on the back: layered feathered wings, three pairs at the last title.
            const int layers = t == 6 ? 1 : 3;
            for (float side : {-1.0f, 1.0f}) {
                GameObject* wing = ModelKit::node(w, side < 0 ? "wingLeft" : "wingRight", root, Vec3(side * 0.1f, 1.3f, -0.24f));
                for (int layer = 0; layer < layers; ++layer) {
                    // Each further layer loses 0.22 of the full size, so title 7 gets 1.25, 0.975
                    // and 0.7. The offsets below also move it down and back, which keeps the
                    // layers from lying in one plane.
                    const float size = (t == 6 ? 0.95f : 1.25f) * (1.0f - 0.22f * float(layer));
                    ModelKit::meshObject(w, "feathers", wing, wingMesh, layer == 0 ? wingMaterial : wingInner,
                                         Vec3(0, -0.04f * float(layer), -0.02f * float(layer)),
                                         Vec3(0, 0, 18.0f - 16.0f * float(layer)), Vec3(side * size, size, size));
                }
                // Keeps a bare pointer to the wing's transform, so the wing must live as long as
                // the motion uses it. The sign of side gives the two wings opposite angles.
                flappers.push_back({&wing->transform(), Vec3(0, side * 18.0f, 0), side});
            }
        }
        if (t >= 5) {
            GameObject* motes = ModelKit::node(w, "aura", root, Vec3(0, 0.05f, 0));
            auto* ps = ModelKit::stream(motes, P::withAlpha(accent, 0.9f), 8.0f + 4.0f * float(t - 5), 0.45f, 0.9f, 0.12f, 1.4f);
            ps->texture = ModelKit::spark();
        }
        // Comes last because the list of flappers is complete only now; below title 6 it is empty.
        HeroMotion::attach(root, pose, flappers);
        return root;
    };
}

std::vector<Prefab> PlayerModels::playerList() {
    std::vector<Prefab> list;
    for (int t = 0; t < kCount; ++t) {
        heroRig(t);  // built now, at the load, so that no copy in play waits for it
        list.push_back(hero(t));
    }
    return list;
}
