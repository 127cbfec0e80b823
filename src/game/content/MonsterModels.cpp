/*
 * Holds the monsters' shapes as code and turns them into prefabs. Each design function fills a
 * CreatureKit with parts, where a part has a pivot, a parent and a role, and hangs eggs, limbs,
 * spikes and flat outlines on them. buildRig runs the design for a number, scales the result and
 * mottles its colours; rig caches it, either for good or for as long as somebody holds it. A
 * prefab from monster then makes a pose of its own for each copy, gives its mesh to a renderer and
 * hands root and pose to CreatureMotion.
 */
#include "game/content/MonsterModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ContentPalette.h"
#include "game/content/CreatureKit.h"
#include "game/content/CreatureMotion.h"
#include "game/content/MeshKit.h"
#include "game/content/ModelKit.h"

using eng::Color;
using eng::GameObject;
using eng::Mat4;
using eng::MeshBuilder;
using eng::Prefab;
using eng::Vec2;
using eng::Vec3;
using eng::World;
using P = ContentPalette;
using R = PartRole;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The scale a block gives monster k; the designs are drawn 1.5 units tall and grown by its
// inverse, so every monster stands the same height on a block.
constexpr std::array<float, MonsterModels::kCount> kBlockScale{0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.1f, 0.7f, 1.2f, 1.0f, 1.0f, 1.0f,
                                                            1.0f, 1.0f, 1.0f, 1.3f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// The height of a boss and the height the designs are drawn at. Their quotient, about 4.67, is the
// growth bossScale starts from, so a design drawn taller or shorter than 1.5 units misses the 7
// units by the same share.
constexpr float kBossHeight = 7.0f, kDesignHeight = 1.5f;

// Indexed by monster number, in the same order as kBlockScale and the cases of design(). A change
// of order has to be made in all three places.
const std::array<const char*, MonsterModels::kCount> kNames{
    "狸猫精", "赤狼妖", "山魈", "蝙蝠精", "蜈蚣精", "蛊雕", "花妖", "狐狸精", "幽魂", "九尾妖狐", "僵尸",
    "火鸦",   "旱魃",   "鲤鱼精", "蛟龙", "相柳", "九婴", "梼杌", "穷奇", "饕餮", "混沌"};

Color H(const char* hex) { return P::hex(hex); }

// Outline helpers, all in their own xy plane.
std::vector<Vec2> leafOutline(float length, float width) {
    // Runs up the right edge and back down the left. The way down skips both ends, because root
    // and tip are already there: 8 points up and 6 down make 14. The sine closes the leaf at both
    // ends, and the factor falling from 1 to 0.7 moves the widest place a little below the middle.
    std::vector<Vec2> pts;
    const int n = 7;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        pts.emplace_back(width * std::sin(kPi * t) * (1 - 0.3f * t), length * t);
    }
    for (int i = n - 1; i >= 1; --i) {
        const float t = float(i) / float(n);
        pts.emplace_back(-width * std::sin(kPi * t) * (1 - 0.3f * t), length * t);
    }
    return pts;
}

// A bat's or dragon's membrane: root at the origin, spread along +x, scalloped below.
std::vector<Vec2> membraneOutline(float span, float height, int fingers) {
    // Four points make the root and the upper edge, then each finger adds two along the lower
    // edge, from the tip inwards: the finger's end and, half a finger further in, a higher point
    // that forms the scallop. With span 0.9 and three fingers, the ends lie at x 0.9, 0.6 and 0.3
    // and the scallops at 0.75, 0.45 and 0.15.
    std::vector<Vec2> pts{{0, -height * 0.35f}, {0, height * 0.25f}};
    pts.emplace_back(span * 0.45f, height * 0.55f);
    pts.emplace_back(span, height * 0.35f);
    for (int i = fingers; i >= 1; --i) {
        const float x = span * float(i) / float(fingers);
        const float xm = span * (float(i) - 0.5f) / float(fingers);
        pts.emplace_back(x, -height * 0.15f * float(i) / float(fingers) - height * 0.1f);
        pts.emplace_back(xm, height * 0.05f - height * 0.25f * float(i) / float(fingers));
    }
    return pts;
}

// A feathered wing: long leading edge, stepped trailing feathers.
std::vector<Vec2> featherWing(float span, float depth, int feathers) {
    // After the leading edge, each feather adds its tip and then a notch 0.4 of a feather width
    // nearer the root. Feathers get longer towards the body: with five of them the outermost
    // reaches 0.55 of the depth and the innermost 0.55 + 0.35 * 0.8 = 0.83.
    std::vector<Vec2> pts{{0, 0}, {span * 0.35f, depth * 0.22f}, {span, depth * 0.12f}};
    for (int i = feathers; i >= 1; --i) {
        const float x = span * float(i) / float(feathers);
        pts.emplace_back(x * 0.98f, -depth * (0.55f + 0.35f * (1 - float(i) / float(feathers))));
        pts.emplace_back(x - span / float(feathers) * 0.4f, -depth * (0.3f + 0.2f * (1 - float(i) / float(feathers))));
    }
    pts.emplace_back(0, -depth * 0.4f);
    return pts;
}

// Four tongues of unequal height between -w and w, the tallest a little right of the middle, so
// that the flame looks the same from neither side. The base lies on y = 0, where it joins the
// body.
std::vector<Vec2> flameOutline(float h, float w) {
    return {{-w, 0}, {-w * 0.8f, h * 0.45f}, {-w * 0.35f, h * 0.3f}, {-w * 0.2f, h * 0.8f}, {0, h * 0.55f},
            {w * 0.25f, h}, {w * 0.45f, h * 0.35f}, {w * 0.85f, h * 0.5f}, {w, 0}};
}

// The base starts at the origin and rises slightly along the length; the fin is highest at half
// its length and has no point below y = 0.
std::vector<Vec2> finOutline(float length, float height) {
    return {{0, 0}, {length, height * 0.2f}, {length * 0.85f, height * 0.6f}, {length * 0.5f, height},
            {length * 0.15f, height * 0.7f}};
}

// ------------------------------------------------------------------------------------------
// The designs. Each adds parts to the kit, 1.5 units tall, feet on y = 0, facing -z.

void catSpirit(CreatureKit& k) {
    // Positions here and in the other designs are in the space of the whole model, not relative to
    // the part: the head turns about y 0.82 while its egg is centred at 1.06. Part 0 is the body
    // and needs no k.part call. The paired calls take the coordinates of the +x side and add the
    // mirrored copy.
    const Color fur = H("F29A3E"), cream = H("FFE7C4"), dark = H("B55A1E"), pink = H("F7A1B0"), gold = P::gold();
    k.egg(0, Vec3(0, 0.45f, 0.02f), Vec3(0.42f, 0.4f, 0.4f), fur);
    k.egg(0, Vec3(0, 0.4f, -0.3f), Vec3(0.28f, 0.27f, 0.12f), cream);
    k.rig().add(0, MeshBuilder::torus(0.25f, 0.04f, 12, 4, H("E8413C")), MeshBuilder::translate(0, 0.78f, -0.02f));
    k.egg(0, Vec3(0, 0.72f, -0.27f), Vec3(0.07f, 0.07f, 0.07f), gold);
    const int head = k.part(Vec3(0, 0.82f, 0), 0, R::Head);
    k.egg(head, Vec3(0, 1.06f, -0.04f), Vec3(0.38f, 0.33f, 0.34f), fur);
    k.egg(head, Vec3(0, 0.96f, -0.34f), Vec3(0.17f, 0.11f, 0.09f), cream);
    k.egg(head, Vec3(0, 1.0f, -0.42f), Vec3(0.045f, 0.035f, 0.03f), pink);
    k.box(head, Vec3(0, 1.3f, -0.2f), Vec3(0.08f, 0.14f, 0.05f), dark, Vec3(-20, 0, 0));
    k.eyes(head, Vec3(0, 1.11f, -0.31f), 0.27f, 0.085f, H("9BE23C"));
    // Two whiskers a side, crossing slightly: the lower one at height 0.95 is tilted by 8 degrees
    // and the upper one at 1.0 by -8, with the sign turned round for the other cheek.
    for (float side : {-1.0f, 1.0f})
        for (int w = 0; w < 2; ++w)
            k.box(head, Vec3(side * 0.27f, 0.95f + 0.05f * float(w), -0.36f), Vec3(0.22f, 0.012f, 0.012f),
                  Color::white(), Vec3(0, 0, side * (8.0f - 16.0f * float(w))));
    // The ears hang on the head, so they follow it and can still move on their own. The number
    // that pair returns stands for both sides in the calls below.
    const int ears = k.pair(Vec3(0.2f, 1.3f, 0), head, R::Ear, R::Ear);
    k.spikePair(ears, Vec3(0.2f, 1.26f, 0), Vec3(0.3f, 1.58f, 0.02f), 0.14f, fur);
    k.spikePair(ears, Vec3(0.21f, 1.28f, -0.05f), Vec3(0.29f, 1.5f, -0.04f), 0.07f, pink);
    const int arms = k.pair(Vec3(0.3f, 0.6f, -0.15f), 0, R::ArmLeft, R::ArmRight);
    k.eggPair(arms, Vec3(0.32f, 0.45f, -0.24f), Vec3(0.11f, 0.14f, 0.1f), cream);
    const int legs = k.pair(Vec3(0.2f, 0.2f, 0), 0, R::LegLeft, R::LegRight);
    k.eggPair(legs, Vec3(0.2f, 0.07f, -0.12f), Vec3(0.14f, 0.09f, 0.17f), cream);
    int parent = 0;
    Vec3 at(0, 0.35f, 0.36f);
    // Each link is a child of the one before, with its pivot where that one ends, so a turn near
    // the root carries the rest of the tail along. The z step runs from 0.1 down to -0.1 while y
    // climbs by 0.16, which bends the tail back and then forward again, ending at (0, 1.15, 0.36).
    for (int i = 0; i < 5; ++i) {
        const int seg = k.part(at, parent, R::Tail, 0.1f * float(i), 0.6f);
        const Vec3 next = at + Vec3(0, 0.16f, 0.1f - 0.05f * float(i));
        k.limb(seg, at, next, 0.085f, 0.08f, i % 2 ? dark : fur);
        at = next;
        parent = seg;
    }
}

