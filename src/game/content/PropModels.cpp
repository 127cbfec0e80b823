/*
 * Builds the book, sword and glow prefabs of levels 0 to 4. A public builder clamps its level,
 * makes the meshes and materials once, and returns a lambda that holds them; running the lambda
 * creates the objects in a World under the given parent. The mesh helpers use the level as a plain
 * index into the look tables, so they rely on that clamping. The offsets of covers, tassel and
 * blade glow in the builders are measured against the sizes in the mesh helpers, so the two must
 * change together.
 */
#include "game/content/PropModels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/content/ContentPalette.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"
#include "game/content/PropIcons.h"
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

// Brings an out-of-range level to the nearest end, -1 to 0 and 9 to 4, so it can index the
// five-entry tables.
int clampLevel(int level) { return std::clamp(level, 0, 4); }

// The spin is in degrees per second about y, and a bob takes 2.2 s. The phase is a fraction of a
// bob: 0.3 starts 0.66 s in. Turntable reads it in Start alone, so a later change has no effect.
Turntable* floatAbout(GameObject* o, float spin, float bob, float phase = 0) {
    auto* t = o->AddComponent<Turntable>();
    t->degreesPerSecond = Vec3(0, spin, 0);
    t->bobHeight = bob;
    t->bobSeconds = 2.2f;
    t->bobPhase = phase;
    return t;
}

// ---------------------------------------------------------------- books

struct BookLook {
    const char* cover;
    const char* spine;
    const char* trim;
};

// Indexed by level, so the order is the grade and the five entries must match the range of
// clampLevel().
const std::array<BookLook, 5> kBooks{{
    {"9C7A55", "6E5236", "E9DDC0"},  // paper-bound primer
    {"2F9E62", "1E6B42", "BFF5D2"},  // jade
    {"2A78C8", "184C86", "D9E6F2"},  // azure with silver
    {"7B35B8", "4C1C78", "FFD45C"},  // violet with gold
    {"E0A021", "A8660F", "FFF0B0"},  // gold-bound
}};

Mesh bookMesh(int level) {
    const BookLook& look = kBooks[size_t(level)];
    const Color cover = P::hex(look.cover), spine = P::hex(look.spine), trim = P::hex(look.trim);
    const Color pages = P::parchment(), gold = P::gold(), red = P::hex("E8413C");
    const float w = 0.66f, h = 0.86f, d = 0.2f;
    MeshBuilder b;
    // Covers front and back, the pages between, the rounded spine on the left.
    b.add(MeshBuilder::box(Vec3(w, h, 0.045f), cover), MeshBuilder::translate(0, 0, -d * 0.5f + 0.022f));
    // The outer faces come to 0.078 + 0.0225 = 0.1005 from the middle on either side; book() lays
    // the painted covers just beyond, at 0.102.
    b.add(MeshBuilder::box(Vec3(w, h, 0.045f), cover), MeshBuilder::translate(0, 0, d * 0.5f - 0.022f));
    b.add(MeshBuilder::box(Vec3(w - 0.06f, h - 0.06f, d - 0.07f), pages), MeshBuilder::translate(0.02f, 0, 0));
    b.add(MeshBuilder::cylinder(d * 0.55f, d * 0.55f, h, 6, spine), MeshBuilder::translate(-w * 0.5f, 0, 0));
    // The covers are painted (see PropIcons::bookCover); finer books get spine bands and
    // metal corners over the paint.
    if (level >= 1) {
        for (float y : {-h * 0.32f, h * 0.32f})
            b.add(MeshBuilder::cylinder(d * 0.6f, d * 0.6f, 0.05f, 6, level >= 3 ? gold : trim),
                  MeshBuilder::translate(-w * 0.5f, y, 0));
    }
    if (level >= 2) {
        const Color corner = level >= 3 ? gold : P::hex("D9E0E8");
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // One box goes through the whole book and caps the corner on both covers; its
                // faces at z = 0.11 and -0.11 lie outside the painted covers at 0.102.
                const Vec3 at(0.02f + sx * (w * 0.5f - 0.07f), sy * (h * 0.5f - 0.07f), 0);
                b.add(MeshBuilder::box(Vec3(0.14f, 0.14f, d + 0.02f), corner), MeshBuilder::translate(at.x, at.y, at.z));
            }
    }
    if (level >= 3) {
        // A ribbon bookmark hanging out below.
        b.add(MeshBuilder::box(Vec3(0.05f, 0.22f, 0.012f), red), MeshBuilder::place(Vec3(0.18f, -h * 0.5f - 0.08f, 0), Vec3(0, 0, 8)));
    }
    // The clasp spans x = 0.25 to 0.37, beyond the covers' edge at 0.33, and is deeper than the
    // corners, so it wraps the opening side.
    if (level >= 4) {
        // Gold clasp across the pages.
        b.add(MeshBuilder::box(Vec3(0.12f, 0.16f, d + 0.05f), gold), MeshBuilder::translate(w * 0.5f - 0.02f, 0, 0));
    }
    Mesh m = MeshBuilder::flatShaded(b.mesh());
    MeshKit::mottle(m, P::shade(cover, -0.5f), 0.18f, 11 + level);
    return m;
}

