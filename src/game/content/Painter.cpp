/*
 * Paints into a texture on the CPU, pixel by pixel. A shape is a signed-distance function with a
 * bounding box and a paint is a function from position to colour; both capture their inputs by
 * value, so they can be combined, stored and outlive what they were built from. Drawing walks the
 * box, turns distance into coverage, asks the paint for a colour and hands both to blend(), which
 * writes the pixel. Text takes the same last step, with glyph bitmaps from TextRaster in place of
 * a shape. Calls layer in source-over order, so what is drawn later covers what came before.
 */
#include "game/content/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/TextRaster.h"

using eng::Color;
using eng::Texture;
using eng::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Rounds half away from zero like std::lround, without the library call (pictures are painted
// pixel by pixel): in double, x + 0.5 is exact for every float in 0..255.
std::uint8_t toByte(float v) { return std::uint8_t(int(double(std::clamp(v, 0.0f, 1.0f) * 255.0f) + 0.5)); }

float coverage(float d, float feather) { return std::clamp(0.5f - d / std::max(feather, 0.001f), 0.0f, 1.0f); }

// Splits UTF-8 text into its characters, each still UTF-8.
std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits tell the length: 0xE7 shifted right by 4 is 0xE, so three
        // bytes. A stray continuation byte counts as one character, so the loop always advances; a
        // sequence cut off at the end is shortened by substr and ends the loop.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// Only a reference is kept, and the destructor still uses it, so the texture must outlive the
// painter.
Painter::Painter(Texture& target) : target_(target) {}

// blend() writes straight into the pixel array without reporting it; the change is announced once,
// here, when the painter goes out of scope.
Painter::~Painter() { target_.markChanged(); }

int Painter::width() const { return target_.width(); }
int Painter::height() const { return target_.height(); }
Vec2 Painter::centre() const { return Vec2(float(width()) * 0.5f, float(height()) * 0.5f); }

// ---------------------------------------------------------------- shapes

PaintShape Painter::circle(Vec2 c, float r) {
    return {[c, r](Vec2 p) { return glm::length(p - c) - r; }, c - Vec2(r), c + Vec2(r)};
}

PaintShape Painter::ellipse(Vec2 c, float rx, float ry) {
    // Distance scaled along the smaller axis: close enough for anti-aliasing and glows.
    return {[c, rx, ry](Vec2 p) {
                // Both radii must be above zero, since they divide. The result never overstates
                // the true distance, which the tile test in fill() depends on: with radii 20 and
                // 10, a point 30 to the right of the centre has k = 1.5 and yields 5, though the
                // edge is 10 away.
                const Vec2 q = (p - c) / Vec2(rx, ry);
                const float k = glm::length(q);
                return (k - 1.0f) * std::min(rx, ry);
            },
            c - Vec2(rx, ry), c + Vec2(rx, ry)};
}

PaintShape Painter::rect(float x, float y, float w, float h, float radius) {
    // A radius above half the shorter side would turn the inner box inside out. For 100 x 40 with
    // radius 30 it becomes 20, leaving half = (30, 0): a capsule.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const Vec2 c(x + w * 0.5f, y + h * 0.5f), half(w * 0.5f - radius, h * 0.5f - radius);
    return {[c, half, radius](Vec2 p) {
                const Vec2 q = glm::abs(p - c) - half;
                // The first term is the distance outside the inner box, the second the negative
                // depth within it; one of them is zero at any point. Taking off the radius then
                // pushes the edge outwards and rounds the corners.
                return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
            },
            Vec2(x, y), Vec2(x + w, y + h)};
}

PaintShape Painter::polygon(std::vector<Vec2> pts) {
    Vec2 lo(1e9f), hi(-1e9f);
    for (const Vec2& v : pts) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {[pts = std::move(pts)](Vec2 p) {
                const size_t n = pts.size();
                // Fewer than three corners enclose nothing; the huge distance makes fill() and
                // glow() skip the shape.
                if (n < 3) return 1e9f;
                float d = glm::dot(p - pts[0], p - pts[0]);
                float s = 1;
                // j trails i and starts at the last corner, so the closing edge is included
                // without repeating the first point.
                for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const Vec2 e = pts[j] - pts[i], w = p - pts[i];
                    // The vector from the nearest point of this edge to p; the clamp keeps that
                    // point between the two corners. The tiny divisor covers repeated corners,
                    // whose edge has no length. Squared lengths are compared so that one root at
                    // the end is enough.
                    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
                    d = std::min(d, glm::dot(b, b));
                    const bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
                    // Flips the sign for each edge crossed by a horizontal ray from p, in either
                    // direction, so an odd count means inside whatever the winding. One end of the
                    // edge is tested with >= and the other with <, so a corner level with p is not
                    // counted twice.
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            lo, hi};
}

PaintShape Painter::star(Vec2 c, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts corner 0 at the top, as y points down. Tips and notches
        // alternate half a tip apart: 36 degrees for five points.
        const float a = glm::radians(rotation) - kPi * 0.5f + kPi * float(i) / float(points);
        const float r = i % 2 ? inner : outer;
        pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return polygon(std::move(pts));
}

PaintShape Painter::regular(Vec2 c, float r, int sides, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; ++i) {
        // Four sides and no rotation give corners at -90, 0, 90 and 180 degrees, a diamond rather
        // than an upright square.
        const float a = glm::radians(rotation) - kPi * 0.5f + 2 * kPi * float(i) / float(sides);
        pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return polygon(std::move(pts));
}

PaintShape Painter::segment(Vec2 a, Vec2 b, float halfWidth) {
    return {[a, b, halfWidth](Vec2 p) {
                const Vec2 pa = p - a, ba = b - a;
                // The position of the nearest point along the line, 0 at a and 1 at b. If a and b
                // coincide it is 0 and the stroke becomes a dot of radius halfWidth.
                const float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
                return glm::length(pa - ba * h) - halfWidth;
            },
            glm::min(a, b) - Vec2(halfWidth), glm::max(a, b) + Vec2(halfWidth)};
}

PaintShape Painter::ring(Vec2 c, float r, float halfWidth) {
    // r is the middle of the band: r = 20 with halfWidth 3 covers radii 17 to 23.
    return {[c, r, halfWidth](Vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; },
            c - Vec2(r + halfWidth), c + Vec2(r + halfWidth)};
}

PaintShape Painter::unite(const PaintShape& a, const PaintShape& b) {
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::min(da(p), db(p)); }, glm::min(a.min, b.min),
            glm::max(a.max, b.max)};
}

