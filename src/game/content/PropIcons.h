#pragma once
#include <memory>
#include <vector>

#include "engine/render/Texture.h"

// Icons of the props for cards and the held-prop slots (UIProp, MainUI,
// PanelOpenBaoxiang): a sword or a book of each level 0..4 on a tile of the level's colour
// inside its level frame, grander with the level; and the stars that count a card's level.
class PropIcons {
public:
    // 256 x 256.
    static std::shared_ptr<eng::Texture> weapon(int level);
    static std::shared_ptr<eng::Texture> book(int level);
    static std::vector<std::shared_ptr<eng::Texture>> weaponIconList();
    static std::vector<std::shared_ptr<eng::Texture>> bookIconList();
    // 256 x 320, the painted cover of the book model of a level: a frame, an emblem and the
    // title slip, finer with the level.
    static std::shared_ptr<eng::Texture> bookCover(int level);
    // 96 x 96: a lit gold star, or the dim one of a level not reached.
    static std::shared_ptr<eng::Texture> star(bool lit = true);
};
