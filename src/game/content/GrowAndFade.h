#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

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

    float age_ = 0;
    float alpha_ = 1;
    bool finished_ = false;
    std::shared_ptr<eng::Material> material_;
};
