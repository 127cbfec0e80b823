#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SoundTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "game/content/sound/GameSounds.h"
#include "game/foundation/GameConst.h"

using namespace sound_test;

namespace {

using Clip = std::shared_ptr<eng::AudioClip>;

const std::vector<Clip>& clips() {
    static const std::vector<Clip> all = buildGameClips();
    return all;
}

std::vector<std::pair<std::string, Clip>> effects() {
    std::vector<std::pair<std::string, Clip>> out;
    for (const Clip& c : clips())
        if (!isLoopingClip(c->name())) out.emplace_back(c->name(), c);
    return out;
}

// How long each sound may last. Shots and hits come many times a second and are cut off by
// the next on their channel; the announcements may take their time.
const std::map<std::string, std::pair<float, float>> kLengths = {
    {"Button", {0.05f, 0.2f}},       {"openBox", {0.3f, 1.0f}},       {"showProp", {0.2f, 0.8f}},
    {"shoot1", {0.03f, 0.1f}},       {"shoot0", {0.05f, 0.25f}},      {"hit1", {0.04f, 0.2f}},
    {"hit2", {0.04f, 0.2f}},         {"hit3", {0.04f, 0.2f}},         {"hit4", {0.04f, 0.2f}},
    {"hit5", {0.04f, 0.2f}},         {"boss_hit0", {0.08f, 0.3f}},    {"boss_hit1", {0.08f, 0.3f}},
    {"boss_hit2", {0.08f, 0.3f}},    {"divine", {0.5f, 1.2f}},        {"playEffect0", {0.2f, 0.6f}},
    {"playEffect1", {0.2f, 0.6f}},   {"playEffect2", {0.2f, 0.6f}},   {"playEffect3", {0.2f, 0.6f}},
    {"playEffect4", {0.2f, 0.6f}},   {"boss_roar0", {0.8f, 2.0f}},    {"boss_coming_tip", {0.8f, 2.0f}},
    {"die", {0.6f, 1.5f}},           {"explosion", {0.3f, 0.8f}},     {"boss_die", {1.0f, 3.0f}},
    {"boss_fight", {0.8f, 2.0f}},    {"bgm_main", {100.0f, 115.0f}},  {"bgm_game", {180.0f, 190.0f}},
};

}  // namespace

// Effects at the device's 44.1 kHz; the minutes-long tunes at half of it.
TEST(GameSounds, EveryNameOfTheGameHasAMonoClipEffectsAtTheDeviceRateTunesAtHalf) {
    const auto& names = GameConst::allAudioNames();
    ASSERT_EQ(clips().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        ASSERT_NE(clips()[i], nullptr) << names[i];
        EXPECT_EQ(clips()[i]->name(), names[i]);
        EXPECT_EQ(clips()[i]->channels(), 1) << names[i];
        const bool tune = names[i] == "bgm_main" || names[i] == "bgm_game";
        EXPECT_EQ(clips()[i]->sampleRate(), tune ? 22050 : 44100) << names[i];
        EXPECT_GT(clips()[i]->frameCount(), 0u) << names[i];
    }
}

TEST(GameSounds, EachLastsWithinItsBound) {
    ASSERT_EQ(kLengths.size(), GameConst::allAudioNames().size());
    for (const Clip& c : clips()) {
        const auto bound = kLengths.find(c->name());
        ASSERT_NE(bound, kLengths.end()) << c->name();
        EXPECT_GE(c->length(), bound->second.first) << c->name();
        EXPECT_LE(c->length(), bound->second.second) << c->name();
    }
}

TEST(GameSounds, OnlyTheTwoTunesLoop) {
    for (const std::string& name : GameConst::allAudioNames())
        EXPECT_EQ(isLoopingClip(name), name == "bgm_main" || name == "bgm_game") << name;
    EXPECT_FALSE(isLoopingClip("no such sound"));
}

