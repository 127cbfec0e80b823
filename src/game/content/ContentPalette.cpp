/*
 * Turns fixed hex strings and the tables of GameConst into colours. Lookups by level, title or
 * bullet kind check their range first and fall back to a default colour instead of failing.
 * Nothing is cached: each call parses its string again.
 */
#include "game/content/ContentPalette.h"

#include <algorithm>
#include <array>

#include "game/foundation/GameConst.h"

using eng::Color;

// DivinationAltar calls this for its namespace-scope colours, before main runs, so it must not
// come to depend on globals set up in another source file.
Color ContentPalette::hex(const char* rgb) { return Color::fromHex(rgb); }

Color ContentPalette::withAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

// t is not clamped here: a value outside 0..1 runs past a or b. shade limits its own t before
// calling.
Color ContentPalette::mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A channel of 0.4 becomes 0.4 + 0.6 * 0.25 = 0.55 at t 0.25, and 0.3 at t -0.25.
Color ContentPalette::shade(Color c, float t) {
    const Color target = t >= 0 ? Color(1, 1, 1, c.a) : Color(0, 0, 0, c.a);
    return mix(c, target, std::min(std::abs(t), 1.0f));
}

Color ContentPalette::level(int level) {
    if (level < 0 || level >= GameConst::PROP_LEVEL_COUNT) level = 0;
    return hex(GameConst::propColorList[size_t(level)]);
}

std::vector<Color> ContentPalette::levels() {
    std::vector<Color> out;
    for (int i = 0; i < GameConst::PROP_LEVEL_COUNT; ++i) out.push_back(level(i));
    return out;
}

Color ContentPalette::levelDeep(int level) {
    // Level 0 is white: its background is a cool slate so that white items stand out.
    static const std::array<const char*, 5> deep{"5B6B80", "1F8A4C", "1677A8", "7A3BB5", "C26A12"};
    if (level < 0 || level >= int(deep.size())) level = 0;
    return hex(deep[size_t(level)]);
}

Color ContentPalette::title(int title) {
    static const std::array<const char*, 8> colors{"B8C2CC", "7BD88F", "5CC8F0", "4F7BF2",
                                                   "B36CF2", "F26CA7", "F2994A", "FFD24A"};
    // The range is that of this table, not TITLE_COUNT, so a title added there repeats colour 0
    // until the table grows too.
    if (title < 0 || title >= int(colors.size())) title = 0;
    return hex(colors[size_t(title)]);
}

std::vector<Color> ContentPalette::titles() {
    std::vector<Color> out;
    for (int i = 0; i < GameConst::TITLE_COUNT; ++i) out.push_back(title(i));
    return out;
}

Color ContentPalette::boss(int bossLevel) { return GameConst::getEnemyColor(bossLevel); }

Color ContentPalette::bullet(int kind) {
    // Kinds are one ahead of levels: kind 1 gives level 0. Kind 0 and anything out of range give
    // the warm gold.
    if (kind <= 0 || kind > GameConst::PROP_LEVEL_COUNT) return hex("FFD86B");
    return level(kind - 1);
}

Color ContentPalette::ink() { return hex("FFF6E0"); }
Color ContentPalette::inkDark() { return hex("2A1A12"); }
Color ContentPalette::gold() { return hex("FFD45C"); }
Color ContentPalette::goldDeep() { return hex("B8741A"); }
Color ContentPalette::night() { return hex("243056"); }
Color ContentPalette::nightDeep() { return hex("121831"); }
Color ContentPalette::cinnabar() { return hex("D8452F"); }
Color ContentPalette::jade() { return hex("2FA37A"); }
Color ContentPalette::parchment() { return hex("F6E7C1"); }
Color ContentPalette::wood() { return hex("9A5B2E"); }
Color ContentPalette::woodDark() { return hex("5E3319"); }
Color ContentPalette::stone() { return hex("8C7F73"); }
Color ContentPalette::skin() { return hex("F6D3B3"); }
