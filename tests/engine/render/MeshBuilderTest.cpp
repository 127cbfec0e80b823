/*
 * Checks generated meshes by their geometry instead of by stored vertex lists. One helper matches
 * directed edges to prove a surface has no holes or flipped triangles, another compares each
 * winding normal with an outward direction supplied by the caller. The tests run these over
 * solids, flat sheets, flat-shaded copies and the separate parts of a merged mesh, then try
 * hand-made meshes for validity, normals and versions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/MeshBuilder.h"

using namespace eng;

namespace {

using Key = std::tuple<long, long, long>;
// Rounds to a grid of 1e-4, so copies of a corner that differ by float noise compare equal:
// 0.50001 and 0.5 both become 5000.
Key key(Vec3 p) { return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)}; }

// A closed, consistently wound surface uses every directed edge once and its reverse once
// (vertices are compared by position: seams and creases duplicate them).
::testing::AssertionResult closedSurface(const Mesh& m) {
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t i = 0; i < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const Key a = key(m.positions[m.indices[i + k]]);
            const Key b = key(m.positions[m.indices[i + (k + 1) % 3]]);
            if (a == b) return ::testing::AssertionFailure() << "degenerate edge in triangle " << i / 3;
            ++edges[{a, b}];
        }
    // A hole leaves an edge without its reverse; a flipped triangle runs along a neighbour's edge
    // in the same direction, so that edge counts 2. An empty mesh passes, hence the separate check
    // that solids have triangles.
    for (const auto& [e, n] : edges) {
        const auto rev = edges.find({e.second, e.first});
        if (n != 1 || rev == edges.end() || rev->second != 1)
            return ::testing::AssertionFailure() << "edge used " << n << " times, its reverse "
                                                 << (rev == edges.end() ? 0 : rev->second);
    }
    return ::testing::AssertionSuccess();
}

// Takes the normal from the winding alone, ignoring the stored normals, so that the two can be
// compared. The triangle must have an area, or there is nothing to normalize.
Vec3 faceNormal(const Mesh& m, size_t tri) {
    const Vec3 a = m.positions[m.indices[tri * 3]], b = m.positions[m.indices[tri * 3 + 1]],
               c = m.positions[m.indices[tri * 3 + 2]];
    return glm::normalize(glm::cross(b - a, c - a));
}

Vec3 centroid(const Mesh& m, size_t tri) {
    return (m.positions[m.indices[tri * 3]] + m.positions[m.indices[tri * 3 + 1]] +
            m.positions[m.indices[tri * 3 + 2]]) / 3.0f;
}

// Each face points away from the shape's inside, as given by a function of the face centre,
// and agrees with its vertices' normals, which are unit length.
::testing::AssertionResult facesOutward(const Mesh& m, const std::function<Vec3(Vec3)>& outwardAt) {
    for (size_t t = 0; t < size_t(m.triangleCount()); ++t) {
        const Vec3 n = faceNormal(m, t);
        if (glm::dot(n, outwardAt(centroid(m, t))) <= 0)
            return ::testing::AssertionFailure() << "triangle " << t << " faces inwards";
        for (int k = 0; k < 3; ++k) {
            const Vec3 vn = m.normals[m.indices[t * 3 + k]];
            if (std::abs(glm::length(vn) - 1) > 1e-3f)
                return ::testing::AssertionFailure() << "normal of length " << glm::length(vn);
            if (glm::dot(vn, n) <= 0)
                return ::testing::AssertionFailure() << "vertex normal opposes triangle " << t;
        }
    }
    return ::testing::AssertionSuccess();
}

Vec3 fromOrigin(Vec3 c) { return c; }

struct Solid {
    std::string name;
    Mesh mesh;
    Vec3 size;  // expected bounding box
    // Comes last so that a list entry may omit it. Measuring from the origin suits the convex
    // shapes centred there.
    std::function<Vec3(Vec3)> outward = fromOrigin;
};

}  // namespace

TEST(MeshBuilder, SolidsAreClosedWithOutwardFacesAndTheirSize) {
    const std::vector<Solid> solids = {
        {"box", MeshBuilder::box({2, 1, 0.5f}), {2, 1, 0.5f}},
        {"uv sphere", MeshBuilder::uvSphere(1, 10, 6), {2, 2, 2}},
        {"ico sphere", MeshBuilder::icoSphere(0.5f, 2), {1, 1, 1}},
        {"cylinder", MeshBuilder::cylinder(0.5f, 0.5f, 2, 7), {1, 2, 1}},
        {"frustum", MeshBuilder::cylinder(1, 0.25f, 1, 6), {2, 1, 2}},
        {"cone", MeshBuilder::cone(1, 2, 5), {2, 2, 2}},
        {"capsule", MeshBuilder::capsule(0.5f, 3, 8, 2), {1, 3, 1}},
        {"capsule without middle", MeshBuilder::capsule(0.5f, 1, 8, 3), {1, 1, 1}},
        {"torus", MeshBuilder::torus(2, 0.5f, 12, 6), {5, 1, 5},
         [](Vec3 c) {  // away from the tube's centre line
             // The nearest point on the ring of radius 2. On the hole's side a centre at (1.5, 0,
             // 0) gives (-0.5, 0, 0), pointing to the axis; measured from the origin, that correct
             // face would seem to look inwards.
             const Vec3 ring = glm::normalize(Vec3(c.x, 0, c.z)) * 2.0f;
             return c - ring;
         }},
    };
    for (const Solid& s : solids) {
        SCOPED_TRACE(s.name);
        const Mesh& m = s.mesh;
        EXPECT_TRUE(m.valid());
        // Asserted, because the outward check looks up normals by vertex index and would read past
        // a shorter array.
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        ASSERT_EQ(m.colors.size(), m.positions.size());
        EXPECT_GT(m.triangleCount(), 0);
        EXPECT_TRUE(closedSurface(m));
        EXPECT_TRUE(facesOutward(m, s.outward));
        Vec3 lo, hi;
        m.bounds(lo, hi);
        // Inside the expected box around the origin; faceted round shapes may fall short of the
        // radius between their corners.
        for (int k = 0; k < 3; ++k) {
            EXPECT_LE(hi[k], s.size[k] / 2 + 1e-4f) << "axis " << k;
            EXPECT_GE(lo[k], -s.size[k] / 2 - 1e-4f) << "axis " << k;
            // A pentagon of radius 1 with a corner on the axis spans 1 + cos 36° = 1.81 of 2 along
            // it, still above the 1.7 required here.
            EXPECT_GE(hi[k] - lo[k], s.size[k] * 0.85f) << "axis " << k;
        }
    }
}

TEST(MeshBuilder, FlatSheetsFaceTheirSide) {
    const Mesh plane = MeshBuilder::plane(4, 2, 3, 2);
    EXPECT_EQ(plane.triangleCount(), 3 * 2 * 2);
    EXPECT_TRUE(facesOutward(plane, [](Vec3) { return Vec3(0, 1, 0); }));
    const Mesh quad = MeshBuilder::quad(2, 1);
    EXPECT_EQ(quad.triangleCount(), 2);
    EXPECT_TRUE(facesOutward(quad, [](Vec3) { return Vec3(0, 0, -1); }));
    // The picture stands upright: its top row (v = 0) is at the top.
    for (size_t i = 0; i < quad.positions.size(); ++i)
        EXPECT_EQ(quad.uvs[i].y == 0, quad.positions[i].y > 0);
}

TEST(MeshBuilder, FlatShadingGivesEveryFaceItsOwnNormal) {
    const Mesh smooth = MeshBuilder::uvSphere(1, 8, 5);
    const Mesh flat = MeshBuilder::flatShaded(smooth);
    EXPECT_EQ(flat.triangleCount(), smooth.triangleCount());
    // Corners are no longer shared, since each carries its own face's normal. The surface still
    // counts as closed because edges are matched by position.
    EXPECT_EQ(flat.vertexCount(), 3 * flat.triangleCount());
    EXPECT_TRUE(closedSurface(flat));
    for (size_t t = 0; t < size_t(flat.triangleCount()); ++t)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(glm::dot(flat.normals[flat.indices[t * 3 + k]], faceNormal(flat, t)), 1.0f, 1e-4f);
}

TEST(MeshBuilder, MergedPartsArePlacedTintedAndStayOutward) {
    MeshBuilder b;
    b.add(MeshBuilder::box({1, 1, 1}, Color(1, 0, 0)));
    b.add(MeshBuilder::box({1, 1, 1}), MeshBuilder::place({3, 0, 0}, {0, 45, 0}, {2, 2, 2}), Color(0, 0, 1, 0.5f));
    // A mirroring placement keeps the faces outward.
    b.add(MeshBuilder::cone(0.5f, 1, 6), MeshBuilder::place({-3, 0, 0}, {}, {-1, 1, 1}));
    const auto m = b.build();
    ASSERT_TRUE(m->valid());
    EXPECT_EQ(m->triangleCount(), 12 + 12 + MeshBuilder::cone(0.5f, 1, 6).triangleCount());

    // Split back into parts by vertex ranges (24 vertices per box).
    auto part = [&](int firstTri, int triCount, Vec3 centre) {
        // Keeps the whole vertex arrays, so the copied indices stay right without shifting.
        // Colours and uvs are left out, as neither check reads them.
        Mesh p;
        p.positions = m->positions;
        p.normals = m->normals;
        p.indices.assign(m->indices.begin() + firstTri * 3, m->indices.begin() + (firstTri + triCount) * 3);
        EXPECT_TRUE(closedSurface(p));
        // Outward is measured from the part's own centre: seen from the origin, the near sides of
        // the box at x = 3 would appear to face inwards.
        EXPECT_TRUE(facesOutward(p, [centre](Vec3 c) { return c - centre; }));
    };
    part(0, 12, {0, 0, 0});
    part(12, 12, {3, 0, 0});
    part(24, m->triangleCount() - 24, {-3, 0, 0});

    EXPECT_EQ(m->colors[0], Color(1, 0, 0));
    // Vertex 24 is the second box's first, which holds only while parts are appended in the order
    // they were added.
    EXPECT_EQ(m->colors[24], Color(0, 0, 1, 0.5f));
    // The rotated, doubled box reaches sqrt(2) from its centre along x.
    float maxX = 0;
    for (int i = 24; i < 48; ++i) maxX = std::max(maxX, m->positions[i].x);
    // Doubling gives a half side of 1, and the 45 degree turn puts the corner (1, 1) on the x
    // axis: 3 + 1.414 = 4.414.
    EXPECT_NEAR(maxX, 3 + std::sqrt(2.0f), 1e-4f);
}

TEST(MeshBuilder, ValidityAndNormalsOfHandMadeMeshes) {
    Mesh m;
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    // Positions and indices alone make a valid mesh; the other arrays may be empty.
    EXPECT_TRUE(m.valid());
    m.recalculateNormals();
    // From the first corner, (0, 1, 0) cross (1, 0, 0) is (0, 0, -1).
    for (const Vec3& n : m.normals) EXPECT_NEAR(glm::dot(n, Vec3(0, 0, -1)), 1.0f, 1e-5f);

    const auto before = m.version();
    m.setColor(Color(0, 1, 0));
    EXPECT_GT(m.version(), before);

    Mesh bad = m;
    bad.indices.push_back(0);  // not a whole triangle
    EXPECT_FALSE(bad.valid());
    bad.indices = {0, 1, 3};  // out of range
    EXPECT_FALSE(bad.valid());
    // Restores good indices, so that only the short uv array can make the mesh invalid.
    bad.indices = {0, 1, 2};
    bad.uvs.resize(2);  // too short
    EXPECT_FALSE(bad.valid());
}
