#include "engine/render/PngFile.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cstdio>

namespace eng {

namespace {
void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

bool writePng(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
              std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4)
        return fail("the picture is " + std::to_string(width) + "x" + std::to_string(height) + " but has " +
                    std::to_string(rgba.size()) + " bytes");
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendTo, &png, width, height, 4, rgba.data(), width * 4))
        return fail("cannot encode the PNG");
    // Encoded in memory first, so a file that cannot be opened leaves nothing half written.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return fail(std::strerror(errno));
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) return fail("cannot write the file");
    return true;
}

}  // namespace eng
