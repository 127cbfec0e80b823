/*
 * Paints the pictures for weapons, books and stars by code on blank textures. The weapon and book
 * icons are built in three layers: tile() lays the coloured ground, drawSword() or drawBook() adds
 * the object, and frame() puts the border on top, while stars and the larger book covers are
 * painted whole in their own functions. All of them go through PictureCache, which asks for a
 * painting only when it holds no usable picture under the key. Levels are clamped to 0..4 on
 * entry, because the table of book colours is indexed with them unchecked.
 */
#include "game/content/PropIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "game/content/ContentPalette.h"
#include "game/content/Painter.h"
#include "game/content/PictureCache.h"
#include "game/content/UiSkin.h"

using eng::Color;
using eng::Texture;
using eng::Vec2;
using P = ContentPalette;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Points given along an axis (u from `origin` towards `dir`, v across it) in pixels.
struct Axis {
    // dir has to have length 1, or u and v are no longer pixels.
    Vec2 origin, dir;
    // v runs along dir turned by a quarter. For the sword, dir is about (0.71, -0.71) with y
    // growing downwards, so negative v lies up and to the left of the blade; at(34, 0) from (74,
    // 186) is about (98, 162).
    Vec2 at(float u, float v) const { return origin + dir * u + Vec2(-dir.y, dir.x) * v; }
    std::vector<Vec2> map(std::initializer_list<Vec2> uv) const {
        std::vector<Vec2> out;
        for (const Vec2& q : uv) out.push_back(at(q.x, q.y));
        return out;
    }
};

void tile(Painter& p, int level) {
    const Color c = P::level(level), deep = P::levelDeep(level);
    const PaintShape s = Painter::rect(24, 24, 208, 208, 26);
    p.fill(s, Painter::radial(Vec2(128, 100), 170, P::mix(c, deep, 0.35f), P::shade(deep, -0.45f)));
    if (level >= 3) {
        // Twelve rays, one every 30 degrees and each 0.18 radians, about 10 degrees, wide. They
        // are 180 long, past the tile's corners at about 147 from the centre, so each is cut to
        // the tile; the colour fades to nothing at 150.
        for (int i = 0; i < 12; ++i) {
            const float a0 = 2 * kPi * float(i) / 12.0f, a1 = a0 + 0.18f;
            const Vec2 o(128, 128);
            p.fill(Painter::intersect(s, Painter::polygon({o, o + Vec2(std::cos(a0), std::sin(a0)) * 180.0f,
                                                           o + Vec2(std::cos(a1), std::sin(a1)) * 180.0f})),
                   Painter::radial(o, 150, P::withAlpha(P::shade(c, 0.5f), 0.45f), P::withAlpha(c, 0)));
        }
    }
    p.glow(Painter::circle(Vec2(128, 128), 30), 90, P::withAlpha(P::shade(c, 0.3f), 0.35f));
}

// Copied over what is already painted, so it has to come after the other layers.
void frame(Texture& t, int level) { t.blit(*UiSkin::levelFrame(level), 0, 0); }

