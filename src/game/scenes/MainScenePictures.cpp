// Pictures of the menu screens, drawn in code: title medallions, prop icons, badges.
#include <cmath>

#include "engine/render/Texture.h"
#include "game/foundation/GameConst.h"
#include "game/menu/MenuKit.h"
#include "game/scenes/MainSceneParts.h"

namespace MainSceneParts {

using eng::Color;
using eng::Texture;
using MenuKit::hex;
using MenuKit::withAlpha;

namespace {

constexpr float kTau = 6.2831853f;

std::vector<Color> titleColors() {
    return {hex("B8C2CC"), hex("7BD88F"), hex("5CC8F0"), hex("4F7BF2"),
            hex("B36CF2"), hex("F26CA7"), hex("F2994A"), hex("FFD24A")};
}

// A line of the given thickness from (x0, y0) to (x1, y1), drawn as overlapping discs.
void stroke(Texture& t, float x0, float y0, float x1, float y1, float thickness, Color c) {
    const float length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, int(length / (thickness * 0.35f)));
    for (int i = 0; i <= steps; ++i) {
        const float f = float(i) / float(steps);
        t.fillCircle(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, thickness * 0.5f, c);
    }
}

}  // namespace

std::vector<Color> levelColors() {
    std::vector<Color> c;
    for (const char* h : GameConst::propColorList) c.push_back(hex(h));
    return c;
}

std::vector<std::shared_ptr<Texture>> titlePictures() {
    std::vector<std::shared_ptr<Texture>> list;
    const auto colors = titleColors();
    for (int t = 0; t < GameConst::TITLE_COUNT; ++t) {
        auto tex = Texture::create(128, 128);
        const Color c = colors[size_t(t)];
        tex->fillCircle(64, 64, 62, hex("2A2238"));
        tex->strokeCircle(64, 64, 60, 6, c);
        tex->fillCircle(64, 64, 30, c);
        tex->fillCircle(64, 64, 18, hex("FFF6D8"));
        for (int i = 0; i <= t; ++i) {
            const float a = -1.5707963f + kTau * float(i) / 8.0f;
            tex->fillCircle(64 + 45 * std::cos(a), 64 + 45 * std::sin(a), 6, hex("FFF6D8"));
        }
        list.push_back(tex);
    }
    return list;
}

std::vector<std::shared_ptr<Texture>> bookIcons() {
    std::vector<std::shared_ptr<Texture>> list;
    for (const Color c : levelColors()) {
        auto t = Texture::create(96, 96);
        t->fillRoundedRect(14, 10, 68, 78, 8, withAlpha(hex("3A2A1A"), 1));
        t->fillRoundedRect(18, 12, 62, 72, 6, c);
        t->fillRect(18, 12, 10, 72, withAlpha(hex("6B4A2B"), 1));
        t->fillRoundedRect(36, 26, 34, 16, 4, hex("FFF8E6"));
        t->fillRect(40, 50, 28, 4, withAlpha(hex("3A2A1A"), 0.6f));
        t->fillRect(40, 60, 22, 4, withAlpha(hex("3A2A1A"), 0.6f));
        list.push_back(t);
    }
    return list;
}

std::vector<std::shared_ptr<Texture>> weaponIcons() {
    std::vector<std::shared_ptr<Texture>> list;
    for (const Color c : levelColors()) {
        auto t = Texture::create(96, 96);
        stroke(*t, 26, 70, 76, 18, 10, hex("E6EEF5"));
        stroke(*t, 28, 68, 74, 20, 4, Color::white());
        stroke(*t, 20, 58, 40, 78, 9, c);
        stroke(*t, 14, 84, 26, 72, 8, hex("6B3F1F"));
        t->fillCircle(12, 86, 6, c);
        list.push_back(t);
    }
    return list;
}

