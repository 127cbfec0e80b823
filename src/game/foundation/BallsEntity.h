#pragma once
#include <string>

#include "game/foundation/GameConst.h"

// The prop a block carries in battle; built in code, never read from a file.
struct BallsEntity {
    std::string ballsName;  // label on the block
    int ballsLevel = 0;     // 0..4
    BALLSTYPE ballsType = BALLSTYPE::BOOK_RATE;
    float ballsAddValue = 0;  // a book's increment or a monster block's orb count
    int ballsModel = 0;       // 0..4 books by level, 5..9 the weapons

    bool operator==(const BallsEntity&) const = default;
};