void drawSword(Painter& p, int level) {
    const Color steelHi = P::hex("FFFFFF"), steelLo = P::hex("9AAAB8");
    const Color accent = P::level(level), gold = P::gold(), ink = P::inkDark();
    // At level 4 the blade is 184 long and its tip, at u 218, lands near (228, 32), just inside
    // the tile, which spans 24 to 232. A longer blade would run into the border.
    const float length = 128.0f + 14.0f * float(level);  // blade
    // Half the blade's width: the outlines go from -width to width.
    const float width = 13.0f + 1.5f * float(level);
    const Axis ax{Vec2(74, 186), glm::normalize(Vec2(1, -1))};
    const float hilt = 0.0f, guardAt = 34.0f, tipAt = guardAt + length;
    if (level >= 3) p.glow(Painter::polygon(ax.map({{guardAt, -width}, {tipAt - 20, -width}, {tipAt, 0}, {tipAt - 20, width}, {guardAt, width}})),
                           26, P::withAlpha(accent, 0.55f));
    // Blade, outlined, lit on one side.
    const PaintShape blade = Painter::polygon(ax.map({{guardAt, -width}, {tipAt - 26, -width}, {tipAt, 0}, {tipAt - 26, width}, {guardAt, width}}));
    // Outlines are made by filling a grown copy in ink first and the shape itself over it, so
    // these two fills cannot change places. The same pattern repeats for the other pieces.
    p.fill(Painter::grow(blade, 4), ink);
    p.fill(blade, steelLo);
    // The half with negative v, up to the middle line, which is the upper left side where the
    // light falls.
    p.fill(Painter::polygon(ax.map({{guardAt, -width}, {tipAt - 26, -width}, {tipAt, 0}, {guardAt, 0}})), steelHi);
    if (level >= 2)
        p.fill(Painter::polygon(ax.map({{guardAt + 8, -width * 0.25f}, {tipAt - 40, -width * 0.25f}, {tipAt - 30, 0},
                                        {tipAt - 40, width * 0.25f}, {guardAt + 8, width * 0.25f}})),
               P::shade(accent, -0.05f));
    // Grip with its wrapping, and the pommel.
    const PaintShape grip = Painter::segment(ax.at(hilt - 4, 0), ax.at(guardAt, 0), 8);
    p.fill(Painter::grow(grip, 4), ink);
    p.fill(grip, level >= 4 ? P::hex("9A1F1F") : P::hex("6B3F1F"));
    // Three slanted bands starting at u 6, 15 and 24, each climbing 4 pixels while it crosses the
    // grip from v -8 to 8.
    for (int i = 0; i < 3; ++i)
        p.fill(Painter::segment(ax.at(hilt + 6 + 9 * float(i), -8), ax.at(hilt + 10 + 9 * float(i), 8), 1.8f), P::withAlpha(ink, 0.6f));
    const PaintShape pommel = Painter::circle(ax.at(hilt - 10, 0), 9 + float(level));
    p.fill(Painter::grow(pommel, 4), ink);
    p.fill(pommel, Painter::radial(ax.at(hilt - 13, -3), 14, Color::white(), level >= 2 ? gold : P::hex("8A8F96")));
    // The guard, grander with the level.
    const Color guardColor = level == 0 ? P::hex("5A5F66") : level == 1 ? P::hex("2F9E62") : level == 2 ? P::hex("D9E0E8") : gold;
    // The plain bar serves levels 0 to 2; levels 3 and 4 replace it with a winged shape. It is
    // painted after the blade and the grip because it covers the line at guardAt where they meet.
    PaintShape guard = Painter::polygon(ax.map({{guardAt - 6, -26}, {guardAt + 6, -26}, {guardAt + 6, 26}, {guardAt - 6, 26}}));
    if (level == 3)
        guard = Painter::polygon(ax.map({{guardAt - 6, 0}, {guardAt + 4, -20}, {guardAt + 22, -40}, {guardAt + 8, -22}, {guardAt + 6, 0},
                                         {guardAt + 8, 22}, {guardAt + 22, 40}, {guardAt + 4, 20}}));
    if (level == 4)
        guard = Painter::polygon(ax.map({{guardAt - 8, 0}, {guardAt, -22}, {guardAt + 18, -44}, {guardAt + 6, -28}, {guardAt + 22, -30},
                                         {guardAt + 8, -10}, {guardAt + 8, 10}, {guardAt + 22, 30}, {guardAt + 6, 28},
                                         {guardAt + 18, 44}, {guardAt, 22}}));
    p.fill(Painter::grow(guard, 4), ink);
    p.fill(guard, Painter::vertical(60, 200, P::shade(guardColor, 0.35f), P::shade(guardColor, -0.2f)));
    if (level >= 1) {
        const PaintShape gem = Painter::regular(ax.at(guardAt, 0), 8 + float(level), 4);
        p.fill(Painter::grow(gem, 3), ink);
        p.fill(gem, Painter::radial(ax.at(guardAt - 2, -3), 12, Color::white(), level == 4 ? P::hex("E8413C") : accent));
        // A tassel hanging from the pommel.
        const Vec2 from = ax.at(hilt - 16, 0), to = from + Vec2(-12, 14);
        p.fill(Painter::segment(from, to, 2.5f), ink);
        const PaintShape tassel = Painter::polygon({to + Vec2(-6, 0), to + Vec2(6, 0), to + Vec2(8, 18), to + Vec2(-8, 18)});
        p.fill(Painter::grow(tassel, 3), ink);
        p.fill(tassel, level >= 4 ? P::hex("E8413C") : P::shade(accent, -0.2f));
    }
    // A glint near the tip.
    p.fill(Painter::star(ax.at(tipAt - 30, -4), 14, 2.5f, 4), Color(1, 1, 1, 0.95f));
}

