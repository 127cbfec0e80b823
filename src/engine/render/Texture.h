#pragma once
#include <cstdint>
#include <functional>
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
    // A picture painted when first looked at (its size, pixels or version asked for, or drawn
    // on): a run that never draws never paints it. paint returns the finished picture, whose
    // size and pixels this one takes; the filtering flags stay this one's. Main thread only.
    static std::shared_ptr<Texture> deferred(std::function<std::shared_ptr<Texture>()> paint);
    // Whether the pixels exist yet (always, but for a deferred picture not looked at yet).
    bool painted() const { return !paint_; }

    // A drawing backend that keeps its own copy of an uploaded picture may let go of the CPU
    // copy (dropPixels) and give it back when asked (readBack fills the picture's pixels from
    // its copy): the pixels come back at once when next looked at or drawn on, so nothing that
    // reads a picture sees a difference. Without a readBack installed nothing is dropped.
    using ReadBack = std::function<bool(const Texture&, std::vector<std::uint8_t>&)>;
    static void setReadBack(ReadBack readBack);
    void dropPixels() const;
    // Whether the CPU copy is at hand (false: not painted yet, or dropped after its upload).
    bool holdsPixels() const { return !paint_ && !dropped_; }

    int width() const {
        if (paint_) paintNow();
        return width_;
    }
    int height() const {
        if (paint_) paintNow();
        return height_;
    }
    const std::vector<std::uint8_t>& pixels() const {
        needPixels();
        return pixels_;
    }
    std::vector<std::uint8_t>& pixels() {
        needPixels();
        return pixels_;
    }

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
    std::uint64_t version() const {
        if (paint_) paintNow();
        return version_;
    }
    void markChanged() { ++version_; dirty = true; }

    GpuCache& gpu() const { return gpu_; }

private:
    void blend(int x, int y, Color c, float coverage);
    void paintNow() const;
    void needPixels() const {
        if (paint_ || dropped_) bringPixels();
    }
    void bringPixels() const;  // paints a deferred picture, reads a dropped one back

    mutable int width_, height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::uint64_t version_ = 1;
    mutable std::function<std::shared_ptr<Texture>()> paint_;  // until a deferred one is painted
    mutable bool dropped_ = false;  // pixels_ let go of until read back
    mutable GpuCache gpu_;
};

}  // namespace eng
