#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Rounds half away from zero like std::lround, without the library call (pictures are drawn
// pixel by pixel while a scene builds): in double, x + 0.5 is exact for every float in 0..255.
std::uint8_t toByte(float v) { return std::uint8_t(int(double(std::clamp(v, 0.0f, 1.0f) * 255.0f) + 0.5)); }

// Coverage of a pixel centre by a shape edge at signed distance d (negative inside).
float coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Coverage of a pixel centre at (dx, dy) from a circle's centre. Far from the rim the answer is
// 0 or 1 and comes from the squared distance; near it, from the exact distance. The margin
// keeps the shortcut away from every pixel whose coverage is a fraction.
float circleCoverage(float dx, float dy, float radius) {
    const float d2 = dx * dx + dy * dy;
    const float outer = radius + 0.5f + 1e-3f, inner = radius - 0.5f - 1e-3f;
    if (d2 > outer * outer) return 0.0f;
    if (inner > 0 && d2 < inner * inner) return 1.0f;
    return coverage(std::hypot(dx, dy) - radius);
}

// Source-over of c at coverage `cover` onto one RGBA pixel.
void blendPixel(std::uint8_t* p, Color c, float cover) {
    const float sa = std::clamp(c.a * cover, 0.0f, 1.0f);
    if (sa >= 1.0f) {  // opaque: what the blend below gives, without its arithmetic
        p[0] = toByte(c.r);
        p[1] = toByte(c.g);
        p[2] = toByte(c.b);
        p[3] = 255;
        return;
    }
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1 - sa);
    if (oa <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        const float d = p[k] / 255.0f;
        p[k] = toByte((src[k] * sa + d * da * (1 - sa)) / oa);
    }
    p[3] = toByte(oa);
}

// One colour blended over many pixels: equal inputs give equal outputs, so a run of pixels
// that read the same (the inside of a shape over a plain ground) is worked out once.
struct BlendRun {
    Color c;
    bool valid = false;
    std::uint8_t in[4] = {};
    float cover = 0;
    std::uint8_t out[4] = {};

    void apply(std::uint8_t* p, float pixelCover) {
        if (pixelCover <= 0) return;
        if (valid && pixelCover == cover && std::equal(p, p + 4, in)) {
            std::copy(out, out + 4, p);
            return;
        }
        std::copy(p, p + 4, in);
        cover = pixelCover;
        blendPixel(p, c, pixelCover);
        std::copy(p, p + 4, out);
        valid = true;
    }
};
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(size_t(width_) * height_ * 4) {
    this->fill(fill);
}

Texture::~Texture() { GpuCache::release(GpuCache::Kind::Texture, gpu_); }

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto t = std::make_shared<Texture>(width, height);
    if (rgba.size() == t->pixels_.size())
        t->pixels_ = std::move(rgba);
    else
        t->fill({1, 0, 1, 1});
    t->markChanged();
    return t;
}

std::shared_ptr<Texture> Texture::create(int width, int height, Color fill) {
    return std::make_shared<Texture>(width, height, fill);
}

std::shared_ptr<Texture> Texture::deferred(std::function<std::shared_ptr<Texture>()> paint) {
    auto t = std::make_shared<Texture>(0, 0);
    t->paint_ = std::move(paint);
    return t;
}

void Texture::paintNow() const {
    // Taken out first: a painter that looked at this picture would come back here.
    const std::function<std::shared_ptr<Texture>()> paint = std::move(paint_);
    paint_ = nullptr;
    const std::shared_ptr<Texture> made = paint ? paint() : nullptr;
    if (!made) return;
    width_ = made->width();
    height_ = made->height();
    pixels_ = std::move(made->pixels_);
    ++version_;
    dirty = true;
}

namespace {
Texture::ReadBack& readBackFunction() {
    static Texture::ReadBack readBack;
    return readBack;
}
}  // namespace

void Texture::setReadBack(ReadBack readBack) { readBackFunction() = std::move(readBack); }

void Texture::dropPixels() const {
    if (paint_ || dropped_ || !readBackFunction()) return;
    std::vector<std::uint8_t>().swap(pixels_);  // the memory itself goes, not just the size
    dropped_ = true;
}

void Texture::bringPixels() const {
    if (paint_) {
        paintNow();
        return;
    }
    dropped_ = false;
    const size_t size = size_t(width_) * size_t(height_) * 4;
    if (readBackFunction() && readBackFunction()(*this, pixels_) && pixels_.size() == size) return;
    // The backend's copy is gone: a magenta picture shows it, as a buffer of the wrong length does.
    pixels_.assign(size, 0);
    for (size_t i = 0; i < size; i += 4) pixels_[i] = pixels_[i + 2] = pixels_[i + 3] = 255;
    ++version_;
    dirty = true;
}

Color Texture::getPixel(int x, int y) const {
    needPixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const std::uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    needPixels();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(size_t(y) * width_ + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
    markChanged();
}

void Texture::blend(int x, int y, Color c, float cover) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || cover <= 0) return;
    blendPixel(&pixels_[(size_t(y) * width_ + x) * 4], c, cover);
}