void redWolf(CreatureKit& k) {
    const Color fur = H("B8332B"), dark = H("4A2428"), cream = H("F2D6B8"), claw = H("F6F1E6"), eye = H("FFD23F");
    k.egg(0, Vec3(0, 0.68f, 0.02f), Vec3(0.28f, 0.22f, 0.22f), dark);
    // The chest is a part of its own that carries head and arms, while the legs hang on part 0.
    // When the chest moves, the upper body goes with it and the feet stay where they are.
    const int chest = k.part(Vec3(0, 0.8f, 0), 0, R::Body, 0.2f, 0.6f);
    k.egg(chest, Vec3(0, 1.0f, 0), Vec3(0.38f, 0.32f, 0.27f), fur);
    k.egg(chest, Vec3(0, 0.98f, -0.2f), Vec3(0.24f, 0.24f, 0.12f), cream);
    for (int i = 0; i < 7; ++i) {
        // The seven spikes cover 0.15 to 0.85 of a half turn around the back, which leaves the
        // throat free. The middle one, at a quarter turn, points straight back from z 0.15 to z
        // 0.3.
        const float a = kPi * (0.15f + 0.7f * float(i) / 6.0f);
        k.spike(chest, Vec3(0.3f * std::cos(a), 1.2f, 0.05f + 0.1f * std::sin(a)),
                Vec3(0.42f * std::cos(a), 1.34f, 0.12f + 0.18f * std::sin(a)), 0.08f, fur);
    }
    const int head = k.part(Vec3(0, 1.28f, -0.02f), chest, R::Head);
    k.egg(head, Vec3(0, 1.4f, -0.04f), Vec3(0.22f, 0.2f, 0.23f), fur);
    // The muzzle is two four-cornered sections, 0.24 wide at the face and 0.12 at the nose. Their
    // corners must be listed in the same order, since loft joins corner to corner; both ends are
    // capped by default.
    k.rig().add(head, MeshKit::loft({{{-0.12f, 1.34f, -0.18f}, {0.12f, 1.34f, -0.18f}, {0.11f, 1.48f, -0.16f}, {-0.11f, 1.48f, -0.16f}},
                                     {{-0.06f, 1.33f, -0.44f}, {0.06f, 1.33f, -0.44f}, {0.05f, 1.4f, -0.44f}, {-0.05f, 1.4f, -0.44f}}},
                                    fur));
    k.egg(head, Vec3(0, 1.39f, -0.45f), Vec3(0.045f, 0.04f, 0.035f), H("1A1214"));
    k.eyes(head, Vec3(0, 1.46f, -0.21f), 0.2f, 0.055f, eye, 0.75f);
    // The jaw is a child of the head, and its teeth belong to the jaw, so they open with it. Fixed
    // to the head, they would hang in the air as the mouth opens.
    const int jaw = k.part(Vec3(0, 1.32f, -0.15f), head, R::Jaw);
    k.box(jaw, Vec3(0, 1.3f, -0.3f), Vec3(0.14f, 0.05f, 0.26f), cream);
    k.spikePair(jaw, Vec3(0.05f, 1.32f, -0.4f), Vec3(0.05f, 1.39f, -0.41f), 0.02f, claw);
    const int ears = k.pair(Vec3(0.13f, 1.55f, 0), head, R::Ear, R::Ear);
    k.spikePair(ears, Vec3(0.13f, 1.52f, 0.02f), Vec3(0.18f, 1.82f, 0.06f), 0.08f, dark);
    const int arms = k.pair(Vec3(0.36f, 1.14f, 0), chest, R::ArmLeft, R::ArmRight);
    k.limbPair(arms, Vec3(0.38f, 1.12f, 0), Vec3(0.46f, 0.8f, -0.08f), 0.1f, 0.08f, fur);
    k.limbPair(arms, Vec3(0.46f, 0.8f, -0.08f), Vec3(0.44f, 0.58f, -0.2f), 0.08f, 0.08f, dark);
    for (int c = -1; c <= 1; ++c)
        k.spikePair(arms, Vec3(0.44f + 0.03f * float(c), 0.55f, -0.22f), Vec3(0.45f + 0.04f * float(c), 0.46f, -0.32f), 0.025f, claw);
    const int legs = k.pair(Vec3(0.16f, 0.62f, 0), 0, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.17f, 0.6f, 0), Vec3(0.2f, 0.34f, 0.08f), 0.12f, 0.07f, fur);
    k.limbPair(legs, Vec3(0.2f, 0.34f, 0.08f), Vec3(0.2f, 0.08f, -0.02f), 0.07f, 0.06f, dark);
    k.eggPair(legs, Vec3(0.2f, 0.05f, -0.1f), Vec3(0.09f, 0.05f, 0.14f), dark);
    int parent = 0;
    Vec3 at(0, 0.62f, 0.2f);
    for (int i = 0; i < 3; ++i) {
        const int seg = k.part(at, parent, R::Tail, 0.15f * float(i), 0.7f);
        // The step in height goes -0.06, -0.02, 0.02, so the tail sinks first and then levels out,
        // from 0.62 over 0.56 and 0.54 back to 0.56. The links also get thicker towards the cream
        // tip.
        const Vec3 next = at + Vec3(0, -0.06f + 0.04f * float(i), 0.2f);
        k.egg(seg, (at + next) * 0.5f, Vec3(0.1f + 0.02f * float(i), 0.1f + 0.02f * float(i), 0.16f), i == 2 ? cream : fur);
        at = next;
        parent = seg;
    }
}

void mandrill(CreatureKit& k) {
    const Color fur = H("6E5B3C"), mane = H("E0B050"), red = H("E0352B"), blue = H("3F70DC"), dark = H("2E241C");
    k.egg(0, Vec3(0, 0.82f, 0.05f), Vec3(0.46f, 0.42f, 0.38f), fur);
    k.egg(0, Vec3(0, 0.78f, -0.26f), Vec3(0.3f, 0.3f, 0.12f), H("A8875A"));
    for (int i = 0; i < 9; ++i) {
        // Nine spikes over a full half turn, from the +x shoulder round the back to the other. The
        // sine is zero at both ends and one in the middle, so the tips reach from z 0.14 at the
        // sides to z 0.36 behind.
        const float a = kPi * float(i) / 8.0f;
        k.spike(0, Vec3(0.36f * std::cos(a), 1.06f, 0.02f + 0.12f * std::sin(a)),
                Vec3(0.58f * std::cos(a), 1.18f, 0.14f + 0.22f * std::sin(a)), 0.11f, mane);
    }
    const int head = k.part(Vec3(0, 1.12f, -0.2f), 0, R::Head);
    k.egg(head, Vec3(0, 1.24f, -0.3f), Vec3(0.25f, 0.24f, 0.22f), fur);
    k.egg(head, Vec3(0, 1.14f, -0.48f), Vec3(0.09f, 0.16f, 0.08f), red);
    k.eggPair(head, Vec3(0.12f, 1.15f, -0.44f), Vec3(0.06f, 0.13f, 0.07f), blue);
    k.box(head, Vec3(0, 1.34f, -0.45f), Vec3(0.36f, 0.06f, 0.08f), dark);
    k.eyes(head, Vec3(0, 1.28f, -0.47f), 0.18f, 0.05f, H("FFB020"));
    const int jaw = k.part(Vec3(0, 1.08f, -0.36f), head, R::Jaw);
    k.egg(jaw, Vec3(0, 1.03f, -0.44f), Vec3(0.14f, 0.05f, 0.08f), H("A8875A"));
    // Upper and lower arm hang on the same part, so the elbow keeps its drawn bend and the arm
    // swings as one piece from the shoulder. The hands end just above the ground, at about 0.02.
    const int arms = k.pair(Vec3(0.44f, 1.02f, -0.05f), 0, R::ArmLeft, R::ArmRight);
    k.limbPair(arms, Vec3(0.44f, 1.0f, -0.05f), Vec3(0.56f, 0.55f, -0.15f), 0.13f, 0.11f, fur);
    k.limbPair(arms, Vec3(0.56f, 0.55f, -0.15f), Vec3(0.52f, 0.18f, -0.22f), 0.11f, 0.09f, fur);
    k.eggPair(arms, Vec3(0.52f, 0.12f, -0.24f), Vec3(0.13f, 0.1f, 0.14f), dark);
    const int legs = k.pair(Vec3(0.2f, 0.5f, 0.1f), 0, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.22f, 0.48f, 0.1f), Vec3(0.26f, 0.1f, 0.02f), 0.12f, 0.09f, fur);
    k.eggPair(legs, Vec3(0.26f, 0.05f, -0.06f), Vec3(0.12f, 0.06f, 0.16f), dark);
}

void bat(CreatureKit& k) {
    const Color fur = H("5B3A8C"), belly = H("8A6BB8"), wing = H("3A2358"), bone = H("B79BE0"), eye = H("FF4F6A");
    // The whole bat hangs on this hovering part and nothing on part 0, so head, wings and legs
    // rise and sink together. A piece put on part 0 by mistake would be left behind in the air.
    const int body = k.part(Vec3(0, 0.9f, 0), 0, R::Hover);
    k.egg(body, Vec3(0, 0.85f, 0), Vec3(0.26f, 0.32f, 0.23f), fur);
    k.egg(body, Vec3(0, 0.82f, -0.14f), Vec3(0.17f, 0.22f, 0.1f), belly);
    const int head = k.part(Vec3(0, 1.1f, 0), body, R::Head);
    k.egg(head, Vec3(0, 1.25f, -0.02f), Vec3(0.21f, 0.19f, 0.19f), fur);
    k.egg(head, Vec3(0, 1.2f, -0.18f), Vec3(0.08f, 0.06f, 0.05f), H("2A1838"));
    k.eyes(head, Vec3(0, 1.29f, -0.16f), 0.16f, 0.05f, eye);
    k.spikePair(head, Vec3(0.04f, 1.16f, -0.19f), Vec3(0.04f, 1.1f, -0.2f), 0.018f, Color::white());
    const int ears = k.pair(Vec3(0.12f, 1.38f, 0), head, R::Ear, R::Ear);
    k.spikePair(ears, Vec3(0.12f, 1.34f, 0), Vec3(0.22f, 1.72f, 0.04f), 0.1f, fur);
    k.spikePair(ears, Vec3(0.125f, 1.36f, -0.04f), Vec3(0.2f, 1.62f, -0.01f), 0.05f, H("E07AA0"));
    const int wings = k.pair(Vec3(0.18f, 1.0f, 0.05f), body, R::WingLeft, R::WingRight);
    k.flatPair(wings, membraneOutline(0.9f, 0.7f, 3), 0.03f, wing, Vec3(0.16f, 0.98f, 0.06f), Vec3(0, 0, 8));
    for (int f = 1; f <= 3; ++f) {
        // The three finger bones end about a third, two thirds and the full span out, at x 0.46,
        // 0.75 and 1.05. The comparison adds 0.1 for the last one alone, which lifts its end from
        // 1.08 to 1.18. They share the part of the membrane and must move with it.
        const float x = 0.9f * float(f) / 3.0f;
        k.limbPair(wings, Vec3(0.18f, 1.05f, 0.06f), Vec3(0.16f + x * 0.99f, 0.98f + (0.1f + 0.1f * float(f == 3)) , 0.06f), 0.025f, 0.012f, bone);
    }
    const int legs = k.pair(Vec3(0.1f, 0.62f, 0.02f), body, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.1f, 0.62f, 0.02f), Vec3(0.12f, 0.44f, 0.0f), 0.04f, 0.03f, fur);
    k.spikePair(legs, Vec3(0.12f, 0.45f, 0), Vec3(0.12f, 0.38f, -0.07f), 0.03f, bone);
}

