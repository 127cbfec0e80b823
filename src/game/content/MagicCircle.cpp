/*
 * Paints a magic circle as white line work of three strengths on a 512 x 512 texture, working from
 * the rim inwards: rings and ticks, a band of rune marks, a star, then the centre. Nothing is
 * random; the variant alone decides the counts and the extra parts. texture limits the variant and
 * fetches the picture from the cache, which calls draw to make it.
 */
#include "game/content/MagicCircle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "game/content/Painter.h"
#include "game/content/PictureCache.h"

using eng::Color;
using eng::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::shared_ptr<eng::Texture> draw(int variant) {
    const int size = 512;
    auto t = eng::Texture::create(size, size);
    Painter p(*t);
    const Vec2 c(size * 0.5f, size * 0.5f);
    const Color full(1, 1, 1, 1), soft(1, 1, 1, 0.55f), faint(1, 1, 1, 0.25f);
    // All radii are fractions of R, about 246 pixels. The outermost ring at 0.97 R is some 238
    // from the centre, which leaves about 17 pixels to the border for its glow.
    const float R = size * 0.48f;
    p.glow(Painter::ring(c, R * 0.97f, 2.5f), 10, soft);
    p.fill(Painter::ring(c, R * 0.97f, 3.0f), full);
    p.fill(Painter::ring(c, R * 0.9f, 1.5f), full);
    // Ticks between the two outer rings.
    const int ticks = 48 + 12 * variant;
    for (int i = 0; i < ticks; ++i) {
        const float a = 2 * kPi * float(i) / float(ticks);
        const Vec2 d(std::cos(a), std::sin(a));
        // Every fourth tick is long and bright. The tick count, 48 to 108, is a multiple of 4 for
        // each variant, so this rhythm closes without a break.
        const float inner = i % 4 == 0 ? R * 0.905f : R * 0.93f;
        p.fill(Painter::segment(c + d * inner, c + d * (R * 0.955f), 1.1f), i % 4 == 0 ? full : soft);
    }
    // Rune marks around the band: little bars, dots and hooks in a fixed pattern.
    const int runes = 12 + 2 * variant;
    const float band = R * 0.8f;
    for (int i = 0; i < runes; ++i) {
        const float a = 2 * kPi * (float(i) + 0.5f) / float(runes);
        const Vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        const Vec2 at = c + d * band;
        // Since 7 leaves 3 when divided by 4, neighbours always differ: variant 0 runs 0, 3, 2, 1,
        // 0 and so on, and a higher variant shifts the start. In the marks, d points outwards and
        // n along the band.
        switch ((i * 7 + variant) % 4) {
            case 0:
                p.fill(Painter::segment(at - n * 9.0f, at + n * 9.0f, 2.2f), full);
                p.fill(Painter::circle(at + d * 9.0f, 3), full);
                break;
            case 1:
                p.fill(Painter::segment(at - d * 9.0f, at + d * 9.0f, 2.2f), full);
                p.fill(Painter::segment(at + d * 9.0f, at + d * 9.0f + n * 8.0f, 2.0f), full);
                break;
            case 2:
                p.fill(Painter::ring(at, 7, 1.8f), full);
                p.fill(Painter::circle(at, 2.2f), full);
                break;
            default:
                p.fill(Painter::segment(at - n * 8.0f - d * 6.0f, at + d * 8.0f, 2.0f), full);
                p.fill(Painter::segment(at + n * 8.0f - d * 6.0f, at + d * 8.0f, 2.0f), full);
                break;
        }
    }
    p.fill(Painter::ring(c, R * 0.7f, 1.6f), full);
    // The star: points grow with the variant (a hexagram up to a twelve-point star).
    const int points = std::array<int, 6>{5, 6, 6, 8, 8, 12}[size_t(std::clamp(variant, 0, 5))];
    const float sr = R * 0.69f;
    for (int i = 0; i < points; ++i) {
        // Joining each point to the second or third next makes the star: 5 points give a
        // pentagram, 6 two triangles, 8 one unbroken line, 12 three squares.
        const int step = points >= 8 ? 3 : 2;
        const float a0 = 2 * kPi * float(i) / float(points) - kPi * 0.5f;
        // i + step may pass the last point; the angle then goes beyond a full turn and cos and sin
        // wrap it.
        const float a1 = 2 * kPi * float(i + step) / float(points) - kPi * 0.5f;
        p.fill(Painter::segment(c + Vec2(std::cos(a0), std::sin(a0)) * sr, c + Vec2(std::cos(a1), std::sin(a1)) * sr, 1.8f), full);
    }
    p.fill(Painter::ring(c, R * 0.38f, 1.5f), soft);
    if (variant >= 2) p.fill(Painter::ring(c, R * 0.3f, 3.0f), full);
    if (variant >= 4)
        for (int i = 0; i < 8; ++i) {
            const float a = 2 * kPi * float(i) / 8.0f;
            p.fill(Painter::circle(c + Vec2(std::cos(a), std::sin(a)) * R * 0.52f, 6), soft);
        }
    p.glow(Painter::circle(c, R * 0.12f), R * 0.35f, faint);
    p.fill(Painter::regular(c, R * 0.14f, points >= 8 ? 8 : 6), soft);
    return t;
}

}  // namespace

std::shared_ptr<eng::Texture> MagicCircle::texture(int variant) {
    // Limited before the key is built, so that 9 and 5 share one picture.
    variant = std::clamp(variant, 0, 5);
    // Kept with the other pictures: painted once, and only when first looked at without a renderer.
    return PictureCache::get("magicCircle." + std::to_string(variant), false, [variant] { return draw(variant); });
}