void Texture::fill(Color c) {
    needPixels();
    const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
    markChanged();
}

void Texture::fillRect(int x, int y, int w, int h, Color c) {
    needPixels();
    BlendRun run{c};
    for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx)
            run.apply(&pixels_[(size_t(yy) * width_ + xx) * 4], 1.0f);
    markChanged();
}

void Texture::fillRoundedRect(int x, int y, int w, int h, float radius, Color c) {
    needPixels();
    radius = std::clamp(radius, 0.0f, std::min(w, h) / 2.0f);
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    const float hx = w / 2.0f - radius, hy = h / 2.0f - radius;
    BlendRun run{c};
    for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) {
            // Signed distance to a rounded box, measured at the pixel centre.
            const float qx = std::abs(xx + 0.5f - cx) - hx, qy = std::abs(yy + 0.5f - cy) - hy;
            // Off the corners one of the two is 0, and hypot(a, 0) is a.
            const float outside = qx > 0 && qy > 0 ? std::hypot(qx, qy) : std::max(qx, 0.0f) + std::max(qy, 0.0f);
            const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
            run.apply(&pixels_[(size_t(yy) * width_ + xx) * 4], coverage(d));
        }
    markChanged();
}

void Texture::fillCircle(float cx, float cy, float radius, Color c) {
    needPixels();
    const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
    const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
    BlendRun run{c};
    for (int yy = std::max(y0, 0); yy < std::min(y1, height_); ++yy)
        for (int xx = std::max(x0, 0); xx < std::min(x1, width_); ++xx)
            run.apply(&pixels_[(size_t(yy) * width_ + xx) * 4], circleCoverage(xx + 0.5f - cx, yy + 0.5f - cy, radius));
    markChanged();
}

void Texture::strokeCircle(float cx, float cy, float radius, float thickness, Color c) {
    needPixels();
    const float mid = radius - thickness / 2;
    const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
    const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
    for (int yy = std::max(y0, 0); yy < std::min(y1, height_); ++yy)
        for (int xx = std::max(x0, 0); xx < std::min(x1, width_); ++xx) {
            const float d = std::abs(std::hypot(xx + 0.5f - cx, yy + 0.5f - cy) - mid) - thickness / 2;
            blend(xx, yy, c, coverage(d));
        }
    markChanged();
}

void Texture::verticalGradient(Color top, Color bottom) {
    needPixels();
    for (int yy = 0; yy < height_; ++yy) {
        const float t = height_ > 1 ? float(yy) / float(height_ - 1) : 0.0f;
        const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                      top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
        for (int xx = 0; xx < width_; ++xx) {
            std::uint8_t* p = &pixels_[(size_t(yy) * width_ + xx) * 4];
            p[0] = toByte(c.r);
            p[1] = toByte(c.g);
            p[2] = toByte(c.b);
            p[3] = toByte(c.a);
        }
    }
    markChanged();
}

void Texture::radialGradient(float cx, float cy, float radius, Color centre, Color edge) {
    needPixels();
    for (int yy = 0; yy < height_; ++yy)
        for (int xx = 0; xx < width_; ++xx) {
            const float t = radius > 0 ? std::min(std::hypot(xx + 0.5f - cx, yy + 0.5f - cy) / radius, 1.0f) : 1.0f;
            std::uint8_t* p = &pixels_[(size_t(yy) * width_ + xx) * 4];
            p[0] = toByte(centre.r + (edge.r - centre.r) * t);
            p[1] = toByte(centre.g + (edge.g - centre.g) * t);
            p[2] = toByte(centre.b + (edge.b - centre.b) * t);
            p[3] = toByte(centre.a + (edge.a - centre.a) * t);
        }
    markChanged();
}

void Texture::blit(const Texture& src, int x, int y, Color tint) {
    needPixels();
    src.needPixels();
    // Only the rows and columns that land in the picture. Most of a label is clear, and a clear
    // pixel blended over changes nothing but a clear pixel's colour, to black: that is done
    // here without the blend's arithmetic.
    const int firstRow = std::max(0, -y), endRow = std::min(src.height_, height_ - y);
    const int firstColumn = std::max(0, -x), endColumn = std::min(src.width_, width_ - x);
    for (int yy = firstRow; yy < endRow; ++yy)
        for (int xx = firstColumn; xx < endColumn; ++xx) {
            const std::uint8_t* s = &src.pixels_[(size_t(yy) * src.width_ + xx) * 4];
            std::uint8_t* d = &pixels_[(size_t(y + yy) * width_ + (x + xx)) * 4];
            if (s[3] == 0) {
                if (d[3] == 0) d[0] = d[1] = d[2] = 0;
                continue;
            }
            const Color c{s[0] / 255.0f, s[1] / 255.0f, s[2] / 255.0f, s[3] / 255.0f};
            blendPixel(d, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}, 1.0f);
        }
    markChanged();
}

}  // namespace eng
