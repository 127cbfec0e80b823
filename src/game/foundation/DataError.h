#pragma once
#include <string>

// A data file that cannot be used: one line naming the file, the row and the field, e.g.
// "data/levels/level3.json: levelList[2].bossLevel: 9 is outside 0..5".
struct DataError {
    std::string message;
};
