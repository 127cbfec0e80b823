/*
 * Builds the gourd as one coloured mesh, then returns a prefab function that assembles an object
 * around it on each call. The mesh is made once per prefab() call and shared by the gourds that
 * function creates, while each gets a material of its own.
 */
#include "game/content/GourdModel.h"

#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "game/content/ContentPalette.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"
#include "game/content/Turntable.h"

using eng::Color;
using eng::GameObject;
using eng::MeshBuilder;
using eng::Vec2;
using eng::Vec3;
using eng::World;
using P = ContentPalette;

eng::Prefab GourdModel::prefab() {
    const Color gold = P::hex("F2A93B"), cord = P::hex("C8302A"), stem = P::hex("6B4A22"), leaf = P::hex("4FA85A");
    MeshBuilder b;
    // The profile is pairs of radius and height, turned in 14 segments. It starts and ends at
    // radius 0, which closes both ends; the waist of 0.2 at height 0.98 to 1.04 is where the cord
    // is tied.
    b.add(MeshKit::lathe({{0.0f, 0.0f}, {0.36f, 0.06f}, {0.55f, 0.3f}, {0.58f, 0.55f}, {0.46f, 0.82f}, {0.2f, 0.98f},
                          {0.2f, 1.04f}, {0.34f, 1.16f}, {0.38f, 1.34f}, {0.3f, 1.52f}, {0.12f, 1.64f}, {0.08f, 1.72f}, {0.0f, 1.74f}},
                         14, gold));
    b.add(MeshBuilder::torus(0.22f, 0.05f, 14, 4, cord), MeshBuilder::translate(0, 1.0f, 0));
    b.add(MeshBuilder::cylinder(0.025f, 0.025f, 0.3f, 4, cord), MeshBuilder::place(Vec3(0.24f, 0.86f, 0), Vec3(0, 0, 8)));
    b.add(MeshBuilder::cone(0.07f, 0.24f, 6, cord), MeshBuilder::place(Vec3(0.26f, 0.64f, 0), Vec3(180, 0, 0)));
    b.add(MeshBuilder::icoSphere(0.06f, 0, P::gold()), MeshBuilder::translate(0.25f, 0.77f, 0));
    b.add(MeshBuilder::cylinder(0.05f, 0.035f, 0.22f, 5, stem), MeshBuilder::place(Vec3(0.02f, 1.82f, 0), Vec3(0, 0, -12)));
    b.add(MeshKit::extrude({{0, 0}, {0.14f, 0.08f}, {0.3f, 0.06f}, {0.4f, 0}, {0.3f, -0.06f}, {0.14f, -0.07f}}, 0.02f, leaf),
          MeshBuilder::place(Vec3(0.05f, 1.86f, 0), Vec3(0, -20, 28)));
    eng::Mesh body = MeshBuilder::flatShaded(b.mesh());
    MeshKit::mottle(body, P::hex("C27A1E"), 0.35f, 41);
    auto mesh = ModelKit::share(body, false);
    // Captured by value, so the shared mesh stays alive after prefab() returns.
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("hulu", parent);
        // Each gourd pulses on its own: the rim tween acts on the shared material of propHulu.
        auto material = ModelKit::lit(P::hex("FFF2A8"), 0.8f);
        // The tilt and the 1.6 scale sit on this part, not on the root, which stays free for
        // whoever moves the gourd. The glow and particle nodes hang below it and follow both: the
        // wisp at 1.8, just over the body's top of 1.74, is really 2.88 along the tilted axis.
        GameObject* gourd = ModelKit::meshObject(w, "propHulu", root, mesh, material, Vec3(0), Vec3(0, 0, 12), Vec3(1.6f));
        ModelKit::glowSprite(w, "glow", gourd, P::withAlpha(P::hex("FFE9A0"), 0.55f), 3.0f, Vec3(0, 0.9f, 0));
        GameObject* mouth = ModelKit::node(w, "wisp", gourd, Vec3(0, 1.8f, 0));
        auto* ps = ModelKit::stream(mouth, P::withAlpha(P::hex("FFE9A0"), 0.8f), 18, 0.08f, 0.9f, 0.28f, 1.2f);
        ps->texture = ModelKit::spark();
        ModelKit::sparkle(ModelKit::node(w, "sparkles", gourd, Vec3(0, 0.8f, 0)), P::withAlpha(P::gold(), 1), 8, 0.9f, 0.22f);
        return root;
    };
}
