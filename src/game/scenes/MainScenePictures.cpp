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

std::shared_ptr<Texture> advertIcon() {
    auto t = Texture::create(64, 64);
    t->fillRoundedRect(2, 10, 60, 44, 10, hex("FFD45C"));
    for (int y = 0; y < 24; ++y) t->fillRect(26, 20 + y, 1 + (12 - std::abs(12 - y)), 1, hex("8A3A12"));
    return t;
}

}  // namespace MainSceneParts
