#include "game/content/DivinationAltar.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/ContentPalette.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"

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

constexpr float kPi = 3.14159265f;
constexpr float kAshHeight = 0.3f;     // where the sticks stand in the bowl
constexpr float kStickLength = 0.34f;

const Color kBronze = P::hex("8A6432");
const Color kBronzeLight = P::hex("C8963E");
const Color kPatina = P::hex("3E6A58");

// One leg from under the bowl out to a foot on the ground, at `degrees` round the y axis.
void addLeg(MeshBuilder& b, float degrees) {
    const float a = degrees * kPi / 180.0f;
    const Vec3 out(std::cos(a), 0, std::sin(a));
    b.add(MeshKit::tube({out * 0.1f + Vec3(0, 0.12f, 0), out * 0.14f + Vec3(0, 0.05f, 0), out * 0.16f + Vec3(0, 0.012f, 0)},
                        {0.034f, 0.026f, 0.022f}, 6, kBronze));
    b.add(MeshBuilder::icoSphere(0.026f, 0, kBronzeLight), MeshBuilder::place(out * 0.165f + Vec3(0, 0.022f, 0)));
}

// An ear standing on the rim, arched outwards, in the plane facing the camera; side -1 or 1.
void addEar(MeshBuilder& b, float side) {
    std::vector<Vec3> path;
    for (Vec2 p : {Vec2(0.165f, 0.29f), Vec2(0.19f, 0.38f), Vec2(0.235f, 0.415f), Vec2(0.27f, 0.39f), Vec2(0.26f, 0.33f),
                         Vec2(0.215f, 0.295f)})
        path.emplace_back(side * p.x, p.y, 0);
    b.add(MeshKit::tube(path, {0.016f}, 6, kBronzeLight));
}

Mesh censerBody() {
    MeshBuilder b;
    // A round-bellied bowl on a short foot, its mouth filled with ash.
    Mesh bowl = MeshKit::lathe({{0.09f, 0.08f}, {0.15f, 0.095f}, {0.2f, 0.145f}, {0.218f, 0.2f}, {0.205f, 0.255f},
                                {0.18f, 0.28f}, {0.185f, 0.292f}},
                               12, kBronze);
    b.add(bowl);
    b.add(MeshBuilder::torus(0.195f, 0.022f, 14, 4, kBronzeLight), MeshBuilder::translate(0, 0.298f, 0));
    b.add(MeshBuilder::torus(0.216f, 0.012f, 14, 3, kBronzeLight), MeshBuilder::translate(0, 0.2f, 0));
    b.add(MeshBuilder::cylinder(0.176f, 0.176f, 0.012f, 12, P::hex("8E8A84")), MeshBuilder::translate(0, kAshHeight - 0.004f, 0));
    for (float deg : {210.0f, 330.0f, 90.0f}) addLeg(b, deg);
    for (float side : {-1.0f, 1.0f}) addEar(b, side);
    Mesh m = MeshBuilder::flatShaded(b.mesh());
    MeshKit::mottle(m, kPatina, 0.3f, 83);
    return m;
}

Mesh incenseStick() {
    MeshBuilder b;
    // The dyed bamboo handle below, the brown incense above, its burning end bright.
    b.add(MeshBuilder::cylinder(0.008f, 0.008f, 0.1f, 5, P::hex("C0392B")), MeshBuilder::translate(0, 0.05f, 0));
    b.add(MeshBuilder::cylinder(0.012f, 0.011f, kStickLength - 0.12f, 5, P::hex("6E4A32")),
          MeshBuilder::translate(0, 0.1f + (kStickLength - 0.12f) * 0.5f, 0));
    b.add(MeshBuilder::cylinder(0.011f, 0.006f, 0.02f, 5, P::hex("FF8A3A")), MeshBuilder::translate(0, kStickLength - 0.01f, 0));
    return b.mesh();
}

// Grey smoke that rises slowly, widens and drifts a little to one side.
void smoke(GameObject* o) {
    auto* ps = o->AddComponent<eng::ParticleSystem>();
    ps->loop = true;
    ps->duration = 3;
    ps->rateOverTime = 6;
    ps->shape = eng::ParticleShape::Cone;
    ps->angle = 4;
    ps->radius = 0.004f;
    ps->startSpeed = eng::RandomRange(0.16f, 0.26f);
    ps->startLifetime = eng::RandomRange(2.0f, 2.8f);
    ps->startSize = eng::RandomRange(0.025f, 0.04f);
    ps->startRotation = eng::RandomRange(0, 360);
    ps->startColor = Color(0.9f, 0.88f, 0.86f, 0.4f);
    ps->endSize = 3.0f;
    ps->gravity = Vec3(0.025f, 0.01f, 0);
    ps->additive = false;
    ps->texture = ModelKit::smoke();
    ps->maxParticles = 24;
}

// A block's crescent: an arc round the y axis from 10 to 170 degrees, bulging towards +z and
// centred on the origin, thickest in the middle and thinning to rounded horns.
constexpr float kArc = 0.15f;
constexpr int kArcSteps = 10;

Vec3 arcPoint(int i, float radius) {
    const float a = kPi * (10.0f + 160.0f * float(i) / float(kArcSteps)) / 180.0f;
    return Vec3(radius * std::cos(a), 0, radius * std::sin(a) - kArc * 0.6f);
}

float halfWidth(int i) {
    const float t = std::sin(kPi * float(i) / float(kArcSteps));
    return 0.018f + 0.045f * std::pow(t, 0.7f);
}

