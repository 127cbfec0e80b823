/*
 * Builds the triangles of an image inside the box that Image::drawnArea gives. buildImageMesh
 * picks one path: up to nine patches for a sliced sprite, one quad for a whole picture or a
 * straight fill, and a fan around the centre for a partial radial fill. Outside the sliced path,
 * BoxUV maps each point by its place in the whole drawn box, so a partial fill cuts the picture
 * off instead of squeezing it.
 */
#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// Texture coordinates of a point of the drawn box: linear, v down from the top edge.
struct BoxUV {
    Vec2 lo, hi;
    Vec2 operator()(Vec2 p) const {
        const Vec2 size = hi - lo;
        return {size.x > 0 ? (p.x - lo.x) / size.x : 0.0f, size.y > 0 ? 1.0f - (p.y - lo.y) / size.y : 0.0f};
    }
};

void quad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, std::vector<UIVertex>& out) {
    // uvLo belongs to the bottom-left corner, uvHi to the top-right.
    const UIVertex bl{lo, uvLo}, br{{hi.x, lo.y}, {uvHi.x, uvLo.y}}, tr{hi, uvHi}, tl{{lo.x, hi.y}, {uvLo.x, uvHi.y}};
    // Two triangles sharing the diagonal from bottom left to top right, both counter-clockwise
    // with y up.
    out.insert(out.end(), {bl, br, tr, bl, tr, tl});
}

void boxQuad(Vec2 lo, Vec2 hi, const BoxUV& uv, std::vector<UIVertex>& out) { quad(lo, hi, uv(lo), uv(hi), out); }

// Where a ray from the centre at this angle leaves the box.
Vec2 edgePoint(Vec2 lo, Vec2 hi, float angle) {
    const Vec2 c = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    const Vec2 d{std::cos(angle), std::sin(angle)};
    // The nearer of the vertical and horizontal sides stops the ray. An axis the ray barely moves
    // along is skipped, which avoids dividing by zero: at angle 0 only half.x counts.
    float t = 1e30f;
    if (std::abs(d.x) > 1e-7f) t = std::min(t, half.x / std::abs(d.x));
    if (std::abs(d.y) > 1e-7f) t = std::min(t, half.y / std::abs(d.y));
    return c + d * t;
}

void radial(Vec2 lo, Vec2 hi, int origin, bool clockwise, float amount, const BoxUV& uv, std::vector<UIVertex>& out) {
    // Origins in order Bottom, Right, Top, Left, as angles in the y-up frame.
    static constexpr float kStart[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    const float start = kStart[std::clamp(origin, 0, 3)];
    // With y up, clockwise means falling angles: a quarter from Bottom runs from -90 to -180
    // degrees and fills the lower left.
    const float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    const Vec2 c = (lo + hi) * 0.5f;
    // Angles to visit: the two ends and every corner between them, so each step runs along
    // one straight edge and the fan is exact.
    std::vector<float> angles{start};
    const Vec2 half = (hi - lo) * 0.5f;
    // The angle of the top-right corner; the other three mirror it. A square gives 45, 135, 225
    // and 315 degrees.
    const float a = std::atan2(half.y, half.x);
    const float corners[4] = {a, kPi - a, kPi + a, 2 * kPi - a};
    for (int turn = -2; turn <= 2; ++turn)
        for (float corner : corners) {
            // The sweep can leave the range 0 to 360, so each corner is also tried whole turns
            // away: for -90 to -180 the corner at 225 matches as -135.
            const float k = corner + float(turn) * 2 * kPi;
            // Strict bounds keep a corner that lies on an end from being added twice, which would
            // give a triangle of no area.
            if ((sweep > 0 && k > start && k < start + sweep) || (sweep < 0 && k < start && k > start + sweep))
                angles.push_back(k);
        }
    angles.push_back(start + sweep);
    // Sorting also turns a clockwise sweep round, so the triangles are wound the same way for both
    // directions.
    std::sort(angles.begin(), angles.end());
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 p0 = edgePoint(lo, hi, angles[i]), p1 = edgePoint(lo, hi, angles[i + 1]);
        out.push_back({c, uv(c)});
        out.push_back({p0, uv(p0)});
        out.push_back({p1, uv(p1)});
    }
}

