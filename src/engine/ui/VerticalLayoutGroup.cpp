/*
 * Walks the children in order with a running y that starts at the top padding, skipping inactive,
 * destroyed and UIRect-less ones so that they leave no gap.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UIRect.h"

namespace eng {

void VerticalLayoutGroup::apply() {
    float y = paddingTop;
    bool any = false;
    for (GameObject* child : gameObject()->transform().children()) {
        if (!child->activeSelf() || child->isDestroyed()) continue;
        UIRect* r = child->GetComponent<UIRect>();
        if (!r) continue;
        if (any) y += spacing;
        any = true;
        r->pivot = {0.5f, 1.0f};
        if (controlChildWidth) {
            r->anchorMin = {0, 1};
            r->anchorMax = {1, 1};
            r->size.x = -(paddingLeft + paddingRight);
        } else {
            r->setAnchor({0.5f, 1});
        }
        Vec3 p = child->transform().localPosition();
        // Shifts the centred row so each side keeps its padding: left 30 and right 10 give x = 10.
        p.x = (paddingLeft - paddingRight) * 0.5f;
        p.y = -y;
        child->transform().setLocalPosition(p);
        y += r->size.y * std::abs(child->transform().localScale().y);
    }
    y += paddingBottom;
    UIRect* self = gameObject()->GetComponent<UIRect>();
    // With split vertical anchors size.y is an addition to the span, not a height, so it is left
    // alone.
    if (fitHeight && self && self->anchorMin.y == self->anchorMax.y) self->size.y = y;
}

}  // namespace eng
