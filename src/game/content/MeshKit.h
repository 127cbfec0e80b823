#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

// Shapes the runtime's MeshBuilder does not have, made for low-poly models: swept profiles,
// lofted sections, extruded outlines, tubes along a path, rough rocks. Every mesh has outward
// faces, normals and a vertex colour; run it through MeshBuilder::flatShaded (or build(true))
// for the faceted look.
class MeshKit {
public:
    // A profile of (distance from the y axis, height) points, bottom to top, swept around y.
    static eng::Mesh lathe(const std::vector<eng::Vec2>& profile, int segments, eng::Color color);
    // Closed sections of equal point count, joined in order; the ends are capped when asked.
    static eng::Mesh loft(const std::vector<std::vector<eng::Vec3>>& sections, eng::Color color, bool capStart = true,
                          bool capEnd = true);
    // A flat outline in the xy plane (y up, either winding, may be concave) given a thickness
    // along z, centred on z = 0.
    static eng::Mesh extrude(const std::vector<eng::Vec2>& outline, float depth, eng::Color color);
    // A tube along a path with a radius per path point (0 makes a point); `sides` around.
    static eng::Mesh tube(const std::vector<eng::Vec3>& path, const std::vector<float>& radii, int sides,
                          eng::Color color);
    // A sword blade along +y from y = 0: diamond section, the last `tip` of the length tapering
    // to a point.
    static eng::Mesh blade(float length, float width, float thickness, float tip, eng::Color color);
    // An icosphere pushed in and out by a fixed noise: a rock. Same seed, same rock.
    static eng::Mesh rock(float radius, float roughness, int seed, eng::Color color);
    // Every vertex colour moved towards `other` by a per-face amount in [0, amount], so that
    // flat faces read as separate facets. The mesh must be flat shaded already.
    static void mottle(eng::Mesh& mesh, eng::Color other, float amount, int seed);
    // Recolours the vertices whose height lies within [y0, y1].
    static void paintBand(eng::Mesh& mesh, float y0, float y1, eng::Color color);

    // Points of a circle in the xz plane at height y.
    static std::vector<eng::Vec3> circle(float radius, float y, int sides, float rotationDegrees = 0);
    // Points of a circle in the plane through `centre` perpendicular to `axis`.
    static std::vector<eng::Vec3> circleAround(eng::Vec3 centre, eng::Vec3 axis, float radius, int sides);
};
