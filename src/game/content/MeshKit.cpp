/*
 * Builds the meshes that the models are assembled from, as indexed triangles with a position, a
 * colour and a uv per vertex. Lathe, tube and blade work out cross-sections and hand them to loft,
 * which joins neighbouring rings with quads; extrude cuts a flat outline into triangles instead,
 * and rock distorts a ready sphere. The private triangle() settles the winding from a given
 * outward direction, so the builders need not order their corners. Normals are computed last, from
 * the finished triangles, while mottle and paintBand change nothing but colours.
 */
#include "game/content/MeshKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/MeshBuilder.h"

using eng::Color;
using eng::Mesh;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Appends to all three arrays together, because they run in parallel: vertex i has its position,
// colour and uv at the same index.
void push(Mesh& m, Vec3 p, Color c, Vec2 uv = Vec2(0)) {
    m.positions.push_back(p);
    m.colors.push_back(c);
    m.uvs.push_back(uv);
}

// Adds a triangle whose front faces `outward`; empty triangles are left out.
void triangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 outward) {
    // The cross product points to the side from which a, b, c run counter-clockwise, and its
    // length is twice the area. Corners that coincide, as on a ring shrunk to the axis, give
    // nearly zero and are dropped.
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    if (glm::length(face) < 1e-9f) return;
    if (glm::dot(face, outward) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

Vec3 average(const std::vector<Vec3>& pts) {
    Vec3 s(0);
    for (const Vec3& p : pts) s += p;
    return pts.empty() ? s : s / float(pts.size());
}

// Fills in smooth normals from the (already oriented) triangles.
void finish(Mesh& m) { m.recalculateNormals(); }

// Each step can be undone on 32 bits (xor with a shifted copy, multiply by an odd number), so
// different inputs never give the same output.
std::uint32_t hashInt(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Coordinates are rounded to thousandths first, so points that differ by float noise hash alike:
// 0.25 and 0.2500001 both become 250. The result lies in [0, 1], both ends included.
float hash01(Vec3 p, int seed) {
    const auto q = [](float v) { return std::uint32_t(std::int32_t(std::lround(v * 1000.0f))); };
    std::uint32_t h = hashInt(q(p.x) * 73856093U ^ q(p.y) * 19349663U ^ q(p.z) * 83492791U ^ std::uint32_t(seed));
    return float(h & 0xffffff) / float(0xffffff);
}

// Ear clipping of a simple polygon given counter-clockwise.
std::vector<int> triangulate(const std::vector<Vec2>& poly) {
    std::vector<int> idx(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) idx[i] = int(i);
    std::vector<int> out;
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    int guard = 0;
    while (idx.size() > 3 && guard++ < 10000) {
        bool clipped = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            const int ia = idx[(i + idx.size() - 1) % idx.size()], ib = idx[i], ic = idx[(i + 1) % idx.size()];
            const Vec2 a = poly[size_t(ia)], b = poly[size_t(ib)], c = poly[size_t(ic)];
            // On a counter-clockwise outline a positive cross product means a convex corner;
            // reflex and straight corners cannot be cut off as an ear.
            if (cross(a, b, c) <= 1e-9f) continue;  // reflex corner
            bool inside = false;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                const Vec2 p = poly[size_t(j)];
                // Points on the border count as inside too, so an ear that touches another corner
                // is refused.
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not simple: fan the rest
    }
    // Normally three corners remain and this adds the last triangle: a five-point outline gives
    // two ears plus this one.
    for (size_t i = 1; i + 1 < idx.size(); ++i) out.insert(out.end(), {idx[0], idx[i], idx[i + 1]});
    return out;
}

}  // namespace

// Starts on +x and turns towards +z; the first point is not repeated at the end, since loft closes
// the ring. With four sides and radius 1 the points are (1, 0), (0, 1), (-1, 0), (0, -1) in x and
// z.
std::vector<Vec3> MeshKit::circle(float radius, float y, int sides, float rotationDegrees) {
    std::vector<Vec3> pts;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::radians(rotationDegrees) + 2 * kPi * float(i) / float(sides);
        pts.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    }
    return pts;
}

std::vector<Vec3> MeshKit::circleAround(Vec3 centre, Vec3 axis, float radius, int sides) {
    axis = glm::normalize(axis);
    // The helper must not be parallel to the axis, or the cross product would vanish and could not
    // be normalized. A nearly vertical axis therefore takes x as its helper.
    const Vec3 helper = std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    std::vector<Vec3> pts;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * float(i) / float(sides);
        pts.push_back(centre + (u * std::cos(a) + v * std::sin(a)) * radius);
    }
    return pts;
}