PaintShape Painter::subtract(const PaintShape& a, const PaintShape& b) {
    // Negating b's distance swaps its inside and outside. Cutting away can't enlarge a, so a's box
    // still holds.
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::max(da(p), -db(p)); }, a.min, a.max};
}

PaintShape Painter::intersect(const PaintShape& a, const PaintShape& b) {
    // For shapes whose boxes don't meet, this box comes out inverted and the drawing loops run
    // little or not at all.
    return {[da = a.distance, db = b.distance](Vec2 p) { return std::max(da(p), db(p)); }, glm::max(a.min, b.min),
            glm::min(a.max, b.max)};
}

PaintShape Painter::grow(const PaintShape& s, float d) {
    // The box widens for growth but is kept when shrinking, where it is merely larger than needed.
    return {[ds = s.distance, d](Vec2 p) { return ds(p) - d; }, s.min - Vec2(std::max(d, 0.0f)),
            s.max + Vec2(std::max(d, 0.0f))};
}

// ---------------------------------------------------------------- paints

Painter::Paint Painter::solid(Color c) {
    return [c](Vec2) { return c; };
}

Painter::Paint Painter::vertical(float y0, float y1, Color top, Color bottom) {
    return [=](Vec2 p) {
        // An empty or reversed range gives the top colour throughout instead of dividing by zero.
        const float t = y1 > y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return Color(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                     top.a + (bottom.a - top.a) * t);
    };
}

