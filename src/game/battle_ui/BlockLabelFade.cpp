#include "game/battle_ui/BlockLabelFade.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/CanvasLayout.h"
#include "game/battle/PlayerCol.h"

void BlockLabelFade::Start() {
    labels_.clear();
    // The block's own set-up has coloured its labels by now; their alphas are the ones to keep.
    for (eng::TextMesh* text : gameObject()->GetComponentsInChildren<eng::TextMesh>(true))
        labels_.push_back({text, text->color.a});
    Update();
}

float BlockLabelFade::visibility(float designY) const {
    if (fadeBand <= 0) return designY < clearLine ? 0.0f : 1.0f;
    return std::clamp((designY - clearLine) / fadeBand, 0.0f, 1.0f);
}

float BlockLabelFade::passedVisibility(float behind) const {
    if (passedFade <= 0) return behind > 0 ? 0.0f : 1.0f;
    return std::clamp(1 - behind / passedFade, 0.0f, 1.0f);
}

void BlockLabelFade::Update() {
    const eng::Camera* camera = eng::Camera::main(world());
    if (!camera || labels_.empty()) return;
    const PlayerCol* player = PlayerCol::instance;
    const float passed =
        player ? passedVisibility(player->transform().position().z - transform().position().z) : 1.0f;
    const eng::Vec2 screen = world().input().screenSize();
    const eng::CanvasLayout layout = eng::CanvasLayout::forScreen(screen);
    for (Label& label : labels_) {
        eng::TextMesh* text = label.text;
        const eng::Transform& t = text->transform();
        const float halfLine = 0.5f * text->lineHeight() * t.lossyScale().y;
        const eng::Vec3 top = camera->WorldToScreenPoint(t.position() + eng::Vec3(0, halfLine, 0), screen);
        // Behind the camera a label is nowhere on screen.
        const float keep = top.z > 0 ? visibility(layout.toDesign(eng::Vec2(top.x, top.y)).y) : 0.0f;
        text->color.a = label.alpha * keep * passed;
    }
}
