/*
 * Grows an object while fading its material out, then disables the renderer; each enable starts it
 * over. OnEnable and Update both go through apply(), which takes the progress from 0 to 1.
 */
#include "game/content/GrowAndFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

eng::MeshRenderer* GrowAndFade::renderer() {
    const unsigned changed = gameObject()->componentsChanged();
    if (!rendererFound_ || changed != componentsSeen_) {
        renderer_ = gameObject()->GetComponent<eng::MeshRenderer>();
        componentsSeen_ = changed;
        rendererFound_ = true;
    }
    return renderer_;
}

void GrowAndFade::holdMaterial(eng::MeshRenderer& r) {
    // The full alpha is read only when the material changes. apply() writes faded values into the
    // same colour, so reading it again would take a faded alpha as the full one.
    if (material_ && !r.materials.empty() && r.materials[0] == material_) return;
    material_ = r.material();
    alpha_ = material_->color().a;
}

void GrowAndFade::OnEnable() {
    age_ = 0;
    finished_ = false;
    if (auto* r = renderer()) {
        holdMaterial(*r);
        r->setEnabled(true);
    }
    apply(0);
}

void GrowAndFade::Update() {
    age_ += world().time().deltaTime;
    if (finished_) return;  // grown, faded and hidden until the next enable
    apply(std::clamp((age_ - delay) / std::max(duration, 0.001f), 0.0f, 1.0f));
}

void GrowAndFade::apply(float t) {
    // Fast at first, then slowing: a quarter of the way through, the growth is 1 - 0.75 * 0.75 =
    // 0.4375, while the alpha falls evenly to 0.75.
    const float eased = 1 - (1 - t) * (1 - t);
    transform().setLocalScale(eng::Vec3(startScale + (endScale - startScale) * eased));
    auto* r = renderer();
    if (!r) return;
    holdMaterial(*r);
    eng::Color c = material_->color();
    c.a = alpha_ * (1 - t) * (age_ >= delay ? 1.0f : 0.0f);
    material_->setColor(c);
    if (t >= 1) {
        r->setEnabled(false);
        finished_ = true;
    }
}