Painter::Paint Painter::radial(Vec2 c, float r, Color inner, Color outer) {
    return [=](Vec2 p) {
        const float t = r > 0 ? std::clamp(glm::length(p - c) / r, 0.0f, 1.0f) : 1.0f;
        return Color(inner.r + (outer.r - inner.r) * t, inner.g + (outer.g - inner.g) * t,
                     inner.b + (outer.b - inner.b) * t, inner.a + (outer.a - inner.a) * t);
    };
}

// ---------------------------------------------------------------- drawing

void Painter::blend(int x, int y, Color c, float cover) {
    // Pixels off the picture are dropped here, so stamp() can place text partly outside without
    // clipping it.
    if (x < 0 || y < 0 || x >= width() || y >= height() || cover <= 0) return;
    std::uint8_t* p = &target_.pixels()[(size_t(y) * size_t(width()) + size_t(x)) * 4];
    const float sa = std::clamp(c.a * cover, 0.0f, 1.0f);
    if (sa <= 0) return;
    if (sa >= 1.0f) {  // opaque: what the blend below gives, without its arithmetic
        p[0] = toByte(c.r);
        p[1] = toByte(c.g);
        p[2] = toByte(c.b);
        p[3] = 255;
        return;
    }
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    const float src[3] = {c.r, c.g, c.b};
    // Colours are stored without alpha multiplied in, hence the division by the resulting alpha,
    // which is above zero because sa is. Half-covering red over a clear pixel keeps pure red with
    // alpha 128; over opaque blue it gives 128 red, 128 blue and alpha 255.
    for (int k = 0; k < 3; ++k) p[k] = toByte((src[k] * sa + p[k] / 255.0f * da * (1 - sa)) / oa);
    p[3] = toByte(oa);
}

void Painter::clear(Color c) { target_.fill(c); }

void Painter::fill(const PaintShape& s, const Paint& paint, float feather) {
    const int x0 = std::max(int(std::floor(s.min.x - feather - 1)), 0);
    const int y0 = std::max(int(std::floor(s.min.y - feather - 1)), 0);
    const int x1 = std::min(int(std::ceil(s.max.x + feather + 1)), width());
    const int y1 = std::min(int(std::ceil(s.max.y + feather + 1)), height());
    // Tiles of 8 x 8: one distance at a tile's centre tells whether the edge can cross it;
    // tiles wholly outside are skipped and tiles wholly inside need no distances.
    constexpr int kTile = 8;
    // Half a tile's diagonal, rounded slightly up, plus the feather: about 6.66 for feather 1. The
    // test holds only while a shape's distance changes by no more than one per pixel; a steeper
    // function would lose parts of its edge or have them filled solid.
    const float reach = float(kTile) * 0.7072f + feather;
    for (int ty = y0; ty < y1; ty += kTile)
        for (int tx = x0; tx < x1; tx += kTile) {
            const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
            // Tiles at the right and bottom are cut short by the box, so the centre is taken from
            // the real ends.
            const float d = s.distance(Vec2(float(tx + ex) * 0.5f, float(ty + ey) * 0.5f));
            if (d > reach) continue;
            const bool inside = d < -reach;
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x) {
                    const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                    const float cover = inside ? 1.0f : coverage(s.distance(p), feather);
                    if (cover > 0) blend(x, y, paint(p), cover);
                }
        }
}

void Painter::fill(const PaintShape& s, Color c, float feather) { fill(s, solid(c), feather); }

