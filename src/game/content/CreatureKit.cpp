/*
 * Makes simple meshes and hands them to a RigBuilder, each tied to the index of the part that
 * carries it. A creature first declares parts with part or pair, then hangs shapes on the indexes
 * it got back. Shapes between two points are built upright, one unit tall, and stretched into
 * place by between. The pair versions take the right-hand shape and pass through mirrored, which
 * counts on the two parts having neighbouring indexes.
 */
#include "game/content/CreatureKit.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/content/MeshKit.h"

using eng::Color;
using eng::Mat4;
using eng::Mesh;
using eng::MeshBuilder;
using eng::Vec2;
using eng::Vec3;

int CreatureKit::part(Vec3 pivot, int parent, PartRole role, float phase, float amount) {
    return rig_.addPart(RigPart{pivot, parent, role, phase, amount});
}

// The left part must be added first and the right one straight after it, because mirrored finds
// the right part as left + 1.
int CreatureKit::pair(Vec3 rightPivot, int parent, PartRole left, PartRole right, float amount) {
    const int l = part(Vec3(-rightPivot.x, rightPivot.y, rightPivot.z), parent, left, 0, amount);
    part(rightPivot, parent, right, 0, amount);
    return l;
}

// Expects a shape one unit tall and centred on the origin, since it is scaled by the length and
// moved to the midpoint. From (0, 0, 0) to (0, 2, 0) it is stretched to 2 and centred at y = 1.
Mat4 CreatureKit::between(Vec3 a, Vec3 b, float width) {
    const Vec3 d = b - a;
    const float len = glm::length(d);
    // Points that coincide have no direction, and dividing by the length would give NaN.
    if (len < 1e-6f) return glm::translate(Mat4(1.0f), a);
    const eng::Quat turn = glm::rotation(Vec3(0, 1, 0), d / len);
    return glm::translate(Mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(turn) *
           glm::scale(Mat4(1.0f), Vec3(width, len, width));
}

Mat4 CreatureKit::along(Vec3 at, Vec3 direction) {
    const float len = glm::length(direction);
    // A direction of almost no length leaves the shape upright.
    const eng::Quat turn = len > 1e-6f ? glm::rotation(Vec3(0, 1, 0), direction / len) : eng::Quat(1, 0, 0, 0);
    return glm::translate(Mat4(1.0f), at) * glm::mat4_cast(turn);
}

void CreatureKit::egg(int p, Vec3 centre, Vec3 radii, Color c, Vec3 euler, int detail) {
    rig_.add(p, MeshBuilder::icoSphere(1.0f, detail, c), MeshBuilder::place(centre, euler, radii));
}

void CreatureKit::limb(int p, Vec3 a, Vec3 b, float ra, float rb, Color c, int sides) {
    rig_.add(p, MeshBuilder::cylinder(ra, rb, 1.0f, sides, c), between(a, b));
    // Round joints so that bent limbs do not show gaps.
    rig_.add(p, MeshBuilder::icoSphere(ra, 0, c), glm::translate(Mat4(1.0f), a));
    rig_.add(p, MeshBuilder::icoSphere(rb, 0, c), glm::translate(Mat4(1.0f), b));
}

void CreatureKit::spike(int p, Vec3 base, Vec3 tip, float radius, Color c, int sides) {
    rig_.add(p, MeshBuilder::cone(radius, 1.0f, sides, c), between(base, tip));
}

void CreatureKit::curve(int p, const std::vector<Vec3>& path, float r0, Color c, int sides) {
    std::vector<float> radii;
    // Three points with r0 0.1 get radii 0.1, 0.05 and 0. The path needs at least two points,
    // because the taper divides by their number less one.
    for (size_t i = 0; i < path.size(); ++i) radii.push_back(r0 * (1.0f - float(i) / float(path.size() - 1)));
    rig_.add(p, MeshKit::tube(path, radii, sides, c));
}

void CreatureKit::box(int p, Vec3 centre, Vec3 size, Color c, Vec3 euler) {
    rig_.add(p, MeshBuilder::box(size, c), MeshBuilder::place(centre, euler));
}

void CreatureKit::flat(int p, const std::vector<Vec2>& outline, float thickness, Color c, Vec3 position, Vec3 euler,
                       Vec3 scale) {
    rig_.add(p, MeshKit::extrude(outline, thickness, c), MeshBuilder::place(position, euler, scale));
}

void CreatureKit::eyes(int p, Vec3 centre, float spacing, float r, Color iris, float squint) {
    // Flattened layers in front of each other, pushed out of the head so that they show.
    for (float side : {-1.0f, 1.0f}) {
        // The layers must reach further towards -z one by one, or an inner one vanishes behind the
        // white. Measured from here, the fronts lie at about 0.55 r for the white, 0.71 r for the
        // iris, 0.74 r for the pupil and 0.96 r for the glint.
        const Vec3 at = centre + Vec3(side * spacing * 0.5f, 0, -r * 0.25f);
        rig_.add(p, MeshBuilder::icoSphere(r, 1, Color(0.97f, 0.96f, 0.92f)), MeshBuilder::place(at, Vec3(0), Vec3(1, squint, 0.55f)));
        rig_.add(p, MeshBuilder::icoSphere(r * 0.72f, 1, iris),
                 MeshBuilder::place(at + Vec3(0, 0, -r * 0.42f), Vec3(0), Vec3(1, squint, 0.4f)));
        rig_.add(p, MeshBuilder::icoSphere(r * 0.4f, 0, Color(0.05f, 0.04f, 0.06f)),
                 MeshBuilder::place(at + Vec3(0, 0, -r * 0.6f), Vec3(0), Vec3(1, squint, 0.35f)));
        // The glint sits towards +x on both eyes rather than mirrored, as from one light, and its
        // height follows the squint.
        rig_.add(p, MeshBuilder::icoSphere(r * 0.16f, 0, Color::white()),
                 MeshBuilder::translate(at.x + r * 0.25f, at.y + r * 0.3f * squint, at.z - r * 0.8f));
    }
}

// left must be an index returned by pair; with another one the mirrored piece lands on an
// unrelated part.
void CreatureKit::mirrored(int left, const Mesh& piece, const Mat4& placement) {
    rig_.addMirrored(left, left + 1, piece, placement);
}

void CreatureKit::eggPair(int left, Vec3 c, Vec3 radii, Color col, Vec3 euler) {
    mirrored(left, MeshBuilder::icoSphere(1.0f, 1, col), MeshBuilder::place(c, euler, radii));
}

void CreatureKit::limbPair(int left, Vec3 a, Vec3 b, float ra, float rb, Color c) {
    mirrored(left, MeshBuilder::cylinder(ra, rb, 1.0f, 6, c), between(a, b));
    mirrored(left, MeshBuilder::icoSphere(ra, 0, c), glm::translate(Mat4(1.0f), a));
    mirrored(left, MeshBuilder::icoSphere(rb, 0, c), glm::translate(Mat4(1.0f), b));
}

void CreatureKit::spikePair(int left, Vec3 base, Vec3 tip, float radius, Color c) {
    mirrored(left, MeshBuilder::cone(radius, 1.0f, 5, c), between(base, tip));
}

void CreatureKit::curvePair(int left, const std::vector<Vec3>& path, float r0, Color c) {
    std::vector<float> radii;
    for (size_t i = 0; i < path.size(); ++i) radii.push_back(r0 * (1.0f - float(i) / float(path.size() - 1)));
    // The points are already in design space, so the placement is the identity.
    mirrored(left, MeshKit::tube(path, radii, 5, c), Mat4(1.0f));
}

void CreatureKit::flatPair(int left, const std::vector<Vec2>& outline, float thickness, Color c, Vec3 position,
                           Vec3 euler, Vec3 scale) {
    mirrored(left, MeshKit::extrude(outline, thickness, c), MeshBuilder::place(position, euler, scale));
}