// Vertex i of section s sits at index s * n + i, with n taken from the first section, so the other
// sections need at least as many points. Fewer than two sections give an empty mesh.
Mesh MeshKit::loft(const std::vector<std::vector<Vec3>>& sections, Color color, bool capStart, bool capEnd) {
    Mesh m;
    if (sections.size() < 2) return m;
    const size_t n = sections.front().size();
    std::vector<Vec3> centres;
    for (const auto& s : sections) centres.push_back(average(s));
    for (size_t s = 0; s < sections.size(); ++s)
        for (size_t i = 0; i < n; ++i)
            push(m, sections[s][i], color, Vec2(float(i) / float(n), float(s) / float(sections.size() - 1)));
    for (size_t s = 0; s + 1 < sections.size(); ++s) {
        const Vec3 mid = (centres[s] + centres[s + 1]) * 0.5f;
        for (size_t i = 0; i < n; ++i) {
            const auto a = std::uint32_t(s * n + i), b = std::uint32_t(s * n + (i + 1) % n);
            const auto c = std::uint32_t((s + 1) * n + (i + 1) % n), d = std::uint32_t((s + 1) * n + i);
            // Outward is the direction from the middle of the two section centres to the middle of
            // the triangle, which holds for sections that bulge around their centre.
            const Vec3 outA = (m.positions[a] + m.positions[b] + m.positions[c]) / 3.0f - mid;
            const Vec3 outB = (m.positions[a] + m.positions[c] + m.positions[d]) / 3.0f - mid;
            triangle(m, a, b, c, outA);
            triangle(m, a, c, d, outB);
        }
    }
    auto cap = [&](size_t s, Vec3 outward) {
        const auto centre = std::uint32_t(m.positions.size());
        push(m, centres[s], color);
        for (size_t i = 0; i < n; ++i)
            triangle(m, centre, std::uint32_t(s * n + i), std::uint32_t(s * n + (i + 1) % n), outward);
    };
    // An end faces away from its neighbouring section, whichever way the sections run.
    if (capStart) cap(0, centres[0] - centres[1]);
    if (capEnd) cap(sections.size() - 1, centres.back() - centres[centres.size() - 2]);
    finish(m);
    return m;
}

Mesh MeshKit::lathe(const std::vector<Vec2>& profile, int segments, Color color) {
    std::vector<std::vector<Vec3>> sections;
    // A radius of 0 collapses the ring to one point; triangle() then drops the empty half of each
    // quad there, leaving a clean fan. The profile must not be empty.
    for (const Vec2& p : profile) sections.push_back(circle(std::max(p.x, 0.0f), p.y, segments));
    // The first and last points close the shape when they sit on the axis; otherwise cap.
    return loft(sections, color, profile.front().x > 1e-4f, profile.back().x > 1e-4f);
}

Mesh MeshKit::extrude(const std::vector<Vec2>& outline, float depth, Color color) {
    Mesh m;
    if (outline.size() < 3) return m;
    std::vector<Vec2> poly = outline;
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area and negative for a clockwise outline. Triangulation and the
    // edge directions below both need counter-clockwise order.
    if (area < 0) std::reverse(poly.begin(), poly.end());
    const size_t n = poly.size();
    const float h = depth * 0.5f;
    // Faces: front (-z), back (+z), then one quad per edge with its own vertices.
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? -h : h;
        const auto base = std::uint32_t(m.positions.size());
        for (const Vec2& p : poly) push(m, Vec3(p, z), color, p);
        const std::vector<int> tris = triangulate(poly);
        for (size_t t = 0; t + 2 < tris.size(); t += 3)
            triangle(m, base + std::uint32_t(tris[t]), base + std::uint32_t(tris[t + 1]), base + std::uint32_t(tris[t + 2]),
                     Vec3(0, 0, side == 0 ? -1.0f : 1.0f));
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const Vec3 outward(b.y - a.y, a.x - b.x, 0);  // right of a counter-clockwise edge
        const auto base = std::uint32_t(m.positions.size());
        push(m, Vec3(a, -h), color);
        push(m, Vec3(b, -h), color);
        push(m, Vec3(b, h), color);
        push(m, Vec3(a, h), color);
        triangle(m, base, base + 1, base + 2, outward);
        triangle(m, base, base + 2, base + 3, outward);
    }
    finish(m);
    return m;
}

