/*
 * Paints the interface textures in code: buttons, panels, frames, bars, cards, the chest and a few
 * marks. A maker hands PictureCache a key and a function that creates a texture, paints it from
 * back to front and returns it. The key has to tell variants apart, so it carries the style name
 * or the clamped level where there is one. In the shapes y grows downward, and an ink outline is a
 * grown copy of a shape filled before the shape itself. The slice borders depend on the corner
 * sizes painted here, so they change together.
 */
#include "game/content/UiSkin.h"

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

// Hex strings for P::hex: the face runs from the top to the bottom colour, and the lip is the edge
// that shows below it.
struct ButtonColors {
    const char* top;
    const char* bottom;
    const char* lip;
};

// A style without a case of its own gets the grey set, in step with styleName().
ButtonColors colors(UiSkin::ButtonStyle s) {
    switch (s) {
        case UiSkin::ButtonStyle::Red: return {"FF8A5C", "D8382A", "8E1C14"};
        case UiSkin::ButtonStyle::Gold: return {"FFE27A", "F0A020", "A0600C"};
        case UiSkin::ButtonStyle::Jade: return {"6EE0A8", "1F9A62", "0E5A38"};
        case UiSkin::ButtonStyle::Blue: return {"7CC4FF", "2A6ED8", "163C84"};
        default: return {"C8D0DA", "7A8494", "464E5C"};
    }
}

// A small four-petal ornament for panel corners.
void ornament(Painter& p, Vec2 c, float r, Color color) {
    p.fill(Painter::star(c, r, r * 0.35f, 4, 45), color);
    p.fill(Painter::circle(c, r * 0.28f), P::shade(color, 0.4f));
}

}  // namespace

// These names go into the cache key, so two styles with one name would ask for the same picture.
std::string UiSkin::styleName(ButtonStyle s) {
    switch (s) {
        case ButtonStyle::Red: return "red";
        case ButtonStyle::Gold: return "gold";
        case ButtonStyle::Jade: return "jade";
        case ButtonStyle::Blue: return "blue";
        default: return "grey";
    }
}

// The fallback name goes with the last branch of panel(), which paints whatever is neither night
// nor parchment.
std::string UiSkin::styleName(PanelStyle s) {
    switch (s) {
        case PanelStyle::Night: return "night";
        case PanelStyle::Parchment: return "parchment";
        default: return "cinnabar";
    }
}

// Opposite sides add up to 120, which leaves 200 of 320 and 16 of 136 pixels to stretch.
eng::SliceBorder UiSkin::buttonBorder() { return {60, 56, 60, 64}; }
// The corner ornaments reach at most 48 pixels in, so 72 keeps them and the rounded corners out of
// the stretched part.
eng::SliceBorder UiSkin::panelBorder() { return {72, 72, 72, 72}; }
// The rounded ends of track and fill stop 22 pixels in, within the 24 kept.
eng::SliceBorder UiSkin::barBorder() { return {24, 0, 24, 0}; }