// Hex colours of one level, shared by the icon and the large cover so that both show the same
// book.
struct BookColors {
    const char* cover;
    const char* spine;
};
const std::array<BookColors, 5> kBookColors{{{"9C7A55", "6E5236"}, {"2F9E62", "1E6B42"}, {"2A78C8", "184C86"},
                                             {"7B35B8", "4C1C78"}, {"E0A021", "A8660F"}}};

void drawBook(Painter& p, int level) {
    const Color cover = P::hex(kBookColors[size_t(level)].cover), spine = P::hex(kBookColors[size_t(level)].spine);
    const Color ink = P::inkDark(), pages = P::parchment(), gold = P::gold();
    // A book seen a little from the side: cover, pages on the right and below, spine on the left.
    const std::vector<Vec2> coverPts{{70, 62}, {178, 52}, {190, 190}, {80, 204}};
    const PaintShape pagesShape = Painter::polygon({{178, 52}, {192, 64}, {202, 198}, {92, 214}, {80, 204}, {190, 190}});
    const PaintShape coverShape = Painter::polygon(coverPts);
    const PaintShape spineShape = Painter::polygon({{56, 70}, {70, 62}, {80, 204}, {66, 212}});
    if (level >= 3) p.glow(coverShape, 24, P::withAlpha(P::level(level), 0.6f));
    p.shadow(Painter::unite(coverShape, pagesShape), Vec2(4, 8), 8, Color(0, 0, 0, 0.45f));
    // The three shapes are joined before they are grown, so one ink line runs round the whole
    // book.
    p.fill(Painter::grow(Painter::unite(Painter::unite(coverShape, pagesShape), spineShape), 4), ink);
    p.fill(pagesShape, Painter::vertical(52, 214, pages, P::hex("D8C090")));
    // Page edges: for i = 1 the line runs from (192.5, 66) to (192.5, 196), and each next one
    // stands 2.5 further right and starts 2 lower.
    for (int i = 1; i < 4; ++i)
        p.fill(Painter::segment(Vec2(190 + 2.5f * float(i), 64 + 2 * float(i)), Vec2(200 - 2.5f * float(4 - i), 196), 0.8f), P::withAlpha(ink, 0.35f));
    p.fill(spineShape, spine);
    p.fill(coverShape, Painter::vertical(52, 204, P::shade(cover, 0.25f), P::shade(cover, -0.2f)));
    p.stroke(Painter::polygon({{80, 72}, {168, 64}, {178, 180}, {90, 192}}), 2.5f, P::withAlpha(level >= 3 ? gold : P::shade(cover, 0.5f), 0.9f));
    // The title slip.
    const PaintShape slip = Painter::polygon({{108, 76}, {136, 73}, {146, 168}, {118, 171}});
    p.fill(Painter::grow(slip, 2), ink);
    p.fill(slip, level >= 4 ? P::hex("FFF6D0") : pages);
    // The text is centred on (127, 122), the average of the slip's four corners, so it has to move
    // with the slip.
    p.verticalText(level >= 2 ? "真经" : "秘籍", 24, Vec2(127, 122), Painter::solid(level >= 3 ? P::hex("8A1C12") : ink), 0, 84);
    if (level >= 2) {
        const Color corner = level >= 3 ? gold : P::hex("D9E0E8");
        // The caps sit on the cover's own corner points and so follow any change to its outline.
        for (const Vec2& c : coverPts) {
            const PaintShape cap = Painter::regular(c, 14, 4, 45);
            p.fill(Painter::grow(cap, 3), ink);
            p.fill(cap, Painter::radial(c - Vec2(3, 4), 16, Color::white(), corner));
        }
    }
    if (level >= 1) {
        const Vec2 g(158, 186);
        const PaintShape gem = Painter::circle(g, 9 + 1.5f * float(level));
        p.fill(Painter::grow(gem, 3), ink);
        p.fill(gem, Painter::radial(g - Vec2(3, 3), 14, Color::white(), level >= 4 ? P::hex("E8413C") : P::level(level)));
    }
    if (level >= 3) {
        // Painted late because it lies over the pages: it starts at the cover's lower edge and
        // hangs past the pages, which end at 214, with a notch at 228 between its two tips.
        const PaintShape ribbon = Painter::polygon({{120, 200}, {132, 198}, {136, 236}, {128, 228}, {122, 238}});
        p.fill(Painter::grow(ribbon, 2), ink);
        p.fill(ribbon, P::hex("E8413C"));
    }
    p.fill(Painter::star(Vec2(176, 70), 13, 2.5f, 4), Color(1, 1, 1, 0.9f));
}

}  // namespace