void Painter::stroke(const PaintShape& s, float w, Color c) {
    const float half = w * 0.5f;
    // The absolute distance turns the edge into a band: a width of 4 reaches 2 pixels to each
    // side, so the box grows by half the width.
    fill({[d = s.distance, half](Vec2 p) { return std::abs(d(p)) - half; }, s.min - Vec2(half), s.max + Vec2(half)},
         c);
}

void Painter::glow(const PaintShape& s, float radius, Color c) {
    const int x0 = std::max(int(std::floor(s.min.x - radius - 1)), 0);
    const int y0 = std::max(int(std::floor(s.min.y - radius - 1)), 0);
    const int x1 = std::min(int(std::ceil(s.max.x + radius + 1)), width());
    const int y1 = std::min(int(std::ceil(s.max.y + radius + 1)), height());
    constexpr int kTile = 8;
    const float reach = float(kTile) * 0.7072f;
    for (int ty = y0; ty < y1; ty += kTile)
        for (int tx = x0; tx < x1; tx += kTile) {
            const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
            const float d = s.distance(Vec2(float(tx + ex) * 0.5f, float(ty + ey) * 0.5f));
            // The light reaches radius pixels beyond the edge, so a tile is skipped only when even
            // its nearest corner lies further out.
            if (d > radius + reach) continue;
            const bool inside = d < -reach;
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x) {
                    const float dd = inside ? 0.0f : s.distance(Vec2(float(x) + 0.5f, float(y) + 0.5f));
                    const float t = 1.0f - std::clamp(dd / std::max(radius, 0.001f), 0.0f, 1.0f);
                    // Squaring makes the light fade quickly near the shape and softly at its end:
                    // with radius 10, a pixel 5 away gets 0.25 rather than 0.5.
                    if (t > 0) blend(x, y, c, t * t);
                }
        }
}

void Painter::shadow(const PaintShape& s, Vec2 offset, float blur, Color c) {
    const auto d = s.distance;
    // Sampling at p - offset moves the shape by +offset. The blur is simply a wide feather centred
    // on the edge: 8 fades from full 4 pixels inside to nothing 4 pixels outside.
    fill({[d, offset](Vec2 p) { return d(p - offset); }, s.min + offset, s.max + offset}, c, std::max(blur, 1.0f));
}

void Painter::plate(const PaintShape& s, Color top, Color bottom, Color edge, float edgeWidth) {
    const float h = s.max.y - s.min.y;
    // Layers go from back to front, so this order matters. Offset and blur scale with the height
    // but have a minimum for small plates: a height of 100 gives 4 and 6.
    shadow(grow(s, edgeWidth * 0.5f), Vec2(0, std::max(3.0f, h * 0.04f)), std::max(4.0f, h * 0.06f),
           Color(0, 0, 0, 0.35f));
    // The outline is a whole enlarged copy, not a band; the body covers its middle and leaves a
    // rim edgeWidth wide. A translucent body would let the edge colour show through.
    fill(grow(s, edgeWidth), edge);
    fill(s, vertical(s.min.y, s.max.y, top, bottom));
    sheen(s);
}

void Painter::sheen(const PaintShape& s, float strength) {
    const float h = s.max.y - s.min.y, w = s.max.x - s.min.x;
    // The ellipse is centred above the shape so that only its lower arc shows. For a height of 100
    // it reaches 45 down in the middle and about 28 at the sides. Shrinking the shape first keeps
    // the highlight at least 2 pixels off the rim.
    const Vec2 c((s.min.x + s.max.x) * 0.5f, s.min.y - h * 0.55f);
    const PaintShape cap = intersect(grow(s, -std::max(2.0f, h * 0.05f)), ellipse(c, w * 0.9f, h * 1.0f));
    fill(cap, vertical(s.min.y, s.min.y + h * 0.5f, Color(1, 1, 1, strength), Color(1, 1, 1, strength * 0.15f)));
}

// ---------------------------------------------------------------- text

bool Painter::canWriteText() { return eng::TextRaster::ready(); }

