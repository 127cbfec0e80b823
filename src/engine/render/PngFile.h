#pragma once
#include <string>
#include <vector>

namespace eng {

// Writes 8-bit RGBA pixels, top row first, as a PNG file. False with one line in *error when the
// pixels do not match the size or the file cannot be written.
bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string* error = nullptr);

}  // namespace eng
