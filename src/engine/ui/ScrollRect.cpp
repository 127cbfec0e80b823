/*
 * Scrolls a content object inside a viewport and keeps an optional scroll bar in step. The offset
 * is not stored: it is measured from where the content lies now, and drags, the bar and the
 * per-frame clamp all go through setScrollOffset, which moves the content. The syncing_ flag stops
 * the view and the bar from answering each other's changes.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng {

namespace {

void layoutContent(GameObject* content) {
    if (auto* g = content->GetComponent<VerticalLayoutGroup>(); g && g->enabled()) g->apply();
}

}  // namespace

GameObject* ScrollRect::viewportObject() const { return viewport ? viewport : gameObject(); }

float ScrollRect::scrollOffset() const {
    if (!content) return 0;
    // Rows are laid out before measuring, so the bounds match the current list.
    layoutContent(content);
    const Rect view = UIRect::placementOf(*viewportObject()).bounds();
    const Rect body = UIRect::placementOf(*content).bounds();
    // Bounds have y down: a view top at 200 and a content top at 50 mean an offset of 150.
    return view.y - body.y;
}

float ScrollRect::maxScrollOffset() const {
    if (!content) return 0;
    layoutContent(content);
    const Rect view = UIRect::placementOf(*viewportObject()).bounds();
    const Rect body = UIRect::placementOf(*content).bounds();
    return std::max(0.0f, body.height - view.height);
}

void ScrollRect::setScrollOffset(float offset) {
    if (!content) return;
    const float target = std::clamp(offset, 0.0f, maxScrollOffset());
    const float move = target - scrollOffset();
    GameObject* parent = content->transform().parent();
    const float parentScale = parent ? UIRect::placementOf(*parent).scale().y : 1.0f;
    // The move is in design pixels but the position is in the parent's units: at scale 0.5 a move
    // of 100 becomes 200. A scale near zero cannot be divided by, so nothing moves.
    if (parentScale <= 1e-6f) return;
    Vec3 p = content->transform().localPosition();
    // Scrolling down moves the content up: local y is up.
    p.y += move / parentScale;
    content->transform().setLocalPosition(p);
    syncScrollbar();
}

float ScrollRect::verticalNormalizedPosition() const {
    const float range = maxScrollOffset();
    // Half a pixel or less counts as nothing to scroll and reads as the top, which also avoids
    // dividing by zero.
    if (range <= 0.5f) return 1.0f;
    return std::clamp(1.0f - scrollOffset() / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float position) {
    if (position != position) return;
    setScrollOffset((1.0f - std::clamp(position, 0.0f, 1.0f)) * maxScrollOffset());
}

void ScrollRect::OnEnable() {
    GameObject* view = viewportObject();
    if (!view->GetComponent<RectMask>()) view->AddComponent<RectMask>();
    wireScrollbar();
    syncScrollbar();
}

void ScrollRect::OnDisable() { unwireScrollbar(); }

void ScrollRect::Update() {
    if (verticalScrollbar != wiredBar_) {
        unwireScrollbar();
        wireScrollbar();
    }
    // Rows may have come or gone since the last frame.
    const float offset = scrollOffset();
    const float clamped = std::clamp(offset, 0.0f, maxScrollOffset());
    // If the content shrinks from 1000 to 600 in a view of 400, an offset of 500 is pulled back to
    // 200.
    if (clamped != offset)
        setScrollOffset(clamped);
    else
        syncScrollbar();
}

void ScrollRect::pointerDown(const PointerEvent&) {}

// Moving the pointer up by 30 gives delta.y -30 and raises the offset by 30, so the content
// follows the finger.
void ScrollRect::pointerDrag(const PointerEvent& e) { setScrollOffset(scrollOffset() - e.delta.y); }

void ScrollRect::syncScrollbar() {
    if (!verticalScrollbar || syncing_ || !content) return;
    syncing_ = true;
    const float viewH = UIRect::placementOf(*viewportObject()).bounds().height;
    const float bodyH = UIRect::placementOf(*content).bounds().height;
    verticalScrollbar->setSize(bodyH > viewH && bodyH > 0 ? viewH / bodyH : 1.0f);
    verticalScrollbar->setValue(verticalNormalizedPosition());
    syncing_ = false;
}

void ScrollRect::wireScrollbar() {
    wiredBar_ = verticalScrollbar;
    if (!wiredBar_) return;
    // The weak handle tells unwireScrollbar whether the bar's object is gone, in which case the
    // raw pointer must not be touched.
    wiredBarObject_ = wiredBar_->gameObject()->weak();
    barListener_ = wiredBar_->onValueChanged.AddListener([this](float v) {
        if (syncing_) return;
        // Set while the content moves, so the syncScrollbar call inside setScrollOffset returns
        // without writing back to the bar.
        syncing_ = true;
        setVerticalNormalizedPosition(v);
        syncing_ = false;
    });
}

void ScrollRect::unwireScrollbar() {
    if (wiredBar_ && !wiredBarObject_.expired()) wiredBar_->onValueChanged.RemoveListener(barListener_);
    wiredBar_ = nullptr;
    barListener_ = 0;
}

}  // namespace eng
