/*
 * Paints the interface icons in code and hands them out through the picture cache. icon builds a
 * key from name and gives the cache a painter; that painter, drawIcon, lays a coloured disc on a
 * 128 x 128 texture and then has drawGlyph put the symbol on top. The two list functions return
 * ready sets whose order is their meaning, and the advert chest is painted over a copy of the
 * plain chest icon. A new enum value needs an entry in discColor, drawGlyph, name and all alike.
 */
#include "game/content/HudIcons.h"

#include <cmath>
#include <numbers>

#include "game/content/ContentPalette.h"
#include "game/content/Painter.h"
#include "game/content/PictureCache.h"

using eng::Color;
using eng::Texture;
using eng::Vec2;
using P = ContentPalette;
using Icon = HudIcons::Icon;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The common centre of disc and glyphs, 2 pixels above the middle of the texture (y grows
// downwards). The disc of radius 52 spans y 10 to 114.
const Vec2 kC(64, 62);

Color discColor(Icon i) {
    switch (i) {
        case Icon::Merit: return P::hex("F0A020");
        case Icon::Damage: return P::cinnabar();
        case Icon::Rate: return P::hex("E8A21E");
        case Icon::Range: return P::hex("2E8FD8");
        case Icon::Timer: return P::hex("5A66C8");
        case Icon::Advert: return P::hex("E8413C");
        case Icon::Settings: return P::hex("6E7888");
        case Icon::Rank: return P::hex("8E4FD0");
        case Icon::Share: return P::jade();
        case Icon::SoundOn: return P::hex("2E9FD8");
        case Icon::SoundOff: return P::hex("6E7888");
        case Icon::Back: return P::hex("5A66C8");
        case Icon::Chest: return P::hex("C8781A");
        case Icon::Divine: return P::cinnabar();
        case Icon::Desktop: return P::jade();
        case Icon::Record: return P::hex("3A4058");
        // Stop lands here and gets the same colour as Record, so a button that switches between
        // the two changes its glyph but not its disc.
        default: return P::hex("3A4058");
    }
}

// The glyph: white with a dark edge, drawn from shapes.
void glyph(Painter& p, const PaintShape& s, Color fill = Color::white()) {
    // The grown dark copy has to come first, or it would cover the fill. Parts united into one
    // shape share one edge; parts drawn by separate calls each get their own, and a later edge
    // cuts across what lies below.
    p.fill(Painter::grow(s, 4), P::inkDark());
    p.fill(s, fill);
}

PaintShape gear() {
    PaintShape s = Painter::circle(kC, 26);
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * kPi * float(i) / 8.0f;
        const Vec2 d(std::cos(a), std::sin(a));
        // Each tooth starts at radius 20, well inside the body's 26, so that no gap opens at its
        // root. The eight teeth stand 45 degrees apart.
        s = Painter::unite(s, Painter::segment(kC + d * 20.0f, kC + d * 34.0f, 7));
    }
    // The hole is cut last, after the teeth are united with the body; its radius of 11 stays clear
    // of their roots at 20.
    return Painter::subtract(s, Painter::circle(kC, 11));
}

PaintShape speaker() {
    return Painter::polygon({{34, 52}, {48, 52}, {64, 36}, {64, 88}, {48, 72}, {34, 72}});
}

