#pragma once
#include <vector>

#include "engine/core/Math.h"

// The colours every model, texture and effect is drawn from, so that the battle, the menus and
// the icons read as one game: level colours for props, title colours for the hero's ranks,
// boss colours for auras, and the few shades of the interface (night-blue panels, temple gold,
// cinnabar red, jade).
class ContentPalette {
public:
    // Prop level 0..4: white, green, cyan, purple, gold. Out of range reads level 0.
    static eng::Color level(int level);
    static std::vector<eng::Color> levels();
    // A darker, richer shade of a level colour, for backgrounds behind it.
    static eng::Color levelDeep(int level);
    // Title 0..7: from plain grey to imperial gold. Out of range reads title 0.
    static eng::Color title(int title);
    static std::vector<eng::Color> titles();
    // Boss level 0..5, the rim colour the battle gives the boss.
    static eng::Color boss(int bossLevel);
    // Bullet kind 0..5: the starting gun's warm gold, then the level colours of the weapons.
    static eng::Color bullet(int kind);

    static eng::Color ink();        // light text
    static eng::Color inkDark();    // outlines and dark text
    static eng::Color gold();
    static eng::Color goldDeep();
    static eng::Color night();      // panel fill
    static eng::Color nightDeep();
    static eng::Color cinnabar();   // primary buttons, seals
    static eng::Color jade();
    static eng::Color parchment();
    static eng::Color wood();
    static eng::Color woodDark();
    static eng::Color stone();
    static eng::Color skin();

    static eng::Color hex(const char* rgb);
    static eng::Color withAlpha(eng::Color c, float alpha);
    // Linear blend: t 0 gives a, 1 gives b (alpha too).
    static eng::Color mix(eng::Color a, eng::Color b, float t);
    // Towards white (t > 0) or black (t < 0), alpha kept.
    static eng::Color shade(eng::Color c, float t);
};