void Painter::stamp(const Texture& glyphs, Vec2 topLeft, const Paint& paint) {
    const Color dark(0.08f, 0.06f, 0.05f, 1.0f);
    // Whole-pixel placement maps glyph pixels one to one, without resampling that would blur them.
    const int ox = int(std::lround(topLeft.x)), oy = int(std::lround(topLeft.y));
    for (int y = 0; y < glyphs.height(); ++y)
        for (int x = 0; x < glyphs.width(); ++x) {
            const Color g = glyphs.getPixel(x, y);
            if (g.a <= 0) continue;
            const Vec2 p(float(ox + x) + 0.5f, float(oy + y) + 0.5f);
            // The paint is sampled at the picture position, not within the glyph, so a gradient
            // runs on across the separately stamped characters of verticalText().
            const Color fillColor = paint(p);
            // The fonts draw white letters on a dark edge: brightness tells which is which.
            const float lit = std::clamp((g.r - dark.r) / (1.0f - dark.r), 0.0f, 1.0f);
            // Mixes from the dark edge to the paint by brightness. The paint's alpha applies only
            // as far as the pixel is lit, so a translucent fill keeps a solid outline.
            Color c(dark.r + (fillColor.r - dark.r) * lit, dark.g + (fillColor.g - dark.g) * lit,
                    dark.b + (fillColor.b - dark.b) * lit, g.a * (lit * fillColor.a + (1 - lit)));
            blend(ox + x, oy + y, c, 1.0f);
        }
}

bool Painter::text(const std::string& utf8, int pixelSize, Vec2 at, const Paint& paint, int outline, float maxWidth) {
    if (!canWriteText() || utf8.empty()) return false;
    if (maxWidth > 0) {
        const Vec2 size = eng::TextRaster::measure(utf8, pixelSize, outline);
        // Scales once in proportion, without measuring again: 48 pixels measuring 300 wide for a
        // limit of 200 becomes 32. The size stops at 8, so a very long text can still exceed
        // maxWidth.
        if (size.x > maxWidth) pixelSize = std::max(8, int(float(pixelSize) * maxWidth / size.x));
    }
    const auto glyphs = eng::TextRaster::render(utf8, pixelSize, outline);
    stamp(*glyphs, at - Vec2(float(glyphs->width()), float(glyphs->height())) * 0.5f, paint);
    return true;
}

bool Painter::text(const std::string& utf8, int pixelSize, Vec2 at, Color c, int outline, float maxWidth) {
    return text(utf8, pixelSize, at, solid(c), outline, maxWidth);
}

bool Painter::verticalText(const std::string& utf8, int pixelSize, Vec2 at, const Paint& paint, int outline,
                           float maxHeight, float spacing) {
    if (!canWriteText() || utf8.empty()) return false;
    const std::vector<std::string> chars = characters(utf8);
    // CJK glyphs are about as tall as they are wide.
    auto step = [spacing](int px) { return float(px) * spacing; };
    // Five characters at size 40 and spacing 1.02 need 204 pixels; a limit of 150 gives size 29
    // and a column of 147.9. As in text(), the minimum of 8 wins over the limit.
    if (maxHeight > 0 && step(pixelSize) * float(chars.size()) > maxHeight)
        pixelSize = std::max(8, int(maxHeight / (spacing * float(chars.size()))));
    const float total = step(pixelSize) * float(chars.size());
    // y is the centre of a character's cell, so the first lies half a step below the column's top.
    // Each bitmap is then centred on at.x, which lines up characters of different widths.
    float y = at.y - total * 0.5f + step(pixelSize) * 0.5f;
    for (const std::string& ch : chars) {
        const auto glyphs = eng::TextRaster::render(ch, pixelSize, outline);
        stamp(*glyphs, Vec2(at.x, y) - Vec2(float(glyphs->width()), float(glyphs->height())) * 0.5f, paint);
        y += step(pixelSize);
    }
    return true;
}