void centipede(CreatureKit& k) {
    const Color shell = H("8E1F2A"), stripe = H("F2C23A"), leg = H("F28A2E"), dark = H("3A0E14"), eye = H("9BFF5C");
    // The body winds up from the ground; every segment carries a pair of legs.
    const std::array<Vec3, 7> spine{Vec3(0, 0.14f, 0.45f), Vec3(0.12f, 0.2f, 0.28f), Vec3(0.16f, 0.36f, 0.1f),
                                    Vec3(0.08f, 0.58f, -0.02f), Vec3(-0.04f, 0.82f, -0.06f), Vec3(-0.06f, 1.06f, -0.1f),
                                    Vec3(0, 1.26f, -0.18f)};
    int parent = 0;
    for (size_t i = 0; i + 1 < spine.size(); ++i) {
        // The first segment lies on the ground and belongs to part 0, so it stays still. The other
        // five form a chain, each pivoting at the spine point where it starts.
        const int seg = i == 0 ? 0 : k.part(spine[i], parent, R::Tail, 0.1f * float(i), 0.35f);
        const Vec3 c = (spine[i] + spine[i + 1]) * 0.5f;
        // Shrinks from 0.17 to 0.13 over the six segments; the shell, the stripe and the place of
        // the hips all follow from it.
        const float r = 0.17f - 0.008f * float(i);
        k.egg(seg, c, Vec3(r * 1.2f, r, r * 1.15f), shell, Vec3(0), 1);
        // The matrices apply from right to left: the ring is first widened in its own space to
        // suit the oval shell, and then turned along the spine and moved to the middle of the
        // segment. In the other order the stretch would act on the tilted ring and skew it.
        k.rig().add(seg, MeshBuilder::torus(r * 1.02f, 0.035f, 10, 3, stripe),
                    CreatureKit::along(c, spine[i + 1] - spine[i]) * glm::scale(Mat4(1.0f), Vec3(1.15f, 1, 1.1f)));
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 hip = c + Vec3(side * r, 0, 0);
            const Vec3 knee = hip + Vec3(side * 0.16f, 0.05f, -0.04f);
            // The feet of the two lowest segments drop 0.16 below the knee, those of the others
            // 0.21. On the first segment the hip is at 0.17 and the knee at 0.22, so the foot ends
            // at 0.06, just above the ground.
            const Vec3 foot = knee + Vec3(side * 0.06f, -0.16f - (i < 2 ? 0.0f : 0.05f), -0.04f);
            k.limb(seg, hip, knee, 0.025f, 0.02f, leg, 4);
            k.limb(seg, knee, foot, 0.02f, 0.01f, leg, 4);
        }
        parent = seg;
    }
    const int head = k.part(spine.back(), parent, R::Head);
    k.egg(head, Vec3(0, 1.32f, -0.22f), Vec3(0.2f, 0.14f, 0.18f), dark);
    k.eyes(head, Vec3(0, 1.38f, -0.36f), 0.18f, 0.045f, eye);
    k.curvePair(head, {Vec3(0.07f, 1.42f, -0.3f), Vec3(0.16f, 1.6f, -0.4f), Vec3(0.3f, 1.7f, -0.34f)}, 0.02f, stripe);
    const int jaw = k.part(Vec3(0, 1.27f, -0.34f), head, R::Jaw);
    k.curvePair(jaw, {Vec3(0.08f, 1.26f, -0.36f), Vec3(0.12f, 1.22f, -0.48f), Vec3(0.03f, 1.2f, -0.56f)}, 0.035f, stripe);
}

void hornedEagle(CreatureKit& k) {
    const Color plume = H("2A8C8C"), chest = H("8EE0D0"), wing = H("1D5E6B"), gold = H("F2C23A"), horn = H("FFF2D0");
    k.egg(0, Vec3(0, 0.78f, 0), Vec3(0.3f, 0.36f, 0.3f), plume);
    k.egg(0, Vec3(0, 0.74f, -0.18f), Vec3(0.2f, 0.26f, 0.14f), chest);
    const int head = k.part(Vec3(0, 1.08f, -0.05f), 0, R::Head);
    k.egg(head, Vec3(0, 1.24f, -0.1f), Vec3(0.2f, 0.19f, 0.21f), plume);
    k.spike(head, Vec3(0, 1.2f, -0.26f), Vec3(0, 1.1f, -0.5f), 0.075f, gold, 4);
    k.eyes(head, Vec3(0, 1.28f, -0.26f), 0.2f, 0.05f, H("FF4422"), 0.8f);
    k.curve(head, {Vec3(0, 1.38f, -0.18f), Vec3(0, 1.56f, -0.24f), Vec3(0, 1.7f, -0.14f)}, 0.06f, horn);
    // Unused
    for (int i = 0; i < 3; ++i)
        k.spike(head, Vec3(0, 1.36f, 0.0f + 0.05f * float(i)), Vec3(0, 1.5f - 0.04f * float(i), 0.25f + 0.06f * float(i)), 0.04f, wing);
    const int wings = k.pair(Vec3(0.24f, 0.98f, 0.05f), 0, R::WingLeft, R::WingRight);
    // The wing is two layers on one part: the dark long feathers, and a shorter, lighter row a
    // little further forward (z 0.03 instead of 0.06), so that it shows from the front. The small
    // gold piece below is placed near the wing tip, at 0.22 + 0.9 = 1.12.
    k.flatPair(wings, featherWing(1.0f, 0.5f, 5), 0.04f, wing, Vec3(0.22f, 0.98f, 0.06f), Vec3(0, 0, 12));
    k.flatPair(wings, featherWing(0.75f, 0.28f, 4), 0.05f, plume, Vec3(0.22f, 1.0f, 0.03f), Vec3(0, 0, 14));
    k.flatPair(wings, {{0, 0}, {0.12f, 0.04f}, {0.16f, -0.05f}}, 0.06f, gold, Vec3(0.9f + 0.22f, 1.18f, 0.06f), Vec3(0, 0, 12));
    const int tail = k.part(Vec3(0, 0.55f, 0.25f), 0, R::Tail, 0, 0.5f);
    for (int i = -1; i <= 1; ++i)
        k.flat(tail, leafOutline(0.55f, 0.09f), 0.03f, i == 0 ? wing : plume, Vec3(0.06f * float(i), 0.58f, 0.25f),
               Vec3(-70, float(i) * 22, 0));
    const int legs = k.pair(Vec3(0.13f, 0.45f, 0), 0, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.13f, 0.46f, 0), Vec3(0.15f, 0.1f, -0.02f), 0.04f, 0.035f, gold);
    for (int c = -1; c <= 1; ++c)
        k.spikePair(legs, Vec3(0.15f, 0.07f, -0.02f), Vec3(0.15f + 0.06f * float(c), 0.02f, -0.15f), 0.025f, horn);
}

void flowerDemon(CreatureKit& k) {
    const Color stem = H("3E9E4A"), leaf = H("5CC25A"), petal = H("F26CA7"), petalTip = H("FFC2DC"), face = H("FFF0B8");
    k.rig().add(0, MeshKit::tube({Vec3(0, 0, 0.05f), Vec3(0.04f, 0.4f, 0), Vec3(-0.03f, 0.75f, -0.02f), Vec3(0, 1.0f, -0.03f)},
                                 {0.14f, 0.1f, 0.09f, 0.08f}, 6, stem));
    for (int i = 0; i < 5; ++i) {
        // Five roots at equal angles, 72 degrees apart. They start at height 0.04 under the stem
        // and run out to a radius of 0.34 at ground level.
        const float a = 2 * kPi * float(i) / 5.0f;
        k.curve(0, {Vec3(0, 0.04f, 0), Vec3(0.2f * std::cos(a), 0.02f, 0.2f * std::sin(a)),
                    Vec3(0.34f * std::cos(a), 0.0f, 0.34f * std::sin(a))}, 0.05f, H("6B4A2A"));
    }
    const int leaves = k.pair(Vec3(0.05f, 0.35f, 0), 0, R::ArmLeft, R::ArmRight, 0.5f);
    k.flatPair(leaves, leafOutline(0.55f, 0.16f), 0.03f, leaf, Vec3(0.06f, 0.35f, 0), Vec3(0, 0, -62));
    k.flatPair(leaves, leafOutline(0.4f, 0.12f), 0.03f, stem, Vec3(0.05f, 0.62f, 0.02f), Vec3(0, 0, -48));
    const int head = k.part(Vec3(0, 1.0f, -0.03f), 0, R::Head);
    k.egg(head, Vec3(0, 1.16f, -0.08f), Vec3(0.22f, 0.22f, 0.1f), face);
    k.eyes(head, Vec3(0, 1.2f, -0.16f), 0.15f, 0.05f, H("7A2E8E"));
    k.egg(head, Vec3(0, 1.08f, -0.17f), Vec3(0.06f, 0.03f, 0.02f), H("D2385A"));
    for (int i = 0; i < 8; ++i) {
        const float a = 360.0f * float(i) / 8.0f;
        // Each petal is a part of its own with its pivot in the middle of the flower, so it can
        // open and close about the centre. The value i / 8 spreads the petals evenly over one
        // cycle.
        const int p = k.part(Vec3(0, 1.16f, -0.05f), head, R::Petal, float(i) / 8.0f, 1.0f);
        k.flat(p, leafOutline(0.36f, 0.13f), 0.03f, i % 2 ? petal : P::shade(petal, -0.12f), Vec3(0, 1.16f, -0.02f), Vec3(-8, 0, a));
        // The light tip has to land on its petal, so its place is the point 0.3 up the leaf,
        // turned by the same angle: (0, 0.3) becomes (-0.3 sin a, 0.3 cos a). At 90 degrees that
        // is 0.3 to the -x side at height 1.16. It lies slightly in front of the petal so that it
        // is not hidden.
        k.flat(p, leafOutline(0.12f, 0.06f), 0.035f, petalTip,
               Vec3(-0.3f * std::sin(glm::radians(a)), 1.16f + 0.3f * std::cos(glm::radians(a)), -0.05f), Vec3(-8, 0, a));
    }
}

