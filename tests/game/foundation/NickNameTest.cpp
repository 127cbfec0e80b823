/*
 * Checks that drawing a nickname into a caller's string gives the same sequence as returning it,
 * and that it replaces the old text instead of appending.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "game/foundation/GameConst.h"

TEST(NickName, DrawingIntoKeptStorageGivesTheSameNamesAsReturningThem) {
    eng::Random::seed(99);
    std::string returned[5];
    for (std::string& name : returned) name = GameConst::getRandomNickName();
    // Reseeding restarts the sequence, so names pair up in order.
    eng::Random::seed(99);
    std::string kept = "a previous, much longer rival name that must not survive";
    for (const std::string& expected : returned) {
        GameConst::getRandomNickName(kept);
        EXPECT_EQ(kept, expected);
    }
}