TEST(GameSounds, LevelsAreAudibleUnclippedAndCentred) {
    for (const Clip& c : clips()) {
        const auto s = floats(*c);
        const float peak = peakOf(s);
        EXPECT_LT(peak, 0.95f) << c->name();
        EXPECT_GT(peak, 0.3f) << c->name();
        EXPECT_GT(rmsOf(s), 0.03f) << c->name();
        EXPECT_LT(std::fabs(meanOf(s)), 0.004f) << c->name();
    }
}

TEST(GameSounds, EachCarriesOnAPhoneSpeaker) {
    // Small speakers drop the bass: a boom or thump alone would be lost on them.
    for (const Clip& c : clips()) EXPECT_GT(loudestAbove400Hz(floats(*c), c->sampleRate()), 0.06f) << c->name();
}

TEST(GameSounds, EffectsStartAndEndOnSilence) {
    for (const auto& [name, clip] : effects()) {
        const auto s = floats(*clip);
        const float peak = peakOf(s);
        const size_t ms = size_t(kGameSoundRate / 1000);
        EXPECT_LE(std::fabs(s.front()), 1e-4f) << name;
        EXPECT_LE(std::fabs(s.back()), 1e-4f) << name;
        // The edges ramp: the first tenth of a millisecond and the last millisecond stay low.
        EXPECT_LE(peakOf(s, 0, ms / 10), 0.15f * peak) << name;
        EXPECT_LE(peakOf(s, s.size() - ms), 0.1f * peak) << name;
    }
}