// Shared by monsters 7 and 9. The flag regal adds the collar and the mark on the brow, changes the
// eyes, and gives longer tails in a wider fan; tails must be at least 1 for a tail to appear.
void fox(CreatureKit& k, int tails, Color fur, Color chest, Color tip, bool regal) {
    const Color dark = H("2A1A14"), eye = regal ? H("FF5AA0") : H("6BE08A");
    k.egg(0, Vec3(0, 0.48f, 0.06f), Vec3(0.3f, 0.34f, 0.3f), fur);
    k.egg(0, Vec3(0, 0.56f, -0.16f), Vec3(0.19f, 0.26f, 0.13f), chest);
    if (regal) k.rig().add(0, MeshBuilder::torus(0.2f, 0.035f, 12, 4, P::gold()), MeshBuilder::translate(0, 0.76f, -0.04f));
    const int head = k.part(Vec3(0, 0.8f, -0.06f), 0, R::Head);
    k.egg(head, Vec3(0, 0.96f, -0.06f), Vec3(0.21f, 0.19f, 0.2f), fur);
    k.spike(head, Vec3(0, 0.92f, -0.18f), Vec3(0, 0.88f, -0.46f), 0.11f, chest, 6);
    k.egg(head, Vec3(0, 0.885f, -0.46f), Vec3(0.03f, 0.03f, 0.03f), dark);
    k.eyes(head, Vec3(0, 1.0f, -0.2f), 0.18f, 0.05f, eye, 0.7f);
    if (regal) k.spike(head, Vec3(0, 1.09f, -0.19f), Vec3(0, 1.2f, -0.22f), 0.035f, H("FF4A6A"), 4);
    const int ears = k.pair(Vec3(0.12f, 1.1f, 0), head, R::Ear, R::Ear);
    k.spikePair(ears, Vec3(0.12f, 1.06f, 0), Vec3(0.18f, 1.42f, 0.02f), 0.09f, fur);
    k.spikePair(ears, Vec3(0.175f, 1.34f, 0.02f), Vec3(0.185f, 1.43f, 0.02f), 0.03f, dark);
    const int legs = k.pair(Vec3(0.11f, 0.4f, -0.12f), 0, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.11f, 0.4f, -0.14f), Vec3(0.12f, 0.06f, -0.2f), 0.05f, 0.04f, chest);
    k.eggPair(legs, Vec3(0.12f, 0.04f, -0.24f), Vec3(0.06f, 0.04f, 0.08f), dark);
    // The haunches hang on part 0 and not on the legs above, so the fox stays seated while its
    // front legs move.
    k.eggPair(0, Vec3(0.22f, 0.12f, 0.08f), Vec3(0.12f, 0.1f, 0.2f), fur);
    const float spread = tails == 1 ? 0 : (regal ? 150.0f : 70.0f);
    for (int t = 0; t < tails; ++t) {
        // Spreads the tails evenly about straight back: three at 70 degrees stand at -35, 0 and
        // 35, nine at 150 degrees stand 18.75 apart from -75 to 75. A single tail is handled on
        // its own, because tails - 1 would then divide by zero.
        const float yaw = tails == 1 ? 0 : -spread * 0.5f + spread * float(t) / float(tails - 1);
        // In the regal fan the middle tail is lifted most: 0.35 at yaw 0, falling to about 0.21 at
        // 75 degrees.
        const float lift = regal ? 0.25f + 0.1f * std::cos(glm::radians(yaw) * 1.5f) : 0.2f;
        const Vec3 dir(std::sin(glm::radians(yaw)), lift, std::cos(glm::radians(yaw)));
        int parent = 0;
        Vec3 at(0, 0.32f, 0.3f);
        for (int s = 0; s < 3; ++s) {
            const int seg = k.part(at, parent, R::Tail, 0.12f * float(s) + 0.05f * float(t), 0.5f);
            // Each further link adds 0.35 to the upward share before the direction is normalized,
            // so the tail curls up while its links keep one length, 0.28 or 0.24.
            const Vec3 next = at + glm::normalize(dir + Vec3(0, 0.35f * float(s), 0)) * (regal ? 0.28f : 0.24f);
            const float r = (regal ? 0.1f : 0.11f) + 0.03f * float(s == 1);
            // The egg is long in z, so it is pitched by the slope of its link and turned by the
            // tail's yaw; 57.3 converts radians to degrees. A first link with lift 0.2 is pitched
            // by about -11 degrees. The yaw holds for the whole tail, since the curl changes
            // nothing but the height.
            k.egg(seg, (at + next) * 0.5f, Vec3(r, r, 0.2f), s == 2 ? tip : fur,
                  Vec3(-std::atan2(next.y - at.y, glm::length(Vec2(next.x - at.x, next.z - at.z))) * 57.3f, yaw, 0));
            at = next;
            parent = seg;
        }
    }
}

void wraith(CreatureKit& k) {
    const Color robe = H("7F98D0"), deep = H("2B3566"), hood = H("3D4A88"), glow = H("7CF2FF"), claw = H("DCE6FF");
    // As with the bat, everything hangs on one hovering part, so the robe floats clear of the
    // ground with head, arms and tail attached.
    const int body = k.part(Vec3(0, 0.8f, 0), 0, R::Hover);
    // A ragged hem: a star-shaped bottom section lofted up into the hood.
    std::vector<Vec3> hem;
    for (int i = 0; i < 14; ++i) {
        const float a = 2 * kPi * float(i) / 14.0f;
        // Even points stand out to 0.5 and hang down to 0.25, odd ones draw in to 0.36 and rise to
        // 0.33, which gives seven rags.
        const float r = i % 2 ? 0.36f : 0.5f;
        hem.emplace_back(r * std::cos(a), 0.25f + (i % 2 ? 0.08f : 0.0f), r * std::sin(a));
    }
    // Both circles need the hem's 14 points and start on +x like it; loft joins point i to point
    // i, so another count or start would break or twist the robe.
    std::vector<Vec3> waist = MeshKit::circle(0.3f, 0.8f, 14), shoulder = MeshKit::circle(0.32f, 1.1f, 14);
    // The hem stays open and the shoulders are capped at 1.1. That cap is out of sight, because
    // the hood already starts at 1.05.
    k.rig().add(body, MeshKit::loft({hem, waist, shoulder}, robe, false, true));
    const int head = k.part(Vec3(0, 1.12f, 0), body, R::Head);
    // The profile starts at radius 0.3, so lathe caps it below, and ends on the axis, where the
    // hood closes to a point by itself.
    k.rig().add(head, MeshKit::lathe({{0.3f, 1.05f}, {0.3f, 1.3f}, {0.2f, 1.5f}, {0.0f, 1.62f}}, 10, hood));
    k.egg(head, Vec3(0, 1.28f, -0.16f), Vec3(0.2f, 0.18f, 0.16f), deep);
    k.egg(head, Vec3(-0.07f, 1.3f, -0.3f), Vec3(0.045f, 0.03f, 0.02f), glow);
    k.egg(head, Vec3(0.07f, 1.3f, -0.3f), Vec3(0.045f, 0.03f, 0.02f), glow);
    const int arms = k.pair(Vec3(0.33f, 1.0f, 0), body, R::ArmLeft, R::ArmRight);
    k.limbPair(arms, Vec3(0.3f, 1.02f, 0), Vec3(0.44f, 0.78f, -0.2f), 0.09f, 0.12f, hood);
    for (int c = -1; c <= 1; ++c)
        k.spikePair(arms, Vec3(0.44f + 0.03f * float(c), 0.72f, -0.24f), Vec3(0.47f + 0.05f * float(c), 0.56f, -0.34f), 0.025f, claw);
    const int tail = k.part(Vec3(0, 0.35f, 0.3f), body, R::Tail, 0, 0.6f);
    k.spike(tail, Vec3(0, 0.4f, 0.25f), Vec3(0.05f, 0.12f, 0.6f), 0.18f, robe);
}

void jiangshi(CreatureKit& k) {
    const Color robe = H("2D3A6E"), trim = H("E0B050"), skin = H("A6C9A0"), hat = H("1B1B24"), paper = H("F6D64A");
    // The robe is one stiff piece on part 0, narrowing from 0.6 wide at the hem to 0.56 at the
    // shoulders. The feet below hang on part 0 as well; this design has no leg parts, so nothing
    // in it can take a step.
    k.rig().add(0, MeshKit::loft({{{-0.3f, 0.1f, -0.22f}, {0.3f, 0.1f, -0.22f}, {0.3f, 0.1f, 0.22f}, {-0.3f, 0.1f, 0.22f}},
                                  {{-0.28f, 1.05f, -0.18f}, {0.28f, 1.05f, -0.18f}, {0.28f, 1.05f, 0.18f}, {-0.28f, 1.05f, 0.18f}}},
                                 robe));
    k.box(0, Vec3(0, 0.55f, -0.2f), Vec3(0.2f, 0.9f, 0.03f), trim);
    k.box(0, Vec3(0, 0.14f, 0), Vec3(0.62f, 0.08f, 0.46f), trim);
    k.box(0, Vec3(0, 1.06f, 0), Vec3(0.5f, 0.06f, 0.3f), trim);
    k.eggPair(0, Vec3(0.13f, 0.04f, -0.08f), Vec3(0.1f, 0.05f, 0.16f), hat);
    const int head = k.part(Vec3(0, 1.08f, 0), 0, R::Head, 0, 0.5f);
    k.box(head, Vec3(0, 1.24f, -0.02f), Vec3(0.3f, 0.3f, 0.28f), skin);
    k.eyes(head, Vec3(0, 1.25f, -0.17f), 0.13f, 0.04f, H("D8F0FF"), 0.5f);
    k.rig().add(head, MeshKit::lathe({{0.2f, 1.36f}, {0.2f, 1.46f}, {0.1f, 1.54f}, {0.0f, 1.56f}}, 8, hat));
    k.rig().add(head, MeshBuilder::cylinder(0.24f, 0.24f, 0.03f, 10, hat), MeshBuilder::translate(0, 1.37f, 0));
    k.egg(head, Vec3(0, 1.58f, 0), Vec3(0.05f, 0.05f, 0.05f), H("E8413C"));
    // The paper lies in front of the face, whose front is at z -0.16, and the red strip a
    // hundredth in front of the paper. Both have the same tilt; with different ones the strip
    // would sink into the sheet at one end.
    k.box(head, Vec3(0, 1.22f, -0.18f), Vec3(0.12f, 0.3f, 0.01f), paper, Vec3(-6, 0, 0));
    k.box(head, Vec3(0, 1.22f, -0.19f), Vec3(0.02f, 0.22f, 0.006f), H("D2382A"), Vec3(-6, 0, 0));
    const int arms = k.pair(Vec3(0.3f, 0.95f, -0.05f), 0, R::ArmLeft, R::ArmRight, 0.4f);
    // The arms are held straight out in front: the sleeve runs from z -0.05 to -0.55 at one
    // height, 0.95, before the hands drop a little.
    k.limbPair(arms, Vec3(0.3f, 0.95f, -0.05f), Vec3(0.26f, 0.95f, -0.55f), 0.09f, 0.08f, robe);
    k.limbPair(arms, Vec3(0.26f, 0.95f, -0.55f), Vec3(0.25f, 0.92f, -0.7f), 0.06f, 0.05f, skin);
    for (int c = -1; c <= 1; ++c)
        k.spikePair(arms, Vec3(0.25f + 0.02f * float(c), 0.92f, -0.7f), Vec3(0.25f + 0.02f * float(c), 0.88f, -0.82f), 0.012f, H("2A2A20"));
}

