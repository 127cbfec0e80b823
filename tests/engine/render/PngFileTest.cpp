/*
 * Checks that writePng and writePngInPlace put on disk, byte for byte, what stb's encoder makes
 * from the same pixels, and that both refuse a picture they cannot write. A generated RGBA picture
 * goes through stb in memory and through each writer into a file in the temp folder, which is read
 * back and compared. The in-place writer is handed the caller's buffer, which must have
 * pngSpareBytes of extra room after the pixels. The scratch names are the same on each run, so
 * files are removed after use, and the refusal test clears a leftover before it starts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"

// stb's own PNG writer, private to this file, makes the bytes every picture must come out as:
// the game's pictures (the gallery's among them) stay the files they were.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

using namespace eng;

namespace {

std::vector<unsigned char> stbPng(const std::vector<unsigned char>& rgba, int width, int height) {
    int size = 0;
    // Rows are packed, so the stride is width * 4. stb hands back a heap buffer the caller must
    // free, hence the copy into a vector before STBIW_FREE.
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
    std::vector<unsigned char> bytes(png, png + size);
    STBIW_FREE(png);
    return bytes;
}

std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string scratch(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("gongde-png-" + name)).string();
}

// Pictures whose rows pick each of the five filters, and noise that deflate cannot shrink
// (stored blocks).
enum class Kind { Flat, Gradients, Noise };

std::vector<unsigned char> picture(Kind kind, int width, int height) {
    std::vector<unsigned char> rgba(size_t(width) * height * 4);
    // A fixed seed, stepped once per channel and wrapping at 32 bits, makes the same kind and size
    // give the same bytes on each call.
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 4; ++c) {
                seed = seed * 1664525u + 1013904223u;
                // In Gradients, row 7 falls in band 7 / 3 = 2, the diagonal one, where the seed's
                // top two bits add 0 to 3. Sums past 255 wrap in the cast: x = 40 in the first
                // band gives 280 for channel 0, stored as 24.
                switch (kind) {
                    case Kind::Flat: p[c] = c == 3 ? 255 : 40 + 60 * c; break;
                    case Kind::Gradients:
                        // Bands of rows that run across, down, diagonally and in steps.
                        p[c] = static_cast<unsigned char>((y / 3) % 4 == 0   ? x * 7 + c
                                                          : (y / 3) % 4 == 1 ? y * 5 + c * 30
                                                          : (y / 3) % 4 == 2 ? (x + y) * 3 + (seed >> 30)
                                                                             : ((x / 4) % 2) * 200 + c);
                        break;
                    case Kind::Noise: p[c] = static_cast<unsigned char>(seed >> 24); break;
                }
            }
        }
    return rgba;
}

}  // namespace

TEST(PngFile, WritesTheBytesStbsWriterMakes) {
    struct Case {
        const char* name;
        Kind kind;
        int width, height;
    } cases[] = {
        {"one pixel", Kind::Gradients, 1, 1},   {"one row", Kind::Gradients, 9, 1},
        {"one column", Kind::Gradients, 1, 11}, {"flat", Kind::Flat, 16, 12},
        {"bands", Kind::Gradients, 37, 29},     {"noise, stored", Kind::Noise, 64, 48},
        {"a tall frame", Kind::Gradients, 54, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> rgba = picture(c.kind, c.width, c.height);
        const std::vector<unsigned char> expected = stbPng(rgba, c.width, c.height);

        const std::string copied = scratch("copied.png");
        std::string error;
        ASSERT_TRUE(writePng(copied, rgba, c.width, c.height, &error)) << error;
        EXPECT_TRUE(fileBytes(copied) == expected);

        std::vector<unsigned char> canvas = rgba;
        canvas.resize(rgba.size() + pngSpareBytes(c.height));
        const std::string inPlace = scratch("in-place.png");
        ASSERT_TRUE(writePngInPlace(inPlace, std::move(canvas), c.width, c.height, &error)) << error;
        EXPECT_TRUE(fileBytes(inPlace) == expected);
        EXPECT_EQ(canvas.capacity(), 0u) << "the pixels are let go before the file is written";
        std::filesystem::remove(copied);
        std::filesystem::remove(inPlace);
    }
}

TEST(PngFile, APictureOfTheWrongSizeIsToldAndNothingWritten) {
    const std::string path = scratch("wrong.png");
    // A file left by an earlier run would fail the exists check at the end.
    std::filesystem::remove(path);
    std::string error;
    EXPECT_FALSE(writePng(path, std::vector<unsigned char>(10), 2, 2, &error));
    EXPECT_EQ(error, path + ": the picture is 2x2 but has 10 bytes");
    // Pixels without the room for the rows' filters.
    EXPECT_FALSE(writePngInPlace(path, std::vector<unsigned char>(16), 2, 2, &error));
    // Of the 16 bytes two count as spare, one per row, which leaves 14 where the pixels need 2 * 2
    // * 4 = 16.
    EXPECT_EQ(error, path + ": the picture is 2x2 but has 14 bytes");
    // No width means no pixel bytes, yet the two rows still need two spare bytes and there is one.
    EXPECT_FALSE(writePngInPlace(path, std::vector<unsigned char>(1), 0, 2, &error));
    EXPECT_EQ(error, path + ": no room for the rows' filters");
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string nowhere = scratch("no-such-folder/shot.png");
    // The picture has its right 16 bytes, so the size check passes and opening the file is what
    // fails.
    EXPECT_FALSE(writePng(nowhere, std::vector<unsigned char>(16), 2, 2, &error));
    EXPECT_EQ(error, nowhere + ": No such file or directory");
}