std::shared_ptr<Texture> UiSkin::button(ButtonStyle style) {
    return PictureCache::get("button." + styleName(style), false, [style] {
        auto t = Texture::create(320, 136);
        Painter p(*t);
        const ButtonColors c = colors(style);
        // Face and lip are the same size, with the lip 10 pixels lower, so a strip of it shows
        // below and gives the button thickness.
        const PaintShape face = Painter::rect(12, 10, 296, 104, 50);
        const PaintShape lip = Painter::rect(12, 20, 296, 104, 50);
        p.shadow(lip, Vec2(0, 6), 8, Color(0, 0, 0, 0.35f));
        p.fill(Painter::grow(lip, 4), P::inkDark());
        p.fill(lip, P::hex(c.lip));
        p.fill(Painter::grow(face, 4), P::inkDark());
        p.fill(face, Painter::vertical(10, 114, P::hex(c.top), P::hex(c.bottom)));
        // A light inner edge and a glossy cap.
        p.stroke(Painter::grow(face, -5), 2.5f, Color(1, 1, 1, 0.35f));
        // The gloss is cut to the face so that it cannot spill past the rounded corners.
        p.fill(Painter::intersect(Painter::rect(26, 18, 268, 40, 22), face),
               Painter::vertical(18, 58, Color(1, 1, 1, 0.45f), Color(1, 1, 1, 0.05f)));
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::panel(PanelStyle style) {
    return PictureCache::get("panel." + styleName(style), false, [style] {
        auto t = Texture::create(256, 256);
        Painter p(*t);
        Color top, bottom, edge, line;
        if (style == PanelStyle::Night) {
            top = P::hex("34447E");
            bottom = P::hex("161C38");
            edge = P::gold();
            line = P::withAlpha(P::gold(), 0.55f);
        } else if (style == PanelStyle::Parchment) {
            top = P::hex("FBF1D6");
            bottom = P::hex("E8CF98");
            edge = P::hex("8A5A2B");
            line = P::withAlpha(P::hex("B8844A"), 0.8f);
        } else {
            top = P::hex("D84A34");
            bottom = P::hex("8E1C14");
            edge = P::gold();
            line = P::withAlpha(P::hex("FFE08A"), 0.6f);
        }
        const PaintShape body = Painter::rect(14, 12, 228, 228, 34);
        p.shadow(body, Vec2(0, 6), 10, Color(0, 0, 0, 0.4f));
        // Grown by 6 and then by 3, the two fills leave a 3 pixel ink line around a 3 pixel edge;
        // the larger must go first.
        p.fill(Painter::grow(body, 6), P::inkDark());
        p.fill(Painter::grow(body, 3), edge);
        p.fill(body, Painter::vertical(12, 240, top, bottom));
        p.stroke(Painter::rect(30, 28, 196, 196, 22), 2.5f, line);
        p.sheen(body, 0.12f);
        // The ornaments sit 4 pixels inside the corners of the line stroked above.
        for (float x : {34.0f, 222.0f})
            for (float y : {32.0f, 220.0f}) ornament(p, Vec2(x, y), 12, edge);
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::levelFrame(int level) {
    // Clamped before the key is made, so level 7 and level 4 use the same picture.
    level = std::clamp(level, 0, 4);
    return PictureCache::get("levelFrame." + std::to_string(level), false, [level] {
        auto t = Texture::create(256, 256);
        Painter p(*t);
        const Color c = P::level(level), deep = P::levelDeep(level);
        const PaintShape outer = Painter::rect(14, 14, 228, 228, 38);
        const PaintShape inner = Painter::rect(34, 34, 188, 188, 24);
        // The ring is 20 pixels wide and leaves the middle open for what the frame surrounds.
        const PaintShape ring = Painter::subtract(outer, inner);
        if (level >= 3) p.glow(ring, 12, P::withAlpha(c, 0.5f));
        p.shadow(ring, Vec2(0, 4), 6, Color(0, 0, 0, 0.35f));
        // Growing the outer shape and shrinking the inner one puts 4 pixels of ink on both rims.
        p.fill(Painter::subtract(Painter::grow(outer, 4), Painter::grow(inner, -4)), P::inkDark());
        p.fill(ring, Painter::vertical(14, 242, P::shade(c, 0.35f), deep));
        p.stroke(Painter::rect(24, 24, 208, 208, 31), 2, Color(1, 1, 1, 0.55f));
        if (level >= 2) {
            for (float x : {30.0f, 226.0f})
                for (float y : {30.0f, 226.0f}) {
                    p.fill(Painter::regular(Vec2(x, y), 15, 4), P::inkDark());
                    // The gradient's centre lies up and left of the stud's, which makes it look
                    // lit from there.
                    p.fill(Painter::regular(Vec2(x, y), 12, 4), Painter::radial(Vec2(x - 3, y - 4), 14, Color::white(), c));
                }
        }
        if (level >= 4) {
            const PaintShape crown = Painter::polygon({{96, 30}, {104, 4}, {116, 20}, {128, 0}, {140, 20}, {152, 4}, {160, 30}});
            p.fill(Painter::grow(crown, 3), P::inkDark());
            p.fill(crown, Painter::vertical(0, 30, P::hex("FFF2B0"), P::hex("E0901A")));
        }
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::avatarFrame() {
    return PictureCache::get("avatarFrame", false, [] {
        auto t = Texture::create(256, 256);
        Painter p(*t);
        const Vec2 c(128, 132);
        p.shadow(Painter::ring(c, 104, 14), Vec2(0, 4), 8, Color(0, 0, 0, 0.4f));
        p.fill(Painter::ring(c, 104, 17), P::inkDark());
        p.fill(Painter::ring(c, 104, 13), Painter::vertical(20, 240, P::hex("FFF0A0"), P::hex("C8781A")));
        p.stroke(Painter::circle(c, 96), 2, Color(1, 1, 1, 0.6f));
        // Clouds of gold around the rim and a jewel on top.
        for (int i = 0; i < 8; ++i) {
            // Eight beads 45 degrees apart, shifted by 22.5 so that none falls at the top, 270
            // degrees, where the jewel goes.
            const float a = 2 * kPi * float(i) / 8.0f + kPi / 8;
            const Vec2 at = c + Vec2(std::cos(a), std::sin(a)) * 106.0f;
            p.fill(Painter::circle(at, 11), P::inkDark());
            p.fill(Painter::circle(at, 8), P::gold());
        }
        const PaintShape jewel = Painter::regular(Vec2(128, 24), 20, 4);
        p.fill(Painter::grow(jewel, 4), P::inkDark());
        p.fill(jewel, Painter::radial(Vec2(122, 18), 24, P::hex("FFB0A0"), P::cinnabar()));
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::barTrack() {
    return PictureCache::get("barTrack", false, [] {
        auto t = Texture::create(256, 48);
        Painter p(*t);
        const PaintShape s = Painter::rect(4, 6, 248, 36, 18);
        p.fill(Painter::grow(s, 3), P::inkDark());
        p.fill(s, Painter::vertical(6, 42, P::hex("0E1226"), P::hex("2A3460")));
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::barFill() {
    return PictureCache::get("barFill", false, [] {
        auto t = Texture::create(256, 48);
        Painter p(*t);
        // 3 pixels smaller than the track's shape on every side, so a rim of the track stays
        // visible around it.
        const PaintShape s = Painter::rect(7, 9, 242, 30, 15);
        // Only white and greys, so a colour multiplied in decides the hue.
        p.fill(s, Painter::vertical(9, 39, Color(1, 1, 1, 1), Color(0.72f, 0.72f, 0.72f, 1)));
        p.fill(Painter::intersect(s, Painter::rect(12, 11, 232, 10, 5)), Color(1, 1, 1, 0.6f));
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::glowDisc() {
    return PictureCache::get("glowDisc", false, [] {
        auto t = Texture::create(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const float d = std::hypot(float(x) + 0.5f - 128, float(y) + 0.5f - 128) / 128.0f;
                // The lower limit matters: in the corners 1 - d is negative, and a negative base
                // with the power 1.8 gives NaN. Half way out the opacity is 0.5 to the power 1.8,
                // about 0.29.
                t->setPixel(x, y, Color(1, 1, 1, std::pow(std::max(0.0f, 1.0f - d), 1.8f)));
            }
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::rays() {
    return PictureCache::get("rays", false, [] {
        auto t = Texture::create(256, 256);
        Painter p(*t);
        const Vec2 c(128, 128);
        for (int i = 0; i < 16; ++i) {
            // Rays start every 22.5 degrees and are 9 wide, leaving gaps of 13.5. Their tips at
            // 130 lie past the gradient's end at 128, so they have faded out before the shape
            // stops.
            const float a0 = 2 * kPi * float(i) / 16.0f, a1 = a0 + 2 * kPi / 40.0f;
            p.fill(Painter::polygon({c, c + Vec2(std::cos(a0), std::sin(a0)) * 130.0f, c + Vec2(std::cos(a1), std::sin(a1)) * 130.0f}),
                   Painter::radial(c, 128, Color(1, 1, 1, 0.8f), Color(1, 1, 1, 0)));
        }
        p.glow(Painter::circle(c, 20), 70, Color(1, 1, 1, 0.7f));
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::toast() {
    return PictureCache::get("toast", false, [] {
        auto t = Texture::create(512, 96);
        Painter p(*t);
        const PaintShape s = Painter::rect(8, 8, 496, 80, 40);
        p.fill(s, P::withAlpha(P::nightDeep(), 0.82f));
        p.stroke(Painter::grow(s, -3), 2, P::withAlpha(P::gold(), 0.7f));
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::checkBox() {
    return PictureCache::get("checkBox", false, [] {
        // The same canvas size as checkMark(), so the mark can be laid over the box without an
        // offset.
        auto t = Texture::create(128, 128);
        Painter p(*t);
        const PaintShape s = Painter::circle(Vec2(64, 64), 48);
        p.plate(s, P::hex("FFF6E0"), P::hex("E0CFA8"), P::inkDark(), 5);
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::checkMark() {
    return PictureCache::get("checkMark", false, [] {
        auto t = Texture::create(128, 128);
        Painter p(*t);
        // Joined into one shape, so the ink outline runs round the whole tick and not across its
        // elbow.
        const PaintShape tick = Painter::unite(Painter::segment(Vec2(36, 66), Vec2(56, 88), 9),
                                               Painter::segment(Vec2(56, 88), Vec2(96, 38), 9));
        p.fill(Painter::grow(tick, 4), P::inkDark());
        p.fill(tick, Painter::vertical(30, 96, P::hex("7CF0A0"), P::jade()));
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::card(int level) {
    level = std::clamp(level, 0, 4);
    return PictureCache::get("card." + std::to_string(level), false, [level] {
        auto t = Texture::create(256, 384);
        Painter p(*t);
        const Color c = P::level(level), deep = P::levelDeep(level);
        const PaintShape body = Painter::rect(12, 12, 232, 360, 26);
        p.shadow(body, Vec2(0, 6), 10, Color(0, 0, 0, 0.45f));
        if (level >= 3) p.glow(body, 10, P::withAlpha(c, 0.55f));
        p.fill(Painter::grow(body, 5), P::inkDark());
        // Covers all but the outer 3 pixels of ink, and the body then leaves a 2 pixel border of
        // it.
        p.fill(Painter::grow(body, 2), Painter::vertical(12, 372, P::shade(c, 0.3f), deep));
        p.fill(body, Painter::vertical(12, 372, P::hex("2E3A6A"), P::hex("141A33")));
        // The band of the level across the top, where the name sits.
        const PaintShape band = Painter::intersect(body, Painter::rect(12, 12, 232, 78));
        p.fill(band, Painter::vertical(12, 90, P::shade(c, 0.15f), deep));
        p.fill(Painter::rect(12, 88, 232, 4), P::withAlpha(P::shade(c, 0.5f), 0.9f));
        p.stroke(Painter::rect(24, 104, 208, 256, 16), 2, P::withAlpha(P::shade(c, 0.4f), 0.5f));
        p.sheen(body, 0.1f);
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::chestBody() {
    return PictureCache::get("chestBody", false, [] {
        // Body and lid have the same width and left edge, and their metal bands the same x, so
        // they line up when stacked.
        auto t = Texture::create(360, 220);
        Painter p(*t);
        const Color ink = P::inkDark(), gold = P::hex("F2C23A");
        const PaintShape body = Painter::rect(12, 8, 336, 196, 18);
        p.shadow(body, Vec2(0, 6), 8, Color(0, 0, 0, 0.45f));
        p.fill(Painter::grow(body, 5), ink);
        p.fill(body, Painter::vertical(8, 204, P::hex("C27434"), P::hex("7A3E18")));
        // Three dark seams at y = 57, 106 and 155 divide the 196 pixel height into four planks.
        for (int i = 1; i < 4; ++i) p.fill(Painter::rect(14, 8 + 49 * float(i), 332, 4), P::withAlpha(P::hex("5A2E12"), 0.7f));
        for (float x : {70.0f, 266.0f}) {
            // 2 pixels longer than the body at either end, so the bands seem to wrap it.
            const PaintShape band = Painter::rect(x, 6, 24, 200, 4);
            p.fill(Painter::grow(band, 3), ink);
            p.fill(band, Painter::vertical(6, 206, P::hex("FFE27A"), P::hex("C8841A")));
            for (float y : {30.0f, 100.0f, 170.0f}) p.fill(Painter::circle(Vec2(x + 12, y), 4), P::hex("FFF6C8"));
        }
        const PaintShape lock = Painter::rect(146, 10, 68, 78, 12);
        p.fill(Painter::grow(lock, 4), ink);
        p.fill(lock, Painter::vertical(10, 88, P::hex("FFE27A"), gold));
        p.fill(Painter::unite(Painter::circle(Vec2(180, 42), 10), Painter::rect(175, 44, 10, 24, 3)), P::hex("4A2A10"));
        p.sheen(body, 0.12f);
        return t;
    });
}

std::shared_ptr<Texture> UiSkin::chestLid() {
    return PictureCache::get("chestLid", false, [] {
        auto t = Texture::create(360, 140);
        Painter p(*t);
        const Color ink = P::inkDark();
        const PaintShape lid = Painter::rect(12, 14, 336, 118, 50);
        p.fill(Painter::grow(lid, 5), ink);
        p.fill(lid, Painter::vertical(14, 132, P::hex("E09448"), P::hex("9A5424")));
        for (float x : {70.0f, 266.0f}) {
            // Cut to the lid grown by 3, so the bands follow its rounded shoulders and stand
            // slightly proud.
            const PaintShape band = Painter::intersect(Painter::rect(x, 8, 24, 130, 4), Painter::grow(lid, 3));
            p.fill(Painter::grow(band, 3), ink);
            p.fill(band, Painter::vertical(8, 138, P::hex("FFE27A"), P::hex("C8841A")));
        }
        // The hasp is centred on x = 180 like the lock and hangs 2 pixels below the lid's edge.
        p.fill(Painter::rect(150, 100, 60, 34, 8), P::hex("F2C23A"));
        p.sheen(lid, 0.22f);
        return t;
    });
}