void fireCrow(CreatureKit& k) {
    const Color black = H("2A2230"), chest = H("C23A2A"), beak = H("FFB020"), flame = H("FF7A1E"), flameTip = H("FFE14A");
    k.egg(0, Vec3(0, 0.74f, 0), Vec3(0.28f, 0.34f, 0.3f), black);
    k.egg(0, Vec3(0, 0.7f, -0.17f), Vec3(0.18f, 0.24f, 0.13f), chest);
    const int head = k.part(Vec3(0, 1.02f, -0.04f), 0, R::Head);
    k.egg(head, Vec3(0, 1.18f, -0.06f), Vec3(0.19f, 0.18f, 0.2f), black);
    k.spike(head, Vec3(0, 1.16f, -0.22f), Vec3(0, 1.12f, -0.46f), 0.07f, beak, 4);
    k.eyes(head, Vec3(0, 1.23f, -0.21f), 0.19f, 0.045f, H("FFD23F"));
    for (int i = 0; i < 4; ++i) {
        // Each flame of the crest is a part of its own with its own offset, so the four flicker
        // one after another and not as a block. They shrink from 0.36 to 0.21 towards the back.
        const int crest = k.part(Vec3(0, 1.32f, 0.0f + 0.05f * float(i)), head, R::Sway, 0.2f * float(i), 1.5f);
        k.flat(crest, flameOutline(0.36f - 0.05f * float(i), 0.09f), 0.04f, i % 2 ? flameTip : flame,
               Vec3(0, 1.3f, -0.04f + 0.08f * float(i)), Vec3(0, 90, -15.0f * float(i)));
    }
    const int wings = k.pair(Vec3(0.22f, 0.92f, 0.04f), 0, R::WingLeft, R::WingRight);
    k.flatPair(wings, featherWing(0.85f, 0.42f, 5), 0.04f, black, Vec3(0.2f, 0.92f, 0.05f), Vec3(0, 0, 10));
    k.flatPair(wings, featherWing(0.42f, 0.2f, 3), 0.05f, flame, Vec3(0.62f, 1.02f, 0.05f), Vec3(0, 0, 5));
    const int tail = k.part(Vec3(0, 0.5f, 0.25f), 0, R::Tail, 0, 0.6f);
    for (int i = -1; i <= 1; ++i)
        k.flat(tail, flameOutline(0.5f, 0.1f), 0.03f, i == 0 ? flame : flameTip, Vec3(0.08f * float(i), 0.52f, 0.26f),
               Vec3(-65, float(i) * 25, 0));
    // Three legs, so they are made one by one and not as a pair. The middle one takes the role of
    // the +x leg but a weight of 0.3 instead of 1, which keeps it from moving in full step with
    // that leg.
    for (float x : {-0.12f, 0.0f, 0.12f}) {
        const int leg = k.part(Vec3(x, 0.45f, 0), 0, x < 0 ? R::LegLeft : R::LegRight, 0, x == 0 ? 0.3f : 1.0f);
        k.limb(leg, Vec3(x, 0.45f, 0), Vec3(x, 0.08f, -0.02f), 0.035f, 0.03f, chest);
        k.spike(leg, Vec3(x, 0.06f, -0.02f), Vec3(x, 0.02f, -0.14f), 0.03f, beak);
    }
}

void droughtDemon(CreatureKit& k) {
    const Color skin = H("A8321E"), dark = H("5A1410"), gold = P::gold(), bone = H("F0E2C0"), flame = H("FF8A1E"), hot = H("FFE14A");
    k.egg(0, Vec3(0, 0.6f, 0), Vec3(0.26f, 0.16f, 0.2f), dark);
    k.box(0, Vec3(0, 0.42f, -0.17f), Vec3(0.26f, 0.3f, 0.04f), dark);
    // Head, arms and belt hang on the chest, and the head carries horns and hair, so a movement
    // here reaches the whole upper body. Hips and legs stay on part 0.
    const int chest = k.part(Vec3(0, 0.66f, 0), 0, R::Body, 0.25f, 0.5f);
    k.egg(chest, Vec3(0, 0.92f, 0), Vec3(0.36f, 0.3f, 0.24f), skin);
    k.eggPair(chest, Vec3(0.13f, 1.0f, -0.16f), Vec3(0.13f, 0.1f, 0.08f), P::shade(skin, 0.15f));
    k.rig().add(chest, MeshBuilder::torus(0.27f, 0.04f, 12, 4, gold), MeshBuilder::translate(0, 0.72f, 0));
    const int head = k.part(Vec3(0, 1.14f, -0.02f), chest, R::Head);
    k.egg(head, Vec3(0, 1.27f, -0.04f), Vec3(0.19f, 0.2f, 0.18f), skin);
    k.eyes(head, Vec3(0, 1.3f, -0.18f), 0.15f, 0.045f, hot, 0.6f);
    k.spikePair(head, Vec3(0.06f, 1.16f, -0.18f), Vec3(0.06f, 1.1f, -0.19f), 0.02f, bone);
    k.curvePair(head, {Vec3(0.12f, 1.38f, -0.04f), Vec3(0.3f, 1.46f, 0.0f), Vec3(0.38f, 1.62f, -0.06f), Vec3(0.32f, 1.76f, -0.12f)},
                0.07f, bone);
    for (int i = 0; i < 5; ++i) {
        // All five flames pivot at the same point on the crown, each with its own offset. Below,
        // they are set from x -0.14 to 0.14 and tilted from 28 to -28 degrees, so they fan
        // outwards with the middle one upright.
        const int hair = k.part(Vec3(0, 1.42f, 0.04f), head, R::Sway, 0.17f * float(i), 1.2f);
        k.flat(hair, flameOutline(0.34f, 0.12f), 0.05f, i % 2 ? hot : flame,
               Vec3(-0.14f + 0.07f * float(i), 1.38f, 0.06f), Vec3(-12, 0, (2.0f - float(i)) * 14.0f));
    }
    const int arms = k.pair(Vec3(0.36f, 1.05f, 0), chest, R::ArmLeft, R::ArmRight);
    k.limbPair(arms, Vec3(0.36f, 1.04f, 0), Vec3(0.48f, 0.78f, -0.06f), 0.11f, 0.09f, skin);
    k.limbPair(arms, Vec3(0.48f, 0.78f, -0.06f), Vec3(0.46f, 0.52f, -0.16f), 0.09f, 0.08f, skin);
    // The bracelet sits at the middle of the forearm and along it: the limb above runs from (0.48,
    // 0.78, -0.06) to (0.46, 0.52, -0.16), so its middle is (0.47, 0.65, -0.11) and its direction
    // (-0.02, -0.26, -0.1). Moving the forearm means working out both again.
    k.mirrored(arms, MeshBuilder::torus(0.09f, 0.03f, 10, 3, gold),
               CreatureKit::along(Vec3(0.47f, 0.65f, -0.11f), Vec3(-0.02f, -0.26f, -0.1f)));
    k.eggPair(arms, Vec3(0.46f, 0.47f, -0.18f), Vec3(0.1f, 0.09f, 0.1f), dark);
    const int legs = k.pair(Vec3(0.15f, 0.55f, 0), 0, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.15f, 0.55f, 0), Vec3(0.18f, 0.26f, -0.02f), 0.11f, 0.08f, skin);
    k.limbPair(legs, Vec3(0.18f, 0.26f, -0.02f), Vec3(0.18f, 0.06f, 0), 0.08f, 0.07f, dark);
    k.eggPair(legs, Vec3(0.18f, 0.04f, -0.08f), Vec3(0.09f, 0.05f, 0.14f), dark);
}

void carp(CreatureKit& k) {
    const Color scale = H("E8552E"), belly = H("FFF2E0"), fin = H("FF9A4A"), gold = H("FFD45C");
    // The body stands upright on its tail, turned about the y axis and then flattened to 0.8 in z.
    // Both ends of the profile lie on the axis, so lathe closes them without caps.
    k.rig().add(0, MeshKit::lathe({{0.0f, 0.3f}, {0.22f, 0.38f}, {0.3f, 0.62f}, {0.3f, 0.95f}, {0.24f, 1.2f}, {0.13f, 1.38f}, {0.0f, 1.44f}},
                                  10, scale),
                MeshBuilder::place(Vec3(0, 0, 0), Vec3(0), Vec3(1, 1, 0.8f)));
    k.egg(0, Vec3(0, 0.8f, -0.12f), Vec3(0.2f, 0.4f, 0.14f), belly);
    const int tail = k.part(Vec3(0, 0.32f, 0), 0, R::Fin, 0, 0.6f);
    k.flat(tail, {{0, 0.05f}, {-0.36f, -0.3f}, {-0.14f, -0.22f}, {0, -0.32f}, {0.14f, -0.22f}, {0.36f, -0.3f}}, 0.05f, fin,
           Vec3(0, 0.34f, 0), Vec3(0, 90, 0), Vec3(1.0f));
    // A flat slab from y 0 to 0.08 at the foot of the tail, on which the fish stands.
    k.flat(tail, {{-0.4f, 0}, {0.4f, 0}, {0.3f, 0.08f}, {-0.3f, 0.08f}}, 0.3f, fin, Vec3(0, 0.0f, 0));
    // This part carries the eyes, mouth and whiskers, but the head's surface is the top of the
    // body on part 0 and does not turn. A strong movement would slide the face off it, which is a
    // reason to keep the weight at half.
    const int head = k.part(Vec3(0, 1.1f, 0), 0, R::Head, 0, 0.5f);
    k.eyes(head, Vec3(0, 1.2f, -0.2f), 0.3f, 0.07f, H("2A2A3A"));
    k.rig().add(head, MeshBuilder::torus(0.07f, 0.025f, 10, 4, H("C23A2A")), MeshBuilder::place(Vec3(0, 1.34f, -0.12f), Vec3(-60, 0, 0)));
    k.curvePair(head, {Vec3(0.06f, 1.3f, -0.18f), Vec3(0.2f, 1.26f, -0.3f), Vec3(0.3f, 1.12f, -0.26f), Vec3(0.34f, 0.98f, -0.3f)}, 0.018f, gold);
    const int dorsal = k.part(Vec3(0, 0.9f, 0.2f), 0, R::Fin, 0.3f, 0.4f);
    k.flat(dorsal, finOutline(0.5f, 0.22f), 0.03f, fin, Vec3(0, 0.66f, 0.22f), Vec3(-90, 90, 0));
    const int arms = k.pair(Vec3(0.27f, 0.8f, -0.05f), 0, R::ArmLeft, R::ArmRight);
    k.flatPair(arms, finOutline(0.3f, 0.22f), 0.03f, fin, Vec3(0.27f, 0.8f, -0.05f), Vec3(0, 20, -60));
    for (int i = 0; i < 6; ++i) {
        // Six gold scales, alternating between x 0.15 and -0.15 as they climb from 0.55 to 1.15.
        const float y = 0.55f + 0.12f * float(i);
        k.egg(0, Vec3((i % 2 ? -0.15f : 0.15f), y, -0.2f), Vec3(0.06f, 0.045f, 0.02f), gold);
    }
}

