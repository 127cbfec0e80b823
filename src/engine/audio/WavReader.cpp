/*
 * Decodes a WAV file held in memory. readWav() walks the chunks, remembering where the format and
 * the data lie, and only then has readFormat() check the format and toSamples() convert the data,
 * so the two chunks may come in either order. Each failure fills whyNot and returns nullopt.
 * readWavFile() loads the bytes and passes them on.
 */
#include "engine/audio/WavReader.h"

#include <fstream>
#include <iterator>

namespace eng {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Put together byte by byte, low byte first, so neither the machine's byte order nor alignment
// matters: 0x44 0xAC is 44100.
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Widened before the shift, so a high half with its top bit set does not overflow an int.
uint32_t u32(const unsigned char* p) { return uint32_t(u16(p)) | (uint32_t(u16(p + 2)) << 16); }
bool tagIs(const unsigned char* p, const char* tag) {
    return p[0] == tag[0] && p[1] == tag[1] && p[2] == tag[2] && p[3] == tag[3];
}

struct Format {
    int channels = 0;
    int rate = 0;
    int bits = 0;
};

std::optional<Format> readFormat(std::span<const unsigned char> fmt, std::string& whyNot) {
    // The fields read below end at byte 16, with the bit depth in the last two.
    if (fmt.size() < 16) {
        whyNot = "the fmt chunk is " + std::to_string(fmt.size()) + " bytes, fewer than 16";
        return std::nullopt;
    }
    uint16_t tag = u16(&fmt[0]);
    // The extensible header carries the real format in the first two bytes of its sub-format.
    if (tag == kFormatExtensible && fmt.size() >= 26) tag = u16(&fmt[24]);
    // An extensible header too short for a sub-format keeps its own tag and is refused here.
    if (tag != kFormatPcm) {
        whyNot = "encoding " + std::to_string(tag) + " is not PCM; only PCM WAV can be read here";
        return std::nullopt;
    }
    // A rate of 2^31 or more turns negative as an int and is caught by the rate check below, whose
    // message prints the unsigned value.
    Format f{u16(&fmt[2]), int(u32(&fmt[4])), u16(&fmt[14])};
    // Bytes per frame: 16-bit stereo must say 4. toSamples() computes the frame size itself, so a
    // header that disagrees is refused.
    const int blockAlign = u16(&fmt[12]);
    if (f.channels != 1 && f.channels != 2) {
        whyNot = std::to_string(f.channels) + " channels; only mono or stereo can be read";
    } else if (f.bits != 8 && f.bits != 16) {
        whyNot = std::to_string(f.bits) + "-bit samples; only 8- or 16-bit can be read";
    } else if (f.rate <= 0) {
        whyNot = "sample rate " + std::to_string(u32(&fmt[4])) + " is not usable";
    } else if (blockAlign != f.channels * f.bits / 8) {
        whyNot = "block size " + std::to_string(blockAlign) + " does not match " + std::to_string(f.channels) +
                 " channels of " + std::to_string(f.bits) + " bits";
    } else {
        return f;
    }
    return std::nullopt;
}

std::vector<int16_t> toSamples(std::span<const unsigned char> data, int bits, int channels) {
    // A last frame cut in half is dropped, not misread as the start of a new one.
    const size_t frameBytes = size_t(channels * bits / 8);
    // Divides first to count whole frames: 10 bytes of 16-bit stereo are 2 frames, so 4 samples.
    // readFormat() has ruled out a frame size of 0.
    const size_t count = data.size() / frameBytes * size_t(channels);
    std::vector<int16_t> samples(count);
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    for (size_t i = 0; i < count; ++i)
        samples[i] = bits == 8 ? int16_t((int(data[i]) - 128) * 256) : int16_t(u16(&data[2 * i]));
    return samples;
}

}  // namespace

std::optional<WavSound> readWav(std::span<const unsigned char> bytes, std::string& whyNot) {
    if (bytes.size() < 12 || !tagIs(&bytes[0], "RIFF") || !tagIs(&bytes[8], "WAVE")) {
        whyNot = bytes.size() < 12 ? "too short for a WAV header" : "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    std::optional<std::span<const unsigned char>> fmt, data;
    // Starts after the 12-byte RIFF header. Fewer than 8 bytes left cannot hold a chunk header and
    // are ignored.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint64_t size = u32(&bytes[at + 4]);
        const size_t body = at + 8;
        // Compared with what remains instead of adding to an offset, so a huge size cannot
        // overflow. The loop condition keeps the subtraction from going below zero.
        if (size > bytes.size() - body) {
            whyNot = "the '" + std::string(reinterpret_cast<const char*>(&bytes[at]), 4) + "' chunk is cut short: " +
                     std::to_string(size) + " bytes promised, " + std::to_string(bytes.size() - body) + " present";
            return std::nullopt;
        }
        const auto chunk = bytes.subspan(body, size_t(size));
        // The first chunk of a kind counts; later ones are skipped, as are unknown chunks.
        if (tagIs(&bytes[at], "fmt ") && !fmt) fmt = chunk;
        if (tagIs(&bytes[at], "data") && !data) data = chunk;
        // A 5-byte chunk whose body starts at 20 is followed by the next at 26. A missing pad byte
        // at the very end just ends the loop.
        at = body + size_t(size) + (size & 1);  // chunks are padded to an even length
    }
    if (!fmt) {
        whyNot = "no fmt chunk";
        return std::nullopt;
    }
    const std::optional<Format> format = readFormat(*fmt, whyNot);
    if (!format) return std::nullopt;
    if (!data) {
        whyNot = "no data chunk";
        return std::nullopt;
    }
    return WavSound{format->rate, format->channels, toSamples(*data, format->bits, format->channels)};
}

std::optional<WavSound> readWavFile(const std::string& path, std::string& whyNot) {
    // Binary mode, as text mode may translate line ends and so change sample bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        whyNot = "cannot be opened";
        return std::nullopt;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        whyNot = "cannot be read";
        return std::nullopt;
    }
    return readWav(bytes, whyNot);
}

}  // namespace eng
