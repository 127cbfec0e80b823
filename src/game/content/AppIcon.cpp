/*
 * Paints the icon in layers from back to front: field, halo, ring, seal, then the character. Every
 * measure is a fraction of the side length, so the design keeps its proportions at different
 * sizes.
 */
#include "game/content/AppIcon.h"

#include <algorithm>

#include "game/content/ContentPalette.h"
#include "game/content/Painter.h"

namespace AppIcon {

using eng::Color;
using eng::Vec2;
using P = ContentPalette;

std::shared_ptr<eng::Texture> paint(int size) {
    auto picture = eng::Texture::create(size, size);
    Painter p(*picture);
    const float s = float(size);
    const Vec2 c = p.centre();
    p.clear(P::hex("5A1410"));
    p.fill(Painter::rect(0, 0, s, s), Painter::radial(c, s * 0.75f, P::hex("C83A2C"), P::hex("4A0F0C")), 0);
    // A halo of light behind the seal, and a gold ring around it: the merit a run gathers.
    p.glow(Painter::circle(c, s * 0.30f), s * 0.16f, P::withAlpha(P::hex("FFD45C"), 0.55f));
    p.plate(Painter::ring(c, s * 0.34f, s * 0.035f), P::hex("FFE9A8"), P::hex("D9962E"), P::hex("6A2A0C"),
            std::max(1.0f, s * 0.008f));
    // The lower bound keeps the edge at one pixel on small icons: at size 48 the fraction gives
    // 0.29, which becomes 1.
    p.plate(Painter::circle(c, s * 0.285f), P::hex("B8322A"), P::hex("7E1B15"), P::hex("5A1410"),
            std::max(1.0f, s * 0.006f));
    // Kept to whole pixels, with at least 1 for the last argument, which would otherwise truncate
    // to 0 below size 84.
    p.text("功", int(s * 0.36f), c + Vec2(0, s * 0.005f),
           Painter::vertical(c.y - s * 0.18f, c.y + s * 0.18f, P::hex("FFF3C4"), P::hex("E8A93A")),
           std::max(1, int(s * 0.012f)));
    return picture;
}

}  // namespace AppIcon