void dragon(CreatureKit& k) {
    const Color jade = H("2FA37A"), belly = H("F2D680"), spine = H("E8552E"), horn = H("F6E3B0"), dark = H("1E6B4F");
    // A coil on the ground, then the body rises in an S to the head.
    for (int i = 0; i < 9; ++i) {
        // Nine eggs set closer than they are wide, so they run into one ring. Their centres lie as
        // high as their half height, 0.14, so the coil rests exactly on y = 0.
        const float a = 2 * kPi * float(i) / 9.0f;
        k.egg(0, Vec3(0.34f * std::cos(a), 0.14f, 0.1f + 0.3f * std::sin(a)), Vec3(0.16f, 0.14f, 0.16f), i % 2 ? jade : dark);
    }
    const std::array<Vec3, 6> path{Vec3(0.3f, 0.2f, -0.05f), Vec3(0.2f, 0.48f, -0.1f), Vec3(-0.04f, 0.72f, -0.04f),
                                   Vec3(-0.12f, 0.98f, 0.02f), Vec3(0.0f, 1.18f, -0.02f), Vec3(0.04f, 1.3f, -0.12f)};
    int parent = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // The links are chained, each pivoting at its lower end. Radii shrink by 0.012 a link, and
        // the 0.92 taper of one link comes out close to the start of the next: 0.147 against
        // 0.148, so no step shows at the joints.
        const int seg = k.part(path[i], parent, R::Tail, 0.12f * float(i), 0.3f);
        const float r = 0.16f - 0.012f * float(i);
        k.limb(seg, path[i], path[i + 1], r, r * 0.92f, jade);
        const Vec3 mid = (path[i] + path[i + 1]) * 0.5f;
        k.egg(seg, mid + Vec3(0, 0, -r * 0.75f), Vec3(r * 0.7f, r * 0.9f, r * 0.3f), belly);
        k.spike(seg, mid + Vec3(0, 0, r * 0.7f), mid + Vec3(0, 0.05f, r * 1.6f), 0.06f, spine, 4);
        parent = seg;
    }
    // After the loop, parent is the fifth link, so parent - 1 is the fourth, which starts at
    // height 0.98. This relies on k.part handing out numbers in sequence and on the loop making
    // one part a turn; another part created in between would move the arms elsewhere.
    const int arms = k.pair(Vec3(0.12f, 0.95f, -0.1f), parent - 1, R::ArmLeft, R::ArmRight, 0.6f);
    k.limbPair(arms, Vec3(0.12f, 0.95f, -0.08f), Vec3(0.28f, 0.85f, -0.22f), 0.05f, 0.04f, jade);
    for (int c = -1; c <= 1; ++c)
        k.spikePair(arms, Vec3(0.28f, 0.84f, -0.23f), Vec3(0.32f + 0.03f * float(c), 0.78f, -0.31f), 0.02f, horn);
    const int head = k.part(path.back(), parent, R::Head);
    k.egg(head, Vec3(0.04f, 1.36f, -0.16f), Vec3(0.17f, 0.15f, 0.18f), jade);
    k.rig().add(head, MeshKit::loft({{{-0.1f, 1.3f, -0.26f}, {0.18f, 1.3f, -0.26f}, {0.16f, 1.42f, -0.24f}, {-0.08f, 1.42f, -0.24f}},
                                     {{-0.03f, 1.3f, -0.5f}, {0.11f, 1.3f, -0.5f}, {0.1f, 1.37f, -0.5f}, {-0.02f, 1.37f, -0.5f}}},
                                    jade));
    k.eyes(head, Vec3(0.04f, 1.43f, -0.28f), 0.19f, 0.045f, H("FF3B2F"), 0.7f);
    const int jaw = k.part(Vec3(0.04f, 1.3f, -0.22f), head, R::Jaw);
    k.box(jaw, Vec3(0.04f, 1.27f, -0.36f), Vec3(0.15f, 0.04f, 0.26f), belly);
    // The head is centred on x 0.04, where the neck ends, and the paired calls mirror about x = 0.
    // Horns, prongs and whiskers are therefore placed side by side by hand, measured from 0.04.
    for (float side : {-1.0f, 1.0f}) {
        const float x = 0.04f + side * 0.08f;
        k.curve(head, {Vec3(x, 1.46f, -0.1f), Vec3(x + side * 0.08f, 1.62f, -0.04f), Vec3(x + side * 0.12f, 1.78f, 0.04f)}, 0.035f, horn);
        k.curve(head, {Vec3(x + side * 0.08f, 1.62f, -0.04f), Vec3(x + side * 0.18f, 1.68f, -0.06f)}, 0.02f, horn);
        k.curve(head, {Vec3(x, 1.33f, -0.46f), Vec3(x + side * 0.14f, 1.3f, -0.5f), Vec3(x + side * 0.28f, 1.2f, -0.42f),
                       Vec3(x + side * 0.34f, 1.06f, -0.46f)}, 0.016f, belly);
    }
    for (int i = 0; i < 4; ++i)
        k.spike(head, Vec3(0.04f, 1.44f - 0.06f * float(i), 0.0f + 0.04f * float(i)),
                Vec3(0.04f, 1.5f - 0.08f * float(i), 0.16f + 0.04f * float(i)), 0.05f, spine, 4);
}


// ------------------------------------------------------------------------------------------
// The floors' last bosses from the fifth floor on, each a creature of its own.

// 相柳: a coiled serpent whose body splits into nine necks, each with a head.
void xiangliu(CreatureKit& k) {
    const Color scale = H("2E6B3A"), belly = H("D8E07A"), dark = H("173A22"), eye = H("FFE14A"), tongue = H("E8413C");
    for (int i = 0; i < 10; ++i) {
        const float a = 2 * kPi * float(i) / 10.0f;
        k.egg(0, Vec3(0.4f * std::cos(a), 0.13f, 0.08f + 0.34f * std::sin(a)), Vec3(0.17f, 0.13f, 0.17f), i % 2 ? scale : dark);
    }
    k.limb(0, Vec3(0, 0.15f, 0.05f), Vec3(0, 0.62f, 0), 0.24f, 0.2f, scale);
    for (int i = 0; i < 4; ++i)
        k.egg(0, Vec3(0, 0.24f + 0.1f * float(i), -0.2f), Vec3(0.13f, 0.05f, 0.05f), belly);
    for (int n = 0; n < 9; ++n) {
        // The necks fan out from one base hidden in the top of the trunk. Neck 0 has yaw -65 and
        // its tip at about (-0.45, 1.0, -0.25); neck 4 points straight ahead with its tip at (0,
        // 1.22, -0.32); neck 8 mirrors neck 0.
        const float t = float(n) / 8.0f;              // left to right
        const float yaw = -65.0f + 130.0f * t;
        const float lift = 0.4f + 0.22f * (1 - std::abs(2 * t - 1));  // the middle heads stand tallest
        const Vec3 base(0, 0.6f, 0);
        const Vec3 tip(0.5f * std::sin(glm::radians(yaw)), 0.6f + lift, -0.2f - 0.12f * std::cos(glm::radians(yaw)));
        const bool middle = n == 4;
        // Neck and head form one part here. The middle one takes the Head role with a smaller
        // weight, the other eight sway, and the growing offset keeps them out of step with each
        // other.
        const int neck = k.part(base, 0, middle ? R::Head : R::Sway, 0.11f * float(n), middle ? 0.6f : 1.2f);
        // Halfway along the neck, but raised by 0.08 and set back by 0.06, so the neck arches
        // before it comes forward.
        const Vec3 bend = (base + tip) * 0.5f + Vec3(0, 0.08f, 0.06f);
        k.limb(neck, base, bend, 0.08f, 0.07f, scale);
        k.limb(neck, bend, tip, 0.07f, 0.06f, n % 2 ? scale : dark);
        // The head takes the other green than the neck it sits on, so it stands out from its own
        // neck and from the heads beside it.
        k.egg(neck, tip + Vec3(0, 0.03f, -0.05f), Vec3(0.12f, 0.09f, 0.16f), n % 2 ? dark : scale);
        k.egg(neck, tip + Vec3(0, -0.01f, -0.12f), Vec3(0.07f, 0.04f, 0.08f), belly);
        k.eyes(neck, tip + Vec3(0, 0.08f, -0.14f), 0.11f, 0.03f, eye, 0.7f);
        k.spike(neck, tip + Vec3(0, -0.01f, -0.2f), tip + Vec3(0, -0.03f, -0.32f), 0.018f, tongue, 3);
    }
    int parent = 0;
    Vec3 at(0.3f, 0.14f, 0.35f);
    for (int i = 0; i < 3; ++i) {
        const int seg = k.part(at, parent, R::Tail, 0.15f * float(i), 0.6f);
        const Vec3 next = at + Vec3(0.12f, 0.02f, 0.18f);
        // Each link ends at the radius the next one begins with, 0.12 to 0.09, then 0.06, then
        // 0.03, so the tail tapers without steps.
        k.limb(seg, at, next, 0.12f - 0.03f * float(i), 0.09f - 0.03f * float(i), dark);
        at = next;
        parent = seg;
    }
}

// 九婴: a squat beast of water and fire, nine wailing heads on short necks along its front.
void jiuying(CreatureKit& k) {
    const Color hide = H("3A3F7A"), fire = H("E8552E"), water = H("3FB0E0"), belly = H("8A90C8"), flame = H("FFB020");
    k.egg(0, Vec3(0, 0.5f, 0.08f), Vec3(0.5f, 0.36f, 0.44f), hide);
    k.egg(0, Vec3(0, 0.4f, -0.24f), Vec3(0.26f, 0.16f, 0.12f), belly);
    for (int i = 0; i < 5; ++i)
        k.flat(0, flameOutline(0.3f, 0.1f), 0.05f, i % 2 ? water : fire, Vec3(-0.2f + 0.1f * float(i), 0.8f, 0.2f + 0.04f * float(i)),
               Vec3(-20, 90, 0));
    for (int n = 0; n < 9; ++n) {
        const float t = float(n) / 8.0f;
        // The heads stand on an arch from 0.12 to 0.88 of a half turn, beginning on the +x side.
        // The sine lifts the middle one highest and furthest forward, to (0, 1.23, -0.44), while
        // the first is at about (0.56, 1.05, -0.35).
        const float a = kPi * (0.12f + 0.76f * t);
        const Vec3 base(0.34f * std::cos(a), 0.7f, -0.1f - 0.12f * std::sin(a));
        const Vec3 tip(0.6f * std::cos(a), 0.95f + 0.28f * std::sin(a), -0.3f - 0.14f * std::sin(a));
        // Fire and water alternate, beginning and ending with fire: five fire heads and four water
        // heads. The eyes take the opposite element so that they show, and the fire heads alone
        // get a small flame on top.
        const Color c = n % 2 ? water : fire;
        const int neck = k.part(base, 0, n == 4 ? R::Head : R::Sway, 0.1f * float(n), 1.0f);
        k.limb(neck, base, tip, 0.07f, 0.06f, c);
        k.egg(neck, tip, Vec3(0.1f, 0.1f, 0.1f), c);
        k.egg(neck, tip + Vec3(0, -0.04f, -0.08f), Vec3(0.04f, 0.035f, 0.02f), H("4A1020"));  // the crying mouth
        k.eyes(neck, tip + Vec3(0, 0.04f, -0.08f), 0.08f, 0.022f, n % 2 ? flame : water);
        if (n % 2 == 0) k.flat(neck, flameOutline(0.12f, 0.05f), 0.03f, flame, tip + Vec3(0, 0.08f, 0), Vec3(0, 90, 0));
    }
    const int legs = k.pair(Vec3(0.3f, 0.35f, -0.15f), 0, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.32f, 0.35f, -0.15f), Vec3(0.42f, 0.06f, -0.24f), 0.11f, 0.08f, hide);
    k.eggPair(legs, Vec3(0.42f, 0.04f, -0.28f), Vec3(0.1f, 0.05f, 0.12f), belly);
    // The roles are swapped against the front pair, so each front leg shares its role with the
    // hind leg diagonally opposite, as in a trot.
    const int hind = k.pair(Vec3(0.3f, 0.35f, 0.3f), 0, R::LegRight, R::LegLeft);
    k.limbPair(hind, Vec3(0.32f, 0.35f, 0.3f), Vec3(0.4f, 0.06f, 0.34f), 0.12f, 0.08f, hide);
    const int tail = k.part(Vec3(0, 0.45f, 0.5f), 0, R::Tail, 0, 0.8f);
    k.flat(tail, finOutline(0.45f, 0.3f), 0.04f, water, Vec3(0, 0.4f, 0.5f), Vec3(0, -90, 10));
}

