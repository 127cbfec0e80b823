#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuCache.h"

namespace eng {

// An RGBA8 picture on the CPU, rows top to bottom. The game draws its textures in code with
// the helpers below; after editing pixels directly, call markChanged() so the backend uploads
// again. Drawing helpers blend over what is there ("source over") and clip to the picture.
class Texture {
public:
    Texture(int width, int height, Color fill = Color::clear());
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // From width*height*4 bytes; a buffer of the wrong length gives a magenta picture of that size.
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba);
    static std::shared_ptr<Texture> create(int width, int height, Color fill = Color::clear());

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::vector<std::uint8_t>& pixels() { return pixels_; }

    Color getPixel(int x, int y) const;  // clear outside the picture
    void setPixel(int x, int y, Color c);  // replaces, no blending

    void fill(Color c);  // replaces every pixel
    void fillRect(int x, int y, int w, int h, Color c);
    // Anti-aliased corners of the given radius.
    void fillRoundedRect(int x, int y, int w, int h, float radius, Color c);
    void fillCircle(float cx, float cy, float radius, Color c);
    // Anti-aliased ring between radius - thickness and radius.
    void strokeCircle(float cx, float cy, float radius, float thickness, Color c);
    // Top colour at row 0, bottom colour at the last row; replaces.
    void verticalGradient(Color top, Color bottom);
    // Centre colour fading to the edge colour at the given radius; replaces.
    void radialGradient(float cx, float cy, float radius, Color centre, Color edge);
    // Blends a whole picture over this one with its top-left at (x, y), multiplied by tint.
    void blit(const Texture& src, int x, int y, Color tint = Color::white());

    // Linear filtering and clamped edges unless told otherwise.
    bool smooth = true;
    bool repeat = false;

    // True after any change until the backend uploaded it (it sets dirty back to false).
    mutable bool dirty = true;
    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; dirty = true; }

    GpuCache& gpu() const { return gpu_; }

private:
    void blend(int x, int y, Color c, float coverage);

    int width_, height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
    mutable GpuCache gpu_;
};

}  // namespace eng