std::shared_ptr<Texture> PropIcons::weapon(int level) {
    level = std::clamp(level, 0, 4);
    // The level is clamped before the key is made, so 9 and 4 share one picture. It is captured by
    // value because without a renderer the cache keeps the function and may run it long after this
    // call.
    return PictureCache::get("weaponIcon." + std::to_string(level), false, [level] {
        auto t = Texture::create(256, 256);
        {
            Painter p(*t);
            tile(p, level);
            drawSword(p, level);
        }
        // The block above ends the Painter first, so the two never work on the texture at the same
        // time.
        frame(*t, level);
        return t;
    });
}

std::shared_ptr<Texture> PropIcons::book(int level) {
    level = std::clamp(level, 0, 4);
    // true marks a picture with words: one made before text can be written is painted anew on the
    // first call after that. The new one is a separate texture, so a pointer handed out earlier is
    // not switched over.
    return PictureCache::get("bookIcon." + std::to_string(level), true, [level] {
        auto t = Texture::create(256, 256);
        {
            Painter p(*t);
            tile(p, level);
            drawBook(p, level);
        }
        frame(*t, level);
        return t;
    });
}

std::vector<std::shared_ptr<Texture>> PropIcons::weaponIconList() {
    std::vector<std::shared_ptr<Texture>> out;
    // The position in the list is the level, and 5 matches the clamp in weapon().
    for (int i = 0; i < 5; ++i) out.push_back(weapon(i));
    return out;
}

std::vector<std::shared_ptr<Texture>> PropIcons::bookIconList() {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < 5; ++i) out.push_back(book(i));
    return out;
}

std::shared_ptr<Texture> PropIcons::star(bool lit) {
    return PictureCache::get(lit ? "star" : "starDim", false, [lit] {
        auto t = Texture::create(96, 96);
        Painter p(*t);
        // The centre is 3 pixels below the middle. With one point upwards, the star reaches 42
        // above it but only about 34 below, from 9 to 85, which leaves nearly equal room at both
        // ends.
        const PaintShape s = Painter::star(Vec2(48, 51), 42, 19, 5);
        p.shadow(s, Vec2(0, 3), 4, Color(0, 0, 0, 0.35f));
        p.fill(Painter::grow(s, 4), P::inkDark());
        if (lit) {
            p.fill(s, Painter::vertical(8, 90, P::hex("FFF3A0"), P::hex("F09A1A")));
            // The gloss is a plain rectangle over the upper part, cut to the star so that it does
            // not spill outside.
            p.fill(Painter::intersect(s, Painter::rect(0, 0, 96, 46)), Color(1, 1, 1, 0.25f));
            p.fill(Painter::star(Vec2(36, 32), 9, 2, 4), Color(1, 1, 1, 0.95f));
        } else {
            p.fill(s, Painter::vertical(8, 90, P::hex("6A7288"), P::hex("3A4058")));
        }
        return t;
    });
}