// ---------------------------------------------------------------- swords

struct SwordLook {
    float blade, width;  // blade length and width
    const char* steel;
    const char* guard;
    const char* grip;
};

const std::array<SwordLook, 5> kSwords{{
    {0.62f, 0.15f, "C9D2DC", "5A5F66", "6B3F1F"},  // plain iron dagger
    {0.74f, 0.16f, "DCE8EE", "2F9E62", "3B2A1E"},  // jade-guarded dagger
    {0.98f, 0.17f, "E6F3FA", "C0CCD8", "20406E"},  // silver sword, azure grip
    {1.08f, 0.19f, "F0EAFB", "FFD45C", "4C1C78"},  // winged gold guard
    {1.2f, 0.21f, "FFF6DA", "FFC23D", "9A1F1F"},   // golden flame guard
}};

std::vector<Vec2> wingOutline() {
    // The right half of a swept guard wing, root at the origin, tip up and out.
    return {{0, -0.04f}, {0.18f, -0.06f}, {0.34f, 0.02f}, {0.42f, 0.16f}, {0.3f, 0.08f}, {0.2f, 0.1f}, {0.0f, 0.06f}};
}

// Starts and winds like wingOutline(), with three tips at (0.4, 0.22), (0.24, 0.26) and (0.06,
// 0.2) and a notch between neighbours.
std::vector<Vec2> flameOutline() {
    return {{0, -0.05f}, {0.22f, -0.08f}, {0.3f, 0.02f}, {0.4f, 0.22f}, {0.28f, 0.12f},
            {0.24f, 0.26f}, {0.14f, 0.1f}, {0.06f, 0.2f}, {0.0f, 0.08f}};
}

// Stacks the sword along y from the pommel up. Guard and blade are placed from the grip length,
// which grows from 0.26 to 0.34 with the level, so a longer grip lifts everything above it.
Mesh swordMesh(int level) {
    const SwordLook& look = kSwords[size_t(level)];
    const Color steel = P::hex(look.steel), guard = P::hex(look.guard), grip = P::hex(look.grip);
    const Color accent = P::level(level), gold = P::gold(), red = P::hex("E8413C");
    const float gripLength = 0.26f + 0.02f * float(level);
    MeshBuilder b;
    // Grip from y = 0 up, the guard above it, the blade above that.
    b.add(MeshBuilder::cylinder(0.045f, 0.04f, gripLength, 6, grip), MeshBuilder::translate(0, gripLength * 0.5f, 0));
    for (int i = 1; i <= 2; ++i)
        b.add(MeshBuilder::cylinder(0.05f, 0.05f, 0.025f, 6, level >= 3 ? gold : P::shade(grip, 0.3f)),
              MeshBuilder::translate(0, gripLength * float(i) / 3.0f, 0));
    b.add(MeshBuilder::icoSphere(0.07f + 0.01f * float(level), 0, level >= 2 ? gold : guard),
          MeshBuilder::translate(0, -0.03f, 0));
    const float g = gripLength;
    // The guard's form follows the level: a bar for 0 and 1, a flattened disc for 2, wings for 3,
    // flames for 4.
    if (level <= 1) {
        b.add(MeshBuilder::box(Vec3(0.34f + 0.04f * float(level), 0.06f, 0.09f), guard), MeshBuilder::translate(0, g + 0.03f, 0));
        if (level == 1)
            b.add(MeshBuilder::icoSphere(0.06f, 0, P::hex("8CFFB8")), MeshBuilder::place(Vec3(0, g + 0.03f, 0), Vec3(0), Vec3(1, 1, 1.8f)));
    } else if (level == 2) {
        b.add(MeshBuilder::cylinder(0.2f, 0.13f, 0.07f, 6, guard), MeshBuilder::place(Vec3(0, g + 0.03f, 0), Vec3(0), Vec3(1.4f, 1, 0.45f)));
        // Stretched to reach 0.114 along z, the gem pokes out of both faces of the disc, which
        // reaches 0.09.
        b.add(MeshBuilder::icoSphere(0.06f, 0, accent), MeshBuilder::place(Vec3(0, g + 0.04f, 0), Vec3(0), Vec3(1, 1, 1.9f)));
    } else {
        const std::vector<Vec2> outline = level == 3 ? wingOutline() : flameOutline();
        const Mesh wing = MeshKit::extrude(outline, 0.07f, guard);
        b.add(wing, MeshBuilder::translate(0.02f, g + 0.03f, 0));
        // The mirror stands left of the translation and so acts last: the wing is moved to x =
        // 0.02 first and then lands at -0.02. The other order would put both roots on the same
        // side.
        b.add(wing, glm::scale(eng::Mat4(1.0f), Vec3(-1, 1, 1)) * MeshBuilder::translate(0.02f, g + 0.03f, 0));
        b.add(MeshBuilder::box(Vec3(0.12f, 0.1f, 0.1f), guard), MeshBuilder::translate(0, g + 0.03f, 0));
        b.add(MeshBuilder::icoSphere(0.07f, 0, level == 4 ? red : accent),
              MeshBuilder::place(Vec3(0, g + 0.05f, 0), Vec3(0), Vec3(1, 1, 1.7f)));
    }
    // The blade, and on finer swords a coloured fuller down its middle.
    const float by = g + 0.06f;
    b.add(MeshKit::blade(look.blade, look.width, 0.05f, look.width * 1.3f, steel), MeshBuilder::translate(0, by, 0));
    // The fuller is 0.056 thick to the blade's 0.05; any thinner than the steel and it would
    // vanish inside it.
    if (level >= 2)
        b.add(MeshKit::blade(look.blade * 0.78f, look.width * 0.28f, 0.056f, look.width * 0.6f, P::shade(accent, -0.1f)),
              MeshBuilder::translate(0, by + 0.04f, 0));
    Mesh m = MeshBuilder::flatShaded(b.mesh());
    return m;
}