std::vector<std::shared_ptr<Texture>> chestButtonPictures() {
    std::vector<std::shared_ptr<Texture>> list;
    for (int i = 0; i < 2; ++i) {
        auto t = Texture::create(96, 96);
        const Color wood = i == 0 ? hex("B5651D") : hex("8E44AD");
        t->fillRoundedRect(10, 38, 76, 48, 8, wood);
        t->fillRoundedRect(8, 20, 80, 26, 10, i == 0 ? hex("D98A3A") : hex("B266D4"));
        t->fillRect(42, 20, 12, 66, hex("FFD45C"));
        t->fillRoundedRect(38, 40, 20, 18, 4, hex("FFF0B0"));
        if (i == 1) {
            // A small play mark: this prop costs an advert.
            t->fillCircle(76, 22, 16, hex("E74C3C"));
            for (int y = 0; y < 14; ++y) t->fillRect(71, 15 + y, int(1 + (7 - std::abs(7 - y)) * 1.4f), 1, Color::white());
        }
        list.push_back(t);
    }
    return list;
}

std::vector<std::shared_ptr<Texture>> floorBadges() {
    auto won = Texture::create(128, 128);
    won->fillCircle(64, 64, 60, hex("B8322A"));
    won->strokeCircle(64, 64, 54, 5, hex("FFE3A0"));
    stroke(*won, 38, 66, 58, 86, 12, hex("FFE3A0"));
    stroke(*won, 58, 86, 92, 42, 12, hex("FFE3A0"));
    auto next = Texture::create(128, 128);
    next->fillCircle(64, 64, 60, hex("3C3A52"));
    next->strokeCircle(64, 64, 54, 5, hex("C9A052"));
    next->fillRoundedRect(42, 58, 44, 36, 6, hex("C9A052"));
    next->strokeCircle(64, 56, 16, 6, hex("C9A052"));
    return {MenuKit::withCaption(won, "降服", 34, Color::white()), next};
}

std::vector<std::shared_ptr<Texture>> lotGradePictures() {
    const char* names[GameConst::DIVINE_GRADE_COUNT] = {"上上签", "上签", "中签", "下签"};
    const Color colors[GameConst::DIVINE_GRADE_COUNT] = {hex("D4312A"), hex("E0792B"), hex("3C8D6E"), hex("55607A")};
    std::vector<std::shared_ptr<Texture>> list;
    for (int g = 0; g < GameConst::DIVINE_GRADE_COUNT; ++g) {
        auto t = Texture::create(256, 128);
        t->fillRoundedRect(0, 0, 256, 128, 24, hex("FFE3A0"));
        t->fillRoundedRect(8, 8, 240, 112, 20, colors[g]);
        list.push_back(MenuKit::withCaption(t, names[g], 64, hex("FFF6E0")));
    }
    return list;
}

std::vector<std::shared_ptr<Texture>> recordIcons() {
    auto idle = Texture::create(96, 96);
    idle->fillCircle(48, 48, 44, hex("FFF6E0"));
    idle->fillCircle(48, 48, 24, hex("E74C3C"));
    auto recording = Texture::create(96, 96);
    recording->fillCircle(48, 48, 44, hex("E74C3C"));
    recording->fillRoundedRect(30, 30, 36, 36, 6, hex("FFF6E0"));
    auto recorded = Texture::create(96, 96);
    recorded->fillCircle(48, 48, 44, hex("2E8B6E"));
    for (int y = 0; y < 40; ++y) recorded->fillRect(36, 28 + y, 2 + (20 - std::abs(20 - y)), 1, hex("FFF6E0"));
    return {idle, recording, recorded};
}

std::shared_ptr<Texture> advertIcon() {
    auto t = Texture::create(64, 64);
    t->fillRoundedRect(2, 10, 60, 44, 10, hex("FFD45C"));
    for (int y = 0; y < 24; ++y) t->fillRect(26, 20 + y, 1 + (12 - std::abs(12 - y)), 1, hex("8A3A12"));
    return t;
}

}  // namespace MainSceneParts