std::shared_ptr<Texture> PropIcons::bookCover(int level) {
    level = std::clamp(level, 0, 4);
    return PictureCache::get("bookCover." + std::to_string(level), true, [level] {
        auto t = Texture::create(256, 320);
        Painter p(*t);
        const Color cover = P::hex(kBookColors[size_t(level)].cover), ink = P::inkDark();
        const Color trim = level >= 3 ? P::gold() : level == 2 ? P::hex("D9E0E8") : P::shade(cover, 0.45f);
        p.fill(Painter::rect(0, 0, 256, 320), Painter::vertical(0, 320, P::shade(cover, 0.2f), P::shade(cover, -0.25f)));
        // Cloth grain, a frame, corner knots.
        for (int y = 6; y < 320; y += 12) p.fill(Painter::rect(0, float(y), 256, 2), P::withAlpha(P::shade(cover, -0.4f), 0.25f));
        p.stroke(Painter::rect(18, 18, 220, 284, 10), 6, trim);
        p.stroke(Painter::rect(30, 30, 196, 260, 6), 2, P::withAlpha(trim, 0.7f));
        // These are the four corners of the inner frame above: 30 + 196 = 226 and 30 + 260 = 290.
        for (float x : {30.0f, 226.0f})
            for (float y : {30.0f, 290.0f}) p.fill(Painter::star(Vec2(x, y), 14, 5, 4, 45), trim);
        // The title slip on the left, the emblem on the right.
        const PaintShape slip = Painter::rect(52, 52, 56, 216, 6);
        p.fill(Painter::grow(slip, 3), ink);
        p.fill(slip, level >= 4 ? P::hex("FFF6D0") : P::parchment());
        // (80, 160) is the centre of the slip: 52 + 56 / 2 and 52 + 216 / 2.
        p.verticalText(level >= 2 ? "真经" : "秘籍", 44, Vec2(80, 160), Painter::solid(level >= 3 ? P::hex("8A1C12") : ink), 0, 190, 1.25f);
        // The largest emblem, a star of radius 44, spans x 128 to 216 and so fits between the
        // slip, which ends at 108, and the inner frame at 226.
        const Vec2 e(172, 160);
        if (level == 0) {
            p.fill(Painter::ring(e, 28, 4), trim);
        } else if (level == 1) {
            // Yin and yang.
            p.fill(Painter::grow(Painter::circle(e, 34), 3), ink);
            p.fill(Painter::circle(e, 34), P::hex("F4F1E8"));
            // The dark half is the right side of the circle joined with a small circle below the
            // centre. The small radius, 17, is half of 34, so the two small circles meet at the
            // centre and form the curved line. The light one above has to come afterwards, since
            // it bites into the dark half, and the dots come last.
            p.fill(Painter::unite(Painter::intersect(Painter::circle(e, 34), Painter::rect(e.x, e.y - 40, 40, 80)), Painter::circle(e + Vec2(0, 17), 17)),
                   P::hex("1E6B42"));
            p.fill(Painter::circle(e - Vec2(0, 17), 17), P::hex("F4F1E8"));
            p.fill(Painter::circle(e - Vec2(0, 17), 5), P::hex("1E6B42"));
            p.fill(Painter::circle(e + Vec2(0, 17), 5), P::hex("F4F1E8"));
        } else {
            const int points = level == 2 ? 6 : 8;
            if (level >= 3) p.glow(Painter::circle(e, 30), 30, P::withAlpha(P::level(level), 0.6f));
            p.fill(Painter::grow(Painter::star(e, 44, 20, points), 3), ink);
            p.fill(Painter::star(e, 44, 20, points), Painter::vertical(e.y - 44, e.y + 44, P::shade(trim, 0.4f), P::shade(trim, -0.2f)));
            p.fill(Painter::grow(Painter::circle(e, 13), 3), ink);
            p.fill(Painter::circle(e, 13), Painter::radial(e - Vec2(4, 4), 16, Color::white(), level >= 4 ? P::hex("E8413C") : P::level(level)));
        }
        return t;
    });
}