// A tassel hanging from the pommel; it sways with the sword.
Mesh tasselMesh(int level) {
    const Color c = level >= 4 ? P::hex("E8413C") : P::shade(P::level(level), -0.15f);
    MeshBuilder b;
    b.add(MeshBuilder::cylinder(0.012f, 0.012f, 0.12f, 4, c), MeshBuilder::translate(0, -0.06f, 0));
    b.add(MeshBuilder::cone(0.05f, 0.2f, 6, c), MeshBuilder::place(Vec3(0, -0.2f, 0), Vec3(180, 0, 0)));
    return MeshBuilder::flatShaded(b.mesh());
}

}  // namespace

// What stands before the return is made once per call; the lambda copies the handles, so each
// spawn reuses them.
Prefab PropModels::book(int level) {
    level = clampLevel(level);
    auto mesh = ModelKit::share(bookMesh(level), false);
    auto material = ModelKit::lit(P::level(level), level >= 3 ? 1.6f : 2.2f);
    auto coverMesh = ModelKit::share(MeshBuilder::quad(0.62f, 0.82f, Color::white()), false);
    // A material of its own, because the painted texture must not go onto the body's pages and
    // spine.
    auto coverMaterial = ModelKit::lit(P::level(level), level >= 3 ? 1.6f : 2.2f);
    coverMaterial->setMainTexture(PropIcons::bookCover(level));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("book", parent);
        // The root turns and bobs while the body below it holds the tilt, so the spin stays about
        // the root's upright axis.
        floatAbout(root, 55, 0.06f);
        // Lifted off its origin and leaning back a little, so the cover catches the light.
        GameObject* body = ModelKit::meshObject(w, "bookBody", root, mesh, material, Vec3(0, 0.5f, 0), Vec3(-12, 0, 8));
        ModelKit::meshObject(w, "coverFront", body, coverMesh, coverMaterial, Vec3(0.01f, 0, -0.102f));
        ModelKit::meshObject(w, "coverBack", body, coverMesh, coverMaterial, Vec3(0.01f, 0, 0.102f), Vec3(0, 180, 0));
        if (level >= 3) ModelKit::glowSprite(w, "gemGlow", body, P::withAlpha(P::level(level), 0.6f), 0.45f, Vec3(0.116f, 0, -0.13f));
        return root;
    };
}

