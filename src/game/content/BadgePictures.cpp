/*
 * Paints the badges, banners and seals at fixed pixel sizes, each inside a lambda passed to
 * PictureCache with a key. The key has to name everything the picture depends on, here the title
 * number or the flag, or two different pictures would share one entry. Shapes are laid from back
 * to front, usually as a grown copy in ink with the coloured shape over it, which leaves an even
 * outline. The list functions only collect these pictures in index order.
 */
#include "game/content/BadgePictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/content/ContentPalette.h"
#include "game/content/Painter.h"
#include "game/content/PictureCache.h"

using eng::Color;
using eng::Texture;
using eng::Vec2;
using P = ContentPalette;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Painter::Paint goldText() { return Painter::vertical(0, 256, P::hex("FFF6C8"), P::hex("F0A424")); }

}  // namespace

const std::vector<std::string>& BadgePictures::titleNames() {
    static const std::vector<std::string> names{"练气", "筑基", "金丹", "元婴", "化神", "炼虚", "合体", "大乘"};
    return names;
}

std::shared_ptr<Texture> BadgePictures::title(int t) {
    // Clamped before the key is built, so 9 and 7 both use "title.7", and the index into
    // titleNames stays in range.
    t = std::clamp(t, 0, 7);
    return PictureCache::get("title." + std::to_string(t), true, [t] {
        auto tex = Texture::create(256, 256);
        Painter p(*tex);
        const Color c = P::title(t), ink = P::inkDark();
        // Six pixels below the middle of the picture, which leaves room for the crown above. Rays,
        // flames, wings and rim are all placed from this point.
        const Vec2 o(128, 134);
        if (t >= 5) {
            for (int i = 0; i < 16; ++i) {
                // The 16 rays start 22.5 degrees apart and each is 0.16 radians wide, about 9
                // degrees, so gaps remain between them. They fade to nothing at radius 128, and
                // the medallion painted later covers their inner part.
                const float a0 = 2 * kPi * float(i) / 16.0f, a1 = a0 + 0.16f;
                p.fill(Painter::polygon({o, o + Vec2(std::cos(a0), std::sin(a0)) * 128.0f, o + Vec2(std::cos(a1), std::sin(a1)) * 128.0f}),
                       Painter::radial(o, 128, P::withAlpha(P::shade(c, 0.6f), 0.7f), P::withAlpha(c, 0)));
            }
        }
        if (t >= 7) {
            for (int i = 0; i < 9; ++i) {
                // The y axis points down, so angles from 1.1 to 1.9 pi sweep over the upper half,
                // with flame 4 of 0..8 straight up at 1.5 pi.
                const float a = kPi * (1.1f + 0.8f * float(i) / 8.0f);
                const Vec2 d(std::cos(a), std::sin(a));
                // Vec2(-d.y, d.x) is at right angles to d, which gives a base 28 wide at radius 80
                // and a tip at 122. The base lies inside the rim's 84, so the medallion hides it.
                const PaintShape flame = Painter::polygon({o + d * 80.0f + Vec2(-d.y, d.x) * 14.0f, o + d * 122.0f, o + d * 80.0f - Vec2(-d.y, d.x) * 14.0f});
                p.fill(flame, Painter::radial(o, 122, P::hex("FFE14A"), P::hex("FF5A1E")));
            }
        }
        if (t >= 1) {
            // Wings at the sides, one more feather per title.
            const int feathers = std::min(2 + t / 2, 5);
            // Integer division gives 2 feathers a side at title 1, 3 at titles 2 and 3, 4 at 4 and
            // 5, and 5 at 6 and 7.
            for (float side : {-1.0f, 1.0f})
                for (int f = 0; f < feathers; ++f) {
                    const float y = o.y - 30 + 16.0f * float(f);
                    // Each lower feather is 7 shorter, from 52 down to 24 for the fifth, so the
                    // wing tapers downwards.
                    const float len = 52.0f - 7.0f * float(f);
                    const PaintShape feather = Painter::polygon({Vec2(o.x + side * 70, y - 10), Vec2(o.x + side * (78 + len), y - 4),
                                                                 Vec2(o.x + side * 74, y + 12)});
                    p.fill(Painter::grow(feather, 3), ink);
                    p.fill(feather, Painter::vertical(y - 10, y + 12, P::shade(c, 0.5f), c));
                }
        }
        const PaintShape outer = Painter::circle(o, 84), inner = Painter::circle(o, 66);
        p.shadow(outer, Vec2(0, 5), 8, Color(0, 0, 0, 0.45f));
        p.fill(Painter::grow(outer, 5), ink);
        p.fill(outer, Painter::vertical(50, 218, P::shade(c, 0.45f), P::shade(c, -0.3f)));
        // Studs around the rim, one lit per title reached.
        for (int i = 0; i < 8; ++i) {
            // Starts at the top and runs clockwise in steps of 45 degrees. Radius 75 is midway
            // between the circles of 66 and 84, so the studs sit centred on the rim.
            const float a = -kPi * 0.5f + 2 * kPi * float(i) / 8.0f;
            const Vec2 at = o + Vec2(std::cos(a), std::sin(a)) * 75.0f;
            p.fill(Painter::circle(at, 6.5f), ink);
            // The comparison includes t itself: title 0 lights one stud and title 7 all eight.
            p.fill(Painter::circle(at, 4.5f), i <= t ? P::hex("FFF6D0") : P::shade(c, -0.45f));
        }
        p.fill(Painter::grow(inner, 3), ink);
        p.fill(inner, Painter::radial(o - Vec2(0, 20), 90, P::hex("3A4A86"), P::nightDeep()));
        p.stroke(Painter::circle(o, 60), 2, P::withAlpha(P::gold(), 0.6f));
        if (t >= 3) {
            // Painted after the medallion because its base at y 58 overlaps the rim, whose top is
            // at 134 - 84 = 50.
            const PaintShape crown = Painter::polygon({{96, 58}, {100, 26}, {114, 44}, {128, 18}, {142, 44}, {156, 26}, {160, 58}});
            p.fill(Painter::grow(crown, 4), ink);
            p.fill(crown, Painter::vertical(18, 58, P::hex("FFF2B0"), P::hex("E0901A")));
            p.fill(Painter::circle(Vec2(128, 44), 6), P::cinnabar());
        }
        const std::string& name = titleNames()[size_t(t)];
        // Two characters, one above the other, as on a seal.
        p.verticalText(name, 50, o + Vec2(0, 2), goldText(), 3, 112);
        p.sheen(outer, 0.18f);
        return tex;
    });
}

