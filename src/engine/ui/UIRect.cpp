/*
 * Resolves where a UI object sits by composing 2D matrices from the canvas down. placementOf
 * climbs the parents to the canvas root, then runs childPlacement once per object on the way back
 * down; rectSize and worldRect read that result. Nothing is kept between calls, so each one walks
 * the whole chain again and sees the current anchors and transforms.
 */
#include "engine/ui/UIRect.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace eng {

namespace {

glm::mat3 translation(Vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 rotationScale(float radians, Vec2 s) {
    const float c = std::cos(radians), si = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, si * s.x, 0.0f);
    m[1] = glm::vec3(-si * s.y, c * s.y, 0.0f);
    return m;
}

}  // namespace

void UIRect::setStretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Added to the full-parent span: a 400-wide parent with inset 10 gives 400 - 20 = 380.
    size = {-2 * inset, -2 * inset};
    transform().setLocalPosition({0, 0, transform().localPosition().z});
}

Vec2 UIRect::rectSize() const { return placement().size; }

UIPlacement UIRect::placement() const { return placementOf(*gameObject()); }

Rect UIRect::worldRect() const { return placement().bounds(); }

UIPlacement UIRect::rootPlacement(Vec2 designSize) {
    UIPlacement p;
    // Local y up about the design's centre; design y down from its top-left.
    p.toDesign = translation(designSize * 0.5f) * rotationScale(0.0f, {1.0f, -1.0f});
    p.size = designSize;
    p.pivot = {0.5f, 0.5f};
    return p;
}

UIPlacement UIRect::childPlacement(const UIPlacement& parent, const GameObject& child) {
    Vec2 aMin{0, 0}, aMax{1, 1}, delta{0, 0}, pivot{0.5f, 0.5f};
    float feedback = 1;
    if (const UIRect* r = child.GetComponent<UIRect>()) {
        aMin = r->anchorMin;
        aMax = r->anchorMax;
        delta = r->size;
        pivot = r->pivot;
        feedback = r->feedbackScale;
    }
    const Vec2 base = parent.localMin();
    const Vec2 minPt = base + aMin * parent.size;
    const Vec2 maxPt = base + aMax * parent.size;
    const Transform& t = child.transform();
    // Between split anchors the pivot's own fraction picks the starting point, and localPosition
    // moves it from there.
    const Vec2 pivotPos = minPt + (maxPt - minPt) * pivot + Vec2(t.localPosition());

    UIPlacement p;
    p.size = (maxPt - minPt) + delta;
    p.pivot = pivot;
    const float angle = glm::radians(t.localEulerAngles().z);
    const Vec2 scale = Vec2(t.localScale()) * feedback;
    // Applied right to left: scale and rotate about the pivot, move it into place, then the
    // parent's frame. Scaling after the move would also scale the offset.
    p.toDesign = parent.toDesign * translation(pivotPos) * rotationScale(angle, scale);
    return p;
}

UIPlacement UIRect::placementOf(const GameObject& object) {
    const Canvas* canvas = Canvas::rootOf(object);
    const GameObject* root = canvas ? canvas->gameObject() : nullptr;
    std::vector<const GameObject*> chain;
    // Runs from the object upwards and leaves the canvas root out, so the canvas itself gets the
    // root placement unchanged.
    for (const GameObject* o = &object; o && o != root; o = o->transform().parent()) chain.push_back(o);
    const Vec2 design = canvas ? canvas->designSize()
                               : CanvasLayout::forScreen(object.world().input().screenSize()).design;
    UIPlacement p = rootPlacement(design);
    // Outside a canvas the top-level object plays the canvas.
    if (!canvas && !chain.empty()) chain.pop_back();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = childPlacement(p, **it);
    return p;
}

}  // namespace eng
