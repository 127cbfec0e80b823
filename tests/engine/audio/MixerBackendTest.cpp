/*
 * Drives sources and clips through AudioDevice::open(false), with SDL_AUDIODRIVER deciding which
 * backend comes up: an unknown driver leads to the silent one, "dummy" to the mixer. The override
 * must therefore be in place before the open, and its destructor closes the device. Where the
 * mixer runs, the tests compare a source's state, which follows world.step, with the state of its
 * mixer channel.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/desktop/MixerAudioBackend.h"
#include "engine/core/World.h"

using namespace eng;

TEST(MixerBackend, FallsBackToSilenceWithOneWarningWhenNoDeviceOpens) {
    AudioDriverOverride driver("nonexistent");
    LogCapture log;
    AudioBackend& backend = AudioDevice::open(false);
    EXPECT_STREQ(backend.name(), "silent");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines[0].text.find("nonexistent"), std::string::npos) << log.lines[0].text;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

    // The game goes on with full playback state.
    World w;
    auto* s = w.CreateGameObject("o")->AddComponent<AudioSource>();
    s->clip = AudioClip::fromSamples("beep", std::vector<float>(100, 0.5f), 1000);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // The clip is 100 samples at 1000 a second, 0.1 s long, so a single step of 0.2 s passes its
    // end.
    w.step(0.2f);
    EXPECT_FALSE(s->isPlaying());
    // Still the one warning from opening: playing on the fallback adds no log lines of its own.
    EXPECT_EQ(log.lines.size(), 1u);
}

// SDL's "dummy" driver opens without hardware and mixes in real time, so the mixer path runs
// on machines with no sound card.
TEST(MixerBackend, PlaysThroughTheMixerWhenADeviceOpens) {
    AudioDriverOverride driver("dummy");
    LogCapture log;
    AudioBackend& opened = AudioDevice::open(false);
    if (std::string(opened.name()) != "mixer") GTEST_SKIP() << "SDL has no dummy audio driver here";
    auto& mixer = dynamic_cast<MixerAudioBackend&>(opened);
    EXPECT_EQ(log.lines.size(), 0u);

    World w;
    GameObject* o = w.CreateGameObject("AudioManager");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 12; ++i) sources.push_back(o->AddComponent<AudioSource>());  // more than the first channels
    auto tone = AudioClip::fromSamples("tone", std::vector<float>(22050, 0.3f), 22050);  // resampled to the device
    for (AudioSource* s : sources) {
        s->clip = tone;
        s->loop = true;
        s->Play();
    }
    EXPECT_GE(mixer.channelCount(), 12);
    for (AudioSource* s : sources) EXPECT_TRUE(mixer.channelPlaying(s->voiceId()));

    AudioSource* s = sources.back();
    s->volume = 0.5f;
    w.step(0.01f);
    // Passing -1 reads a channel's volume without changing it, and the voice id serves as the
    // channel number. Half of MIX_MAX_VOLUME, 128, is 64.
    EXPECT_EQ(Mix_Volume(s->voiceId(), -1), MIX_MAX_VOLUME / 2);

    s->Stop();
    EXPECT_FALSE(mixer.channelPlaying(s->voiceId()));
    EXPECT_TRUE(mixer.channelPlaying(sources.front()->voiceId()));

    // A loop turned off ends with the game's clock, on the device too.
    AudioSource* first = sources.front();
    // The tone lasts 1 s and 0.01 s has been stepped so far. Three steps of 0.3 s reach 0.91 and
    // the fourth 1.21, past the end, though hardly any real time has gone by; the channel has to
    // be halted by the game's clock.
    first->loop = false;
    w.step(0.3f);
    w.step(0.3f);
    w.step(0.3f);
    w.step(0.3f);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(mixer.channelPlaying(first->voiceId()));

    // A paused world holds the mixer's channels; playing again is not needed to go on.
    AudioSource* held = sources[1];
    w.setPaused(true);
    w.step(0.01f);
    EXPECT_TRUE(mixer.channelPaused(held->voiceId()));
    // A held channel still counts as playing, so both answers are true during the pause.
    EXPECT_TRUE(mixer.channelPlaying(held->voiceId()));
    w.setPaused(false);
    w.step(0.01f);
    EXPECT_FALSE(mixer.channelPaused(held->voiceId()));
    EXPECT_TRUE(mixer.channelPlaying(held->voiceId()));

    // The world and its sources are still alive here and are destroyed after the device has
    // closed.
    AudioDevice::close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST(MixerBackend, AnUnreadableOggFailsCleanlyInTheMixersDecoder) {
    AudioDriverOverride driver("dummy");
    AudioDevice::open(false);
    if (std::string(AudioDevice::backend().name()) != "mixer") GTEST_SKIP() << "SDL has no dummy audio driver here";
    // Created after the open, so nothing logged while opening can take the place of lines[0].
    LogCapture log;
    const std::string path = ::testing::TempDir() + "not-a-tune.ogg";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("OggS but nothing after", f);
    // Closing flushes the buffered bytes, so the loader finds them on disk.
    std::fclose(f);
    EXPECT_EQ(AudioClip::load(path), nullptr);
    ASSERT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_NE(log.lines[0].text.find("not-a-tune.ogg"), std::string::npos);
    std::remove(path.c_str());
}
