#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace eng {

// Procedural low-poly shapes, each centred on the origin (y up, +z forward), with outward
// normals, uvs and a vertex colour, and a builder that merges placed parts into one mesh:
//
//   MeshBuilder b;
//   b.add(MeshBuilder::box({1, 1, 1}, stone));
//   b.add(MeshBuilder::cone(0.4f, 0.8f, 6, leaf), translate(0, 0.9f, 0));
//   std::shared_ptr<Mesh> tree = b.build(/*flatShading=*/true);
class MeshBuilder {
public:
    // Axis-aligned box of the given full size.
    static Mesh box(Vec3 size, Color color = Color::white());
    // Latitude-longitude sphere; few segments give the faceted look.
    static Mesh uvSphere(float radius, int segments = 12, int rings = 8, Color color = Color::white());
    // Subdivided icosahedron (0 = 20 faces, 1 = 80, 2 = 320).
    static Mesh icoSphere(float radius, int subdivisions = 1, Color color = Color::white());
    // Upright, capped, from y = -height/2 to +height/2. Different radii make a frustum.
    static Mesh cylinder(float radiusBottom, float radiusTop, float height, int segments = 12,
                         Color color = Color::white());
    // Upright, base at y = -height/2, apex at +height/2.
    static Mesh cone(float radius, float height, int segments = 12, Color color = Color::white());
    // Flat on the xz plane, facing +y.
    static Mesh plane(float width, float depth, int divisionsX = 1, int divisionsZ = 1,
                      Color color = Color::white());
    // Flat on the xy plane, facing -z (towards a camera looking along +z), uvs 0..1.
    static Mesh quad(float width, float height, Color color = Color::white());
    // Ring in the xz plane around the y axis.
    static Mesh torus(float ringRadius, float tubeRadius, int ringSegments = 16, int tubeSegments = 8,
                      Color color = Color::white());
    // Upright pill: a cylinder of the given total height with hemispherical ends.
    static Mesh capsule(float radius, float height, int segments = 12, int capRings = 3,
                        Color color = Color::white());

    // Every triangle gets its own three vertices with the face normal: the faceted look.
    static Mesh flatShaded(const Mesh& mesh);

    // Appends a part placed by a matrix (normals follow); a tint multiplies its colours.
    MeshBuilder& add(const Mesh& part, const Mat4& placement = Mat4(1.0f), Color tint = Color::white());
    // The merged mesh so far.
    const Mesh& mesh() const { return mesh_; }
    std::shared_ptr<Mesh> build(bool flatShading = false) const;

    // Placement helpers for add().
    static Mat4 translate(float x, float y, float z);
    static Mat4 place(Vec3 position, Vec3 eulerDegrees = Vec3(0), Vec3 scale = Vec3(1));

private:
    Mesh mesh_;
};

}  // namespace eng
