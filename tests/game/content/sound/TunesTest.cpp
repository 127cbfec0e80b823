// The two background tunes: how long each plays, and that no stretch of one comes back the same
// while a player listens: the battle tune through a floor's three minutes, the menu's through
// one pass of its form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "game/content/sound/GameSounds.h"
#include "game/content/sound/Tunes.h"

using namespace sound_test;

namespace {

const std::vector<float>& samplesOf(const std::string& name) {
    static std::map<std::string, std::vector<float>> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, floats(*buildClip(name))).first;
    return it->second;
}

// How unlike two stretches of n samples are, from every 64th: 0 for the same samples, about 1
// for unrelated music. Exact repeats of a loop stay exact in the samples taken.
double unlikeness(const std::vector<float>& s, size_t a, size_t b, size_t n) {
    double diff = 0, energy = 0;
    for (size_t i = 0; i < n; i += 64) {
        const double x = s[a + i], y = s[b + i];
        diff += (x - y) * (x - y);
        energy += x * x + y * y;
    }
    return energy > 0 ? diff / energy : 0;
}

// The least unlikeness of any two stretches of windowSeconds that start on beats within the
// first spanSeconds and do not overlap.
double leastUnlikeness(const std::vector<float>& s, int rate, int bpm, double windowSeconds, double spanSeconds) {
    const size_t window = size_t(windowSeconds * rate);
    std::vector<size_t> starts;
    for (int beat = 0;; ++beat) {
        const size_t at = size_t(std::llround(beat * 60.0 / bpm * rate));
        if (double(at + window) > spanSeconds * rate || at + window > s.size()) break;
        starts.push_back(at);
    }
    double least = 2;
    for (size_t i = 0; i < starts.size(); ++i)
        for (size_t j = i + 1; j < starts.size(); ++j)
            if (starts[j] - starts[i] >= window) least = std::min(least, unlikeness(s, starts[i], starts[j], window));
    return least;
}

}  // namespace

TEST(Tunes, EachLastsTheBarsOfItsFormAtItsTempo) {
    struct Case {
        const char* name;
        double seconds;
    } cases[] = {
        {"bgm_main", 106.667},  // 32 bars of four beats at 72 a minute
        {"bgm_game", 182.857},  // 96 bars of four beats at 126 a minute
    };
    for (const Case& c : cases) {
        const auto clip = buildClip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_NEAR(clip->length(), c.seconds, 0.001) << c.name;
        EXPECT_EQ(clip->sampleRate(), 22050) << c.name;
    }
}

TEST(Tunes, TheMeasureFindsAStretchThatComesBack) {
    // The battle tune's first 42 beats (20 s) over and over for three minutes, as a short loop
    // would play: a loop of whole beats comes back on a beat.
    const std::vector<float>& battle = samplesOf("bgm_game");
    const size_t loop = size_t(std::llround(42 * 60.0 / 126 * 22050));
    std::vector<float> looped(size_t(180 * 22050));
    for (size_t i = 0; i < looped.size(); ++i) looped[i] = battle[i % loop];
    EXPECT_LT(leastUnlikeness(looped, 22050, 126, 8, 180), 0.001);
    EXPECT_GT(unlikeness(battle, 0, size_t(40 * 22050), size_t(8 * 22050)), 0.3) << "two unrelated stretches";
}

TEST(Tunes, NoEightSecondsComeBackTheSameWhileTheyPlay) {
    struct Case {
        const char* name;
        int bpm;
        double spanSeconds;  // what a player hears before it loops, or of it in a floor
    } cases[] = {
        {"bgm_game", 126, 180},
        {"bgm_main", 72, 106.667},
    };
    for (const Case& c : cases) {
        // A stretch played again the same comes out under 0.001 (above); the closest two of
        // these tunes, the verse's beat under another instrument's ornamented verse, about 0.18.
        EXPECT_GT(leastUnlikeness(samplesOf(c.name), 22050, c.bpm, 8, c.spanSeconds), 0.1) << c.name;
    }
}

// The tunes' 16-bit samples, bit for bit, as they were first heard at these lengths: a change to
// how a tune is made (the parts made a slice at a time, a faster filter) must not change one
// sample. FNV-1a over the samples; a deliberate change to a tune's music renews the figure.
TEST(Tunes, TheSamplesAreTheOnesFirstHeard) {
    struct Case {
        const char* name;
        size_t samples;
        std::uint64_t hash;
    } cases[] = {
        {"bgm_main", 2352000, 0xce3e0a02f37b09c6ull},
        {"bgm_game", 4032000, 0xc9e2c36b33322325ull},
    };
    for (const Case& c : cases) {
        const auto clip = buildClip(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        ASSERT_EQ(clip->samples().size(), c.samples) << c.name;
        std::uint64_t h = 1469598103934665603ull;
        for (const int16_t v : clip->samples()) {
            h ^= std::uint16_t(v);
            h *= 1099511628211ull;
        }
        EXPECT_EQ(h, c.hash) << c.name;
    }
}

// The menu tune made again from the start its first making kept, a slice at a time: the same
// floats, bit for bit, whatever the slices' length, and nothing after the loop's end.
TEST(Tunes, TheMenuTuneMadeAgainInSlicesIsTheSameTune) {
    const sound::MadeMainTune made = sound::makeMainTune(22050);
    ASSERT_EQ(made.tune.size(), 2352000u);
    EXPECT_EQ(made.tune.samples(), sound::mainTune(22050).samples());
    for (const size_t sliceFrames : {size_t(147000), size_t(12345), size_t(2352000)}) {
        sound::MainTuneSlices slices(22050, made.start);
        ASSERT_EQ(slices.frames(), 2352000u);
        std::vector<float> again;
        for (size_t n = 1; n > 0;) {
            const sound::SoundBuffer& slice = slices.next(sliceFrames);
            n = slice.size();
            EXPECT_LE(n, sliceFrames);
            again.insert(again.end(), slice.samples().begin(), slice.samples().end());
        }
        ASSERT_EQ(again.size(), made.tune.size()) << sliceFrames;
        size_t differ = 0;
        for (size_t i = 0; i < again.size(); ++i) differ += again[i] != made.tune[i];
        EXPECT_EQ(differ, 0u) << "of the samples made in slices of " << sliceFrames;
    }
}
