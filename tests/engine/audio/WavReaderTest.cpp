/*
 * Builds WAV files byte by byte in memory and checks what readWav makes of them: rate, channels
 * and 16-bit samples when it accepts one, a reason text when it refuses. The helpers nest: numbers
 * are written low byte first, a chunk wraps its body in a tag and a length, and riff puts the
 * finished chunks behind the file header. Each of the two tables is walked by one loop, so a new
 * case is one more row. The last test sends such bytes through a real file and readWavFile.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/WavReader.h"

using namespace eng;

namespace {

using Bytes = std::vector<unsigned char>;

// Low byte first, as RIFF stores its numbers: 8000 is 0x1F40 and goes out as 40 1F.
void add16(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v & 0xff), uint8_t(v >> 8)}); }
void add32(Bytes& b, uint32_t v) {
    add16(b, uint16_t(v & 0xffff));
    add16(b, uint16_t(v >> 16));
}

// One chunk; size overrides the length written in its header (to make a damaged one).
Bytes chunk(const char* tag, const Bytes& body, int64_t size = -1) {
    // Copies exactly four characters, so a shorter tag has to be filled up with spaces, as in "fmt
    // " and "id3 ".
    Bytes b(tag, tag + 4);
    // A negative size stands for the true length, which leaves 0 usable as an override. The
    // parameter has 64 bits so that 0xFFFFFFF0 arrives as a large positive number and is not taken
    // for the default.
    add32(b, uint32_t(size < 0 ? body.size() : uint64_t(size)));
    b.insert(b.end(), body.begin(), body.end());
    // The length does not count this pad byte: a body of 3 bytes is written with length 3 but
    // takes up 4. A reader that skips only 3 looks for the next tag one byte too early.
    if (body.size() % 2) b.push_back(0);
    return b;
}

Bytes riff(const std::vector<Bytes>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    // Counts "WAVE" and the chunks but not the eight bytes in front, so riff({}) says 4. It goes
    // by the bytes really there, whatever length a damaged chunk claims.
    add32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A fmt chunk; blockAlign 0 means the right one for channels and bits.
Bytes fmt(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t blockAlign = 0) {
    // Two channels of 16 bits give 4. One channel of 4 bits would round down to 0, so that case
    // passes a size of its own.
    if (!blockAlign) blockAlign = uint16_t(channels * bits / 8);
    Bytes b;
    add16(b, encoding);
    add16(b, channels);
    add32(b, rate);
    add32(b, rate * blockAlign);
    add16(b, blockAlign);
    add16(b, bits);
    return chunk("fmt ", b);
}

// The extensible header, whose real encoding sits in its sub-format.
Bytes extensibleFmt(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes b;
    add16(b, 0xFFFE);
    add16(b, channels);
    add32(b, rate);
    add32(b, rate * channels * bits / 8);
    add16(b, uint16_t(channels * bits / 8));
    add16(b, bits);
    // Counts what follows this field: 2 bytes of valid bits, 4 of speaker mask and 16 of
    // sub-format, the last made of the number and the 14 fixed bytes after it.
    add16(b, 22);    // extension size
    add16(b, bits);  // valid bits
    add32(b, 0);     // speaker mask
    add16(b, subFormat);
    b.insert(b.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    return chunk("fmt ", b);
}

Bytes samples16(const std::vector<int16_t>& s) {
    Bytes b;
    // The cast keeps the bit pattern: -1000 becomes 0xFC18 and is written as 18 FC.
    for (int16_t v : s) add16(b, uint16_t(v));
    return b;
}

}  // namespace

// In 8 bits a sample becomes (value - 128) * 256, so 0xFF gives 127 * 256 = 32512 and 0x40 gives
// -64 * 256 = -16384. In the half-frame case three 16-bit values make one stereo frame of 4 bytes
// with 2 bytes left over, so only {1, 2} comes out.
TEST(WavReader, PcmFilesDecodeToSixteenBitSamples) {
    struct Case {
        const char* what;
        Bytes file;
        int rate;
        int channels;
        std::vector<int16_t> samples;
    } cases[] = {
        // Unsigned 8-bit: 128 is silence, each step is 256 in 16 bits.
        {"8-bit mono", riff({fmt(1, 1, 8000, 8), chunk("data", {0x00, 0x80, 0xFF, 0x40})}), 8000, 1,
         {-32768, 0, 32512, -16384}},
        {"16-bit stereo", riff({fmt(1, 2, 22050, 16), chunk("data", samples16({1000, -1000, 32767, -32768}))}), 22050,
         2, {1000, -1000, 32767, -32768}},
        {"8-bit stereo", riff({fmt(1, 2, 11025, 8), chunk("data", {0x81, 0x7F})}), 11025, 2, {256, -256}},
        {"other chunks around, one of odd length",
         riff({chunk("LIST", {'a', 'b', 'c'}), fmt(1, 1, 44100, 16), chunk("fact", {1, 0, 0, 0}),
               chunk("data", samples16({5, -5})), chunk("id3 ", {9, 9})}),
         44100, 1, {5, -5}},
        {"data before fmt", riff({chunk("data", samples16({-7})), fmt(1, 1, 48000, 16)}), 48000, 1, {-7}},
        {"extensible header with PCM inside", riff({extensibleFmt(1, 1, 16000, 16), chunk("data", samples16({7, 8}))}),
         16000, 1, {7, 8}},
        {"a half frame at the end is dropped", riff({fmt(1, 2, 8000, 16), chunk("data", samples16({1, 2, 3}))}), 8000,
         2, {1, 2}},
        {"no samples", riff({fmt(1, 1, 8000, 16), chunk("data", {})}), 8000, 1, {}},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto wav = readWav(c.file, why);
        // Must be an ASSERT, since the lines below dereference wav.
        ASSERT_TRUE(wav.has_value()) << c.what << ": " << why;
        EXPECT_EQ(wav->sampleRate, c.rate) << c.what;
        EXPECT_EQ(wav->channels, c.channels) << c.what;
        EXPECT_EQ(wav->samples, c.samples) << c.what;
    }
}

TEST(WavReader, DamagedOrUnsupportedFilesAreRefusedWithTheReason) {
    const Bytes data = chunk("data", samples16({1, 2}));
    // Ten bytes, ending in the middle of "WAVE"; the full header takes twelve.
    Bytes headerOnly{'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'W', 'A'};
    // Sixteen bytes, enough for a header, so the refusal must come from the tag and not from the
    // length.
    Bytes ogg{'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes fmtCutShort = riff({});
    const Bytes partialFmt = chunk("fmt ", {1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0, 0}, 16);
    // The chunk is added behind a finished file, whose outer size still says 4, and loses its last
    // byte: 9 of the 16 promised bytes are there. The expected reason shows that the reader goes
    // by the bytes present, not by the outer size.
    fmtCutShort.insert(fmtCutShort.end(), partialFmt.begin(), partialFmt.end() - 1);
    struct Case {
        const char* what;
        Bytes file;
        // Only a part of the message, looked up with find, so the wording around it may change.
        const char* reason;
    } cases[] = {
        {"a header cut short", headerOnly, "too short for a WAV header"},
        {"another format", ogg, "not a WAV file"},
        {"only the header", riff({}), "no fmt chunk"},
        {"no fmt", riff({data}), "no fmt chunk"},
        {"no data", riff({fmt(1, 1, 8000, 16)}), "no data chunk"},
        {"fmt cut short", fmtCutShort, "'fmt ' chunk is cut short"},
        {"data cut short", riff({fmt(1, 1, 8000, 16), chunk("data", {1, 2, 3, 4}, 100)}),
         "'data' chunk is cut short: 100 bytes promised, 4 present"},
        {"a chunk size near 4 GB", riff({chunk("LIST", {1, 2}, 0xFFFFFFF0), fmt(1, 1, 8000, 16), data}), "cut short"},
        {"fmt too small", riff({chunk("fmt ", {1, 0, 1, 0, 0x40, 0x1f, 0, 0, 0, 0, 2, 0, 2, 0}), data}),
         "fewer than 16"},
        {"float samples", riff({fmt(3, 1, 8000, 32), data}), "encoding 3 is not PCM"},
        {"float inside an extensible header", riff({extensibleFmt(3, 1, 8000, 32), data}), "encoding 3 is not PCM"},
        {"ADPCM", riff({fmt(2, 1, 8000, 4, 256), data}), "encoding 2 is not PCM"},
        {"24-bit", riff({fmt(1, 1, 8000, 24), data}), "24-bit samples"},
        {"six channels", riff({fmt(1, 6, 8000, 16), data}), "6 channels"},
        {"no channels", riff({fmt(1, 0, 8000, 16, 2), data}), "0 channels"},
        {"rate zero", riff({fmt(1, 1, 0, 16), data}), "sample rate 0"},
        {"rate past what an int holds", riff({fmt(1, 1, 0x80000000u, 16), data}), "sample rate 2147483648"},
        {"block size against the format", riff({fmt(1, 2, 8000, 16, 2), data}), "block size 2 does not match"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(readWav(c.file, why).has_value()) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": got '" << why << "'";
    }
}

TEST(WavReader, ReadsAFileWholeAndNamesAFileThatIsNotThere) {
    const std::string path = ::testing::TempDir() + "wav-reader-tick.wav";
    const Bytes file = riff({fmt(1, 1, 8000, 16), chunk("data", samples16({300, -300, 0}))});
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before readWavFile opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    std::string why;
    const auto wav = readWavFile(path, why);
    ASSERT_TRUE(wav.has_value()) << why;
    EXPECT_EQ(wav->samples, (std::vector<int16_t>{300, -300, 0}));
    // Also sets up the second half of the test, which needs the same path with no file behind it.
    std::remove(path.c_str());

    EXPECT_FALSE(readWavFile(path, why).has_value());
    EXPECT_EQ(why, "cannot be opened");
}
