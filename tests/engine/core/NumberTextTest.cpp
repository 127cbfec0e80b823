/*
 * Holds two ways of spelling a float and two ways of reading a number to the same answers. Tables
 * pin the exact text or value for chosen cases. A long random run then takes the library's
 * spelling as the reference, compares the printf way with it and reads the text back to the same
 * float.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace eng;

namespace {
// Copies the bits, since reading an integer through a float pointer breaks the aliasing rules.
// Infinities and NaNs can come out too.
float fromBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

// The web build spells floats through printf; the desktop through to_chars. A seed's summary
// and the data checker's messages read the same on both only if these agree.
TEST(NumberText, BothWaysSpellFloatsAsTheShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // The shorter of plain and exponent form wins, and a tie goes to plain: 1e-04 beats 0.0001 by
    // a character, while 0.001 and 1e-03 are equally long. Floats near 123456790 lie 8 apart, so
    // that literal is stored, and spelled, as 123456792.
    const Case cases[] = {
        {0.1f, "0.1"},          {3.0f, "3"},          {-2.5f, "-2.5"},        {100.5f, "100.5"},
        {1e20f, "1e+20"},       {0.0001f, "1e-04"},   {0.001f, "0.001"},      {123456790.0f, "123456792"},
        {1234567.0f, "1234567"}, {1.0f / 3.0f, "0.33333334"}, {0.0f, "0"},     {-0.0f, "-0"},
        {16777216.0f, "16777216"}, {1e-30f, "1e-30"},  {3.4028235e38f, "3.4028235e+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::shortest(c.value), c.text) << c.text;
        EXPECT_EQ(NumberText::shortestThroughPrintf(c.value), c.text) << c.text;
    }
}

TEST(NumberText, PrintfWayAgreesWithTheLibraryOverRandomFloats) {
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937 random(20261226);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const float value = fromBits(std::uint32_t(random()));
        // A NaN is unequal even to itself and would fail the read back. One pattern in 256 is
        // infinite or NaN, so about 199,200 values remain.
        if (!std::isfinite(value)) continue;
        ++compared;
        const std::string library = NumberText::shortest(value);
        ASSERT_EQ(NumberText::shortestThroughPrintf(value), library) << "bits " << i;
        // And each reads back as the float it spells.
        ASSERT_EQ(float(*NumberText::parseRealThroughStrtod(library)), value) << library;
    }
    // Keeps the test from passing on an almost empty run.
    EXPECT_GT(compared, 150000);
}

TEST(NumberText, BothWaysReadTheSameTexts) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // The whole text must be the number. Plain strtod would take "+1", " 1" and "0x10" and stop
    // quietly at the space in "1 ", so that way has to turn them down itself; 1e999 is beyond the
    // range of a double.
    const Case cases[] = {
        {"1.5", 1.5},   {"-2", -2.0},        {"1e3", 1000.0},     {".5", 0.5},         {"0", 0.0},
        {"", std::nullopt},     {"+1", std::nullopt},  {" 1", std::nullopt},  {"1 ", std::nullopt},
        {"1,5", std::nullopt},  {"0x10", std::nullopt}, {"1e999", std::nullopt}, {"abc", std::nullopt},
        {"--1", std::nullopt},  {"1.5.2", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::parseReal(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(NumberText::parseRealThroughStrtod(c.text), c.value) << '"' << c.text << '"';
    }
}