// A flat crescent `thick` high lying on y = 0, put together from one convex piece per arc step
// (a concave outline does not triangulate cleanly); shrink narrows it round the arc.
Mesh flatCrescent(float shrink, float thick, Color color) {
    // The outline lies in xy; turning it about x lays it flat with its y along +z.
    const eng::Mat4 flat = MeshBuilder::place(Vec3(0, thick * 0.5f, 0), Vec3(90, 0, 0));
    MeshBuilder b;
    for (int i = 0; i < kArcSteps; ++i) {
        std::vector<Vec2> piece;
        const int steps[4] = {i, i + 1, i + 1, i};
        const float sides[4] = {1, 1, -1, -1};
        for (int k = 0; k < 4; ++k) {
            const Vec3 p = arcPoint(steps[k], kArc + sides[k] * halfWidth(steps[k]) * shrink);
            piece.emplace_back(p.x, p.z);
        }
        b.add(MeshKit::extrude(piece, thick, color), flat);
    }
    return b.mesh();
}

// Round side up: a squashed tube along the arc whose lower half sinks into what it lies on.
Mesh roundBlock(Color red) {
    std::vector<Vec3> path;
    std::vector<float> radii;
    for (int i = 0; i <= kArcSteps; ++i) {
        path.push_back(arcPoint(i, kArc));
        radii.push_back(halfWidth(i));
    }
    MeshBuilder b;
    b.add(MeshKit::tube(path, radii, 8, red), MeshBuilder::place(Vec3(0), Vec3(0), Vec3(1, 0.7f, 1)));
    return MeshBuilder::flatShaded(b.mesh());
}

// Flat side up: a slab with its paler face on top.
Mesh flatBlock(Color red, Color face) {
    const float thick = 0.032f;
    MeshBuilder b;
    b.add(flatCrescent(1.0f, thick, red));
    b.add(flatCrescent(0.78f, 0.004f, face), MeshBuilder::translate(0, thick, 0));
    return MeshBuilder::flatShaded(b.mesh());
}

}  // namespace

Prefab DivinationAltar::censer() {
    auto body = ModelKit::share(censerBody(), false);
    auto bodyMaterial = ModelKit::lit(P::hex("FFD9A0"), 2.2f);
    auto stick = ModelKit::share(incenseStick(), true);
    auto stickMaterial = ModelKit::lit(P::hex("FFB070"), 3.0f);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("censer", parent);
        ModelKit::meshObject(w, "body", root, body, bodyMaterial);
        const float xs[kIncenseCount] = {-0.05f, 0.0f, 0.055f};
        const float lean[kIncenseCount] = {8, -1, -9};
        const float zs[kIncenseCount] = {0.02f, -0.03f, 0.03f};
        for (int i = 0; i < kIncenseCount; ++i) {
            GameObject* s = ModelKit::meshObject(w, "incense" + std::to_string(i), root, stick, stickMaterial,
                                                 Vec3(xs[i], kAshHeight - 0.04f, zs[i]), Vec3(0, 0, lean[i]));
            ModelKit::glowSprite(w, "ember", s, P::withAlpha(P::hex("FF7A2A"), 0.85f), 0.09f, Vec3(0, kStickLength, 0));
            smoke(ModelKit::node(w, "smoke", s, Vec3(0, kStickLength + 0.01f, 0)));
        }
        return root;
    };
}

Prefab DivinationAltar::mat(float width, float depth) {
    const Color gold = P::gold(), red = P::hex("9A1C16"), deep = P::hex("7A140F");
    const float border = 0.06f, line = 0.014f, inset = border + 0.05f;
    MeshBuilder b;
    b.add(MeshBuilder::box(Vec3(width, kMatTop - 0.004f, depth), gold), MeshBuilder::translate(0, (kMatTop - 0.004f) * 0.5f, 0));
    b.add(MeshBuilder::box(Vec3(width - 2 * border, kMatTop, depth - 2 * border), red), MeshBuilder::translate(0, kMatTop * 0.5f, 0));
    // A thin gold line round a darker field, standing a hair above the cloth.
    const float iw = width - 2 * inset, id = depth - 2 * inset, y = kMatTop + 0.001f;
    b.add(MeshBuilder::box(Vec3(iw - 0.01f, 0.002f, id - 0.01f), deep), MeshBuilder::translate(0, y, 0));
    for (float sz : {-1.0f, 1.0f})
        b.add(MeshBuilder::box(Vec3(iw + line, 0.003f, line), gold), MeshBuilder::translate(0, y, sz * id * 0.5f));
    for (float sx : {-1.0f, 1.0f})
        b.add(MeshBuilder::box(Vec3(line, 0.003f, id + line), gold), MeshBuilder::translate(sx * iw * 0.5f, y, 0));
    auto mesh = b.build(true);
    auto material = ModelKit::lit(P::hex("FFD08A"), 2.6f);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("altarMat", parent);
        ModelKit::meshObject(w, "cloth", root, mesh, material);
        return root;
    };
}

Prefab DivinationAltar::blocks() {
    const Color red = P::hex("D8322A");
    auto roundSide = ModelKit::share(roundBlock(red), false);
    auto flatSide = ModelKit::share(flatBlock(red, P::hex("F07A52")), false);
    auto material = ModelKit::lit(P::hex("FFC27A"), 2.4f);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("jiaobei", parent);
        // Face to face, horns towards each other, as they land after a throw.
        ModelKit::meshObject(w, "block0", root, roundSide, material, Vec3(-0.11f, 0, 0), Vec3(0, -75, 0));
        ModelKit::meshObject(w, "block1", root, flatSide, material, Vec3(0.11f, 0, -0.02f), Vec3(0, 82, 0));
        return root;
    };
}