std::vector<std::shared_ptr<Texture>> BadgePictures::titleList() {
    std::vector<std::shared_ptr<Texture>> out;
    for (int t = 0; t < 8; ++t) out.push_back(title(t));
    return out;
}

std::shared_ptr<Texture> BadgePictures::bossTitle(bool last) {
    return PictureCache::get(last ? "bossTitle.last" : "bossTitle", true, [last] {
        auto t = Texture::create(640, 176);
        Painter p(*t);
        const Color band = last ? P::hex("5A1A7A") : P::hex("8E1C1C");
        const Color bandLo = last ? P::hex("2E0A44") : P::hex("4E0A0A");
        const Color edge = P::gold(), ink = P::inkDark();
        // Ribbon ends folded behind, then the band.
        for (float side : {-1.0f, 1.0f}) {
            // The ends start at x 70 and 570. Grown by 4 they reach 74 and 566, exactly where the
            // band's ink outline begins, so moving one without the other opens a gap or an
            // overlap.
            const float x = 320 + side * 250;
            const PaintShape tail = Painter::polygon({{x, 50}, {x + side * 64, 50}, {x + side * 44, 94}, {x + side * 64, 138}, {x, 138}});
            p.fill(Painter::grow(tail, 4), ink);
            p.fill(tail, Painter::vertical(50, 138, P::shade(band, -0.2f), bandLo));
        }
        const PaintShape body = Painter::rect(80, 30, 480, 118, 18);
        p.shadow(body, Vec2(0, 6), 10, Color(0, 0, 0, 0.45f));
        p.fill(Painter::grow(body, 6), ink);
        p.fill(Painter::grow(body, 3), edge);
        p.fill(body, Painter::vertical(30, 148, P::shade(band, 0.15f), bandLo));
        p.stroke(Painter::rect(92, 42, 456, 94, 10), 2, P::withAlpha(edge, 0.7f));
        for (float x : {118.0f, 522.0f}) {
            const PaintShape diamond = Painter::regular(Vec2(x, 89), 16, 4);
            p.fill(Painter::grow(diamond, 3), ink);
            p.fill(diamond, Painter::radial(Vec2(x - 4, 84), 18, Color::white(), edge));
        }
        if (last) {
            // The two horns mirror each other about x 320, the middle of the banner. They are
            // painted after the band so that their feet, at y 30 to 34, overlap its top edge.
            const PaintShape horns = Painter::unite(Painter::polygon({{270, 34}, {250, 0}, {292, 30}}), Painter::polygon({{370, 34}, {390, 0}, {348, 30}}));
            p.fill(Painter::grow(horns, 3), ink);
            p.fill(horns, Painter::vertical(0, 34, P::hex("FFF2B0"), P::hex("E0901A")));
        }
        p.text(last ? "镇守大妖" : "妖魔现身", 76, Vec2(320, 90), Painter::vertical(52, 128, P::hex("FFF6C8"), P::hex("F0A424")), 4, 380);
        p.sheen(body, 0.15f);
        return t;
    });
}

std::vector<std::shared_ptr<Texture>> BadgePictures::listBossTitle() { return {bossTitle(false), bossTitle(true)}; }

std::shared_ptr<Texture> BadgePictures::floorSeal(bool won) {
    return PictureCache::get(won ? "floorSeal.won" : "floorSeal", true, [won] {
        auto t = Texture::create(256, 256);
        Painter p(*t);
        const Color ink = P::inkDark();
        const Color body = won ? P::cinnabar() : P::hex("6E7888"), deep = won ? P::hex("8E1C14") : P::hex("3E4654");
        const Vec2 c(128, 128);
        // 22.5 degrees is half the angle between the corners of an octagon. The inner line below
        // uses the same turn, which keeps its sides parallel to these.
        const PaintShape outer = Painter::regular(c, 110, 8, 22.5f);
        p.shadow(outer, Vec2(0, 5), 8, Color(0, 0, 0, 0.4f));
        p.fill(Painter::grow(outer, 5), ink);
        p.fill(outer, Painter::vertical(18, 238, P::shade(body, 0.2f), deep));
        p.stroke(Painter::regular(c, 92, 8, 22.5f), 3, P::withAlpha(won ? P::gold() : P::hex("C8D0DA"), 0.85f));
        p.text(won ? "已降伏" : "未降伏", 50, c, Painter::solid(won ? P::hex("FFF0C0") : P::hex("E6ECF2")), 3, 180);
        p.sheen(outer, 0.15f);
        return t;
    });
}

// The won seal comes first, while listBossTitle puts its false case first; the position in the
// list is the index.
std::vector<std::shared_ptr<Texture>> BadgePictures::xfList() { return {floorSeal(true), floorSeal(false)}; }