void drawGlyph(Painter& p, Icon which) {
    switch (which) {
        case Icon::Merit: {
            const PaintShape coin = Painter::subtract(Painter::circle(kC, 32), Painter::rect(kC.x - 9, kC.y - 9, 18, 18, 2));
            // Done by hand instead of through glyph, which takes a single colour: the coin has a
            // gradient, running from its top at y 30 (62 - 32) to its bottom at 94.
            p.fill(Painter::grow(coin, 4), P::inkDark());
            p.fill(coin, Painter::vertical(30, 94, P::hex("FFF3A0"), P::hex("F0A020")));
            p.stroke(Painter::circle(kC, 24), 2.5f, P::withAlpha(P::hex("A0600C"), 0.8f));
            break;
        }
        case Icon::Damage:
            glyph(p, Painter::unite(Painter::polygon({{56, 88}, {84, 30}, {92, 26}, {90, 36}, {64, 94}}),
                                    Painter::unite(Painter::segment(Vec2(42, 78), Vec2(70, 98), 5), Painter::segment(Vec2(44, 98), Vec2(54, 88), 6))));
            break;
        case Icon::Rate:
            glyph(p, Painter::polygon({{70, 24}, {40, 68}, {60, 68}, {52, 100}, {88, 52}, {66, 52}, {78, 24}}), P::hex("FFF6C0"));
            break;
        case Icon::Range:
            // The edges of the two rings meet: the outer one reaches in from 23 to 19, the inner
            // one out from 16 to 20, so the gap between them is dark throughout. The cross comes
            // last and lies over both.
            glyph(p, Painter::subtract(Painter::circle(kC, 32), Painter::circle(kC, 23)));
            glyph(p, Painter::subtract(Painter::circle(kC, 16), Painter::circle(kC, 8)));
            glyph(p, Painter::unite(Painter::segment(Vec2(64, 20), Vec2(64, 104), 3), Painter::segment(Vec2(22, 62), Vec2(106, 62), 3)));
            break;
        case Icon::Timer:
            glyph(p, Painter::subtract(Painter::circle(kC + Vec2(0, 4), 30), Painter::circle(kC + Vec2(0, 4), 23)));
            glyph(p, Painter::unite(Painter::segment(kC + Vec2(0, 4), kC + Vec2(0, -12), 4), Painter::segment(kC + Vec2(0, 4), kC + Vec2(12, 10), 4)));
            // The button on top ends at y 30 and its edge at 34, just short of the white ring,
            // which starts at 36.
            glyph(p, Painter::rect(56, 20, 16, 10, 3));
            break;
        case Icon::Advert:
            // The play mark is a hole, not a white shape: the dark edge runs around its inside and
            // the disc's colour shows through the middle.
            glyph(p, Painter::subtract(Painter::rect(28, 36, 72, 54, 10), Painter::polygon({{56, 50}, {56, 76}, {78, 63}})));
            break;
        case Icon::Settings:
            glyph(p, gear());
            break;
        case Icon::Rank:
            glyph(p, Painter::unite(Painter::polygon({{38, 30}, {90, 30}, {84, 60}, {72, 70}, {56, 70}, {44, 60}}),
                                    Painter::unite(Painter::rect(58, 68, 12, 16), Painter::rect(44, 84, 40, 12, 4))),
                  P::hex("FFE27A"));
            // The handles are a second glyph over the cup, so their dark edge separates them from
            // it where they overlap its sides.
            glyph(p, Painter::subtract(Painter::unite(Painter::circle(Vec2(38, 44), 12), Painter::circle(Vec2(90, 44), 12)),
                                       Painter::unite(Painter::circle(Vec2(38, 44), 6), Painter::circle(Vec2(90, 44), 6))),
                  P::hex("FFE27A"));
            break;
        case Icon::Share: {
            const Vec2 a(42, 62), b(84, 38), c(84, 86);
            glyph(p, Painter::unite(Painter::segment(a, b, 4), Painter::segment(a, c, 4)));
            // The joints follow the links so that they cover the line ends and keep a full dark
            // edge.
            for (const Vec2& v : {a, b, c}) glyph(p, Painter::circle(v, 11));
            break;
        }
        case Icon::SoundOn:
            glyph(p, speaker());
            // A full ring from radius 24 to 30, of which the rectangle keeps only what lies right
            // of x 70: one sound wave beside the speaker.
            glyph(p, Painter::intersect(Painter::subtract(Painter::circle(Vec2(62, 62), 30), Painter::circle(Vec2(62, 62), 24)),
                                        Painter::rect(70, 20, 40, 84)));
            break;
        case Icon::SoundOff:
            glyph(p, speaker());
            glyph(p, Painter::unite(Painter::segment(Vec2(74, 50), Vec2(96, 74), 4), Painter::segment(Vec2(96, 50), Vec2(74, 74), 4)));
            break;
        case Icon::Back:
            glyph(p, Painter::unite(Painter::polygon({{30, 62}, {62, 32}, {62, 50}, {96, 50}, {96, 74}, {62, 74}, {62, 92}}), Painter::circle(kC, 0)));
            break;
        case Icon::Chest: {
            const PaintShape box = Painter::rect(30, 58, 68, 38, 6);
            const PaintShape lid = Painter::rect(30, 34, 68, 26, 12);
            // The edge is taken from box and lid together, so no dark line runs between them. They
            // overlap from y 58 to 60, and the gold band from 56 to 62 hides that joint.
            p.fill(Painter::grow(Painter::unite(box, lid), 4), P::inkDark());
            p.fill(box, Painter::vertical(58, 96, P::hex("C8783A"), P::hex("8A4F24")));
            p.fill(lid, Painter::vertical(34, 60, P::hex("D8884A"), P::hex("A0602E")));
            p.fill(Painter::rect(28, 56, 72, 6, 2), P::gold());
            p.fill(Painter::rect(56, 52, 16, 18, 3), P::gold());
            break;
        }
        case Icon::Divine: {
            const PaintShape tube = Painter::rect(42, 52, 44, 50, 8);
            // The sticks are drawn before the tube, which then covers their lower ends. The i % 2
            // sets the middle one 6 pixels lower: tops at 24, 30 and 24.
            for (int i = 0; i < 3; ++i)
                glyph(p, Painter::rect(48 + 11 * float(i), 24 + 6 * float(i % 2), 9, 40, 3), P::hex("F2D99A"));
            glyph(p, tube, P::hex("FFE27A"));
            break;
        }
        case Icon::Desktop:
            glyph(p, Painter::subtract(Painter::rect(40, 22, 48, 80, 10), Painter::rect(47, 32, 34, 56, 4)));
            glyph(p, Painter::unite(Painter::segment(Vec2(64, 48), Vec2(64, 72), 4), Painter::segment(Vec2(52, 60), Vec2(76, 60), 4)));
            break;
        case Icon::Record:
            glyph(p, Painter::subtract(Painter::circle(kC, 32), Painter::circle(kC, 26)));
            p.fill(Painter::grow(Painter::circle(kC, 18), 3), P::inkDark());
            p.fill(Painter::circle(kC, 18), P::hex("FF4A4A"));
            break;
        case Icon::Stop:
            glyph(p, Painter::subtract(Painter::circle(kC, 32), Painter::circle(kC, 26)));
            p.fill(Painter::grow(Painter::rect(50, 48, 28, 28, 4), 3), P::inkDark());
            p.fill(Painter::rect(50, 48, 28, 28, 4), P::hex("FF4A4A"));
            break;
    }
}

