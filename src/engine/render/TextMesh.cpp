/*
 * Works out a label's world size and placement by measuring its text at a fixed raster size, then
 * scaling so one line matches lineHeight().
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/TextRaster.h"

namespace eng {

float TextMesh::lineHeight() const { return characterSize * float(fontSize) / 10.0f; }

Vec2 TextMesh::drawnSize() const {
    if (!TextRaster::ready() || text.empty()) return Vec2(0);
    const Vec2 pixels = TextRaster::measure(text, rasterPixels, outline ? outlinePixels : 0);
    // World units per raster pixel; the max avoids dividing by zero.
    const float perPixel = lineHeight() / float(std::max(TextRaster::lineHeight(rasterPixels), 1));
    const Vec3 scale = gameObject() ? transform().lossyScale() : Vec3(1);
    return {pixels.x * perPixel * std::abs(scale.x), pixels.y * perPixel * std::abs(scale.y)};
}

Vec2 TextMesh::anchorPivot() const {
    // Relies on Anchor's row-by-row order: LowerCenter is 7, so column 7 % 3 = 1 and row 7 / 3 = 2
    // give (0.5, 0).
    const int i = int(anchor);
    const float x[3] = {0.0f, 0.5f, 1.0f};
    const float y[3] = {1.0f, 0.5f, 0.0f};  // upper, middle, lower rows
    return {x[i % 3], y[i / 3]};
}

bool TextMesh::visible() const {
    // The null test must precede activeInHierarchy().
    return enabled() && gameObject() && gameObject()->activeInHierarchy() && !isDestroyed() && !text.empty() &&
           color.a > 0 && lineHeight() > 0;
}

}  // namespace eng
