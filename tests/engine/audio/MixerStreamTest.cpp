// Long clips play through the mixer's music hook, read from the clip's own samples, instead of
// from a copy converted to the device's format.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/MonoToStereo.h"
#include "engine/audio/desktop/MixerAudioBackend.h"

using namespace eng;

namespace {

constexpr int kClipRate = 22050;  // the tunes' rate: the device's 44.1 kHz doubles it

// A quick wave on a slow saw, from 6,000 to 19,000: it never reaches zero, nor do the samples
// made between two of it, so every silent frame the device wrote is one the stream did not
// play; and it bends at every sample, so a sample made between two of it tells whether its
// neighbours were read.
std::shared_ptr<const AudioClip> saw(const std::string& name, double seconds) {
    std::vector<int16_t> samples(size_t(seconds * kClipRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(std::lround(12000 + 6000 * std::sin(0.3 * double(i)) + double(i % 1000)));
    return std::make_shared<AudioClip>(name, kClipRate, 1, std::move(samples));
}

// What the device should hear of clip: the whole of it spread to 44.1 kHz stereo, passes times
// over, at the mixer's volume out of 128.
std::vector<int16_t> heard(const AudioClip& clip, int passes, int volume) {
    std::vector<int16_t> one(clip.samples().size() * 4);
    monoToStereo(clip.samples().data(), clip.samples().size(), true, one.data());
    std::vector<int16_t> out;
    for (int p = 0; p < passes; ++p)
        for (int16_t s : one) out.push_back(int16_t(s * volume / 128));
    return out;
}

void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

MixerAudioBackend* openMixer() {
    AudioBackend& opened = AudioDevice::open(false);
    if (std::string(opened.name()) != "mixer") return nullptr;
    auto& mixer = dynamic_cast<MixerAudioBackend&>(opened);
    return mixer.deviceRate() == 44100 && mixer.channelCount() > 0 ? &mixer : nullptr;
}

// Everything SDL's disk driver wrote while run played on a fresh mixer, as 16-bit samples,
// left and right interleaved; empty when the driver is not there.
std::vector<int16_t> record(const std::function<void(MixerAudioBackend&)>& run) {
    // A file of this test's own: ctest runs the tests side by side.
    const std::string path = ::testing::TempDir() + "mixer-stream-" + std::to_string(getpid()) + "-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
    std::remove(path.c_str());
    {
        AudioDriverOverride driver("disk");
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        MixerAudioBackend* mixer = openMixer();
        if (!mixer) return {};
        run(*mixer);
        AudioDevice::close();
        unsetenv("SDL_DISKAUDIOFILE");
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(path.c_str());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The frames that were not silent, in order.
std::vector<int16_t> sounding(const std::vector<int16_t>& samples) {
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
        if (samples[i] != 0 || samples[i + 1] != 0) out.insert(out.end(), {samples[i], samples[i + 1]});
    return out;
}

// The longest run of silent frames between the first sound and the last.
size_t longestGap(const std::vector<int16_t>& samples) {
    size_t best = 0, run = 0;
    bool started = false;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        const bool silent = samples[i] == 0 && samples[i + 1] == 0;
        if (!silent) {
            if (started) best = std::max(best, run);
            started = true;
            run = 0;
        } else if (started) {
            ++run;
        }
    }
    return best;
}

// Silent frames at the end of the recording.
size_t silentTail(const std::vector<int16_t>& samples) {
    size_t n = 0;
    for (size_t i = samples.size(); i >= 2 && samples[i - 1] == 0 && samples[i - 2] == 0; i -= 2) ++n;
    return n;
}

// The first frames the two hold differently, or -1 when the shorter is the start of the longer.
long firstDifference(const std::vector<int16_t>& got, const std::vector<int16_t>& want) {
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i]) return long(i / 2);
    return -1;
}

}  // namespace

TEST(MixerStream, ClipsOverTenSecondsStreamAndShorterOnesAreConvertedOnce) {
    AudioDriverOverride driver("dummy");
    MixerAudioBackend* mixer = openMixer();
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
    struct Case {
        double seconds;
        bool streams;
    };
    // Converted, 44.1 kHz stereo: four bytes a frame, twice the clip's frames.
    for (const Case& c : {Case{9.9, false}, Case{10.5, true}, Case{183, true}}) {
        AudioDriverOverride reopen("dummy");
        mixer = openMixer();
        ASSERT_NE(mixer, nullptr);
        const VoiceId v = mixer->openVoice();
        mixer->play(v, saw("tune", c.seconds), {1, 1, true});
        EXPECT_EQ(mixer->streamingVoice(), c.streams ? v : -1) << c.seconds;
        EXPECT_EQ(mixer->convertedBytes(), c.streams ? 0u : size_t(c.seconds * kClipRate) * 8) << c.seconds;
        EXPECT_TRUE(mixer->channelPlaying(v)) << c.seconds;
        EXPECT_FALSE(mixer->channelPaused(v)) << c.seconds;
    }
}

TEST(MixerStream, TheDeviceHearsTheClipHeldThroughAPauseAndWrappedByTheLoop) {
    const auto clip = saw("tune", 0.4);  // 35,280 device frames a pass
    VoiceId voice = -1;
    const std::vector<int16_t> out = record([&](MixerAudioBackend& mixer) {
        mixer.setStreamAbove(0.2f);
        voice = mixer.openVoice();
        mixer.play(voice, clip, {1, 1, true});
        ASSERT_EQ(mixer.streamingVoice(), voice);
        waitMs(250);
        mixer.setPaused(voice, true);
        EXPECT_TRUE(mixer.channelPaused(voice));
        EXPECT_TRUE(mixer.channelPlaying(voice));
        waitMs(300);
        mixer.setPaused(voice, false);
        EXPECT_FALSE(mixer.channelPaused(voice));
        waitMs(900);  // 1.15 s played in all: into the second pass
        mixer.stop(voice);
        EXPECT_FALSE(mixer.channelPlaying(voice));
        EXPECT_EQ(mixer.streamingVoice(), -1);
        waitMs(250);
    });
    if (out.empty()) GTEST_SKIP() << "SDL has no disk audio driver here";
    const std::vector<int16_t> played = sounding(out);
    const std::vector<int16_t> want = heard(*clip, 4, 128);
    // Held, the stream went on from where it was: the silent frames of the pause and after the
    // stop aside, the device heard the clip from its start, over its end into its start again.
    EXPECT_GT(played.size(), size_t(35280 * 2)) << "the loop did not wrap";
    EXPECT_EQ(firstDifference(played, want), -1);
    EXPECT_GT(longestGap(out), 44100u / 5) << "the pause was not heard as silence";
    EXPECT_GT(silentTail(out), 44100u / 10) << "the stop was not heard as silence";
}

TEST(MixerStream, TheVolumeScalesTheStreamAndSilenceIsSilentFromTheFirstSample) {
    const auto clip = saw("tune", 0.6);
    for (float volume : {0.5f, 0.0f}) {
        const std::vector<int16_t> out = record([&](MixerAudioBackend& mixer) {
            mixer.setStreamAbove(0.2f);
            mixer.play(mixer.openVoice(), clip, {volume, 1, false});
            waitMs(250);
        });
        if (out.empty()) GTEST_SKIP() << "SDL has no disk audio driver here";
        const std::vector<int16_t> played = sounding(out);
        if (volume == 0) {
            EXPECT_TRUE(played.empty()) << played.size() / 2 << " frames sounded at volume 0";
            continue;
        }
        EXPECT_GT(played.size(), size_t(44100 / 10 * 2));
        EXPECT_EQ(firstDifference(played, heard(*clip, 1, 64)), -1) << "at half volume";
    }
}

TEST(MixerStream, ASecondLongClipFallsBackToAChunkFreedWhenItStops) {
    AudioDriverOverride driver("dummy");
    MixerAudioBackend* mixer = openMixer();
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const auto menu = saw("menu", 12), battle = saw("battle", 15);
    const VoiceId a = mixer->openVoice(), b = mixer->openVoice();
    mixer->play(a, menu, {1, 1, true});
    mixer->play(b, battle, {1, 1, true});
    EXPECT_EQ(mixer->streamingVoice(), a);
    EXPECT_EQ(mixer->convertedBytes(), size_t(15 * kClipRate) * 8);
    EXPECT_TRUE(mixer->channelPlaying(a));
    EXPECT_TRUE(mixer->channelPlaying(b));
    waitMs(50);

    mixer->stop(b);
    EXPECT_EQ(mixer->convertedBytes(), 0u) << "the battle tune's copy outlived its voice";
    EXPECT_TRUE(mixer->channelPlaying(a));

    // Once the stream is let go, the next long clip takes it.
    mixer->stop(a);
    EXPECT_FALSE(mixer->channelPlaying(a));
    mixer->play(b, battle, {1, 1, true});
    EXPECT_EQ(mixer->streamingVoice(), b);
    mixer->play(a, menu, {1, 1, false});
    EXPECT_EQ(mixer->convertedBytes(), size_t(12 * kClipRate) * 8);
    // A chunk that ends with the game's clock, and one whose voice is closed, are let go too.
    mixer->advance(a, 12.5f);
    EXPECT_FALSE(mixer->isPlaying(a));
    EXPECT_EQ(mixer->convertedBytes(), 0u);
    mixer->play(a, menu, {1, 1, true});
    mixer->closeVoice(a);
    EXPECT_EQ(mixer->convertedBytes(), 0u);
    EXPECT_EQ(mixer->streamingVoice(), b);
}

TEST(MixerStream, AStreamedLoopTurnedOffEndsWithTheGamesClock) {
    AudioDriverOverride driver("dummy");
    MixerAudioBackend* mixer = openMixer();
    if (!mixer) GTEST_SKIP() << "SDL has no dummy audio driver here";
    const VoiceId v = mixer->openVoice();
    mixer->play(v, saw("tune", 12), {1, 1, true});
    mixer->advance(v, 20);
    EXPECT_TRUE(mixer->isPlaying(v));
    EXPECT_NEAR(mixer->time(v), 8, 1e-3);
    mixer->apply(v, {0.7f, 1, false});
    EXPECT_TRUE(mixer->channelPlaying(v));
    mixer->advance(v, 3);
    EXPECT_TRUE(mixer->channelPlaying(v));
    mixer->advance(v, 2);
    EXPECT_FALSE(mixer->isPlaying(v));
    EXPECT_FALSE(mixer->channelPlaying(v));
    EXPECT_EQ(mixer->streamingVoice(), -1);
}
