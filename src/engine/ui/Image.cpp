#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace eng {

void Image::setFillAmount(float amount) {
    // NaN (a division by a zero total) reads as empty rather than poisoning the mesh.
    fillAmount_ = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
}

void Image::drawnArea(Vec2 lo, Vec2 hi, Vec2& outMin, Vec2& outMax) const {
    outMin = lo;
    outMax = hi;
    if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0) return;
    const Vec2 size = hi - lo;
    if (size.x <= 0 || size.y <= 0) return;
    const float spriteAspect = float(sprite->width()) / float(sprite->height());
    Vec2 fit = size;
    if (size.x / size.y > spriteAspect)
        fit.x = size.y * spriteAspect;
    else
        fit.y = size.x / spriteAspect;
    const Vec2 centre = (lo + hi) * 0.5f;
    outMin = centre - fit * 0.5f;
    outMax = centre + fit * 0.5f;
}

}  // namespace eng
