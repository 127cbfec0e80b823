/*
 * Checks arithmetic that stops at the ends of the int range, where a plain cast or sum would be
 * undefined behaviour. Each table walks up to an end, onto it and past it.
 */
#include "engine/core/Saturating.h"

#include <gtest/gtest.h>

#include <cmath>

using eng::Saturating::add;
using eng::Saturating::subtract;
using eng::Saturating::toInt;

TEST(Saturating, ARealBecomesTheNearestIntTowardZeroOrAnEndOfTheRange) {
    // The fraction is dropped before the range matters: 2147483646.5 still fits, while
    // 2147483648.0 is one too many and gives the largest int. NaN has no nearest end and gives 0.
    const struct {
        double value;
        int expected;
    } cases[] = {
        {1.9, 1},
        {-1.9, -1},
        {0.0, 0},
        {2147483646.5, 2147483646},
        {2147483647.0, 2147483647},
        {2147483648.0, 2147483647},
        {1e30, 2147483647},
        {INFINITY, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-2147483649.0, -2147483647 - 1},
        {-INFINITY, -2147483647 - 1},
        {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(toInt(c.value), c.expected) << c.value;
}

TEST(Saturating, SumsAndDifferencesStopAtTheEndsOfTheRange) {
    // The smallest int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    // Taking it from 0 would give 2147483648, so the difference stops at 2147483647.
    const struct {
        int a, b, sum, difference;
    } cases[] = {
        {5, 3, 8, 2},
        {2147483647, 1, 2147483647, 2147483646},
        {-2147483647 - 1, 1, -2147483647, -2147483647 - 1},
        {0, -2147483647 - 1, -2147483647 - 1, 2147483647},
        {-5, 2147483647, 2147483642, -2147483647 - 1},
        {2147483647, 2147483647, 2147483647, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(subtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}
