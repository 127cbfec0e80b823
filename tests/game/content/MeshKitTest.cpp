/*
 * Checks generated meshes by their geometry: which way faces turn, how much area a cap covers and
 * where vertices lie. The helpers walk the index list three at a time and work from cross
 * products, so they depend on the winding of each triangle but not on the order of triangles.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/content/MeshKit.h"

using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

namespace {

// Every face of a convex shape turns away from its middle.
void expectOutward(const Mesh& m, Vec3 middle, const char* what) {
    // Without this an empty mesh would pass, as the loop would have nothing to check.
    ASSERT_GT(m.triangleCount(), 0) << what;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // The winding gives the face its direction, which must agree with the way from the middle
        // to the triangle's centre. A triangle without area gives zero and fails too.
        const Vec3 face = glm::cross(b - a, c - a);
        ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f - middle), 0.0f) << what << ", triangle " << i / 3;
    }
}

// Adds up the triangles lying wholly in the plane at z, which leaves out side walls. Overlapping
// triangles are counted twice, so an overfilled cap shows up as too large.
float capArea(const Mesh& m, float z) {
    float area = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        if (std::abs(a.z - z) < 1e-5f && std::abs(b.z - z) < 1e-5f && std::abs(c.z - z) < 1e-5f)
            area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    return area;
}

}  // namespace

TEST(MeshKit, SweptAndLoftedShapesFaceOutwards) {
    expectOutward(MeshKit::lathe({{0, 0}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0, 1}}, 10, eng::Color::white()), Vec3(0, 0.5f, 0), "closed lathe");
    expectOutward(MeshKit::lathe({{0.4f, 0}, {0.3f, 1.0f}}, 8, eng::Color::white()), Vec3(0, 0.5f, 0), "capped frustum");
    expectOutward(MeshKit::blade(1.0f, 0.2f, 0.05f, 0.2f, eng::Color::white()), Vec3(0, 0.5f, 0), "blade");
    expectOutward(MeshKit::extrude({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 0.5f, eng::Color::white()), Vec3(0), "square slab");
    // The same square as above with its points in the opposite order; the caller's winding must
    // not turn the faces inwards.
    expectOutward(MeshKit::extrude({{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, 0.5f, eng::Color::white()), Vec3(0), "clockwise outline");
}

// A concave outline (an L) is filled exactly, front and back, with nothing spilling over its notch.
TEST(MeshKit, ConcaveOutlinesAreFilledExactly) {
    const Mesh m = MeshKit::extrude({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0.2f, eng::Color::white());
    // The L is a 2 by 1 bar plus a 1 by 1 block, so 3. A depth of 0.2 centred on zero puts the
    // caps at -0.1 and 0.1.
    EXPECT_NEAR(capArea(m, -0.1f), 3.0f, 1e-4f);
    EXPECT_NEAR(capArea(m, 0.1f), 3.0f, 1e-4f);
    for (const Vec3& p : m.positions) EXPECT_FALSE(p.x > 1.0001f && p.y > 1.0001f) << "a vertex in the notch";
}

TEST(MeshKit, TubesNarrowToAPointAndRocksKeepTheirSeed) {
    const Mesh horn = MeshKit::tube({Vec3(0), Vec3(0, 1, 0), Vec3(0.3f, 2, 0)}, {0.2f, 0.1f, 0.0f}, 5, eng::Color::white());
    ASSERT_GT(horn.triangleCount(), 0);
    float tipWidth = 0;
    for (const Vec3& p : horn.positions)
        if (p.y > 1.99f) tipWidth = std::max(tipWidth, std::abs(p.x - 0.3f));
    EXPECT_LT(tipWidth, 0.01f);
    EXPECT_EQ(MeshKit::rock(1, 0.2f, 3, eng::Color::white()).positions, MeshKit::rock(1, 0.2f, 3, eng::Color::white()).positions);
    EXPECT_NE(MeshKit::rock(1, 0.2f, 3, eng::Color::white()).positions, MeshKit::rock(1, 0.2f, 4, eng::Color::white()).positions);
}