void sliced(const Image& image, Vec2 lo, Vec2 hi, std::vector<UIVertex>& out) {
    const Vec2 tex{float(image.sprite->width()), float(image.sprite->height())};
    float l = image.border.left, r = image.border.right, t = image.border.top, b = image.border.bottom;
    const Vec2 size = hi - lo;
    // Borders wider than the rect shrink together so the corners still meet.
    if (l + r > size.x && l + r > 0) {
        // Borders of 60 and 40 in a rect 50 wide get k = 0.5 and become 30 and 20.
        const float k = size.x / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > size.y && t + b > 0) {
        const float k = size.y / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {lo.x, lo.x + l, hi.x - r, hi.x};
    const float ys[4] = {lo.y, lo.y + b, hi.y - t, hi.y};
    // Texture cuts use the unshrunk borders, so a shrunk corner still shows its whole corner of
    // the picture. A border of 16 on a texture 64 wide cuts at 0.25.
    const float us[4] = {0, image.border.left / tex.x, 1 - image.border.right / tex.x, 1};
    const float vs[4] = {1, 1 - image.border.bottom / tex.y, image.border.top / tex.y, 0};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // A zero border, or borders that use up the rect, leave columns or rows with nothing
            // to draw.
            if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
            quad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy]}, {us[ix + 1], vs[iy + 1]}, out);
        }
}

}  // namespace

void buildImageMesh(const Image& image, Vec2 rectMin, Vec2 rectMax, std::vector<UIVertex>& out) {
    Vec2 lo, hi;
    image.drawnArea(rectMin, rectMax, lo, hi);
    if (hi.x - lo.x <= 0 || hi.y - lo.y <= 0) return;
    const BoxUV uv{lo, hi};
    // The division by the texture size in sliced() relies on this check; a Sliced image without a
    // usable sprite becomes a plain quad below.
    if (image.type == ImageType::Sliced && image.sprite && image.sprite->width() > 0 && image.sprite->height() > 0) {
        sliced(image, lo, hi, out);
        return;
    }
    if (image.type != ImageType::Filled) {
        boxQuad(lo, hi, uv, out);
        return;
    }
    const float amount = image.fillAmount();
    if (amount <= 0) return;
    switch (image.fillMethod) {
    case FillMethod::Horizontal: {
        // For a box 200 wide at 0.25, w is 50; from the right that covers the last quarter, with u
        // from 0.75 to 1.
        const float w = (hi.x - lo.x) * amount;
        if (image.fillOrigin == FillOriginRight)
            boxQuad({hi.x - w, lo.y}, hi, uv, out);
        else
            boxQuad(lo, {lo.x + w, hi.y}, uv, out);
        break;
    }
    case FillMethod::Vertical: {
        const float h = (hi.y - lo.y) * amount;
        if (image.fillOrigin == FillOriginTop)
            boxQuad({lo.x, hi.y - h}, hi, uv, out);
        else
            boxQuad(lo, {hi.x, lo.y + h}, uv, out);
        break;
    }
    case FillMethod::Radial360:
        if (amount >= 1)
            boxQuad(lo, hi, uv, out);
        else
            radial(lo, hi, image.fillOrigin, image.fillClockwise, amount, uv, out);
        break;
    }
}

float meshArea(const std::vector<UIVertex>& tris) {
    float area = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const Vec2 a = tris[i].position, b = tris[i + 1].position, c = tris[i + 2].position;
        // Half the cross product of two edges; the absolute value makes winding irrelevant, and
        // overlapping triangles count twice.
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

}  // namespace eng