Prefab PropModels::sword(int level) {
    level = clampLevel(level);
    auto mesh = ModelKit::share(swordMesh(level), false);
    auto tassel = ModelKit::share(tasselMesh(level), false);
    auto material = ModelKit::lit(P::level(level), level >= 3 ? 1.5f : 2.2f);
    const SwordLook& look = kSwords[size_t(level)];
    // A rough length, used to raise longer swords a little: the body sits at about 0.194 for level
    // 0 and 0.24 for level 4.
    const float total = 0.3f + look.blade;
    auto coreGlow = ModelKit::glow(P::withAlpha(P::level(level), 0.45f));
    // Wider and thicker than the steel, 0.12 to 0.05, so the glow wraps round the blade.
    auto coreMesh = ModelKit::share(MeshKit::blade(look.blade * 0.9f, look.width * 1.6f, 0.12f, look.width * 1.6f, Color::white()), false);
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("sword", parent);
        floatAbout(root, 70, 0.07f, 0.3f);
        // Point up, tilted, held so that its middle floats over the rock.
        GameObject* body = ModelKit::meshObject(w, "swordBody", root, mesh, material, Vec3(0, 0.12f + total * 0.08f, 0), Vec3(0, 0, -18));
        // The tassel starts inside the pommel, whose lower end is at -0.11 for level 1.
        if (level >= 1) ModelKit::meshObject(w, "tassel", body, tassel, material, Vec3(0, -0.08f, 0));
        // Follows the blade's root in swordMesh(), 0.32 + 0.02 * level, plus 0.02; change both
        // together.
        if (level >= 2) ModelKit::meshObject(w, "bladeGlow", body, coreMesh, coreGlow, Vec3(0, 0.34f + 0.02f * float(level), 0));
        return root;
    };
}

// A sword's index is 5 + level, so sword 2 is entry 7; swapping the loops would change what an
// index means.
std::vector<Prefab> PropModels::propModelList() {
    std::vector<Prefab> list;
    for (int level = 0; level < 5; ++level) list.push_back(book(level));
    for (int level = 0; level < 5; ++level) list.push_back(sword(level));
    return list;
}

Prefab PropModels::glow(int level) {
    level = clampLevel(level);
    const Color c = P::level(level);
    // Runs from 0.55 to 0.95 and scales the opacity of halo and core: the halo goes from about
    // 0.30 to 0.52.
    const float strength = 0.55f + 0.1f * float(level);
    // A unit square, so one mesh serves both rings and the scale given at spawning sets their
    // size.
    auto ringMesh = ModelKit::share(MeshBuilder::plane(1.0f, 1.0f, 1, 1, Color::white()), false);
    auto ringMaterial = ModelKit::glow(ModelKit::ringPicture(), P::withAlpha(c, 0.85f));
    auto beamMesh = ModelKit::share(MeshKit::lathe({{0.34f, 0}, {0.26f, 1.4f}, {0.05f, 3.2f}}, 12, Color::white()), false);
    auto beamMaterial = ModelKit::glow(P::withAlpha(c, level == 4 ? 0.2f : 0.14f));
    return [=](World& w, GameObject* parent) {
        GameObject* root = w.CreateGameObject("propGlow", parent);
        // A soft light behind the prop and a brighter core.
        ModelKit::glowSprite(w, "halo", root, P::withAlpha(c, 0.55f * strength), 2.2f + 0.2f * float(level), Vec3(0, 0.6f, 0));
        ModelKit::glowSprite(w, "core", root, P::withAlpha(P::mix(c, Color::white(), 0.4f), 0.5f * strength), 1.0f, Vec3(0, 0.6f, 0));
        GameObject* ring = ModelKit::meshObject(w, "ring", root, ringMesh, ringMaterial, Vec3(0, 0.12f, 0), Vec3(0),
                                                Vec3(1.3f + 0.15f * float(level)));
        ring->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, 90, 0);
        // The second ring is smaller, turns the other way and lies 0.04 higher, so the two do not
        // share a plane.
        if (level >= 2) {
            GameObject* second = ModelKit::meshObject(w, "ring2", root, ringMesh, ringMaterial, Vec3(0, 0.16f, 0), Vec3(0),
                                                      Vec3(0.9f + 0.1f * float(level)));
            second->AddComponent<Turntable>()->degreesPerSecond = Vec3(0, -140, 0);
        }
        if (level >= 3) ModelKit::meshObject(w, "beam", root, beamMesh, beamMaterial, Vec3(0, 0.1f, 0));
        GameObject* sparks = ModelKit::node(w, "sparks", root, Vec3(0, 0.6f, 0));
        ModelKit::sparkle(sparks, P::withAlpha(c, 0.95f), 2.0f + 4.0f * float(level), 0.55f, 0.16f + 0.02f * float(level));
        return root;
    };
}

// One glow per level, with the level as index.
std::vector<Prefab> PropModels::propEffectList() {
    std::vector<Prefab> list;
    for (int level = 0; level < 5; ++level) list.push_back(glow(level));
    return list;
}
