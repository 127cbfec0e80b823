/*
 * Generates primitive meshes and merges them into one. Upright round shapes are a profile handed
 * to revolve, box and quad consist of addFace quads, and the other shapes fill their own vertex
 * and index tables. Vertices come with their normals, since orientToNormals reads those to settle
 * the winding. add copies a finished part through a matrix into mesh_, shifting its indices past
 * the vertices already there, and build hands out a copy. Every vertex passes through pushVertex,
 * which keeps the four vertex arrays equally long.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void pushVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv, Color c) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    m.colors.push_back(c);
}

// Swaps every triangle whose winding disagrees with its vertices' normals, so that the
// front of each face is the side its normals point to.
void orientToNormals(Mesh& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        const Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
        // Exchanging two corners reverses the cross product, so one swap is enough. A triangle
        // without area gives 0 and stays as it is.
        if (glm::dot(face, avg) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A quad of the face with outward normal n, spanned by u (picture right) and v = n x u
// (picture down), centred on c; half extents are the lengths of u and v.
void addFace(Mesh& m, Vec3 c, Vec3 u, Vec3 v, Vec3 n, Color color) {
    const auto base = uint32_t(m.positions.size());
    pushVertex(m, c - u - v, n, {0, 0}, color);
    pushVertex(m, c + u - v, n, {1, 0}, color);
    pushVertex(m, c + u + v, n, {1, 1}, color);
    pushVertex(m, c - u + v, n, {0, 1}, color);
    // cross(u, v) = n: (0,1,2) and (0,2,3) face outwards.
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + k);
}

// One point of a profile swept around the y axis: distance from the axis, height, and the
// normal's radial and vertical parts.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Sweeps a bottom-to-top profile around the y axis. Points at the same place as the previous
// one (a crease with two normals) and points on the axis (poles) make no empty triangles.
Mesh revolve(const std::vector<ProfilePoint>& profile, int segments, Color color) {
    Mesh m;
    // Fewer than three segments would enclose no volume.
    segments = std::max(segments, 3);
    const int rows = int(profile.size());
    // Length along the profile up to each point, used for the v coordinate so that a texture is
    // spread by distance rather than by row. A crease adds 0, so both its rows share one v.
    std::vector<float> arc(rows, 0.0f);
    for (int i = 1; i < rows; ++i)
        arc[i] = arc[i - 1] + std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);
    // A profile of no length would otherwise divide by zero below.
    const float total = arc.back() > 0 ? arc.back() : 1.0f;
    for (int i = 0; i < rows; ++i) {
        const ProfilePoint& p = profile[i];
        // Callers need to give only the ratio of the two parts: (2, 0.5) and (4, 1) mean the same
        // slope.
        const Vec2 nn = glm::normalize(Vec2(p.nr, p.ny));
        // One column more than there are segments: the last lies where the first does but has u =
        // 1 instead of 0, so the texture closes without running backwards across the final
        // segment.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * kPi * float(j) / float(segments);
            const float cs = std::cos(phi), sn = std::sin(phi);
            pushVertex(m, {p.r * cs, p.y, p.r * sn}, {nn.x * cs, nn.y, nn.x * sn},
                       {float(j) / float(segments), 1.0f - arc[i] / total}, color);
        }
    }
    const int stride = segments + 1;
    for (int i = 0; i + 1 < rows; ++i) {
        const ProfilePoint& lo = profile[i];
        const ProfilePoint& hi = profile[i + 1];
        // An exact comparison is enough, because a crease repeats the very same values.
        if (lo.r == hi.r && lo.y == hi.y) continue;
        for (int j = 0; j < segments; ++j) {
            const uint32_t a = i * stride + j, b = (i + 1) * stride + j;
            const uint32_t a1 = a + 1, b1 = b + 1;
            // Each cell has one triangle on its lower edge and one on its upper; the edge that
            // lies on the axis has no length, so its triangle is left out. A sphere of 12 segments
            // and 8 rings gets 12 triangles in each pole band and 24 in each of the 6 between, 168
            // in all.
            if (lo.r > 0) m.indices.insert(m.indices.end(), {a, b, a1});
            if (hi.r > 0) m.indices.insert(m.indices.end(), {a1, b, b1});
        }
    }
    orientToNormals(m);
    return m;
}

}  // namespace

// Sides share no vertices, as each corner needs three different normals: 24 vertices and 36
// indices.
Mesh MeshBuilder::box(Vec3 size, Color color) {
    Mesh m;
    const Vec3 h = size * 0.5f;
    const Vec3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    struct Side {
        Vec3 n, u;
    };
    // u is the picture's right as seen from outside; v = n x u its down.
    for (const Side& s : {Side{-Z, X}, Side{Z, -X}, Side{X, Z}, Side{-X, -Z}, Side{Y, X}, Side{-Y, X}}) {
        const Vec3 v = glm::cross(s.n, s.u);
        // The products are per component, so a unit axis picks its own half extent. For size (2,
        // 4, 6) the +x side is centred on (1, 0, 0) with u = (0, 0, 3) and v = (0, -2, 0).
        addFace(m, s.n * h, s.u * h, v * h, s.n, color);
    }
    return m;
}

Mesh MeshBuilder::uvSphere(float radius, int segments, int rings, Color color) {
    // Two rings are the least that give a row between the poles.
    rings = std::max(rings, 2);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = -kPi / 2 + kPi * float(i) / float(rings);
        // The cosine of a rounded pi/2 need not be exactly 0, and revolve recognises a pole by its
        // radius, so both ends are set to 0 by hand.
        const float c = i == 0 || i == rings ? 0.0f : std::cos(t);
        profile.push_back({radius * c, radius * std::sin(t), c, std::sin(t)});
    }
    return revolve(profile, segments, color);
}

Mesh MeshBuilder::icoSphere(float radius, int subdivisions, Color color) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> pts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    // On the unit sphere a point is also its own normal; the radius is applied only when the
    // vertices are written.
    for (Vec3& p : pts) p = glm::normalize(p);
    std::vector<uint32_t> tris = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,
                                  11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8,
                                  3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    // Each round multiplies the faces by four, so the limit of 5 means at most 20480.
    subdivisions = std::clamp(subdivisions, 0, 5);
    for (int s = 0; s < subdivisions; ++s) {
        // Midpoints already made this round, by edge. Neighbouring triangles name a shared edge in
        // opposite order, such as 11-5 and 5-11, so the key puts the smaller index first. Both
        // then use one vertex: the first round adds 30 points to the 12, not 60.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
        auto midpoint = [&](uint32_t a, uint32_t b) {
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            pts.push_back(glm::normalize(pts[a] + pts[b]));
            const auto idx = uint32_t(pts.size() - 1);
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<uint32_t> next;
        for (size_t i = 0; i < tris.size(); i += 3) {
            const uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
            // Three corner triangles and the middle one replace the old triangle, all keeping its
            // winding.
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        tris = std::move(next);
    }
    Mesh m;
    for (const Vec3& p : pts) {
        const Vec2 uv(0.5f + std::atan2(p.z, p.x) / (2 * kPi), 0.5f - std::asin(p.y) / kPi);
        pushVertex(m, p * radius, p, uv, color);
    }
    m.indices = std::move(tris);
    orientToNormals(m);
    return m;
}

Mesh MeshBuilder::cylinder(float radiusBottom, float radiusTop, float height, int segments, Color color) {
    const float h = height / 2;
    // The side's normal leans up when the top is narrower.
    const float nr = height, ny = radiusBottom - radiusTop;
    // Each rim point appears twice, with the cap's normal and with the side's, so the edge stays
    // sharp. For radii 1 and 0.5 and height 2 the side's normal goes in as (2, 0.5), and revolve
    // normalises it.
    return revolve({{0, -h, 0, -1}, {radiusBottom, -h, 0, -1}, {radiusBottom, -h, nr, ny},
                    {radiusTop, h, nr, ny}, {radiusTop, h, 0, 1}, {0, h, 0, 1}},
                   segments, color);
}

Mesh MeshBuilder::cone(float radius, float height, int segments, Color color) {
    const float h = height / 2;
    // The side's normal is the cylinder's with a top radius of 0. The apex becomes a ring of
    // vertices in one place, each with the normal of its own direction.
    return revolve({{0, -h, 0, -1}, {radius, -h, 0, -1}, {radius, -h, height, radius}, {0, h, height, radius}},
                   segments, color);
}

Mesh MeshBuilder::plane(float width, float depth, int divisionsX, int divisionsZ, Color color) {
    Mesh m;
    divisionsX = std::max(divisionsX, 1);
    divisionsZ = std::max(divisionsZ, 1);
    for (int iz = 0; iz <= divisionsZ; ++iz)
        for (int ix = 0; ix <= divisionsX; ++ix) {
            const float u = float(ix) / float(divisionsX), v = float(iz) / float(divisionsZ);
            // Seen from above with +z at the top of the picture.
            pushVertex(m, {(u - 0.5f) * width, 0, (0.5f - v) * depth}, {0, 1, 0}, {u, v}, color);
        }
    const int stride = divisionsX + 1;
    for (int iz = 0; iz < divisionsZ; ++iz)
        for (int ix = 0; ix < divisionsX; ++ix) {
            // a and b lie on one row, c and d below them on the next, nearer to -z. Two by one
            // divisions give 6 vertices and 4 triangles.
            const uint32_t a = iz * stride + ix, b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, b, d, a, d, c});
        }
    orientToNormals(m);
    return m;
}

Mesh MeshBuilder::quad(float width, float height, Color color) {
    Mesh m;
    // v has to be n x u for the quad to face along n: (0, 0, -1) x (1, 0, 0) = (0, -1, 0), hence
    // the negative height.
    addFace(m, Vec3(0), Vec3(width / 2, 0, 0), Vec3(0, -height / 2, 0), Vec3(0, 0, -1), color);
    return m;
}

Mesh MeshBuilder::torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments, Color color) {
    Mesh m;
    ringSegments = std::max(ringSegments, 3);
    tubeSegments = std::max(tubeSegments, 3);
    for (int i = 0; i <= ringSegments; ++i) {
        const float u = 2 * kPi * float(i) / float(ringSegments);
        const Vec3 dir(std::cos(u), 0, std::sin(u));
        for (int j = 0; j <= tubeSegments; ++j) {
            const float v = 2 * kPi * float(j) / float(tubeSegments);
            // dir is horizontal and of unit length, so this sum is a unit vector too and serves as
            // both normal and offset from the tube's centre line.
            const Vec3 n = dir * std::cos(v) + Vec3(0, std::sin(v), 0);
            pushVertex(m, dir * ringRadius + n * tubeRadius, n,
                       {float(i) / float(ringSegments), float(j) / float(tubeSegments)}, color);
        }
    }
    // Both directions repeat their first vertices at the end for the uvs, so neither needs to wrap
    // its indices.
    const int stride = tubeSegments + 1;
    for (int i = 0; i < ringSegments; ++i)
        for (int j = 0; j < tubeSegments; ++j) {
            const uint32_t a = i * stride + j, b = a + 1, c = a + stride, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    orientToNormals(m);
    return m;
}

Mesh MeshBuilder::capsule(float radius, float height, int segments, int capRings, Color color) {
    capRings = std::max(capRings, 1);
    // Half the straight part between the caps. Radius 0.5 and height 2 leave 0.5; a height below
    // twice the radius leaves 0, and the result is a sphere taller than asked for.
    const float half = std::max(height / 2 - radius, 0.0f);
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= capRings; ++i) {  // bottom cap, pole to equator
        const float t = -kPi / 2 + (kPi / 2) * float(i) / float(capRings);
        const float c = i == 0 ? 0.0f : std::cos(t);
        profile.push_back({radius * c, -half + radius * std::sin(t), c, std::sin(t)});
    }
    // The equator comes a second time here. The band between the two equators is the straight
    // side; when half is 0 they coincide and revolve skips it.
    for (int i = 0; i <= capRings; ++i) {  // top cap, equator to pole
        const float t = (kPi / 2) * float(i) / float(capRings);
        const float c = i == capRings ? 0.0f : std::cos(t);
        profile.push_back({radius * c, half + radius * std::sin(t), c, std::sin(t)});
    }
    return revolve(profile, segments, color);
}

// The source's normals are ignored and its winding decides where each face points. Its indices
// must be in range, as they are not checked here. A box's 24 vertices become 36.
Mesh MeshBuilder::flatShaded(const Mesh& src) {
    Mesh m;
    const bool hasUv = src.uvs.size() == src.positions.size();
    const bool hasColor = src.colors.size() == src.positions.size();
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        const uint32_t idx[3] = {src.indices[i], src.indices[i + 1], src.indices[i + 2]};
        const Vec3 face = glm::cross(src.positions[idx[1]] - src.positions[idx[0]],
                                     src.positions[idx[2]] - src.positions[idx[0]]);
        const float len = glm::length(face);
        const Vec3 n = len > 1e-12f ? face / len : Vec3(0, 1, 0);
        for (uint32_t k : idx) {
            m.indices.push_back(uint32_t(m.positions.size()));
            pushVertex(m, src.positions[k], n, hasUv ? src.uvs[k] : Vec2(0), hasColor ? src.colors[k] : Color::white());
        }
    }
    return m;
}

MeshBuilder& MeshBuilder::add(const Mesh& part, const Mat4& placement, Color tint) {
    const auto base = uint32_t(mesh_.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale. Stretching x by 2
    // turns the surface direction (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5,
    // 1, 0), still at right angles.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    const size_t n = part.positions.size();
    Mesh normalsSource;
    const Mesh* withNormals = &part;
    // The part is const, so missing normals are worked out on a copy.
    if (part.normals.size() != n) {
        normalsSource = part;
        normalsSource.recalculateNormals();
        withNormals = &normalsSource;
    }
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = Vec3(placement * Vec4(part.positions[i], 1.0f));
        Vec3 nn = normalMatrix * withNormals->normals[i];
        const float len = glm::length(nn);
        nn = len > 1e-12f ? nn / len : Vec3(0, 1, 0);
        Color c = i < part.colors.size() ? part.colors[i] : Color::white();
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        pushVertex(mesh_, p, nn, i < part.uvs.size() ? part.uvs[i] : Vec2(0), c);
    }
    // A mirroring placement turns faces inside out unless the winding flips with it.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0;
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
        if (mirrored)
            mesh_.indices.insert(mesh_.indices.end(), {base + a, base + c, base + b});
        else
            mesh_.indices.insert(mesh_.indices.end(), {base + a, base + b, base + c});
    }
    mesh_.markChanged();
    return *this;
}

// The result is a separate copy, so parts added later do not change meshes already built.
std::shared_ptr<Mesh> MeshBuilder::build(bool flatShading) const {
    return std::make_shared<Mesh>(flatShading ? flatShaded(mesh_) : mesh_);
}

Mat4 MeshBuilder::translate(float x, float y, float z) { return glm::translate(Mat4(1.0f), Vec3(x, y, z)); }

Mat4 MeshBuilder::place(Vec3 position, Vec3 eulerDegrees, Vec3 scale) {
    // The rightmost factor acts first: scale, then turn, then move. With scale 2, no turn and
    // position (0, 3, 0), the point (1, 0, 0) lands on (2, 3, 0).
    return glm::translate(Mat4(1.0f), position) * glm::toMat4(quatFromEuler(eulerDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

}  // namespace eng
