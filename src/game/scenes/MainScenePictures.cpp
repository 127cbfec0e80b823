// Colours and the small advert mark of the menu screens; the rest comes from the content catalogue.
#include <cstdlib>

#include "engine/render/Texture.h"
#include "game/foundation/GameConst.h"
#include "game/menu/MenuKit.h"
#include "game/scenes/MainSceneParts.h"

namespace MainSceneParts {

using eng::Color;
using eng::Texture;
using MenuKit::hex;
using MenuKit::withAlpha;

std::vector<Color> levelColors() {
    std::vector<Color> c;
    for (const char* h : GameConst::propColorList) c.push_back(hex(h));
    return c;
}

std::shared_ptr<Texture> titleLogo() {
    auto t = Texture::create(512, 256);
    t->fill(Color::clear());
    // A lacquered plaque: gold rim, red face with a soft shine, cloud curls at the ends.
    t->fillRoundedRect(6, 30, 500, 196, 56, hex("7A3A10"));
    t->fillRoundedRect(12, 34, 488, 186, 52, hex("FFD45C"));
    t->fillRoundedRect(24, 44, 464, 166, 44, hex("8E1E18"));
    t->fillRoundedRect(30, 50, 452, 150, 40, hex("B8322A"));
    t->fillRoundedRect(44, 56, 424, 56, 28, withAlpha(Color::white(), 0.14f));
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? 36.0f : 476.0f;
        t->fillCircle(x, 128, 34, hex("FFD45C"));
        t->fillCircle(x, 128, 24, hex("B8322A"));
        t->fillCircle(x, 128, 12, hex("FFD45C"));
    }
    return MenuKit::withCaption(t, "功德", 150, hex("FFE9A8"));
}

std::shared_ptr<Texture> advertIcon() {
    auto t = Texture::create(64, 64);
    t->fillRoundedRect(2, 10, 60, 44, 10, hex("FFD45C"));
    for (int y = 0; y < 24; ++y) t->fillRect(26, 20 + y, 1 + (12 - std::abs(12 - y)), 1, hex("8A3A12"));
    return t;
}

}  // namespace MainSceneParts
