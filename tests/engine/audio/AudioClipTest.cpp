/*
 * Checks that a clip comes out the same however it is made: from whole samples, samples let go,
 * parts, a deferred maker or a WAV file. The 16-bit conversion of fromSamples is pinned with
 * written-out values, and the other sample-based ways are then compared with its result. Refused
 * input must give a null clip and exactly one error, counted by a LogCapture that is created just
 * before the call. The file tests close the audio device first and work in a TempDir that is
 * deleted when they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include <unistd.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"

using namespace eng;
namespace fs = std::filesystem;

TEST(AudioClip, SynthesizedClipsLastTheirSampleCountOverTheRate) {
    struct Case {
        size_t samples;
        int rate;
        float seconds;
    } cases[] = {{44100, 44100, 1.0f}, {22050, 44100, 0.5f}, {11025, 22050, 0.5f}, {3, 48000, 3.0f / 48000}, {0, 44100, 0}};
    // The clips are mono, so samples and frames are the same number. No samples at all make a
    // valid clip of length 0, not a refusal.
    for (const Case& c : cases) {
        auto clip = AudioClip::fromSamples("tone", std::vector<float>(c.samples, 0.1f), c.rate);
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->length(), c.seconds) << c.samples << " at " << c.rate;
        EXPECT_EQ(clip->frameCount(), c.samples);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->name(), "tone");
    }
}

TEST(AudioClip, SamplesBecomeSixteenBitAndClipOutsideTheRange) {
    auto clip = AudioClip::fromSamples("s", {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -7.0f, std::nanf("")}, 8000);
    ASSERT_NE(clip, nullptr);
    // The scale is 32767 for both signs, so -1 gives -32767 and not -32768. 0.5 gives 16383.5,
    // which rounds to 16384. Values outside the range stop at its ends, and a NaN becomes silence.
    EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 32767, -32767, 16384, 32767, -32767, 0}));
}

TEST(AudioClip, ANonPositiveSampleRateIsRefusedWithOneError) {
    for (int rate : {0, -44100}) {
        // A new capture for each rate keeps the count to the errors of this one call.
        LogCapture log;
        EXPECT_EQ(AudioClip::fromSamples("bad", {0.1f}, rate), nullptr);
        ASSERT_EQ(log.count(LogLevel::Error), 1u);
        EXPECT_NE(log.lines[0].text.find("bad"), std::string::npos);
    }
}

// A deferred clip makes its samples once, on the first question that needs them, and is then
// the clip fromSamples would have made; the silent device plays a looping one without making it
// until its position is asked for.
TEST(AudioClip, ADeferredClipIsMadeOnceWhenFirstNeeded) {
    // Shared by the makers of this test, so the expected values are running totals. The makers
    // hold it by reference, and it must outlive their last use.
    int made = 0;
    auto deferred = [&](const char* name) {
        return AudioClip::deferred(name, 8000, [&made] {
            ++made;
            return std::vector<float>{0.0f, 0.5f, -1.0f, 2.0f};
        });
    };
    auto clip = deferred("late");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "late");
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_FALSE(clip->ready());
    EXPECT_EQ(made, 0) << "nothing made before it is needed";
    // The name and rate were answered without samples; the length is the first question that needs
    // them. Four samples at 8000 Hz last 0.5 ms.
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000);
    EXPECT_TRUE(clip->ready());
    EXPECT_EQ(clip->samples(), AudioClip::fromSamples("now", {0.0f, 0.5f, -1.0f, 2.0f}, 8000)->samples());
    EXPECT_EQ(clip->frameCount(), 4u);
    EXPECT_EQ(made, 1) << "made once";

    SilentAudioBackend silent;
    auto tune = deferred("tune");
    const VoiceId loop = silent.openVoice();
    silent.play(loop, tune, VoiceSettings{1, 1, true});
    for (int i = 0; i < 7; ++i) silent.advance(loop, 0.0002f);
    EXPECT_TRUE(silent.isPlaying(loop));
    EXPECT_EQ(made, 1) << "a looping sound plays on unmade";
    // Seven steps of 0.2 ms are 1.4 ms; less two rounds of 0.5 ms, the position is 0.4 ms. Working
    // that out needs the length, so the samples are made now.
    EXPECT_NEAR(silent.time(loop), 0.0014f - 0.0005f * 2, 1e-6f) << "seven steps wrap twice round half a millisecond";
    EXPECT_EQ(made, 2);

    auto once = deferred("once");
    const VoiceId shot = silent.openVoice();
    silent.play(shot, once, VoiceSettings{});
    // 0.4 ms is still inside the 0.5 ms sound; the next step reaches 0.6 ms and ends it.
    silent.advance(shot, 0.0004f);
    EXPECT_TRUE(silent.isPlaying(shot));
    silent.advance(shot, 0.0002f);
    EXPECT_FALSE(silent.isPlaying(shot)) << "a sound that ends is made to know its length";
    EXPECT_EQ(made, 3);

    // Told its length beforehand, a sound that ends plays out on the silent device unmade.
    auto told = AudioClip::deferred("told", 8000, [&made] { ++made; return std::vector<float>(4, 0.1f); }, 4);
    // The 4 passed as the last argument answers this, so made stays at 3 until the samples
    // themselves are asked for.
    EXPECT_FLOAT_EQ(told->length(), 4.0f / 8000);
    const VoiceId toldVoice = silent.openVoice();
    silent.play(toldVoice, told, VoiceSettings{});
    silent.advance(toldVoice, 0.0006f);
    EXPECT_FALSE(silent.isPlaying(toldVoice));
    EXPECT_EQ(made, 3) << "never made";
    EXPECT_EQ(told->samples().size(), 4u);
    EXPECT_EQ(made, 4);

    LogCapture log;
    // The bad rate is refused by the call itself, not later when the samples are first needed.
    EXPECT_EQ(AudioClip::deferred("bad", 0, [] { return std::vector<float>{}; }), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

namespace {

// WAV numbers are stored low byte first; writing byte by byte gives that order on any machine.
void put16(std::ofstream& f, uint16_t v) { f.put(char(v & 0xff)).put(char(v >> 8)); }
void put32(std::ofstream& f, uint32_t v) {
    put16(f, uint16_t(v & 0xffff));
    put16(f, uint16_t(v >> 16));
}

// A PCM WAV file of the given frames (each a list of channel samples, bits 8 or 16).
void writeWav(const fs::path& path, int rate, int channels, int bits, const std::vector<int>& samples) {
    std::ofstream f(path, std::ios::binary);
    // samples holds the values of all channels interleaved, so the channel count is already in its
    // size.
    const uint32_t dataBytes = uint32_t(samples.size() * size_t(bits / 8));
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of WAVE, 24 of the format chunk and
    // 8 of the data header make 36.
    put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);
    put16(f, uint16_t(channels));
    put32(f, uint32_t(rate));
    // Bytes per second, then bytes per frame: 22050 Hz stereo at 16 bits gives 88200 and 4.
    put32(f, uint32_t(rate * channels * bits / 8));
    put16(f, uint16_t(channels * bits / 8));
    put16(f, uint16_t(bits));
    f.write("data", 4);
    put32(f, dataBytes);
    for (int s : samples) {
        // 8-bit WAV samples are unsigned, so 255 is the loudest value; 16-bit ones are signed.
        if (bits == 8)
            f.put(char(uint8_t(s)));
        else
            put16(f, uint16_t(int16_t(s)));
    }
}

// The process id keeps test processes running side by side apart. Two of these alive in one
// process would share the directory, and the first to go would delete it for both.
struct TempDir {
    fs::path path = fs::temp_directory_path() / ("audio-test-" + std::to_string(::getpid()));
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

}  // namespace

TEST(AudioClip, WavFilesLoadWithoutASoundDevice) {
    AudioDevice::close();
    TempDir dir;
    writeWav(dir.path / "click.wav", 8000, 1, 8, std::vector<int>(4000, 255));
    std::vector<int> stereo;
    // 2205 frames at 22050 Hz last 0.1 s. The opposite signs would show swapped or mixed channels.
    for (int i = 0; i < 2205; ++i) stereo.insert(stereo.end(), {1000, -1000});
    writeWav(dir.path / "Shot.WAV", 22050, 2, 16, stereo);

    auto click = AudioClip::load((dir.path / "click.wav").string());
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "click");
    EXPECT_EQ(click->sampleRate(), 8000);
    EXPECT_EQ(click->channels(), 1);
    EXPECT_FLOAT_EQ(click->length(), 0.5f);
    EXPECT_GT(click->samples().front(), 32000);  // unsigned 8-bit full scale becomes near +32767

    // The upper-case extension must load too, and the second argument replaces the name taken from
    // the file.
    auto shot = AudioClip::load((dir.path / "Shot.WAV").string(), "shoot1");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name(), "shoot1");
    EXPECT_EQ(shot->channels(), 2);
    EXPECT_FLOAT_EQ(shot->length(), 0.1f);
    EXPECT_EQ(shot->samples()[0], 1000);
    EXPECT_EQ(shot->samples()[1], -1000);
}

TEST(AudioClip, UnreadableFilesGiveNoClipAndOneErrorNamingTheFile) {
    AudioDevice::close();
    TempDir dir;
    const fs::path garbage = dir.path / "garbage.wav";
    std::ofstream(garbage) << "this is not a sound";
    const fs::path truncated = dir.path / "short.wav";
    // The length is given because the text contains zero bytes, which would otherwise end it
    // early. What is written is a RIFF header with no chunks after it.
    std::ofstream(truncated, std::ios::binary).write("RIFF\x10\0\0\0WAVE", 12);
    const fs::path ogg = dir.path / "theme.ogg";
    std::ofstream(ogg) << "OggS";
    const fs::path missing = dir.path / "missing.wav";
    // The last entry is the directory itself, a path that exists but is no file.
    for (const fs::path& p : {garbage, truncated, ogg, missing, dir.path}) {
        LogCapture log;
        EXPECT_EQ(AudioClip::load(p.string()), nullptr) << p;
        ASSERT_EQ(log.count(LogLevel::Error), 1u) << p;
        EXPECT_NE(log.lines[0].text.find(p.string()), std::string::npos) << log.lines[0].text;
    }
}

// A tune's samples let go become the clip the same samples give, part by part: each part is
// turned into 16-bit samples before its pages are handed back.
TEST(AudioClip, SamplesLetGoBecomeTheSameSixteenBitSamples) {
    const size_t count = 3 * 16384 + 777;  // three parts of 64 KiB of floats and some
    std::vector<float, SystemPagesAllocator<float>> samples(count);
    // The factor 1.2 takes the peaks out of range, so clipping is compared as well.
    for (size_t i = 0; i < count; ++i) samples[i] = std::sin(float(i) * 0.01f) * 1.2f;
    // Each part's first and last samples, and the last one, spelled out.
    const struct {
        size_t at;
        float value;
        int16_t pcm;
    } marks[] = {{0, 0.5f, 16384},       {16383, -1.0f, -32767}, {16384, 2.0f, 32767}, {32767, std::nanf(""), 0},
                 {32768, -0.5f, -16384}, {49151, 0.25f, 8192},   {49152, -7.0f, -32767}, {count - 1, 1.0f, 32767}};
    for (const auto& m : marks) samples[m.at] = m.value;
    // Taken before the move below gives the samples away. The allocator is part of the vector's
    // type, hence the copy by iterators.
    const std::vector<float> copy(samples.begin(), samples.end());

    auto clip = AudioClip::fromSamplesLetGo("tune", std::move(samples), 32000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tune");
    EXPECT_EQ(clip->sampleRate(), 32000);
    ASSERT_EQ(clip->frameCount(), count);
    for (const auto& m : marks) EXPECT_EQ(clip->samples()[m.at], m.pcm) << m.at;
    EXPECT_EQ(clip->samples(), AudioClip::fromSamples("copy", copy, 32000)->samples());

    // Empty input gives an empty clip, not null.
    EXPECT_EQ(AudioClip::fromSamplesLetGo("empty", {}, 8000)->frameCount(), 0u);
    LogCapture log;
    EXPECT_EQ(AudioClip::fromSamplesLetGo("bad", std::vector<float, SystemPagesAllocator<float>>(4, 0.1f), 0), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
}

// A clip made a part at a time holds what the whole samples give, each part asked for from
// where the last ended; the last part's samples past the clip's length are not taken.
TEST(AudioClip, APartAtATimeBecomesTheSameSixteenBitSamples) {
    const size_t count = 10007;
    // The 50 samples past the clip's length are there to be offered and left out.
    std::vector<float> samples(count + 50);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(float(i) * 0.013f) * 1.3f;
    const size_t sizes[] = {1, 4096, 333, 2, 5000};  // then 1 and 4096 again, the last cut short
    std::vector<size_t> asked;
    auto clip = AudioClip::fromParts("tune", 22050, count, [&](size_t from) {
        asked.push_back(from);
        // The call was recorded just above, so the first one has index 0. The span returned points
        // into samples and copies nothing.
        const size_t n = sizes[(asked.size() - 1) % 5];
        return std::span<const float>(samples).subspan(from, std::min(n, samples.size() - from));
    });
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 22050);
    ASSERT_EQ(clip->frameCount(), count);
    // The starts are the sizes summed: 0, 1, 4097, 4430, 4432, 9432, 9433. The last part offers
    // the 624 samples left, and only 574 of them fit.
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1, 4097, 4430, 4432, 9432, 9433}));
    EXPECT_EQ(clip->samples(), AudioClip::fromSamples("whole", std::span<const float>(samples).first(count), 22050)->samples());

    EXPECT_EQ(AudioClip::fromParts("none", 8000, 0, [](size_t) { return std::span<const float>(); })->frameCount(), 0u);
    // With rate 0 the clip is wrong in two ways, yet one error is all that may be logged. The
    // maker gives 60 of 100 samples and then an empty part, which has to end the asking.
    for (const int rate : {22050, 0}) {
        LogCapture log;
        // Samples that end before the clip's length: no clip, one error naming the sound.
        EXPECT_EQ(AudioClip::fromParts("short", rate, 100,
                                       [&](size_t from) { return std::span<const float>(samples).subspan(0, from == 0 ? 60 : 0); }),
                  nullptr);
        ASSERT_EQ(log.count(LogLevel::Error), 1u) << rate;
        EXPECT_NE(log.lines[0].text.find("'short'"), std::string::npos) << log.lines[0].text;
    }
}
