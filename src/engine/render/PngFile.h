#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// Writes 8-bit RGBA pixels, top row first, as a PNG file. False with one line in *error when the
// pixels do not match the size or the file cannot be written.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string* error = nullptr);

// The bytes writePngInPlace needs past a picture's pixels: one filter byte a row.
size_t pngSpareBytes(int height);

// The same file as writePng, encoded in the pixels' own memory so that no second copy of a
// large picture (a window's frame) lives beside it: rgba holds width * height * 4 bytes of
// pixels, top row first, then pngSpareBytes(height) bytes of room. The pixels are used up and
// let go before the file is written.
bool writePngInPlace(const std::string& path, std::vector<unsigned char>&& rgba, int width, int height,
                     std::string* error = nullptr);

}  // namespace eng