TEST(GameSounds, TheLoopCheckTellsAWholeNumberOfCyclesFromACutOne) {
    auto cosine = [](double cycles) {
        std::vector<float> s(static_cast<size_t>(kGameSoundRate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.4f * float(std::cos(6.283185307179586 * cycles * double(i) / double(s.size())));
        return s;
    };
    EXPECT_LT(seamRank(cosine(220.0)), 0.99f);
    EXPECT_GT(seamRank(cosine(220.37)), 0.999f);
}

TEST(GameSounds, TunesLoopWithoutASeamOrAGap) {
    for (const Clip& c : clips()) {
        if (!isLoopingClip(c->name())) continue;
        const auto s = floats(*c);
        EXPECT_LT(seamRank(s), 0.99f) << c->name();
        // The music keeps going across the join: no fade out and in.
        const size_t quarter = size_t(c->sampleRate() / 4);
        const float overall = rmsOf(s);
        EXPECT_GT(rmsOf(s, s.size() - quarter), 0.3f * overall) << c->name();
        EXPECT_GT(rmsOf(s, 0, quarter), 0.3f * overall) << c->name();
    }
}

TEST(GameSounds, EveryTwoClipsSoundDifferent) {
    std::vector<Signature> sigs;
    for (const Clip& c : clips()) sigs.push_back(signatureOf(floats(*c), c->sampleRate()));
    // The measure itself: a softer copy is the same sound, and an effect is far from a tune.
    const Clip& button = clips()[0];
    auto softer = floats(*button);
    for (float& v : softer) v *= 0.5f;
    EXPECT_LT(distance(sigs[0], signatureOf(softer, kGameSoundRate)), 0.01f);
    for (size_t i = 0; i < sigs.size(); ++i)
        for (size_t j = i + 1; j < sigs.size(); ++j)
            EXPECT_GT(distance(sigs[i], sigs[j]), 0.15f) << clips()[i]->name() << " and " << clips()[j]->name();
}

TEST(GameSounds, PowerUpsClimbHigherAndLastLongerWithLevel) {
    std::vector<Clip> levels;
    for (int k = 0; k < 5; ++k) levels.push_back(buildClip("playEffect" + std::to_string(k)));
    for (int k = 1; k < 5; ++k) {
        EXPECT_GT(centroidHz(floats(*levels[size_t(k)]), kGameSoundRate), centroidHz(floats(*levels[size_t(k - 1)]), kGameSoundRate) * 1.08f)
            << "level " << k;
        EXPECT_GE(levels[size_t(k)]->length(), levels[size_t(k - 1)]->length()) << "level " << k;
    }
}

TEST(GameSounds, EveryBuildGivesTheSameSamples) {
    for (const Clip& cached : clips()) {
        const Clip fresh = buildClip(cached->name());
        ASSERT_NE(fresh, nullptr) << cached->name();
        EXPECT_NE(fresh, cached);
        EXPECT_EQ(fresh->samples(), cached->samples()) << cached->name();
    }
}

// The silent device plays the game's sounds by their lengths alone: every effect's length is
// known without making it, and is the length of the clip made.
TEST(GameSounds, EveryEffectsLengthIsKnownWithoutMakingIt) {
    for (const auto& [name, clip] : effects()) {
        const Clip made = buildClip(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(knownFrameCount(name), made->frameCount())
            << "{\"" << name << "\", " << made->frameCount() << "} in the table of GameSounds.cpp";
    }
    for (const char* tune : {GameConst::AU_BGM_MAIN, GameConst::AU_BGM_GAME})
        EXPECT_EQ(knownFrameCount(tune), 0u) << "a tune is made when its place in the loop is asked";
    EXPECT_EQ(knownFrameCount("hit6"), 0u);
}

TEST(GameSounds, LaterCallsHandBackTheClipsAlreadyBuilt) {
    const auto again = buildGameClips();
    ASSERT_EQ(again.size(), clips().size());
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i], clips()[i]);
}

TEST(GameSounds, ANameTheGameDoesNotHaveIsRefusedWithOneError) {
    for (const std::string name : {"hit6", "", "button"}) {
        LogCapture log;
        EXPECT_EQ(buildClip(name), nullptr) << name;
        ASSERT_EQ(log.count(eng::LogLevel::Error), 1u) << name;
        EXPECT_NE(log.lines[0].text.find("'" + name + "'"), std::string::npos);
    }
}

// With a sound device the battle's clips are every clip but the menu's tune, which is then let
// go as soon as no scene holds it; the next menu makes it again, the same samples. While a
// menu still holds it, the next menu is given that very clip.
TEST(GameSounds, ABattleLetsTheMenuTuneGoAndTheNextMenuMakesItTheSame) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Closed {
        std::string driver;
        ~Closed() {
            eng::AudioDevice::close();
            if (driver.empty())
                unsetenv("SDL_AUDIODRIVER");
            else
                setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
        }
    } closed{driver};
    if (std::string(eng::AudioDevice::open(false).name()) == "silent") GTEST_SKIP() << "no dummy sound device here";

    auto tuneOf = [](const std::vector<Clip>& all) {
        for (const Clip& c : all)
            if (c && c->name() == GameConst::AU_BGM_MAIN) return c;
        return Clip();
    };
    std::vector<Clip> menu = buildGameClips();
    Clip first = tuneOf(menu);
    ASSERT_NE(first, nullptr);
    if (!first->ready()) GTEST_SKIP() << "the clips were made for the silent device earlier in this process";
    const std::vector<int16_t> heard = first->samples();
    ASSERT_EQ(heard.size(), 2352000u);

    // A menu that still holds the tune: the next menu is handed the same clip.
    std::vector<Clip> battle = buildBattleClips();
    EXPECT_EQ(tuneOf(battle), nullptr);
    ASSERT_EQ(battle.size(), menu.size() - 1);
    for (const Clip& c : battle) EXPECT_NE(std::find(menu.begin(), menu.end(), c), menu.end()) << c->name();
    EXPECT_EQ(tuneOf(buildGameClips()), first);

    // The menu gone: the tune goes with it, and the next menu makes it again.
    battle = buildBattleClips();
    const std::weak_ptr<eng::AudioClip> held = first;
    menu.clear();
    first.reset();
    EXPECT_TRUE(held.expired()) << "the battle still holds the menu's tune";
    const Clip again = tuneOf(buildGameClips());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->sampleRate(), 22050);
    EXPECT_TRUE(again->samples() == heard) << "the menu tune made again is not the tune first heard";
    EXPECT_EQ(tuneOf(buildGameClips()), again);
}
