#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace eng {
class MeshRenderer;
}  // namespace eng

// A flash that grows and fades every time its object is enabled: shock rings of explosions,
// the light of a hit. It scales its object from startScale to endScale and takes its
// renderer's glow from full strength to nothing over `duration`, then hides the renderer
// (the object stays, so that a pooled effect can be enabled again).
class GrowAndFade : public eng::Behaviour {
public:
    float duration = 0.4f;
    float delay = 0;
    float startScale = 0.2f;
    float endScale = 1.0f;

    bool changesOnlyTheLook() const override { return true; }
    void OnEnable() override;
    void Update() override;

    // Seconds since the last enable.
    float age() const { return age_; }

private:
    void apply(float t);
    // The object's renderer, found again only after its components changed.
    eng::MeshRenderer* renderer();
    // Takes the renderer's first material as the one to fade, with its alpha as full strength,
    // unless it is the one already held (whose alpha is faded by now).
    void holdMaterial(eng::MeshRenderer& r);

    float age_ = 0;
    float alpha_ = 1;
    bool finished_ = false;
    std::shared_ptr<eng::Material> material_;
    eng::MeshRenderer* renderer_ = nullptr;
    unsigned componentsSeen_ = 0;
    bool rendererFound_ = false;
};
