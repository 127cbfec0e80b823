#pragma once
#include <string>
#include <vector>

namespace eng {

// UTF-8 to code points and back, for the text rasterisers: a malformed or cut-off sequence
// becomes U+FFFD one byte at a time, so that bad text still draws (as replacement marks).
struct Utf8 {
    static std::vector<char32_t> decode(const std::string& utf8);
    static void append(std::string& out, char32_t codePoint);
};

}  // namespace eng