// 梼杌: a shaggy tiger-footed beast with a man's face and a boar's long tusks.
void taowu(CreatureKit& k) {
    const Color fur = H("6B5A48"), mane = H("2A2420"), face = H("E8C8A0"), tusk = H("FFF6E0"), stripe = H("3A2E24"), eye = H("FF3B2F");
    k.egg(0, Vec3(0, 0.66f, 0.1f), Vec3(0.42f, 0.3f, 0.5f), fur);
    for (int i = 0; i < 4; ++i)
        k.box(0, Vec3(0, 0.94f, 0.3f - 0.17f * float(i)), Vec3(0.6f, 0.04f, 0.05f), stripe, Vec3(0, 0, 0));
    const int head = k.part(Vec3(0, 0.95f, -0.3f), 0, R::Head);
    for (int i = 0; i < 11; ++i) {
        // The range goes a tenth of a half turn past level on both sides, so the lowest spikes
        // frame the cheeks. The middle one stands upright, from height 1.32 to 1.5, and the tips
        // lie further back than the roots, behind the face.
        const float a = kPi * (-0.1f + 1.2f * float(i) / 10.0f);
        k.spike(head, Vec3(0.24f * std::cos(a), 1.1f + 0.22f * std::sin(a), -0.3f), Vec3(0.5f * std::cos(a), 1.0f + 0.5f * std::sin(a), -0.15f),
                0.1f, mane);
    }
    k.egg(head, Vec3(0, 1.12f, -0.42f), Vec3(0.22f, 0.25f, 0.14f), face);
    k.egg(head, Vec3(0, 1.08f, -0.55f), Vec3(0.05f, 0.07f, 0.04f), P::shade(face, -0.15f));
    k.box(head, Vec3(0, 1.24f, -0.54f), Vec3(0.3f, 0.04f, 0.04f), mane, Vec3(0, 0, 0));
    k.eyes(head, Vec3(0, 1.18f, -0.53f), 0.16f, 0.04f, eye, 0.6f);
    const int jaw = k.part(Vec3(0, 0.98f, -0.45f), head, R::Jaw);
    k.egg(jaw, Vec3(0, 0.96f, -0.5f), Vec3(0.14f, 0.05f, 0.08f), P::shade(face, -0.1f));
    // The tusks grow from the lower jaw, curving out and up past the mouth to height 1.32, and so
    // they drop with it when it opens.
    k.curvePair(jaw, {Vec3(0.08f, 0.96f, -0.56f), Vec3(0.16f, 1.1f, -0.68f), Vec3(0.14f, 1.32f, -0.66f)}, 0.035f, tusk);
    // These are the front legs of a four-footed beast in spite of the variable's name, and so they
    // take leg roles. The hind pair below has them swapped, which makes diagonal legs move
    // together.
    const int arms = k.pair(Vec3(0.3f, 0.6f, -0.25f), 0, R::LegLeft, R::LegRight);
    k.limbPair(arms, Vec3(0.3f, 0.6f, -0.25f), Vec3(0.34f, 0.08f, -0.34f), 0.13f, 0.1f, fur);
    k.eggPair(arms, Vec3(0.34f, 0.05f, -0.4f), Vec3(0.13f, 0.06f, 0.14f), fur);
    for (int c = -1; c <= 1; ++c)
        k.spikePair(arms, Vec3(0.34f + 0.05f * float(c), 0.05f, -0.5f), Vec3(0.34f + 0.06f * float(c), 0.02f, -0.58f), 0.025f, tusk);
    const int legs = k.pair(Vec3(0.3f, 0.6f, 0.4f), 0, R::LegRight, R::LegLeft);
    k.limbPair(legs, Vec3(0.3f, 0.6f, 0.4f), Vec3(0.32f, 0.08f, 0.45f), 0.14f, 0.1f, fur);
    k.eggPair(legs, Vec3(0.32f, 0.05f, 0.4f), Vec3(0.12f, 0.06f, 0.14f), fur);
    int parent = 0;
    Vec3 at(0, 0.75f, 0.58f);
    for (int i = 0; i < 4; ++i) {
        const int seg = k.part(at, parent, R::Tail, 0.12f * float(i), 0.7f);
        // Equal steps up and back, so the tail rises at 45 degrees and ends at (0, 1.23, 1.06);
        // the colours alternate link by link.
        const Vec3 next = at + Vec3(0, 0.12f, 0.12f);
        k.limb(seg, at, next, 0.06f, 0.05f, i % 2 ? stripe : fur);
        at = next;
        parent = seg;
    }
}

// 穷奇: a winged tiger, sitting up with its feathered wings spread.
void qiongqi(CreatureKit& k) {
    const Color fur = H("E8862E"), stripe = H("2A1A14"), white = H("FFF4E6"), wing = H("5A2E6B"), feather = H("9A5AC0"), eye = H("9BFF5C");
    k.egg(0, Vec3(0, 0.6f, 0.08f), Vec3(0.34f, 0.42f, 0.32f), fur);
    k.egg(0, Vec3(0, 0.62f, -0.16f), Vec3(0.22f, 0.32f, 0.14f), white);
    for (int i = 0; i < 4; ++i)
        k.box(0, Vec3(0, 0.45f + 0.13f * float(i), 0.28f), Vec3(0.5f, 0.035f, 0.2f), stripe, Vec3(-10, 0, 0));
    const int head = k.part(Vec3(0, 0.95f, -0.05f), 0, R::Head);
    k.egg(head, Vec3(0, 1.14f, -0.08f), Vec3(0.26f, 0.23f, 0.23f), fur);
    k.egg(head, Vec3(0, 1.05f, -0.28f), Vec3(0.15f, 0.1f, 0.1f), white);
    k.egg(head, Vec3(0, 1.1f, -0.37f), Vec3(0.04f, 0.03f, 0.03f), H("2A1214"));
    for (int i = 0; i < 2; ++i)
        k.box(head, Vec3(0, 1.34f - 0.02f * float(i), -0.04f + 0.1f * float(i)), Vec3(0.34f, 0.04f, 0.035f), stripe);
    k.eyes(head, Vec3(0, 1.18f, -0.27f), 0.2f, 0.05f, eye, 0.7f);
    k.spikePair(head, Vec3(0.06f, 1.0f, -0.32f), Vec3(0.06f, 0.9f, -0.33f), 0.02f, white);
    const int ears = k.pair(Vec3(0.17f, 1.3f, 0), head, R::Ear, R::Ear);
    k.spikePair(ears, Vec3(0.17f, 1.28f, 0), Vec3(0.22f, 1.44f, 0.02f), 0.08f, fur);
    const int wings = k.pair(Vec3(0.22f, 0.85f, 0.15f), 0, R::WingLeft, R::WingRight);
    // Two layers on one part again: the long dark feathers behind, and a shorter, lighter row in
    // front at a slightly steeper tilt, so that both can be seen.
    k.flatPair(wings, featherWing(0.95f, 0.5f, 6), 0.04f, wing, Vec3(0.2f, 0.86f, 0.16f), Vec3(0, -10, 22));
    k.flatPair(wings, featherWing(0.6f, 0.26f, 4), 0.05f, feather, Vec3(0.2f, 0.9f, 0.13f), Vec3(0, -10, 26));
    // The beast sits, so its forelegs are straight props with arm roles, and the haunches below
    // are single eggs with leg roles.
    const int arms = k.pair(Vec3(0.2f, 0.7f, -0.15f), 0, R::ArmLeft, R::ArmRight);
    k.limbPair(arms, Vec3(0.2f, 0.7f, -0.15f), Vec3(0.22f, 0.08f, -0.28f), 0.09f, 0.08f, fur);
    k.eggPair(arms, Vec3(0.22f, 0.05f, -0.32f), Vec3(0.1f, 0.05f, 0.11f), white);
    const int legs = k.pair(Vec3(0.26f, 0.3f, 0.1f), 0, R::LegLeft, R::LegRight);
    k.eggPair(legs, Vec3(0.28f, 0.2f, 0.05f), Vec3(0.14f, 0.2f, 0.22f), fur);
    int parent = 0;
    Vec3 at(0, 0.25f, 0.38f);
    for (int i = 0; i < 5; ++i) {
        const int seg = k.part(at, parent, R::Tail, 0.1f * float(i), 0.6f);
        // The climb grows by 0.03 a link, from 0.1 to 0.22, so the tail curves upwards; it ends at
        // (0.2, 1.05, 0.88).
        const Vec3 next = at + Vec3(0.04f, 0.1f + 0.03f * float(i), 0.1f);
        k.limb(seg, at, next, 0.06f, 0.055f, i % 2 ? stripe : fur);
        at = next;
        parent = seg;
    }
}

