/*
 * Converts points between a rect's local space and design space, and answers overlap and hit
 * questions. bounds() gives an upright box around the placement, while contains() tests the rect
 * itself, so the two differ once it is rotated.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

Rect Rect::intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Rects that do not meet give size 0, not a negative one: spans 0..10 and 20..30 yield width
    // 10 - 20, raised to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Vec2 UIPlacement::designPoint(Vec2 local) const {
    const glm::vec3 p = toDesign * glm::vec3(local, 1.0f);
    return {p.x, p.y};
}

Vec2 UIPlacement::localPoint(Vec2 design) const {
    const glm::vec3 p = glm::inverse(toDesign) * glm::vec3(design, 1.0f);
    return {p.x, p.y};
}

Rect UIPlacement::bounds() const {
    const Vec2 lo = localMin(), hi = localMax();
    const Vec2 corners[4] = {designPoint(lo), designPoint({hi.x, lo.y}), designPoint(hi), designPoint({lo.x, hi.y})};
    Vec2 mn = corners[0], mx = corners[0];
    for (const Vec2& c : corners) {
        mn = glm::min(mn, c);
        mx = glm::max(mx, c);
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

bool UIPlacement::contains(Vec2 design) const {
    // A transform scaled to nothing has no inverse, so it contains no point.
    if (std::abs(glm::determinant(toDesign)) < 1e-12f) return false;
    const Vec2 p = localPoint(design);
    const Vec2 lo = localMin(), hi = localMax();
    // Ordering the edges lets a rect with swapped corners be hit too.
    return p.x >= std::min(lo.x, hi.x) && p.x <= std::max(lo.x, hi.x) && p.y >= std::min(lo.y, hi.y) &&
           p.y <= std::max(lo.y, hi.y);
}

Vec2 UIPlacement::scale() const {
    // Column lengths ignore rotation and drop the sign of a mirrored axis.
    return {glm::length(glm::vec2(toDesign[0])), glm::length(glm::vec2(toDesign[1]))};
}

}  // namespace eng