Mesh MeshKit::tube(const std::vector<Vec3>& path, const std::vector<float>& radii, int sides, Color color) {
    std::vector<std::vector<Vec3>> sections;
    for (size_t i = 0; i < path.size(); ++i) {
        // The ring at an inner point is set across the sum of the steps before and after it, so
        // the tube bends evenly there. The last point reuses the step that leads to it, hence a
        // path needs at least two points.
        const Vec3 ahead = i + 1 < path.size() ? path[i + 1] - path[i] : path[i] - path[i - 1];
        const Vec3 behind = i > 0 ? path[i] - path[i - 1] : ahead;
        Vec3 axis = ahead + behind;
        // Two steps that cancel out leave no direction, so a fixed one stands in before
        // circleAround normalizes it.
        if (glm::length(axis) < 1e-6f) axis = Vec3(0, 1, 0);
        // Path points beyond the list of radii take its last radius.
        const float r = i < radii.size() ? radii[i] : radii.back();
        sections.push_back(circleAround(path[i], axis, std::max(r, 1e-4f), sides));
    }
    const bool pointedStart = !radii.empty() && radii.front() <= 1e-4f;
    const bool pointedEnd = !radii.empty() && (radii.size() < path.size() ? radii.back() : radii[path.size() - 1]) <= 1e-4f;
    return loft(sections, color, !pointedStart, !pointedEnd);
}

Mesh MeshKit::blade(float length, float width, float thickness, float tip, Color color) {
    const float w = width * 0.5f, t = thickness * 0.5f;
    auto diamond = [&](float y, float scale) {
        return std::vector<Vec3>{{w * scale, y, 0}, {0, y, t * scale}, {-w * scale, y, 0}, {0, y, -t * scale}};
    };
    const float body = length - tip;
    // With length 1 and tip 0.4 the sections lie at 0, 0.6, 0.82 and 1. The end keeps 2% of the
    // width instead of shrinking to nothing.
    std::vector<std::vector<Vec3>> sections{diamond(0, 1.0f), diamond(body, 1.0f), diamond(body + tip * 0.55f, 0.55f),
                                            diamond(length, 0.02f)};
    return loft(sections, color, true, true);
}

Mesh MeshKit::rock(float radius, float roughness, int seed, Color color) {
    Mesh m = eng::MeshBuilder::icoSphere(radius, 1, color);
    for (Vec3& p : m.positions) {
        // The noise depends on direction alone, so vertices in the same direction move together
        // and no crack opens. Roughness 0.2 and a hash of 0.75 give a factor of 1.1.
        const float k = 1.0f + roughness * (hash01(glm::normalize(p), seed) * 2.0f - 1.0f);
        p *= k;
    }
    m.recalculateNormals();
    return m;
}

void MeshKit::mottle(Mesh& mesh, Color other, float amount, int seed) {
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 c = (mesh.positions[mesh.indices[i]] + mesh.positions[mesh.indices[i + 1]] +
                        mesh.positions[mesh.indices[i + 2]]) / 3.0f;
        // The centre of the face picks the amount, so all three corners shift alike. With amount
        // 0.12 and a hash of 0.5, a channel of 0.8 moved towards black becomes 0.752.
        const float t = hash01(c, seed) * amount;
        for (int k = 0; k < 3; ++k) {
            Color& v = mesh.colors[mesh.indices[i + size_t(k)]];
            v = Color(v.r + (other.r - v.r) * t, v.g + (other.g - v.g) * t, v.b + (other.b - v.b) * t, v.a);
        }
    }
    mesh.markChanged();
}

void MeshKit::paintBand(Mesh& mesh, float y0, float y1, Color color) {
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        if (mesh.positions[i].y >= y0 && mesh.positions[i].y <= y1) mesh.colors[i] = color;
    mesh.markChanged();
}