// 饕餮: the glutton, almost all head: curled horns, great round eyes and a maw full of teeth
// over stubby clawed legs, in the green and gold of old bronze.
void taotie(CreatureKit& k) {
    const Color bronze = H("3E7A64"), dark = H("1E4034"), gold = P::gold(), tooth = H("FFF6E0"), maw = H("5A1420"), eye = H("FF8A1E");
    k.egg(0, Vec3(0, 0.42f, 0.1f), Vec3(0.4f, 0.3f, 0.34f), dark);
    // The head is wider than the body it sits on, and almost everything but the legs belongs to
    // it, so its weight is kept at 0.6.
    const int head = k.part(Vec3(0, 0.6f, -0.05f), 0, R::Head, 0, 0.6f);
    k.egg(head, Vec3(0, 0.92f, -0.08f), Vec3(0.52f, 0.42f, 0.4f), bronze);
    k.box(head, Vec3(0, 1.02f, -0.44f), Vec3(0.08f, 0.36f, 0.06f), gold);
    for (float side : {-1.0f, 1.0f}) {
        k.egg(head, Vec3(side * 0.24f, 1.04f, -0.38f), Vec3(0.14f, 0.1f, 0.06f), gold);
        k.curve(head, {Vec3(side * 0.4f, 1.2f, -0.2f), Vec3(side * 0.6f, 1.14f, -0.28f), Vec3(side * 0.55f, 0.94f, -0.32f)}, 0.04f, gold);
    }
    k.eyes(head, Vec3(0, 1.05f, -0.43f), 0.48f, 0.085f, eye, 0.8f);
    k.curvePair(head, {Vec3(0.22f, 1.26f, -0.06f), Vec3(0.42f, 1.46f, -0.02f), Vec3(0.6f, 1.44f, 0.02f), Vec3(0.62f, 1.3f, -0.04f)},
                0.09f, gold);
    // The dark egg is the inside of the mouth. The upper teeth hang in front of it from 0.86 to
    // 0.76 and stay with the head.
    k.egg(head, Vec3(0, 0.78f, -0.4f), Vec3(0.34f, 0.12f, 0.08f), maw);
    for (int i = 0; i < 7; ++i)
        k.spike(head, Vec3(-0.27f + 0.09f * float(i), 0.86f, -0.44f), Vec3(-0.27f + 0.09f * float(i), 0.76f, -0.46f), 0.03f, tooth, 4);
    // Its six teeth rise from 0.66 to 0.76, where the upper ones end. They begin at x -0.22
    // against -0.27 above, with the same spacing of 0.09, so upper and lower teeth stand between
    // one another when the mouth is shut.
    const int jaw = k.part(Vec3(0, 0.7f, -0.2f), head, R::Jaw);
    k.egg(jaw, Vec3(0, 0.62f, -0.32f), Vec3(0.38f, 0.1f, 0.2f), bronze);
    for (int i = 0; i < 6; ++i)
        k.spike(jaw, Vec3(-0.22f + 0.09f * float(i), 0.66f, -0.46f), Vec3(-0.22f + 0.09f * float(i), 0.76f, -0.47f), 0.03f, tooth, 4);
    k.spikePair(jaw, Vec3(0.3f, 0.66f, -0.42f), Vec3(0.33f, 0.9f, -0.46f), 0.045f, tooth);
    const int arms = k.pair(Vec3(0.38f, 0.45f, -0.15f), 0, R::ArmLeft, R::ArmRight);
    k.limbPair(arms, Vec3(0.38f, 0.45f, -0.15f), Vec3(0.5f, 0.08f, -0.3f), 0.1f, 0.08f, dark);
    for (int c = -1; c <= 1; ++c)
        k.spikePair(arms, Vec3(0.5f + 0.04f * float(c), 0.06f, -0.32f), Vec3(0.52f + 0.05f * float(c), 0.02f, -0.44f), 0.03f, gold);
    const int legs = k.pair(Vec3(0.26f, 0.3f, 0.25f), 0, R::LegLeft, R::LegRight);
    k.limbPair(legs, Vec3(0.26f, 0.3f, 0.25f), Vec3(0.3f, 0.06f, 0.22f), 0.12f, 0.09f, dark);
    k.eggPair(legs, Vec3(0.3f, 0.04f, 0.16f), Vec3(0.1f, 0.05f, 0.13f), dark);
}

// 混沌: the faceless one, a round sack of a body with six legs and four wings and no face at
// all, only a whirl of flame where a face would be.
void hundun(CreatureKit& k) {
    const Color hide = H("E8A23A"), red = H("D2382A"), wing = H("B8332B"), swirl = H("FFE14A"), legc = H("8A4A1E");
    // Body, wings and legs hang on this one hovering part. The design adds no Head, Ear or Jaw
    // part, as it has no face.
    const int body = k.part(Vec3(0, 0.85f, 0), 0, R::Hover);
    k.egg(body, Vec3(0, 0.85f, 0), Vec3(0.5f, 0.46f, 0.46f), hide);
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * kPi * float(i) / 6.0f;
        // Six red patches in a ring on the back, 60 degrees apart; the ring is a little wider than
        // high, like the body.
        k.egg(body, Vec3(0.36f * std::cos(a), 0.85f + 0.3f * std::sin(a), 0.26f), Vec3(0.1f, 0.1f, 0.08f), red);
    }
    // Where a face would be, three flames turn about the middle like a whirl.
    for (int i = 0; i < 3; ++i)
        k.flat(body, flameOutline(0.22f, 0.08f), 0.03f, i % 2 ? red : swirl, Vec3(0, 0.88f, -0.44f), Vec3(0, 0, 120.0f * float(i)));
    for (int w = 0; w < 2; ++w) {
        // Both pairs carry the same wing roles and so beat together. The lower pair is shorter,
        // 0.55 against 0.7, and tilted by -5 degrees instead of 30, so that it shows beneath the
        // upper one.
        const int wings = k.pair(Vec3(0.35f, 1.0f - 0.25f * float(w), 0.1f), body, R::WingLeft, R::WingRight);
        k.flatPair(wings, featherWing(0.7f - 0.15f * float(w), 0.36f, 5), 0.04f, w ? red : wing,
                   Vec3(0.34f, 1.04f - 0.28f * float(w), 0.12f + 0.05f * float(w)), Vec3(0, -15, 30 - 35 * float(w)));
    }
    for (int l = 0; l < 3; ++l) {
        const float z = -0.22f + 0.22f * float(l);
        // The middle pair has its roles swapped, so the front and hind legs of one side share a
        // role with the middle leg of the other, and three feet move while three stand.
        const int legs = k.pair(Vec3(0.22f, 0.5f, z), body, (l % 2) ? R::LegRight : R::LegLeft, (l % 2) ? R::LegLeft : R::LegRight);
        k.limbPair(legs, Vec3(0.22f, 0.5f, z), Vec3(0.34f, 0.24f, z - 0.04f), 0.06f, 0.05f, legc);
        k.limbPair(legs, Vec3(0.34f, 0.24f, z - 0.04f), Vec3(0.32f, 0.03f, z - 0.08f), 0.05f, 0.04f, legc);
    }
}

using Design = std::function<void(CreatureKit&)>;

// Maps the monster's number to the function that draws it, in the order of kNames and kBlockScale.
// The two foxes need a lambda to fix their tails and colours. The default case is number 20 and
// would also take a number out of range, but rig clamps before it gets here.
Design design(int k) {
    switch (k) {
        case 0: return catSpirit;
        case 1: return redWolf;
        case 2: return mandrill;
        case 3: return bat;
        case 4: return centipede;
        case 5: return hornedEagle;
        case 6: return flowerDemon;
        case 7: return [](CreatureKit& c) { fox(c, 3, H("E8772E"), H("FFF4E6"), H("FFF4E6"), false); };
        case 8: return wraith;
        case 9: return [](CreatureKit& c) { fox(c, 9, H("FFF0DA"), H("FFFFFF"), H("FF8AB0"), true); };
        case 10: return jiangshi;
        case 11: return fireCrow;
        case 12: return droughtDemon;
        case 13: return carp;
        case 14: return dragon;
        case 15: return xiangliu;
        case 16: return jiuying;
        case 17: return taowu;
        case 18: return qiongqi;
        case 19: return taotie;
        default: return hundun;
    }
}

}  // namespace

// Clamps the number, so -3 reads as monster 0 and 25 as monster 20 instead of reaching outside the
// table.
float MonsterModels::blockScale(int k) { return kBlockScale[size_t(std::clamp(k, 0, kCount - 1))]; }

// The rig was already grown by the inverse of the block scale, which is multiplied back in here.
// For monster 7 the model is 1.5 / 1.2 = 1.25 units tall, the factor is 4.67 * 1.2 = 5.6, and the
// boss comes out at 7 units.
float MonsterModels::bossScale(int k) { return kBossHeight / kDesignHeight * blockScale(k); }

const char* MonsterModels::name(int k) { return kNames[size_t(std::clamp(k, 0, kCount - 1))]; }

namespace {

std::shared_ptr<const RigModel> buildRig(int k) {
    RigBuilder builder;
    CreatureKit kit(builder);
    // The kit writes into the builder, so the design has to run before build is called.
    design(k)(kit);
    // Monster 0, drawn 1.5 units tall, becomes about 2.14, and its block scale of 0.7 brings it
    // back to 1.5; monster 5 with 0.1 is built ten times as large.
    std::shared_ptr<RigModel> model = builder.build(1.0f / MonsterModels::blockScale(k));
    // Darkens each facet by up to 12% so that the flat faces stand apart. The seed differs by
    // monster but is fixed, so a rig that is built again looks the same. It has to happen here,
    // while the model can still be changed; after this it is handed out as const.
    MeshKit::mottle(model->rest, Color(0, 0, 0, 1), 0.12f, 17 + k);
    return model;
}

}  // namespace

std::shared_ptr<const RigModel> MonsterModels::rig(int k) {
    // The blocks may carry any of the first fifteen at any moment of a battle: those are kept
    // once built. The six bosses only (3.3 MB, the two nine-headed ones 2.2 of it) live while
    // a copy or their floor holds them, and are built again, the same, when next asked.
    static std::array<std::shared_ptr<const RigModel>, kBlockCount> kept;
    static std::array<std::weak_ptr<const RigModel>, kCount - kBlockCount> held;
    // Both tables are indexed with k, so it is clamped before either is touched.
    k = std::clamp(k, 0, kCount - 1);
    if (k < kBlockCount) {
        auto& model = kept[size_t(k)];
        if (!model) model = buildRig(k);
        return model;
    }
    // The slot holds a weak pointer and keeps nothing alive by itself. While someone still has the
    // rig, lock returns that same one; otherwise it is built again and the slot points to the new
    // one. A caller that drops the result at once therefore pays for a new build next time.
    auto& slot = held[size_t(k - kBlockCount)];
    if (auto model = slot.lock()) return model;
    std::shared_ptr<const RigModel> model = buildRig(k);
    slot = model;
    return model;
}

Prefab MonsterModels::monster(int k) {
    k = std::clamp(k, 0, kCount - 1);
    // Made once, outside the lambda, and captured by value together with k and the scale, so the
    // copies made from this prefab share one material.
    auto material = ModelKit::lit(P::hex("FFF1D6"), 2.6f);
    const float scale = bossScale(k);
    return [=](World& w, GameObject* parent) {
        // The boss scale sits on the root, so code that puts the monster on a smaller stand has to
        // replace or offset it there.
        GameObject* root = ModelKit::node(w, "EnemyModel", parent, Vec3(0), Vec3(0), Vec3(scale));
        // The body is built with the first copy into a world that is drawn.
        auto pose = std::make_shared<RigPose>(w.drawn() ? rig(k) : RigPose::unshown());
        GameObject* part = w.CreateGameObject("enemy" + std::to_string(k), root);
        part->AddComponent<eng::SkinnedMeshRenderer>(pose->mesh, material);
        // The last value depends on the number alone and runs through 0.9, 0.95, 1.0 and 1.05, so
        // neighbouring monsters differ while copies of one monster agree; monster 6 gets 1.0.
        CreatureMotion::attach(root, pose, 0.9f + 0.05f * float(k % 4));
        return root;
    };
}

std::vector<Prefab> MonsterModels::enemyModelList() {
    std::vector<Prefab> list;
    for (int k = 0; k < kCount; ++k) {
        // The blocks' built now, at the load, so that no block in play waits for its monster;
        // a floor holds its own last boss from its start (EnemyManager::bossRigs).
        if (k < kBlockCount) rig(k);
        // The position in the list is the monster's number, so the order must stay. Making a
        // prefab builds no rig; that happens when it is first instantiated in a drawn world,
        // unless the call above has done it already.
        list.push_back(monster(k));
    }
    return list;
}
