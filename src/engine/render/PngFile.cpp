#include "engine/render/PngFile.h"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdio>

namespace eng {

namespace {

constexpr int kChannels = 4;

// The row's filter as stb's own PNG writer picks it: the one whose bytes, read as signed, sum
// smallest in size, the first of equals. line holds that filter's bytes afterwards. Row y and
// the row above must still be plain pixels.
unsigned char filterRow(unsigned char* pixels, int width, int height, int y, signed char* line) {
    const int stride = width * kChannels;
    int best = 0, bestSum = 0x7fffffff;
    for (int filter = 0; filter < 5; ++filter) {
        stbiw__encode_png_line(pixels, stride, width, height, y, kChannels, filter, line);
        int sum = 0;
        for (int i = 0; i < stride; ++i) sum += std::abs(int(line[i]));
        if (sum < bestSum) {
            bestSum = sum;
            best = filter;
        }
    }
    if (best != 4) stbiw__encode_png_line(pixels, stride, width, height, y, kChannels, best, line);
    return static_cast<unsigned char>(best);
}

// PNG's CRC-32, carried on over several pieces of a chunk.
std::uint32_t crc32(const unsigned char* bytes, size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void putBigEndian(unsigned char* out, std::uint32_t v) {
    out[0] = static_cast<unsigned char>(v >> 24);
    out[1] = static_cast<unsigned char>(v >> 16);
    out[2] = static_cast<unsigned char>(v >> 8);
    out[3] = static_cast<unsigned char>(v);
}

// Writes one chunk: its length, its tag and data, and their CRC.
bool writeChunk(std::FILE* file, const char* tag, const unsigned char* data, std::uint32_t size) {
    unsigned char head[8];
    putBigEndian(head, size);
    std::memcpy(head + 4, tag, 4);
    unsigned char tail[4];
    putBigEndian(tail, crc32(data, size, crc32(head + 4, 4)));
    return std::fwrite(head, 1, 8, file) == 8 && (size == 0 || std::fwrite(data, 1, size, file) == size) &&
           std::fwrite(tail, 1, 4, file) == 4;
}

// Why pixelBytes of pixels cannot be a width x height picture, or nothing when they can.
std::string sizeMismatch(int width, int height, size_t pixelBytes) {
    if (width > 0 && height > 0 && pixelBytes == size_t(width) * size_t(height) * kChannels) return {};
    return "the picture is " + std::to_string(width) + "x" + std::to_string(height) + " but has " +
           std::to_string(pixelBytes) + " bytes";
}

}  // namespace

size_t pngSpareBytes(int height) { return height > 0 ? size_t(height) : 0; }

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string* error) {
    if (const std::string why = sizeMismatch(width, height, rgba.size()); !why.empty()) {
        if (error) *error = path + ": " + why;
        return false;
    }
    std::vector<unsigned char> canvas;
    canvas.reserve(rgba.size() + pngSpareBytes(height));
    canvas.assign(rgba.begin(), rgba.end());
    canvas.resize(rgba.size() + pngSpareBytes(height));
    return writePngInPlace(path, std::move(canvas), width, height, error);
}

bool writePngInPlace(const std::string& path, std::vector<unsigned char>&& rgba, int width, int height,
                     std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    const size_t row = size_t(width) * kChannels;
    const size_t spare = pngSpareBytes(height);
    if (rgba.size() < spare) return fail("no room for the rows' filters");
    if (const std::string why = sizeMismatch(width, height, rgba.size() - spare); !why.empty()) return fail(why);

    // Each row becomes its filter byte and filtered bytes, (row + 1) bytes from y * (row + 1).
    // Bottom row first: a row's filter reads the row above, still plain pixels, and every row
    // written lies past the start of the plain ones (y * (row + 1) >= y * row).
    std::vector<signed char> line(row);
    unsigned char* pixels = rgba.data();
    for (int y = height - 1; y >= 0; --y) {
        const unsigned char filter = filterRow(pixels, width, height, y, line.data());
        unsigned char* out = pixels + size_t(y) * (row + 1);
        std::memmove(out + 1, line.data(), row);
        out[0] = filter;
    }
    int zlibSize = 0;
    unsigned char* zlib =
        stbi_zlib_compress(pixels, int(size_t(height) * (row + 1)), &zlibSize, stbi_write_png_compression_level);
    std::vector<unsigned char>().swap(rgba);
    if (!zlib) return fail("cannot encode the PNG");

    // Encoded in memory first, so a file that cannot be opened leaves nothing half written.
    static const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    unsigned char header[13] = {};
    putBigEndian(header, std::uint32_t(width));
    putBigEndian(header + 4, std::uint32_t(height));
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        const std::string why = std::strerror(errno);
        STBIW_FREE(zlib);
        return fail(why);
    }
    const bool written = std::fwrite(signature, 1, 8, file) == 8 && writeChunk(file, "IHDR", header, 13) &&
                         writeChunk(file, "IDAT", zlib, std::uint32_t(zlibSize)) &&
                         writeChunk(file, "IEND", nullptr, 0);
    STBIW_FREE(zlib);
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) return fail("cannot write the file");
    return true;
}

}  // namespace eng
