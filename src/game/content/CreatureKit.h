#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "game/content/RigBuilder.h"

// Body parts for the rigged monsters, added to a RigBuilder in design space (feet on y = 0,
// facing -z, about 1.5 units tall): balls and eggs, limbs and cones between two points, eyes
// that look alive, flat outlines with thickness (wings, fins, petals, leaves), and pairs of
// parts mirrored across x = 0.
class CreatureKit {
public:
    explicit CreatureKit(RigBuilder& rig) : rig_(rig) {}

    RigBuilder& rig() { return rig_; }
    int part(eng::Vec3 pivot, int parent, PartRole role, float phase = 0, float amount = 1);
    // A left part (pivot mirrored to -x) and a right part (pivot as given); returns the left,
    // the right is the next index.
    int pair(eng::Vec3 rightPivot, int parent, PartRole left, PartRole right, float amount = 1);

    // An egg with the given radii, turned by euler degrees.
    void egg(int part, eng::Vec3 centre, eng::Vec3 radii, eng::Color c, eng::Vec3 euler = eng::Vec3(0), int detail = 1);
    // A tapered round limb from a to b.
    void limb(int part, eng::Vec3 a, eng::Vec3 b, float ra, float rb, eng::Color c, int sides = 6);
    // A cone standing on `base` with its point at `tip`.
    void spike(int part, eng::Vec3 base, eng::Vec3 tip, float radius, eng::Color c, int sides = 5);
    // A curved horn or tail along the points, tapering from r0 to a point.
    void curve(int part, const std::vector<eng::Vec3>& path, float r0, eng::Color c, int sides = 5);
    void box(int part, eng::Vec3 centre, eng::Vec3 size, eng::Color c, eng::Vec3 euler = eng::Vec3(0));
    // A flat outline (in its own xy plane) given thickness, placed by position, euler, scale.
    void flat(int part, const std::vector<eng::Vec2>& outline, float thickness, eng::Color c, eng::Vec3 position,
              eng::Vec3 euler = eng::Vec3(0), eng::Vec3 scale = eng::Vec3(1));
    // Two eyes `spacing` apart around centre, looking along -z: white, iris, pupil and a glint.
    void eyes(int part, eng::Vec3 centre, float spacing, float radius, eng::Color iris, float squint = 1.0f);

    // The same piece on a left/right pair (right as placed, left mirrored).
    void mirrored(int left, const eng::Mesh& piece, const eng::Mat4& placement);
    void eggPair(int left, eng::Vec3 rightCentre, eng::Vec3 radii, eng::Color c, eng::Vec3 euler = eng::Vec3(0));
    void limbPair(int left, eng::Vec3 a, eng::Vec3 b, float ra, float rb, eng::Color c);
    void spikePair(int left, eng::Vec3 base, eng::Vec3 tip, float radius, eng::Color c);
    void curvePair(int left, const std::vector<eng::Vec3>& path, float r0, eng::Color c);
    void flatPair(int left, const std::vector<eng::Vec2>& outline, float thickness, eng::Color c, eng::Vec3 position,
                  eng::Vec3 euler = eng::Vec3(0), eng::Vec3 scale = eng::Vec3(1));

    // Placement of a shape made upright (along +y) so that it runs from a to b.
    static eng::Mat4 between(eng::Vec3 a, eng::Vec3 b, float width = 1);
    // Placement at `at` with the shape's +y turned to `direction`, unscaled.
    static eng::Mat4 along(eng::Vec3 at, eng::Vec3 direction);

private:
    RigBuilder& rig_;
};
