/*
 * Checks that writing a clip as WAV and loading it back are exact inverses, and that a failed
 * write shows in the return value and in one logged error.
 */
#include <gtest/gtest.h>

#include "SoundTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "game/content/sound/GameSounds.h"
#include "game/content/sound/WavFile.h"

using namespace sound_test;

TEST(WavFile, AWrittenClipLoadsBackSampleForSample) {
    TempDir dir;
    for (const char* name : {"hit3", "divine"}) {
        const auto clip = buildClip(name);
        ASSERT_NE(clip, nullptr);
        const std::string path = dir.file(std::string(name) + ".wav");
        ASSERT_TRUE(writeWav(*clip, path));
        const auto back = eng::AudioClip::load(path);
        ASSERT_NE(back, nullptr) << name;
        // The loaded clip is called hit3 for hit3.wav, so the extension must not end up in the
        // name.
        EXPECT_EQ(back->name(), name);
        EXPECT_EQ(back->sampleRate(), clip->sampleRate());
        EXPECT_EQ(back->channels(), 1);
        // No tolerance: the built samples must be values the file can hold without rounding.
        EXPECT_EQ(back->samples(), clip->samples());
    }
}

TEST(WavFile, AnUnwritablePathFailsWithOneErrorNamingIt) {
    TempDir dir;
    const auto clip = eng::AudioClip::fromSamples("tick", {0.0f, 0.5f, 0.0f}, 8000);
    const std::string path = dir.file("no-such-folder/tick.wav");
    LogCapture log;
    EXPECT_FALSE(writeWav(*clip, path));
    ASSERT_EQ(log.count(eng::LogLevel::Error), 1u);
    EXPECT_NE(log.lines[0].text.find(path), std::string::npos);
}
