#include "game/content/GrowAndFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

void GrowAndFade::OnEnable() {
    age_ = 0;
    finished_ = false;
    if (auto* r = gameObject()->GetComponent<eng::MeshRenderer>()) {
        if (!material_) {
            material_ = r->material();
            alpha_ = material_->color().a;
        }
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
    const float eased = 1 - (1 - t) * (1 - t);
    transform().setLocalScale(eng::Vec3(startScale + (endScale - startScale) * eased));
    auto* r = gameObject()->GetComponent<eng::MeshRenderer>();
    if (!r || !material_) return;
    eng::Color c = material_->color();
    c.a = alpha_ * (1 - t) * (age_ >= delay ? 1.0f : 0.0f);
    material_->setColor(c);
    if (t >= 1) {
        r->setEnabled(false);
        finished_ = true;
    }
}
