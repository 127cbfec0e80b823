#include "game/battle_ui/BlockLabelFade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextRaster.h"
#include "engine/ui/CanvasLayout.h"
#include "game/battle/PlayerCol.h"

void BlockLabelFade::Start() {
    labels_.clear();
    // The block's own set-up has coloured its labels by now; their alphas are the ones to keep.
    for (eng::TextMesh* text : gameObject()->GetComponentsInChildren<eng::TextMesh>(true))
        labels_.push_back({text, text->color.a, text->transform().localPosition(), std::string(), 0});
    Update();
}

float BlockLabelFade::visibility(float designY) const {
    if (fadeBand <= 0) return designY < clearLine ? 0.0f : 1.0f;
    return std::clamp((designY - clearLine) / fadeBand, 0.0f, 1.0f);
}

float BlockLabelFade::passedVisibility(float behind) const {
    if (passedFade <= 0) return behind < 0 ? 1.0f : 0.0f;
    return std::clamp(-behind / passedFade, 0.0f, 1.0f);
}

BlockLabelFade::Placement::Placement(const eng::Transform* t) {
    aligned = t && t->axisAlignedToWorld(scale, translation);
}

BlockLabelFade::WorldPlace::WorldPlace(const eng::Transform& t, const Placement& parent) : t_(t), parent_(parent) {}

eng::Vec3 BlockLabelFade::WorldPlace::position() const {
    // What Transform::position() works out under an unturned parent, the same products and sums.
    return parent_.aligned ? parent_.scale * t_.localPosition() + parent_.translation : t_.position();
}

eng::Vec3 BlockLabelFade::WorldPlace::lossyScale() const {
    // The parent's world scale is the product of the scales up the tree, as lossyScale() makes it.
    return parent_.aligned ? parent_.scale * t_.localScale() : t_.lossyScale();
}

float BlockLabelFade::widthOf(Label& label, float scale) {
    const eng::TextMesh& text = *label.text;
    if (label.width <= 0 || label.measured != text.text) {
        // Without fonts (a world that is never shown on a screen) or at scale 0 a text measures
        // 0 wide: it is measured again once that changes, as a width of 0 always is.
        if (scale > 0 && eng::TextRaster::ready()) {
            label.measured = text.text;
            label.width = text.drawnSize().x / scale;
        } else {
            label.width = 0;
        }
    }
    return label.width * scale;
}

void BlockLabelFade::keepInside(eng::TextMesh& text, const WorldPlace& place, float width,
                                const eng::Camera& camera, const eng::Camera::ScreenProjection& view) const {
    if (width <= 0) return;
    eng::Transform& t = text.transform();
    const eng::Vec3 right = camera.transform().right();
    const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(view.screen);
    const eng::Vec3 centre = place.position() + right * (width * (0.5f - text.anchorPivot().x));
    const eng::Vec3 a = view.toScreen(centre - right * (0.5f * width));
    const eng::Vec3 b = view.toScreen(centre + right * (0.5f * width));
    if (a.z <= 0 || b.z <= 0) return;
    const float left = layout.toDesign(eng::Vec2(a.x, a.y)).x, rightEdge = layout.toDesign(eng::Vec2(b.x, b.y)).x;
    const float perUnit = (rightEdge - left) / width;  // design pixels per world unit at the label
    if (perUnit <= 0) return;
    const float lo = edgeMargin, hi = layout.design.x - edgeMargin;
    float shift = 0;  // design pixels to the right
    if (rightEdge - left >= hi - lo)
        shift = 0.5f * (lo + hi) - 0.5f * (left + rightEdge);
    else if (left < lo)
        shift = lo - left;
    else if (rightEdge > hi)
        shift = hi - rightEdge;
    if (shift != 0) t.setPosition(place.position() + right * (shift / perUnit));
}

void BlockLabelFade::Update() {
    const eng::Camera* camera = eng::Camera::main(world());
    if (!camera || labels_.empty()) return;
    // The labels hang from the block: its placement, found once, places them all.
    const eng::Transform& self = transform();
    const Placement block(&self);
    const eng::Vec3 blockAt = block.aligned ? block.translation : self.position();
    const PlayerCol* player = PlayerCol::instance;
    const float passed = player ? passedVisibility(player->transform().position().z - blockAt.z) : 1.0f;
    const eng::Vec2 screen = world().input().screenSize();
    const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(screen);
    // Nothing here moves the camera: one look at it serves every label.
    const eng::Camera::ScreenProjection view = camera->screenProjection(screen);
    bool blockStays = true;  // no label so far was on the block itself
    for (Label& label : labels_) {
        eng::TextMesh* text = label.text;
        eng::Transform& t = text->transform();
        if (&t == &self) blockStays = false;
        t.setLocalPosition(label.place);
        // Sliding the label moves it and leaves its scale and its parent's placement as they are.
        const eng::GameObject* parent = t.parent();
        const bool onBlock = blockStays && parent == gameObject();
        const Placement above(onBlock || !parent ? nullptr : &parent->transform());
        const WorldPlace place(t, onBlock ? block : above);
        const eng::Vec3 scale = place.lossyScale();
        keepInside(*text, place, widthOf(label, std::abs(scale.x)), *camera, view);
        const float halfLine = 0.5f * text->lineHeight() * scale.y;
        const eng::Vec3 top = view.toScreen(place.position() + eng::Vec3(0, halfLine, 0));
        // Behind the camera a label is nowhere on screen.
        const float keep = top.z > 0 ? visibility(layout.toDesign(eng::Vec2(top.x, top.y)).y) : 0.0f;
        text->color.a = label.alpha * keep * passed;
    }
}