std::shared_ptr<Texture> drawIcon(Icon which) {
    auto t = Texture::create(128, 128);
    Painter p(*t);
    const Color c = discColor(which);
    // The disc must be painted before the glyph, which lies on top of it. Both its shades derive
    // from the one disc colour.
    p.plate(Painter::circle(kC, 52), P::shade(c, 0.3f), P::shade(c, -0.25f), P::inkDark(), 5);
    drawGlyph(p, which);
    return t;
}

}  // namespace

std::vector<Icon> HudIcons::all() {
    return {Icon::Merit, Icon::Damage, Icon::Rate, Icon::Range, Icon::Timer, Icon::Advert, Icon::Settings, Icon::Rank,
            Icon::Share, Icon::SoundOn, Icon::SoundOff, Icon::Back, Icon::Chest, Icon::Divine, Icon::Desktop, Icon::Record,
            Icon::Stop};
}

std::string HudIcons::name(Icon which) {
    switch (which) {
        case Icon::Merit: return "merit";
        case Icon::Damage: return "damage";
        case Icon::Rate: return "rate";
        case Icon::Range: return "range";
        case Icon::Timer: return "timer";
        case Icon::Advert: return "advert";
        case Icon::Settings: return "settings";
        case Icon::Rank: return "rank";
        case Icon::Share: return "share";
        case Icon::SoundOn: return "soundOn";
        case Icon::SoundOff: return "soundOff";
        case Icon::Back: return "back";
        case Icon::Chest: return "chest";
        case Icon::Divine: return "divine";
        case Icon::Desktop: return "desktop";
        case Icon::Record: return "record";
        // The name is also part of the cache key. A value without its own case would come out as
        // "stop" and share the key of that icon.
        default: return "stop";
    }
}

std::shared_ptr<Texture> HudIcons::icon(Icon which) {
    // The value is captured by copy, so the painter stays valid even if the cache runs it after
    // this call has returned.
    return PictureCache::get("icon." + name(which), false, [which] { return drawIcon(which); });
}

std::vector<std::shared_ptr<Texture>> HudIcons::btnOpenBoxSprite() {
    auto withAdvert = PictureCache::get("icon.chestAdvert", false, [] {
        auto t = Texture::create(128, 128);
        // Copying the chest's pixels into a new texture leaves the cached chest icon as it is; the
        // badge is painted on the copy, in its lower right corner.
        t->blit(*icon(Icon::Chest), 0, 0);
        Painter p(*t);
        const PaintShape badge = Painter::rect(74, 76, 48, 38, 9);
        p.fill(Painter::grow(badge, 4), P::inkDark());
        p.fill(badge, Painter::vertical(76, 114, P::hex("FF7A6A"), P::hex("D8382A")));
        p.fill(Painter::polygon({{92, 85}, {92, 105}, {108, 95}}), Color::white());
        return t;
    });
    return {icon(Icon::Chest), withAdvert};
}

std::vector<std::shared_ptr<Texture>> HudIcons::recordStateImage() {
    // The position in the list is the state number, so the order must stay as it is.
    return {icon(Icon::Record), icon(Icon::Stop), icon(Icon::Share)};
}
